/*
 * Lays out a string into lines, draws them into one bitmap and shows that as a single quad.
 * PopulateMesh calls Rebuild, which gathers the inputs that affect the picture into a Key and
 * stops early when they match the last drawing. Otherwise BreakLines splits the text, the font
 * renders the lines, and they are copied into the texture. Layout is done in pixels; PixelScale
 * converts from the rectangle's units, and results are divided by the scale on the way back.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr size_t kMaxTextBytes = 64 * 1024;

// Length of the UTF-8 sequence at s[i] (1 for a broken byte) and whether it is a CJK-like
// character that lines may break around.
size_t CharLength(std::string_view s, size_t i, bool& breakable) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xe4 >> 4 is 0xe, so three bytes. A stray
    // continuation byte matches no pattern and counts as 1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
    // A sequence cut off by the end of the string is taken as one byte, so the reads below stay
    // inside it.
    if (i + n > s.size()) n = 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) n = 1;
    uint32_t cp = c;
    // For the bytes e4 b8 ad this gives 0x4000 | 0xe00 | 0x2d = 0x4e2d, which is breakable.
    if (n == 3) cp = (c & 0x0f) << 12 | (s[i + 1] & 0x3f) << 6 | (s[i + 2] & 0x3f);
    else if (n == 4) cp = (c & 0x07) << 18 | (s[i + 1] & 0x3f) << 12 | (s[i + 2] & 0x3f) << 6 | (s[i + 3] & 0x3f);
    // For one- and two-byte sequences cp is just the first byte. That is enough, as their
    // characters lie below 0x2e80 anyway.
    breakable = cp >= 0x2e80;
    return n;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
}  // namespace

Text::Text() = default;
Text::~Text() = default;

void Text::SetText(std::string t) {
    if (t.size() > kMaxTextBytes) t.resize(kMaxTextBytes);
    text_ = std::move(t);
}

Font* Text::GetFont() const {
    if (Font* f = font_.Get()) return f;
    return Font::Default();
}

// Pixels per rectangle unit. The root canvas decides, and world space canvases or labels without a
// canvas use 1.
float Text::PixelScale() const {
    Canvas* c = GetCanvas();
    if (!c) return 1;
    Canvas* root = c->RootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) return 1;
    return root->GetScaleFactor();
}

std::vector<std::string> Text::BreakLines(std::string_view text, Font& font, int size, FontStyle style, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The comparison includes the end so that a final newline yields a last empty line: "a\n"
    // gives two lines, and an empty string gives one.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0) {
            lines.emplace_back(para);
        } else {
            // Tokens: a word with its following spaces, or one breakable character.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t j = i;
                bool breakable = false;
                size_t n = CharLength(para, j, breakable);
                if (breakable) {
                    j += n;
                } else {
                    while (j < para.size()) {
                        bool b;
                        size_t m = CharLength(para, j, b);
                        // A word ends at a space or at a character that can stand alone as a
                        // token, so Latin text followed directly by CJK can break between the two.
                        if (b || para[j] == ' ') break;
                        j += m;
                    }
                    while (j < para.size() && para[j] == ' ') ++j;
                    // Guarantees progress, since a token of length zero would loop forever.
                    if (j == i) j = i + n;
                }
                std::string_view token = para.substr(i, j - i);
                std::string candidate = line + std::string(token);
                // Trailing spaces are left out of the measurement, so a space after a word that
                // just fits does not push the word down. An empty line takes its token whatever
                // the width; the loop below cuts it if needed.
                if (line.empty() || font.MeasureWidth(TrimEnd(candidate), size, style) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    lines.emplace_back(TrimEnd(line));
                    line.assign(token);
                }
                // A single token wider than the line is cut between characters.
                while (font.MeasureWidth(TrimEnd(line), size, style) > maxWidth && line.size() > 1) {
                    size_t cut = 0, k = 0;
                    while (k < line.size()) {
                        bool b;
                        size_t m = CharLength(line, k, b);
                        // The k > 0 test lets the first character through even when it is too wide
                        // by itself, so a cut always removes something. With a limit of 50 and
                        // characters 20 wide, "abcdef" becomes "ab", "cd" and "ef"; the last piece
                        // stays in line and may be joined by the next token.
                        if (k > 0 && font.MeasureWidth(std::string_view(line).substr(0, k + m), size, style) > maxWidth) break;
                        k += m;
                        cut = k;
                    }
                    // Nothing is left to split when the cut reaches the end, as with a single
                    // multi-byte character wider than the limit.
                    if (cut == 0 || cut >= line.size()) break;
                    lines.emplace_back(line.substr(0, cut));
                    line.erase(0, cut);
                }
                i = j;
            }
            lines.emplace_back(TrimEnd(line));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

float Text::PreferredWidth() {
    Font* f = GetFont();
    float scale = PixelScale();
    int size = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    int w = 0;
    // A width of 0 turns wrapping off, so the result is the widest paragraph as typed.
    for (auto& line : BreakLines(text_, *f, size, fontStyle, 0)) w = std::max(w, f->MeasureWidth(line, size, fontStyle));
    return w / scale;
}

float Text::PreferredHeight() {
    Font* f = GetFont();
    float scale = PixelScale();
    int size = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    RectTransform* rt = GetRectTransform();
    int wrap = horizontalWrap && rt ? static_cast<int>(rt->GetRect().width * scale) : 0;
    // BreakLines reads 0 as no wrapping, so a wrapping label with a zero or negative width asks
    // for 1 pixel instead.
    size_t n = BreakLines(text_, *f, size, fontStyle, std::max(wrap, horizontalWrap ? 1 : 0)).size();
    return n * f->LineSkip(size) * lineSpacing / scale;
}

void Text::Rebuild() {
    Font* f = GetFont();
    RectTransform* rt = GetRectTransform();
    float scale = PixelScale();
    Key k;
    k.text = text_;
    k.font = f;
    k.pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 512);
    k.style = static_cast<int>(fontStyle);
    Rect r = rt ? rt->GetRect() : Rect{};
    k.wrapWidth = horizontalWrap ? std::max(1, static_cast<int>(std::floor(r.width * scale + 0.5f))) : 0;
    // At least 1, because the line count below divides by it.
    int skip = std::max(1, static_cast<int>(std::lround(f->LineSkip(k.pixelSize) * std::max(0.f, lineSpacing))));
    // The half pixel absorbs rounding in the height: 47.6 pixels with a skip of 16 still hold 48.1
    // / 16 = 3 lines. -1 means no limit.
    k.maxLines = verticalTruncate ? std::max(0, static_cast<int>((r.height * scale + 0.5f) / skip)) : -1;
    // The column of the 3 by 3 alignment; MiddleRight is 5, and 5 % 3 = 2 is right. The row is
    // left out of the key because it moves the quad without altering the picture.
    k.align = static_cast<int>(alignment) % 3;
    k.spacing = lineSpacing;
    if (hasTexture_ && k == built_) return;
    built_ = k;
    hasTexture_ = true;
    // Kept with the texture so that PopulateMesh can convert its pixel size back into rectangle
    // units.
    textureScale_ = scale;

    auto lines = BreakLines(text_, *f, k.pixelSize, fontStyle, k.wrapWidth);
    if (k.maxLines >= 0 && static_cast<int>(lines.size()) > k.maxLines) lines.resize(static_cast<size_t>(k.maxLines));
    std::vector<Bitmap> pictures;
    int width = 0;
    for (auto& line : lines) {
        pictures.push_back(f->RenderLine(line, k.pixelSize, fontStyle));
        width = std::max(width, pictures.back().Width());
    }
    int height = static_cast<int>(lines.size()) * skip;
    if (!texture_) texture_ = std::make_unique<Texture>();
    if (width <= 0 || height <= 0) {
        // An empty bitmap makes MainTexture return null, so text with nothing to draw adds no
        // quad.
        texture_->SetBitmap(Bitmap());
        return;
    }
    Bitmap canvas(width, height);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Bitmap& p = pictures[i];
        if (p.Empty()) continue;
        int x = k.align == 0 ? 0 : k.align == 1 ? (width - p.Width()) / 2 : width - p.Width();
        int y = static_cast<int>(i) * skip;
        // Line pictures may be taller than the skip, so rows past the bottom of the canvas are
        // dropped. A pixel takes 4 bytes.
        for (int row = 0; row < p.Height() && y + row < height; ++row)
            std::memcpy(canvas.Row(y + row) + x * 4, p.Row(row), static_cast<size_t>(p.Width()) * 4);
    }
    texture_->SetBitmap(std::move(canvas));
}

Texture* Text::MainTexture() const { return texture_ && texture_->Width() > 0 ? texture_.get() : nullptr; }

void Text::PopulateMesh(UiMesh& mesh) {
    // Must come first, as the texture and its scale are read below.
    Rebuild();
    if (!MainTexture()) return;
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    float w = texture_->Width() / textureScale_, h = texture_->Height() / textureScale_;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) / 2 : r.xMax() - w;
    // y grows upward, so the upper row puts the quad's top edge at yMax.
    float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) / 2 : r.y;
    // Whole pixels, so the label's pixels land on screen pixels one to one.
    x = std::round(x * textureScale_) / textureScale_;
    // With a scale of 2, a y of 10.3 becomes 21 / 2 = 10.5.
    y = std::round(y * textureScale_) / textureScale_;
    mesh.AddQuad({x, y, w, h}, {0, 0, 1, 1}, Color::White());
}

void Text::Reflect(TypeBuilder<Text>& t) {
    // Setters for enum values ignore numbers out of range. The overflow properties are the inverse
    // of the flags: 0 means wrap or truncate, 1 means overflow.
    t.Base<Graphic>()
        .Property("text", &Text::GetText, &Text::SetText, true)
        .Property("font", &Text::GetFont, &Text::SetFont, true)
        .Field("fontSize", &Text::fontSize)
        .Property("fontStyle", [](Text* x) { return static_cast<int>(x->fontStyle); },
                  [](Text* x, int s) { if (s >= 0 && s <= 3) x->fontStyle = static_cast<FontStyle>(s); }, true)
        .Field("lineSpacing", &Text::lineSpacing)
        .Property("alignment", [](Text* x) { return static_cast<int>(x->alignment); },
                  [](Text* x, int a) { if (a >= 0 && a <= 8) x->alignment = static_cast<TextAnchor>(a); }, true)
        .Property("horizontalOverflow", [](Text* x) { return x->horizontalWrap ? 0 : 1; },
                  [](Text* x, int v) { x->horizontalWrap = v == 0; }, true)
        .Property("verticalOverflow", [](Text* x) { return x->verticalTruncate ? 0 : 1; },
                  [](Text* x, int v) { x->verticalTruncate = v == 0; }, true)
        .Field("supportRichText", &Text::supportRichText)
        .Property("preferredWidth", &Text::PreferredWidth)
        .Property("preferredHeight", &Text::PreferredHeight);
}

}  // namespace engine
