/*
 * Keeps one error panel in a static slot and draws it as a hook of the render system. Report finds
 * the installed panel through the slot, and Show stores the lines and marks them as not built. The
 * next CollectOverlay turns them into textures, which later frames reuse until Show is called
 * again.
 */
#include "engine/ui/ErrorOverlay.h"

#include <algorithm>
#include <climits>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderView.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine {
namespace error_overlay {
std::unique_ptr<ErrorOverlay>& Slot() {
    static std::unique_ptr<ErrorOverlay> overlay;
    return overlay;
}

// Long lines are cut so the panel stays on the screen; tabs of tracebacks become spaces.
std::string Tidy(std::string_view line) {
    std::string out;
    for (char c : line) out += c == '\t' ? ' ' : c;
    constexpr size_t kMaxChars = 160;
    if (out.size() > kMaxChars) {
        // The limit counts bytes, so the cut may fall inside a character. If one fills bytes 159
        // to 161, the cut moves back from 160 to 159 and the whole character goes.
        size_t cut = kMaxChars;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
        out = out.substr(0, cut) + "…";
    }
    return out;
}

void Quad(DrawList& list, Texture* texture, float x, float y, float w, float h, const Color& tint) {
    DrawVertex v[4];
    float xs[4] = {x, x + w, x + w, x};
    float ys[4] = {y, y, y + h, y + h};
    float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = us[i];
        v[i].v = vs[i];
        SetVertexColor(v[i], tint);
    }
    // The largest layer and order rank the panel above ordinary canvas values.
    DrawItem& it = list.Begin(texture, BlendState::Alpha(), INT_MAX, INT_MAX, 0);
    // Text is drawn at its texture's own pixel size, so it needs no smoothing.
    it.bilinear = false;
    list.AddQuad(v[0], v[1], v[2], v[3]);
    list.End(it);
}
}  // namespace error_overlay

void ErrorOverlay::Install(RenderSystem& render) {
    // The old panel must be unhooked before the slot is reassigned, because the hook is registered
    // by raw pointer and the assignment would destroy it.
    Uninstall();
    auto& slot = error_overlay::Slot();
    slot = std::make_unique<ErrorOverlay>();
    slot->render_ = &render;
    render.AddHook(slot.get());
}

void ErrorOverlay::Uninstall() {
    auto& slot = error_overlay::Slot();
    if (!slot) return;
    // The render system may already be gone (it is stopped first); it dropped its hooks then.
    if (slot->render_ && RenderSystem::Current() == slot->render_) slot->render_->RemoveHook(slot.get());
    slot.reset();
}

ErrorOverlay* ErrorOverlay::Current() { return error_overlay::Slot().get(); }

void ErrorOverlay::Report(std::string_view title, std::string_view text) {
    if (ErrorOverlay* o = Current()) o->Show(title, text);
}

void ErrorOverlay::Show(std::string_view title, std::string_view text) {
    lines_.clear();
    lines_.push_back(error_overlay::Tidy(title));
    size_t start = 0;
    // The title counts towards the limit, leaving 23 lines for the text. Empty lines are skipped
    // and take no place, and a trailing newline adds nothing.
    while (start <= text.size() && lines_.size() < kMaxLines) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty()) lines_.push_back(error_overlay::Tidy(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    showing_ = true;
    built_ = false;
}

void ErrorOverlay::Hide() { showing_ = false; }

int ErrorOverlay::LineY(size_t i) const { return kMargin + static_cast<int>(i) * lineSkip_; }

void ErrorOverlay::Build() {
    built_ = true;
    textures_.clear();
    Font* font = Font::Default();
    // Lines stay at least 18 pixels apart, whatever the font reports.
    if (font) lineSkip_ = std::max(kTextSize + 2, font->LineSkip(kTextSize));
    for (auto& line : lines_) {
        Bitmap b = font ? font->RenderLine(line, kTextSize, FontStyle::Normal) : Bitmap();
        // A line without a bitmap still gets a null entry, so texture indices keep matching line
        // indices and the rows below stay in place.
        textures_.push_back(b.Empty() ? nullptr : std::make_unique<Texture>(std::move(b)));
    }
    // One white pixel is enough: Quad stretches and tints it.
    if (!panel_) panel_ = std::make_unique<Texture>(1, 1, Color::White());
}

void ErrorOverlay::CollectOverlay(const RenderView& screen, DrawList& list) {
    // The key is read before the visibility test, so the panel is gone in the same frame.
    if (showing_ && Input::GetKeyDown(KeyCode::Delete)) showing_ = false;
    if (!showing_) return;
    if (!built_) Build();
    // Three lines with a skip of 20 make 72 + 12 = 84 pixels, cut to the screen height below.
    float height = static_cast<float>(LineY(lines_.size()) + kMargin);
    error_overlay::Quad(list, panel_.get(), 0, 0, static_cast<float>(screen.targetWidth),
                        std::min(height, static_cast<float>(screen.targetHeight)), Color(0.08f, 0.05f, 0.06f, 0.92f));
    for (size_t i = 0; i < textures_.size(); ++i) {
        Texture* t = textures_[i].get();
        if (!t) continue;
        Color tint = i == 0 ? Color(1.f, 0.45f, 0.4f, 1.f) : i == 1 ? Color::White() : Color(0.85f, 0.85f, 0.85f, 1.f);
        error_overlay::Quad(list, t, static_cast<float>(LineX()), static_cast<float>(LineY(i)), static_cast<float>(t->Width()),
                            static_cast<float>(t->Height()), tint);
    }
}

}  // namespace engine
