/*
 * Places a line between two points each time RenderMe is called, either by setting two positions
 * of a line renderer or by moving, stretching and turning a sprite. When a needed object is
 * missing, RenderMe returns early and the line keeps its last shape.
 */
#include "drawing/TwoPointLine.h"

#include <cmath>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

TwoPointLineRenderer::TwoPointLineRenderer(engine::LineRenderer* r, engine::Transform* s, engine::Transform* e)
    : TwoPointLine(s, e), renderer(r) {}

void TwoPointLineRenderer::RenderMe() {
    engine::LineRenderer* r = renderer.Get();
    if (!r || !start || !end) return;
    // The count is only ever raised, so a renderer with more than two positions keeps the others.
    if (r->GetPositionCount() < 2) r->SetPositionCount(2);
    r->SetPosition(0, start->GetPosition());
    r->SetPosition(1, end->GetPosition());
}

engine::Transform* TwoPointLineRenderer::RendererNode() const {
    return renderer ? renderer->GetNode()->GetTransform() : nullptr;
}

TwoPointLineSprite::TwoPointLineSprite(engine::SpriteRenderer* s, engine::Transform* st, engine::Transform* e, bool dyn,
                                       float multi)
    : TwoPointLine(st, e), sprite(s), dynamic(dyn), scaleMulti(multi) {}

void TwoPointLineSprite::RenderMe() {
    engine::SpriteRenderer* s = sprite.Get();
    if (!s || !start) return;
    engine::Transform* t = s->GetNode()->GetTransform();
    Vector3 from = start->GetPosition();
    Vector3 far;
    if (dynamic) {
        auto* cam = dynamic_cast<engine::Camera*>(RunEnv::ResolveCamera(camera));
        if (!cam) return;
        Vector3 screen = engine::Input::MousePosition();
        // ScreenToWorldPoint takes z as the depth from the camera; using the start's z distance
        // puts the pointer's world point level with the start.
        screen.z = std::fabs(from.z - cam->GetNode()->GetTransform()->GetPosition().z);
        far = cam->ScreenToWorldPoint(screen);
    } else {
        if (!end) return;
        far = end->GetPosition();
    }
    t->SetPosition(from);
    const float dx = from.x - far.x, dy = from.y - far.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    // Length goes into the y scale: points 5 apart with scaleMulti 1.8 give 9. The z difference is
    // ignored.
    t->SetLocalScale(Vector3(0.25f, dist * scaleMulti, 1));
    // Up axis along (start - far end): a rotation about z.
    if (dist > 0) t->SetEulerAngles(Vector3(0, 0, std::atan2(-dx, dy) * 57.29577951308232f));
}

engine::Transform* TwoPointLineSprite::RendererNode() const { return sprite ? sprite->GetNode()->GetTransform() : nullptr; }
