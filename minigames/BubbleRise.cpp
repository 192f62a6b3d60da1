/*
 * Runs a bubble as a chain of tweens: StartRun moves and scales the node together, the end of that
 * move starts the second move and the fade, and the end of the fade deactivates the node. The
 * heights and speed must be in place before StartRun, through SetParam or the reflected fields.
 * The three tween handles are kept so that Kill can stop a run at a restart or when the component
 * is disabled. The callbacks hold a Ref and give up when the component is gone.
 */
#include "minigames/BubbleRise.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "minigames/MiniRandom.h"
#include "script/DoTw.h"

using engine::Vector3;

namespace {
// Whether the fade of the tween facade has something on this node to make transparent.
bool BubbleRiseCanFade(engine::Node* n) {
    return n->GetComponent<engine::CanvasGroup>() || n->GetComponent<engine::Image>() ||
           n->GetComponent<engine::SpriteRenderer>() || n->GetComponent<engine::Text>() ||
           n->GetComponent<engine::skeletal::SkeletonImage>() || n->GetComponent<engine::skeletal::SkeletonSprite>() ||
           n->GetComponent("FadeModel");
}
}  // namespace

void BubbleRise::SetParam(float topPosY, float dofadePosY, float riseSpeed, bool isRandomSpeed, float randomSpeedRange) {
    TopPosY = topPosY;
    DoFadePosY = dofadePosY;
    // A riseSpeed of 2 with a range of 0.5 gives a speed between 1.5 and 2.5, drawn once per call.
    // A range as large as riseSpeed can give zero or less, which StartRun rejects.
    RiseSpeed = isRandomSpeed ? riseSpeed + MiniRandom::Range(-randomSpeedRange, randomSpeedRange) : riseSpeed;
}

void BubbleRise::Kill() {
    move_.Kill();
    scale_.Kill();
    fade_.Kill();
}

void BubbleRise::OnDisable() { Kill(); }

void BubbleRise::StartRun(float s) {
    // Tweens of an unfinished run would otherwise keep writing to the same transform as the new
    // ones.
    Kill();
    engine::Node* node = GetNode();
    engine::Transform* t = node->GetTransform();
    // The negated comparison also catches NaN, which must not reach the divisions below.
    if (!(RiseSpeed > 0) || !std::isfinite(RiseSpeed)) {
        engine::Log::Error("BubbleRise: RiseSpeed must be positive");
        node->SetActive(false);
        return;
    }
    const Vector3 p = t->GetLocalPosition();
    // A bubble that starts above its fade (or top) height goes there at once.
    const float t1 = std::max(0.f, (DoFadePosY - p.y) / RiseSpeed);
    // From y 0 with heights 1.5 and 5 at speed 1, t1 is 1.5 and t2 is 3.5, so the fade takes 1.75
    // s.
    const float t2 = std::max(0.f, (TopPosY - p.y) / RiseSpeed - t1);
    if (!warnedFade_ && !BubbleRiseCanFade(node)) {
        warnedFade_ = true;
        engine::Log::Error("BubbleRise: " + node->GetName() +
                           " has no picture or canvas group to fade; it disappears when the fade would end");
    }
    const float z = t->GetLocalScale().z;
    engine::Ref<BubbleRise> self(this);
    move_ = DoTw::DoLocalMove(t, Vector3(p.x, DoFadePosY, p.z), t1, ActionEx([self, t2](engine::Value) {
        BubbleRise* b = self.Get();
        if (!b) return;
        engine::Transform* tr = b->GetNode()->GetTransform();
        const Vector3 q = tr->GetLocalPosition();
        b->move_ = DoTw::DoLocalMove(tr, Vector3(q.x, b->TopPosY, q.z), t2, {});
        ActionEx done([self](engine::Value) {
            BubbleRise* r = self.Get();
            if (!r) return;
            // The fade lasts half of t2, so the second move is still under way here.
            r->move_.Kill();
            r->GetNode()->SetActive(false);
        });
        b->fade_ = DoTw::DoFade(b->GetNode(), 1, 0, t2 * 0.5f, done);
        // A bubble without a picture to fade still ends when the fade would.
        if (!b->fade_) b->fade_ = DoTw::DelayCall(t2 * 0.5f, done);
    }));
    scale_ = DoTw::DoScaleVec(t, Vector3(s + 0.2f, s + 0.2f, z), t1, {});
}

void BubbleRise::Reflect(engine::TypeBuilder<BubbleRise>& t) {
    using B = BubbleRise;
    t.Base<engine::Component>()
        .Field("RiseSpeed", &B::RiseSpeed, "local units per second")
        .Field("TopPosY", &B::TopPosY, "local height of the end")
        .Field("DoFadePosY", &B::DoFadePosY, "local height where the fade starts")
        .Method("SetParam", &B::SetParam)
        .Method("StartRun", &B::StartRun);
}
