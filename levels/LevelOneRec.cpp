/*
 * Plays the monster interlude as a state machine: OnSup sets the first step and OnTick works
 * through animator triggers and tweens, with wait_ spacing them out. The monster's exit is ended
 * by its tween instead of a timer. The sequence then rests in Waiting until it finds `s` set,
 * which Continue does while the interlude is under way.
 */
#include "levels/LevelOneRec.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "services/Messenger.h"

void LevelOneRec::OnStart() {
    // Nothing is broadcast when sceneOpen is empty or its node is active.
    if (auto* open = sceneOpen.Get(); open && !open->GetActiveSelf()) Messenger<>::Broadcast("Play");
}

// A null icon is accepted and the interlude plays all the same. A call during a running interlude
// starts again from the first step.
void LevelOneRec::OnSup(engine::Node* icon) {
    if (icon) {
        icon->SetActive(false);
        // Disabled separately from the node, so activating the node again does not by itself bring
        // back the picture or the collider.
        if (auto* r = icon->GetComponent<engine::Renderer>()) r->SetEnabled(false);
        if (auto* c = icon->GetComponent<engine::Collider2D>()) c->SetEnabled(false);
    }
    // Forgets a request from an earlier round, which would otherwise end this one at its first
    // check.
    s = false;
    if (auto* a = animW.Get()) a->SetInteger("Up", 1);
    wait_ = 0.6f;
    step_ = Step::Up;
}

void LevelOneRec::OnTick() {
    if (step_ == Step::Idle) return;
    if (wait_ > 0) {
        wait_ -= engine::Time::deltaTime();
        return;
    }
    engine::Node* monster = animMonster.Get() ? animMonster->GetNode() : nullptr;
    switch (step_) {
    case Step::Idle: return;
    case Step::Up:
        if (auto* a = animMonkey.Get()) a->SetTrigger("Sup");
        wait_ = 1.9f;
        step_ = Step::MonkeySup;
        return;
    case Step::MonkeySup:
        if (monster) {
            monster->SetActive(true);
            // The position it has now is the target of the pop-up, and it starts 6 units lower:
            // from (3, 1) it is put at (3, -5) and rises back within 0.1 s.
            monsterAt_ = monster->GetTransform()->GetPosition();
            monster->GetTransform()->SetPosition(monsterAt_ - engine::Vector3(0, 6, 0));
        }
        step_ = Step::MonsterShown;  // one frame
        return;
    case Step::MonsterShown:
        if (monster) engine::TransformTweens::Move(monster->GetTransform(), monsterAt_, 0.1f);
        if (auto* a = animMonster.Get()) a->SetTrigger("Sup");
        wait_ = 2.6f;
        step_ = Step::MonsterUp;
        return;
    case Step::MonsterUp: {
        // Set before the tween is created, so that a completion arriving at once could not have
        // its Waiting overwritten.
        step_ = Step::MonsterLeaves;
        if (!monster) {
            step_ = Step::Waiting;
            return;
        }
        engine::Ref<LevelOneRec> self(this);
        engine::Ref<engine::Node> m(monster);
        engine::TransformTweens::Move(monster->GetTransform(), monster->GetTransform()->GetPosition() + engine::Vector3(6, 0, 0), 1)
            .OnComplete(engine::Delegate<>([self, m] {
                // Each reference is tested by itself, so the monster is hidden even if this
                // component has gone.
                if (auto* n = m.Get()) n->SetActive(false);
                if (auto* r = self.Get()) r->step_ = Step::Waiting;
            }));
        return;
    }
    // Left through the completion of the tween above.
    case Step::MonsterLeaves: return;
    case Step::Waiting:
        // The flag is first looked at here, so an early request does not cut the interlude short.
        // While it is unset the check repeats after a wait of one second.
        if (s) step_ = Step::Idle;
        else wait_ = 1;
        return;
    }
}

void LevelOneRec::Continue() {
    engine::Log::Info("Continue");
    // True from Up to MonsterLeaves; in Idle and in Waiting the call hides "sicon" and leaves `s`
    // alone.
    if (!GetCSup()) {
        if (engine::Node* icon = engine::World::Get().Scenes().FindActive("sicon")) icon->SetActive(false);
        return;
    }
    s = true;
}

void LevelOneRec::Test() { engine::Log::Info("Test"); }
void LevelOneRec::Test(std::string text) { engine::Log::Info("Test - " + text); }

void LevelOneRec::Reflect(engine::TypeBuilder<LevelOneRec>& t) {
    t.Base<engine::Component>()
        .Field("animMonkey", &LevelOneRec::animMonkey, "The monkey's animator")
        .Field("animMonster", &LevelOneRec::animMonster, "The monster's animator")
        .Field("animW", &LevelOneRec::animW, "The scene's animator")
        .Field("sceneOpen", &LevelOneRec::sceneOpen, "The node holding the opening")
        .Field("s", &LevelOneRec::s, "The player asked to go on", false)
        .Field("skelMonkey", &LevelOneRec::skelMonkey, "The monkey's skeletal animation")
        .Field("skelIcon", &LevelOneRec::skelIcon, "The icon's skeletal animation")
        .Property("cSup", &LevelOneRec::GetCSup)
        .Method("OnSup", &LevelOneRec::OnSup)
        .Method("Continue", &LevelOneRec::Continue)
        .Method("Test", [](LevelOneRec* r, engine::Value text) {
            // Both overloads share one reflected name, and a nil argument selects the one without
            // text.
            if (text.IsNil()) r->Test();
            else r->Test(text.ToString());
        }, engine::Optional{1});
}
