/*
 * Gives physics tests a fresh world, stepped by hand, and a text log of what happened in it. SetUp
 * points g_log at the fixture's log; a test builds nodes with Make and advances with Frames, while
 * Recorder components write one line per report through g_log, which Count then searches. The
 * world is global, so SetUp resets it before installing physics into it.
 */
#pragma once
// A headless world with the physics systems installed and a virtual clock of one fixed step
// per frame, plus a recorder of contact reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/physics/PhysicsInstall.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace physics_test {

using namespace engine;

// Set from SetUp until TearDown and null otherwise, so writers check it first.
inline std::vector<std::string>* g_log = nullptr;

inline std::string NameOf(Component* c) { return c && c->GetNode() ? c->GetNode()->GetName() : "?"; }

// Records every report its node receives, with the frame it came in.
class Recorder : public Component, public TriggerHandler2D, public CollisionHandler2D, public TriggerHandler {
    SPROUT_OBJECT(Recorder, Component)
public:
    std::vector<Vector2> relativeVelocities;
    static void Reflect(TypeBuilder<Recorder>& t) { t.Base<Component>(); }
    void OnTriggerEnter2D(Collider2D* o) override { Note("tenter", o); }
    void OnTriggerStay2D(Collider2D* o) override { Note("tstay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Note("texit", o); }
    void OnCollisionEnter2D(Collision2D& c) override {
        relativeVelocities.push_back(c.relativeVelocity);
        Note("center", c.GetCollider());
    }
    void OnCollisionStay2D(Collision2D& c) override { Note("cstay", c.GetCollider()); }
    void OnCollisionExit2D(Collision2D& c) override { Note("cexit", c.GetCollider()); }
    void OnTriggerEnter(Collider* o) override { Note("enter3d", o); }
    void OnTriggerExit(Collider* o) override { Note("exit3d", o); }

private:
    // Gives lines such as "ball center floor @12", where "center" is collision enter and "tenter"
    // trigger enter. Tests search for these words, so changing the format breaks them.
    void Note(const char* what, Component* other) {
        if (g_log)
            g_log->push_back(GetNode()->GetName() + " " + what + " " + NameOf(other) + " @" +
                             std::to_string(Time::frameCount()));
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Reset();
        auto& r = TypeRegistry::Get();
        RegisterCoreTypes(r);
        RegisterPhysicsTypes(r);
        r.Register<Recorder>();
        World::Get().SetClock(std::make_unique<VirtualClock>(0.02));
        InstallPhysics(World::Get());
        g_log = &log;
        capture = std::make_shared<CaptureSink>();
        Log::AddSink(capture);
    }
    void TearDown() override {
        // The world goes first, while the sink and g_log still stand, so anything reported during
        // its teardown has a place to go. g_log must be null before log dies with the fixture.
        World::Reset();
        Log::RemoveSink(capture);
        g_log = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame();
    }
    template <class C>
    C* Make(const std::string& name, Vector3 pos, Node** out = nullptr) {
        Node* n = Node::Create(name);
        // Placed before the component is added, so a collider or body starts out at pos, not at
        // the origin.
        n->GetTransform()->SetPosition(pos);
        if (out) *out = n;
        return n->AddComponent<C>();
    }
    // Matches substrings: "box cexit floor" counts one side of a pair, "cexit" both.
    size_t Count(const std::string& fragment) const {
        size_t n = 0;
        for (auto& l : log)
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> log;
    std::shared_ptr<CaptureSink> capture;
};

}  // namespace physics_test
