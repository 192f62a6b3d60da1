// 3D collision layer: nearest ray hits with layer masks, the texture coordinate of a mesh hit,
// and trigger enter/exit when either collider moves.
#include "PhysicsFixture.h"

#include "engine/physics/collision3d/BoxCollider.h"
#include "engine/physics/collision3d/MeshCollider.h"
#include "engine/physics/collision3d/Physics.h"
#include "engine/physics/collision3d/Rigidbody.h"
#include "engine/physics/collision3d/SphereCollider.h"

using namespace physics_test;

namespace {

using Collision3DTest = PhysicsTest;

TEST_F(Collision3DTest, NearestRayHitWithLayerMasks) {
    Node* box;
    Make<BoxCollider>("box", {0, 0, 5}, &box);
    Node* ball;
    Make<SphereCollider>("ball", {0, 0, 10}, &ball)->SetRadius(1);
    ball->SetLayer(4);
    Node* trigger;
    Make<BoxCollider>("trigger", {0, 0, 2}, &trigger)->SetIsTrigger(true);
    trigger->SetLayer(6);
    struct Case {
        int mask;
        const char* expected;
        float distance;
        Vector3 normal;
    } cases[] = {
        {-1, "trigger", 11.5f, {0, 0, -1}},
        {~(1 << 6), "box", 14.5f, {0, 0, -1}},
        {1 << 4, "ball", 19, {0, 0, -1}},
        {1 << 9, nullptr, 0, {}},
    };
    for (auto& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 0, c.mask);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (!found) continue;
        EXPECT_EQ(hit.collider->GetNode()->GetName(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_EQ(hit.normal, c.normal);
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 5.f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit, 3.f, 1));   // starts inside the box
    EXPECT_EQ(Physics::RaycastAll({0, 0, -10}, {0, 0, 1}).size(), 3u);
    // A turned and stretched box is hit on its turned face.
    box->GetTransform()->SetEulerAngles({0, 45, 0});
    box->GetTransform()->SetLocalScale({2, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit, 0, 1));
    EXPECT_NEAR(hit.distance, 15 - std::sqrt(2.f), 1e-3f);
}

// A ray hitting a textured quad reports the texture coordinate at the hit, through the node's
// rotation and scale; bad index triples are left out without harm.
TEST_F(Collision3DTest, MeshHitReportsTextureCoordinate) {
    Node* quad;
    auto* mesh = Make<MeshCollider>("quad", {1, 1, 0}, &quad);
    mesh->SetMesh({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 2, 3},
                  {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    quad->GetTransform()->SetLocalScale({2, 2, 1});
    struct Case {
        Vector2 at;
        Vector2 uv;
    } cases[] = {{{1, 1}, {0.5f, 0.5f}}, {{2, 2}, {0.75f, 0.75f}}, {{0, 2.5f}, {0.25f, 0.875f}}, {{-0.9f, -0.9f}, {0.025f, 0.025f}}};
    for (auto& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.at.x, c.at.y, -5}, {0, 0, 1}, hit)) << c.at.ToString();
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f) << c.at.ToString();
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f) << c.at.ToString();
        EXPECT_NEAR(hit.distance, 5, 1e-4f);
        EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    }
    RaycastHit miss;
    EXPECT_FALSE(Physics::Raycast({3.5f, 1, -5}, {0, 0, 1}, miss));
    // The back side is hit too.
    RaycastHit back;
    ASSERT_TRUE(Physics::Raycast({1, 1, 5}, {0, 0, -1}, back));
    EXPECT_NEAR(back.textureCoord.x, 0.5f, 1e-4f);

    mesh->SetTriangles({0, 1, 2, 0, 2, 99, -1, 0, 1});
    EXPECT_EQ(mesh->GetTriangleCount(), 1);
    EXPECT_TRUE(capture->Contains("MeshCollider on 'quad'"));
}

// Trigger pairs between colliders change when either moves: a kinematic body flying through
// a trigger, and a trigger carried by hand over a static box.
TEST_F(Collision3DTest, TriggerEnterAndExitWhenEitherMoves) {
    Node* gate;
    Make<BoxCollider>("gate", {0, 0, 0}, &gate)->SetIsTrigger(true);
    gate->AddComponent<Recorder>();
    Node* drop;
    Make<SphereCollider>("drop", {-3, 0, 0}, &drop)->SetRadius(0.25f);
    drop->AddComponent<Rigidbody>()->SetVelocity({50, 0, 0});  // 1 unit per step
    drop->AddComponent<Recorder>();
    Frames(8);
    EXPECT_EQ(Count("gate enter3d drop"), 1u);
    EXPECT_EQ(Count("drop enter3d gate"), 1u);
    EXPECT_EQ(Count("gate exit3d drop"), 1u);

    log.clear();
    Make<BoxCollider>("wall", {10, 0, 0});
    gate->GetTransform()->SetPosition({9.2f, 0, 0});
    Frames(1);
    EXPECT_EQ(Count("gate enter3d wall @" + std::to_string(Time::frameCount())), 1u);
    gate->GetComponent<Collider>()->SetEnabled(false);
    EXPECT_EQ(Count("gate exit3d wall"), 1u);
    Frames(2);
    EXPECT_EQ(Count("enter3d"), 1u);
}

}  // namespace
