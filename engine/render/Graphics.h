#pragma once
// Immediate drawing: textures drawn over the screen this frame (above every canvas), and
// copies between textures.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class DrawList;
class RenderTexture;
struct RenderView;

class Graphics {
public:
    // Draws `texture` tinted over the screen rectangle (pixels, origin bottom left) in this
    // frame's overlay; later calls draw on top of earlier ones.
    static void DrawTexture(const Rect& screenRect, Texture* texture, const Color& tint = Color::White());
    // Copies `source` scaled onto `target`.
    static void Blit(const Texture* source, RenderTexture* target);

    // The render system's side: adds the frame's drawings, then forgets them.
    static void CollectOverlay(const RenderView& screen, DrawList& list);
    static void EndFrame();

private:
    struct Request {
        Rect rect;
        Ref<Texture> texture;
        Color tint;
    };
    static std::vector<Request>& Requests();
};

}  // namespace engine
