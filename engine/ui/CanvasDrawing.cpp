/*
 * Turns canvases into draw items. The two collect passes divide the canvases that sort on their
 * own by DrawsAsOverlay, bring the root rectangle up to date and hand each canvas to Emit. Emit
 * gathers the graphics through CanvasContent, builds a mesh for each part and writes its vertices
 * in target pixels. The members content_ and mesh_ are scratch space that is refilled as it goes,
 * so nothing in them may be kept between calls.
 */
#include "engine/ui/CanvasDrawing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Overlay positions are already pixels but count y from the bottom, while the target counts from
// the top: at a target height of 600, y 100 becomes 500. A false result means the point could not
// be projected and `out` must not be used.
bool ToTarget(const RenderView& view, bool overlay, const Vector3& world, Vector3& out) {
    if (overlay) {
        out = {world.x, static_cast<float>(view.targetHeight) - world.y, 0};
        return true;
    }
    return view.ToTarget(world, out);
}
}  // namespace

void CanvasDrawing::CollectCamera(const Camera& camera, const RenderView& view, DrawList& list) {
    for (Canvas* c : Canvas::All()) {
        if (!c->SortsOnItsOwn() || c->DrawsAsOverlay()) continue;
        Canvas* root = c->RootCanvas();
        // The root's mode decides, even for a nested canvas: world canvases are chosen by layer,
        // camera canvases by their event camera.
        bool sees = root->renderMode == RenderMode::WorldSpace ? view.Sees(c->GetNode()->GetLayer())
                                                                : c->EventCamera() == &camera;
        if (!sees) continue;
        // This has to come before Emit, which reads the transforms that depend on the root's
        // rectangle.
        root->UpdateRect();
        Emit(*c, view, list, false);
    }
}

void CanvasDrawing::CollectOverlay(const RenderView& screen, DrawList& list) {
    for (Canvas* c : Canvas::All()) {
        if (!c->SortsOnItsOwn() || !c->DrawsAsOverlay()) continue;
        c->RootCanvas()->UpdateRect();
        Emit(*c, screen, list, true);
    }
}

void CanvasDrawing::Emit(const Canvas& canvas, const RenderView& view, DrawList& list, bool overlay) {
    content_.Collect(canvas);
    float distance = 0;
    if (!overlay) {
        Vector3 c;
        if (view.ToTarget(canvas.GetTransform()->GetPosition(), c)) distance = c.z;
    }
    int layer = canvas.SortingLayerValue(), order = canvas.sortingOrder;
    const auto& masks = content_.Masks();
    for (const auto& e : content_.Entries()) {
        if (e.hidden) continue;
        Graphic* g = e.graphic;
        Color tint = g->DrawColor();
        if (tint.a <= 0) continue;
        int parts = g->PartCount();
        for (int part = 0; part < parts; ++part) {
            mesh_.Clear();
            g->PopulatePart(part, mesh_);
            if (mesh_.indices.empty()) continue;
            Matrix4x4 toWorld = g->GetTransform()->LocalToWorld();
            Material* m = g->GetMaterial();
            BlendState blend = m ? m->GetBlend() : BlendState::Alpha();
            // The part may replace the blend; if it does not, the material's blend stays.
            g->PartBlend(part, blend);
            DrawItem& item = list.Begin(g->PartTexture(part), blend, layer, order, distance, m ? m->renderQueue : 3000);
            // Clip to the screen box of every mask above the graphic.
            for (int k = 0; k < e.maskCount; ++k) {
                Vector3 corners[4];
                masks[static_cast<size_t>(e.firstMask + k)]->GetWorldCorners(corners);
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (auto& w : corners) {
                    Vector3 t;
                    if (!ToTarget(view, overlay, w, t)) continue;
                    x0 = std::min(x0, t.x);
                    y0 = std::min(y0, t.y);
                    x1 = std::max(x1, t.x);
                    y1 = std::max(y1, t.y);
                }
                // Both edges are rounded before the size is taken, so masks that share an edge
                // meet on the same pixel: 10.4 to 20.6 gives x 10 and width 11.
                PixelRect r{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
                r.w = static_cast<int>(std::lround(x1)) - r.x;
                r.h = static_cast<int>(std::lround(y1)) - r.y;
                item.clip = item.clipped ? item.clip.Intersect(r) : r;
                item.clipped = true;
            }
            bool ok = true;
            for (const UiVertex& v : mesh_.vertices) {
                Vector3 t;
                // A single vertex that cannot be projected gives up the whole part, since its
                // triangles would be incomplete.
                if (!ToTarget(view, overlay, toWorld.MultiplyPoint3x4({v.position.x, v.position.y, 0}), t)) {
                    ok = false;
                    break;
                }
                DrawVertex d;
                d.x = t.x;
                d.y = t.y;
                d.u = v.uv.x;
                // The mesh and the draw list count v from opposite edges, so 0.25 becomes 0.75.
                d.v = 1 - v.uv.y;
                SetVertexColor(d, tint * v.color);
                list.vertices.push_back(d);
            }
            if (ok) {
                int count = static_cast<int>(mesh_.vertices.size());
                for (int idx : mesh_.indices)
                    if (idx >= 0 && idx < count) list.indices.push_back(idx);
            }
            list.End(item);  // an item without indices (behind the camera) is dropped
        }
    }
}

}  // namespace engine
