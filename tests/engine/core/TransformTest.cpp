// Placement math and hierarchy edits.
#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Checks how local and world placement follow from each other through parents, and how edits to
// the hierarchy treat bad input. The fixture resets the World around each test, so nodes of one
// test are not found by another.
class TransformTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
};

TEST_F(TransformTest, WorldPlacementComposesParents) {
    Node* p = Node::Create("p");
    Node* c = Node::Create("c", p->GetTransform());
    p->GetTransform()->SetLocalPosition({10, 0, 0});
    p->GetTransform()->SetLocalEulerAngles({0, 0, 90});
    p->GetTransform()->SetLocalScale({2, 2, 2});
    c->GetTransform()->SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns 90
    // degrees about z to (0, 2, 0) and moves to (10, 2, 0). SetPosition below undoes these steps
    // in reverse.
    EXPECT_EQ(c->GetTransform()->GetPosition(), Vector3(10, 2, 0));
    c->GetTransform()->SetPosition({10, 4, 0});
    EXPECT_EQ(c->GetTransform()->GetLocalPosition(), Vector3(2, 0, 0));
    EXPECT_NEAR(c->GetTransform()->GetEulerAngles().z, 90, 1e-3);
}

TEST_F(TransformTest, ReparentKeepsOrDropsWorldPlacement) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    b->GetTransform()->SetLocalPosition({5, 5, 0});
    Node* x = Node::Create("x");
    x->GetTransform()->SetLocalPosition({1, 1, 0});
    // Keeping the world placement rewrites the local one: 1 - 5 = -4 on both axes. With false, the
    // local values stay and the world position changes instead.
    x->SetParent(b, true);
    EXPECT_EQ(x->GetTransform()->GetPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(x->GetTransform()->GetLocalPosition(), Vector3(-4, -4, 0));
    x->SetParent(a, false);
    EXPECT_EQ(x->GetTransform()->GetLocalPosition(), Vector3(-4, -4, 0));
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(b->GetChildCount(), 0);
}

TEST_F(TransformTest, CycleIsRefused) {
    Node* a = Node::Create("a");
    Node* b = Node::Create("b", a->GetTransform());
    a->SetParent(b);
    EXPECT_EQ(b->GetParent(), a);
    EXPECT_EQ(a->GetParent(), nullptr);
}

TEST_F(TransformTest, PathLookupAndSiblingOrder) {
    Node* root = Node::Create("root");
    Node* a = Node::Create("a", root->GetTransform());
    Node* b = Node::Create("b", root->GetTransform());
    Node* deep = Node::Create("deep", b->GetTransform());
    struct Case {
        const char* path;
        Node* want;
    } cases[] = {{"a", a}, {"b/deep", deep}, {"b//deep", deep}, {"missing", nullptr}, {"b/deep/none", nullptr}, {"", nullptr}};
    // Empty path segments are skipped, yet a wholly empty path finds nothing.
    for (auto& c : cases) EXPECT_EQ(root->Find(c.path), c.want) << c.path;
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(5), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    // A negative index is clamped to the front.
    a->GetTransform()->SetSiblingIndex(-3);
    EXPECT_EQ(root->GetChild(0), a);
}

TEST_F(TransformTest, EulerRoundTrip) {
    for (Vector3 e : {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{0, 270, 0}, Vector3{45, 0, 350}}) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Compares rotations, not angles, because different Euler angles can describe the same
        // rotation, such as 350 and -10 degrees about one axis.
        EXPECT_EQ(Quaternion::Euler(back), Quaternion::Euler(e)) << e.ToString() << " -> " << back.ToString();
    }
}

}  // namespace
