#pragma once
// A font file (TrueType or collection) rendered through SDL2_ttf, opened once per pixel size.
// Without SDL2_ttf text measures approximately and draws nothing.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font : public Object {
    SPROUT_OBJECT(Font, Object)
public:
    Font();
    explicit Font(std::string path);
    ~Font() override;

    const std::string& Path() const { return path_; }
    bool IsUsable() const;
    // Width in pixels of one line of UTF-8 text.
    int MeasureWidth(std::string_view text, int pixelSize, FontStyle style);
    // Distance between baselines of two lines.
    int LineSkip(int pixelSize);
    // One line drawn white with coverage in alpha; empty when nothing can be drawn.
    Bitmap RenderLine(std::string_view text, int pixelSize, FontStyle style);

    // The font used when a label has none: the first of the usual places that exists
    // (SetDefaultPath overrides; the demo ships a font package with Latin and Chinese).
    static Font* Default();
    static void SetDefaultPath(std::string path);
    static void ReleaseDefault();

    static void Reflect(TypeBuilder<Font>& t);

private:
    struct Face;
    Face* Open(int pixelSize, FontStyle style);
    std::string path_;
    std::map<int, std::unique_ptr<Face>> faces_;
    bool failed_ = false;
};

}  // namespace engine
