#pragma once
// A text label: UTF-8 text (Latin and Chinese alike) in a font and size, coloured, aligned in
// its rectangle, wrapped at its width (between words, and between any two CJK characters) or
// overflowing, and truncated or overflowing vertically. The label is drawn into a texture of
// its own, redrawn only when something that changes the picture changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Alignment of text and of grid cells.
enum class TextAnchor : int {
    UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
    SPROUT_OBJECT(Text, Graphic)
public:
    Text();
    ~Text() override;

    const std::string& GetText() const { return text_; }
    void SetText(std::string t);
    Font* GetFont() const;
    void SetFont(Font* f) { font_ = Ref<Font>(f); }
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool horizontalWrap = true;     // false: lines run past the rectangle
    bool verticalTruncate = true;   // false: lines run past the rectangle
    bool supportRichText = true;    // kept for content; markup is drawn as written

    // Size the text would like, in the rectangle's units (height with wrapping at the
    // current width).
    float PreferredWidth();
    float PreferredHeight();

    Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;
    static void Reflect(TypeBuilder<Text>& t);

    // Breaks text into lines no wider than maxWidth pixels (maxWidth <= 0: no wrapping).
    static std::vector<std::string> BreakLines(std::string_view text, Font& font, int pixelSize, FontStyle style,
                                               int maxWidth);

private:
    float PixelScale() const;
    void Rebuild();

    std::string text_;
    Ref<Font> font_;
    std::unique_ptr<Texture> texture_;
    // What the texture was drawn for.
    struct Key {
        std::string text;
        const Font* font = nullptr;
        int pixelSize = 0, style = 0, wrapWidth = 0, maxLines = 0, align = 0;
        float spacing = 0;
        bool operator==(const Key&) const = default;
    } built_;
    bool hasTexture_ = false;
    float textureScale_ = 1;
};

}  // namespace engine
