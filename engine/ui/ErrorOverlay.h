#pragma once
// Shows the last uncaught script error over the scene: a dark panel at the top of the screen
// with the message (which starts with file:line) and the traceback, instead of a black screen
// or silence. The log gets the error as well; the overlay only shows it. Installed by the
// application in a window (and, for tests, headless); without an installed overlay Report
// does nothing. Delete hides the panel; the next error shows it again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderHook.h"

namespace engine {

class RenderSystem;
class Texture;

class ErrorOverlay : public RenderHook {
public:
    static constexpr int kTextSize = 16;
    static constexpr int kMargin = 12;
    static constexpr size_t kMaxLines = 24;

    // Installs the overlay on the render system (replacing an earlier one).
    static void Install(RenderSystem& render);
    static void Uninstall();
    static ErrorOverlay* Current();

    // Shows `title` and the error text (message, then traceback lines).
    static void Report(std::string_view title, std::string_view text);
    void Show(std::string_view title, std::string_view text);
    void Hide();
    bool Showing() const { return showing_; }
    // The lines as drawn, top to bottom (the first is the title).
    const std::vector<std::string>& Lines() const { return lines_; }
    // Top-left pixel of line i on the screen (origin top left).
    static int LineX() { return kMargin; }
    int LineY(size_t i) const;

    void CollectOverlay(const RenderView& screen, DrawList& list) override;

private:
    void Build();
    std::vector<std::string> lines_;
    std::vector<std::unique_ptr<Texture>> textures_;
    std::unique_ptr<Texture> panel_;
    int lineSkip_ = kTextSize + 4;
    bool showing_ = false;
    bool built_ = false;
    RenderSystem* render_ = nullptr;
};

}  // namespace engine
