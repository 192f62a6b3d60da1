#pragma once
// Text drawn in the scene (not on a canvas): lines of `text` in `font` (the default font when
// none) at `fontSize` pixels, `pixelsPerUnit` pixels to a world unit, centred on the node, in
// `color`. With `richText` the markup tags <b>, <i>, <size=..>, <color=..> and their closing
// tags are left out of what is drawn (the text keeps them).
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {

class WorldText : public Renderer {
    SPROUT_OBJECT(WorldText, Renderer)
public:
    WorldText();
    ~WorldText() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // The text without its markup tags.
    std::string VisibleText() const;

    Ref<Font> font;
    int fontSize = 32;
    float pixelsPerUnit = 100;
    Color color = Color::White();
    bool richText = false;

    void Collect(const RenderView& view, DrawList& list) override;
    static void Reflect(TypeBuilder<WorldText>& t);

private:
    void Rebuild();
    std::string text_;
    std::string built_;
    int builtSize_ = -1;
    std::unique_ptr<Texture> texture_;
    std::unique_ptr<Sprite> sprite_;
};

}  // namespace engine
