/*
 * Renders text into a bitmap on the CPU and draws it in the scene as one textured sprite. Setters
 * only store values; Collect calls Rebuild on every pass, and Rebuild does the work when the
 * visible text or the size differs from the last build. The sprite points at the texture, so the
 * texture object is kept and only its bitmap is replaced. A missing sprite means there is nothing
 * to draw.
 */
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {
bool WorldTextIsTag(std::string_view tag) {
    // Dropping the slash lets opening and closing tags share one test. The rfind calls with
    // position 0 are prefix checks, so "size=20" passes and an unknown tag such as "u" does not.
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    return tag == "b" || tag == "i" || tag.rfind("size=", 0) == 0 || tag.rfind("color=", 0) == 0 || tag == "size" ||
           tag == "color";
}
}  // namespace

WorldText::WorldText() = default;
WorldText::~WorldText() = default;

void WorldText::SetText(std::string text) { text_ = std::move(text); }

std::string WorldText::VisibleText() const {
    if (!richText) return text_;
    std::string out;
    for (size_t i = 0; i < text_.size();) {
        if (text_[i] == '<') {
            size_t close = text_.find('>', i);
            // Anything that is not a known tag falls through and gives up just its first
            // character, so "a < b <b>c</b>" becomes "a < b c".
            if (close != std::string::npos && WorldTextIsTag(std::string_view(text_).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text_[i++];
    }
    return out;
}

void WorldText::Rebuild() {
    std::string visible = VisibleText();
    const int size = std::clamp(fontSize, 1, 512);
    if (texture_ && visible == built_ && size == builtSize_) return;
    built_ = visible;
    builtSize_ = size;
    if (!texture_) texture_ = std::make_unique<Texture>();
    // Dropped before the early returns below, so that text without an image leaves no old sprite
    // for Collect to draw.
    sprite_.reset();
    Font* f = font.Get() ? font.Get() : Font::Default();
    if (!f || !f->IsUsable() || visible.empty()) {
        texture_->SetBitmap(Bitmap());
        return;
    }
    std::vector<Bitmap> lines;
    int width = 0;
    size_t start = 0;
    // The <= keeps the empty line after a final newline: "a\n" has size 2, start becomes 2, and a
    // second, empty line is added.
    while (start <= visible.size()) {
        size_t nl = visible.find('\n', start);
        std::string_view line = std::string_view(visible).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        lines.push_back(f->RenderLine(line, size, FontStyle::Normal));
        width = std::max(width, lines.back().Width());
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    const int skip = std::max(1, f->LineSkip(size));
    const int height = static_cast<int>(lines.size()) * skip;
    if (width <= 0 || height <= 0) {
        texture_->SetBitmap(Bitmap());
        return;
    }
    Bitmap canvas(width, height);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Bitmap& p = lines[i];
        if (p.Empty()) continue;
        // Each line is centred on the widest one: a 60 pixel line in a 100 pixel canvas starts at
        // x = 20.
        const int x = (width - p.Width()) / 2, y = static_cast<int>(i) * skip;
        // A line image may be taller than the line skip; the height test keeps its lower rows from
        // being written past the canvas.
        for (int row = 0; row < p.Height() && y + row < height; ++row)
            std::memcpy(canvas.Row(y + row) + x * 4, p.Row(row), static_cast<size_t>(p.Width()) * 4);
    }
    texture_->SetBitmap(std::move(canvas));
    // The lower bound keeps a zero or negative pixelsPerUnit away from the sprite's scale.
    sprite_ = std::make_unique<Sprite>(texture_.get(), Rect{0, 0, static_cast<float>(width), static_cast<float>(height)},
                                       Vector2{0.5f, 0.5f}, std::max(0.01f, pixelsPerUnit));
}

void WorldText::Collect(const RenderView& view, DrawList& list) {
    Rebuild();
    if (!sprite_) return;
    Transform* tr = GetTransform();
    Vector3 center;
    if (!view.ToTarget(tr->GetPosition(), center)) return;
    DrawItem& item = BeginItem(list, texture_.get(), center.z);
    EmitSpriteGeometry(*sprite_, tr->LocalToWorld(), view, list, color * MaterialColor(), false, sprite_->Size(), false,
                       false);
    list.End(item);
}

void WorldText::Reflect(TypeBuilder<WorldText>& t) {
    t.Base<Renderer>()
        .Property("text", &WorldText::GetText, &WorldText::SetText, true)
        .Method("SetText", &WorldText::SetText)
        .Field("font", &WorldText::font)
        .Field("fontSize", &WorldText::fontSize)
        .Field("pixelsPerUnit", &WorldText::pixelsPerUnit)
        .Field("color", &WorldText::color)
        .Field("richText", &WorldText::richText);
}

}  // namespace engine
