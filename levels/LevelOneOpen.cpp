/*
 * Runs the opening as a state machine in OnTick: step_ says what happens next and wait_ holds it
 * back for some seconds. For each vine StartJump launches a jump tween, its completion sets
 * jumpDone_, and the Jumping step then starts the sway or, on the last vine, the ride up. The sway
 * clips have two countdowns of their own, which report back through `next`. Nothing moves unless
 * OnStart has accepted the references, as step_ otherwise stays Idle.
 */
#include "levels/LevelOneOpen.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/SkeletalControlTarget.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "services/Messenger.h"

engine::Node* LevelOneOpen::Monkey() const { return climMonkey.Get() ? climMonkey->GetNode() : nullptr; }

// A null component, or one without the skeletal interface, makes the cast give null and plays
// nothing, so callers pass references unchecked.
void LevelOneOpen::Play(engine::Component* skel, const char* name, bool loop) {
    if (auto* s = dynamic_cast<engine::SkeletalControlTarget*>(skel)) s->SetSkeletalAnimation(0, name, loop);
}

void LevelOneOpen::OnStart() {
    // vine_ indexes both lists, so spare grab points are fine but too few are not. Only the counts
    // are checked here; an empty grab point is noticed in StartJump.
    if (!Monkey() || rattan.empty() || rattnPos.size() < rattan.size()) {
        engine::Log::Error("LevelOneOpen on '" + GetNode()->GetName() +
                           "': needs the monkey and a grab point for every vine");
        return;
    }
    step_ = Step::FirstFrame;
}

// Expects vine_ to be within rattnPos. A missing monkey or grab point ends the sequence at Done.
void LevelOneOpen::StartJump() {
    engine::Node* monkey = Monkey();
    engine::Node* grab = rattnPos[vine_].Get();
    if (!monkey || !grab) {
        step_ = Step::Done;
        return;
    }
    engine::Transform* t = monkey->GetTransform();
    // Cleared before the tween is created, so the previous vine's flag cannot end this jump and an
    // immediate completion would not be lost.
    jumpDone_ = false;
    engine::Ref<LevelOneOpen> self(this);
    // Aims the hand, not the monkey's origin, at the grab point: with the hand at (0.5, 1) from
    // the origin and the grab point at (4, 3), the origin ends at (3.5, 2).
    engine::TransformTweens::Jump(t, grab->GetTransform()->GetPosition() - handOffsetL, 1, 1, 0.6f)
        .OnComplete(engine::Delegate<>([self] {
            if (auto* o = self.Get()) o->jumpDone_ = true;
        }));
    engine::TransformTweens::Rotate(t, engine::Vector3(1, 1, 1), 0.6f);
    // Vines 0, 2 and 4 get "climb1", vines 1 and 3 get "climb2".
    Play(climMonkey.Get(), vine_ % 2 == 1 ? "climb2" : "climb1", false);
    step_ = Step::Jumping;
}

