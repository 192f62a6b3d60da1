/*
 * Scrolls a layer by speed and direction, optionally takes the camera along, and makes a row of
 * background parts endless. CollectParts fills backgroundPart from left to right; OnTick relies on
 * that order and moves the front part behind the back one once it has passed out of view. SetSpeed
 * tweens the speed that OnTick reads.
 */
#include "minigames/FlyScrolling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "interaction/ScreenCheck.h"
#include "minigames/MinigameCamera.h"

namespace {

// World width of a part's picture (0 when it has none).
float FlyScrollingWidth(engine::Transform* t) {
    // Only a sprite has a width here, while CollectParts accepts any renderer; a part with another
    // kind counts as 0 wide. The absolute value serves mirrored parts: width 10 at scale -2 is 20.
    auto* sprite = t->GetNode()->GetComponent<engine::SpriteRenderer>();
    if (!sprite) return 0;
    return sprite->LocalBounds().width * std::fabs(t->GetLossyScale().x);
}

}  // namespace

engine::Camera* FlyScrolling::GetCamera() { return MinigameCamera::Resolve(SCamera); }

void FlyScrolling::OnStart() { CollectParts(); }

void FlyScrolling::CollectParts() {
    // Set before the early return, so a missing LoopBgs is not looked up again on each tick.
    collected_ = true;
    backgroundPart.clear();
    if (!LoopBgs) return;
    for (auto& child : LoopBgs->GetNode()->Children())
        if (child->GetComponent<engine::Renderer>()) backgroundPart.emplace_back(child->GetTransform());
    // OnTick takes the front as leftmost and the back as rightmost, whatever the order of the
    // children.
    std::stable_sort(backgroundPart.begin(), backgroundPart.end(), [](const auto& a, const auto& b) {
        return a->GetPosition().x < b->GetPosition().x;
    });
}

void FlyScrolling::SetSpeed(const engine::Vector2& sped, float time) {
    // Refused before Kill, so a speed change under way carries on.
    if (!std::isfinite(sped.x) || !std::isfinite(sped.y)) {
        engine::Log::Error("FlyScrolling: speed is not a number");
        return;
    }
    engine::Tweens::Kill(this);
    if (!(time > 0)) {
        speed = sped;
        return;
    }
    engine::Tweens::To(this, &speed.x, sped.x, time);
    engine::Tweens::To(this, &speed.y, sped.y, time);
}

void FlyScrolling::OnTick() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = GetNode()->GetTransform();
    const engine::Vector3 before = t->GetPosition();
    t->Translate(engine::Vector3(speed.x * direction.x, speed.y * direction.y, 0) * dt);
    engine::Camera* cam = GetCamera();
    if (isLinkedToCamera && cam) {
        engine::Transform* ct = cam->GetNode()->GetTransform();
        // The camera follows the distance the node really moved in the world, measured after
        // Translate, so their offset stays the same.
        ct->SetPosition(ct->GetPosition() + (t->GetPosition() - before));
    }
    // Covers a tick that comes before the parts were collected.
    if (!collected_) CollectParts();
    if (!isLooping || backgroundPart.size() < 2 || !cam) return;
    // Parts destroyed meanwhile leave the loop.
    std::erase_if(backgroundPart, [](const auto& p) { return !p; });
    // Counted again because the removal may have left fewer than two; a single part would be both
    // first and last and be placed relative to itself.
    if (backgroundPart.size() < 2) return;
    engine::Transform* first = backgroundPart.front().Get();
    engine::Transform* last = backgroundPart.back().Get();
    // Being out of view is not enough: a part still ahead on the right is unseen too and must
    // stay.
    if (first->GetPosition().x >= cam->GetNode()->GetTransform()->GetPosition().x) return;
    if (ScreenCheck::IsVisible(cam, first->GetNode()->GetComponent<engine::Renderer>())) return;
    const float width = FlyScrollingWidth(last);
    // A step of 0 would put the first part exactly on top of the last.
    if (!(width > 0)) {
        engine::Log::Error("FlyScrolling: looping part " + last->GetNode()->GetName() + " has no width; looping stops");
        isLooping = false;
        return;
    }
    engine::Vector3 p = first->GetPosition();
    // Parts at 0, 20 and 40 with a last width of 20 send the first to 60. Only the last part's
    // width counts, so the row closes without gaps when the parts are equally wide and centred
    // alike.
    p.x = last->GetPosition().x + width;
    first->SetPosition(p);
    // The reference is copied before erase removes its element; moving it to the back keeps the
    // list sorted for the next tick. At most one part is recycled per tick.
    engine::Ref<engine::Transform> moved = backgroundPart.front();
    backgroundPart.erase(backgroundPart.begin());
    backgroundPart.push_back(moved);
}

void FlyScrolling::Reflect(engine::TypeBuilder<FlyScrolling>& t) {
    using S = FlyScrolling;
    t.Base<engine::Component>()
        .Field("SCamera", &S::SCamera, "camera (else the scene camera, else the main camera)")
        .Field("LoopBgs", &S::LoopBgs, "node whose children with a renderer are the looping parts")
        .Field("speed", &S::speed, "units per second per axis")
        .Field("direction", &S::direction, "direction per axis")
        .Field("isLinkedToCamera", &S::isLinkedToCamera, "the camera moves along")
        .Field("isLooping", &S::isLooping, "recycle the leftmost part to the right end")
        .Field("backgroundPart", &S::backgroundPart, "the looping parts, left to right", false)
        .Method("SetSpeed", &S::SetSpeed)
        .Method("GetCamera", &S::GetCamera);
}
