/*
 * Queues textures to draw over the screen and turns the queue into quads. DrawTexture appends to
 * one static list, CollectOverlay reads it without emptying it, and EndFrame empties it, so
 * EndFrame has to follow the frame's last collection or the drawings repeat.
 */
#include "engine/render/Graphics.h"

#include <climits>

#include "engine/render/DrawList.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderView.h"

namespace engine {

std::vector<Graphics::Request>& Graphics::Requests() {
    static std::vector<Request> list;
    return list;
}

void Graphics::DrawTexture(const Rect& r, Texture* texture, const Color& tint) {
    // Once 4096 requests are waiting, further ones are dropped without a message.
    if (!texture || Requests().size() >= 4096) return;
    Requests().push_back({r, Ref<Texture>(texture), tint});
}

void Graphics::Blit(const Texture* source, RenderTexture* target) {
    if (source && target) target->CopyFrom(*source);
}

void Graphics::CollectOverlay(const RenderView& screen, DrawList& list) {
    for (auto& q : Requests()) {
        Texture* t = q.texture.Get();
        if (!t) continue;
        float h = static_cast<float>(screen.targetHeight);
        DrawVertex v[4];
        float xs[4] = {q.rect.x, q.rect.xMax(), q.rect.xMax(), q.rect.x};
        float ys[4] = {q.rect.y, q.rect.y, q.rect.yMax(), q.rect.yMax()};
        float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            v[i].x = xs[i];
            // Flips the y axis: on a target 600 pixels high, y 100 becomes 500.
            v[i].y = h - ys[i];
            v[i].u = us[i];
            v[i].v = vs[i];
            SetVertexColor(v[i], q.tint);
        }
        // Equal keys leave submission order to decide, which puts later requests on top.
        DrawItem& it = list.Begin(t, BlendState::Alpha(), INT_MAX, INT_MAX, 0);
        list.AddQuad(v[0], v[1], v[2], v[3]);
        list.End(it);
    }
}

void Graphics::EndFrame() { Requests().clear(); }

}  // namespace engine