void LevelOneOpen::OnTick() {
    float dt = engine::Time::deltaTime();
    // The sway chain of the vine the monkey hangs on runs beside the steps.
    if (swayed2At_ >= 0 && (swayed2At_ -= dt) < 0) {
        swayed2At_ = -1;
        if (swayVine_ < rattan.size()) Play(rattan[swayVine_].Get(), "swayed2", false);
        // Releases the Sway step while "swayed2" still plays. vine_ moves on about 0.16 s later,
        // which is why swayVine_ keeps the old index for the "stand" clip. At the default half
        // second that clip starts before the next landing, roughly 0.76 s from here, sets
        // swayVine_ anew.
        next = 1;
        standAt_ = swayClipSeconds;
    } else if (standAt_ >= 0 && (standAt_ -= dt) < 0) {
        standAt_ = -1;
        if (swayVine_ < rattan.size()) Play(rattan[swayVine_].Get(), "stand", false);
    }
    // Holds back the steps but not the sway countdowns above, so this check has to stay below
    // them.
    if (wait_ > 0) {
        wait_ -= dt;
        return;
    }
    engine::Node* monkey = Monkey();
    // The steps below use the monkey without testing it and rely on this line.
    if (!monkey && step_ != Step::Idle && step_ != Step::Done) step_ = Step::Done;
    switch (step_) {
    case Step::Idle:
    case Step::Done: return;
    case Step::FirstFrame:
        next = 0;
        Play(climMonkey.Get(), "climb1", false);
        // Lets the climbing clip run for 0.4 s, so that the hand offset is measured in its pose
        // and not in the one before it.
        wait_ = 0.4f;
        step_ = Step::Climb;
        return;
    case Step::Climb:
        if (auto* h = handL.Get())
            handOffsetL = h->GetTransform()->GetPosition() - monkey->GetTransform()->GetPosition();
        vine_ = 0;
        StartJump();
        return;
    case Step::Jumping: {
        if (!jumpDone_) return;
        // With three vines, indexes 0 and 1 go on to sway and index 2 takes the ride.
        if (vine_ + 1 >= rattan.size()) {
            step_ = Step::RideUp;
            engine::Node* vineNode = rattan[vine_].Get() ? rattan[vine_]->GetNode() : nullptr;
            engine::Node* target = opCameraTarget.Get();
            if (vineNode && target) {
                // The monkey is not attached to the last vine, so both are moved by the same
                // offset in the same second and keep their distance. With the vine at (2, 0) and
                // the target at (2, 5), each moves up by 5.
                engine::Vector3 offset = target->GetTransform()->GetPosition() - vineNode->GetTransform()->GetPosition();
                engine::TransformTweens::Move(vineNode->GetTransform(), target->GetTransform()->GetPosition(), 1);
                engine::TransformTweens::Move(monkey->GetTransform(), monkey->GetTransform()->GetPosition() + offset, 1);
            }
            Play(climMonkey.Get(), "hang-up", true);
            wait_ = 1;
            return;
        }
        // Hanging under the grab point makes the monkey follow the sway.
        if (auto* grab = rattnPos[vine_].Get()) monkey->GetTransform()->SetParent(grab->GetTransform(), true);
        Play(rattan[vine_].Get(), "swayed1", false);
        swayVine_ = vine_;
        swayed2At_ = swayClipSeconds;
        step_ = Step::Sway;
        return;
    }
    case Step::Sway:
        if (next != 1) return;
        wait_ = 0.16f;
        step_ = Step::WaitNext;
        return;
    case Step::WaitNext:
        // Detached so that the swaying vine does not carry it during the jump. It has no parent
        // from here until a grab point or RideUp gives it one.
        monkey->GetTransform()->SetParent(nullptr, true);
        // Reset before the next landing, so that its Sway step waits for its own clip.
        next = 0;
        ++vine_;
        StartJump();
        return;
    case Step::RideUp: {
        step_ = Step::CameraIn;
        if (engine::Camera* cam = opCam.Get()) {
            engine::Transform* ct = cam->GetNode()->GetTransform();
            engine::Vector3 to = ct->GetPosition();
            if (auto* target = opCameraTarget.Get()) {
                // Only x and y come from the target; the camera keeps its own z.
                to.x = target->GetTransform()->GetPosition().x;
                to.y = target->GetTransform()->GetPosition().y;
            }
            engine::TransformTweens::Move(ct, to, 1).OnComplete(
                engine::Delegate<>([] { Messenger<std::string>::Broadcast("PlayLangSound", "1_R_O_01"); }));
            engine::Ref<engine::Camera> camRef(cam);
            engine::Tweens::To(
                cam, [camRef] { return camRef.Get() ? camRef->orthographicSize : 0.f; },
                [camRef](float v) {
                    if (auto* c = camRef.Get()) c->orthographicSize = v;
                },
                2.6f, 1);
        }
        // Puts the monkey back under this node, so that it goes with it when the last step
        // deactivates the node.
        monkey->GetTransform()->SetParent(GetNode()->GetTransform(), true);
        wait_ = 2.6f;
        return;
    }
    case Step::CameraIn:
        Messenger<std::string>::Broadcast("CutScene", "0");
        wait_ = 2.6f;
        step_ = Step::CutScene;
        return;
    case Step::CutScene:
        step_ = Step::Done;
        Messenger<int>::Broadcast("SetPlayableAsset", 0);
        GetNode()->SetActive(false);
        return;
    }
}

// A monkey caught between vines has no parent and would not be removed along with this node, so it
// is destroyed here; one with a parent is left to that parent.
void LevelOneOpen::OnDestroy() {
    engine::Node* monkey = Monkey();
    if (monkey && !monkey->GetTransform()->GetParent()) engine::Object::Destroy(monkey);
}

void LevelOneOpen::Reflect(engine::TypeBuilder<LevelOneOpen>& t) {
    t.Base<engine::Component>()
        .Field("rattan", &LevelOneOpen::rattan, "Skeletal animation of each vine, in climbing order")
        .Field("rattnPos", &LevelOneOpen::rattnPos, "Grab point of each vine")
        .Field("climMonkey", &LevelOneOpen::climMonkey, "The monkey's skeletal animation")
        .Field("handL", &LevelOneOpen::handL, "The monkey's left hand")
        .Field("handR", &LevelOneOpen::handR, "The monkey's right hand")
        .Field("handOffsetL", &LevelOneOpen::handOffsetL, "Left hand relative to the monkey", false)
        .Field("next", &LevelOneOpen::next, "1 once the current vine has swayed", false)
        .Field("opCameraTarget", &LevelOneOpen::opCameraTarget, "Where the camera and the last vine go")
        .Field("opCam", &LevelOneOpen::opCam, "The camera moved in")
        .Field("swayClipSeconds", &LevelOneOpen::swayClipSeconds, "Length taken for each sway clip");
}
