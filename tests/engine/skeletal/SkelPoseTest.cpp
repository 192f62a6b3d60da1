// Poses: bone world transforms with inheritance, attachment vertices and texture coordinates,
// timeline sampling (linear, stepped, Bezier), skins and draw order.
#include <gtest/gtest.h>

#include "SkelTestData.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/Skeleton.h"
#include "engine/skeletal/SkeletonMesh.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

class SkelPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = skel_test::LoadProbe();
        ASSERT_TRUE(data);
        sk = std::make_unique<Skeleton>(data);
    }
    // Poses `name` at animation time `t` over the setup pose.
    void PoseAt(const char* name, float t) {
        sk->SetBonesToSetupPose();
        data->FindAnimation(name)->Apply(*sk, t, 1.f, true);
        sk->UpdateWorldTransform();
    }
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> sk;
};

TEST_F(SkelPoseTest, WorldTransformsFollowParentsAndInheritance) {
    const Bone& arm = *sk->FindBone("arm");
    EXPECT_NEAR(arm.worldX, 10, 1e-5);
    EXPECT_NEAR(arm.worldY, 10, 1e-5);
    EXPECT_NEAR(arm.WorldRotationX(), 90, 1e-4);
    // Turning the body turns the arm with it, but not the hat (no rotation inherited).
    sk->FindBone("body")->rotation = 30;
    sk->FindBone("body")->scaleX = 2;
    sk->UpdateWorldTransform();
    EXPECT_NEAR(arm.WorldRotationX(), 120, 1e-3);
    const Bone& hat = *sk->FindBone("hat");
    EXPECT_NEAR(hat.WorldRotationX(), 0, 1e-3);
    EXPECT_NEAR(hat.a, 2, 1e-4);  // the parent's scale along x is kept
    EXPECT_NEAR(hat.worldX, -20 * std::sin(30 * kDeg2Rad), 1e-4);
    EXPECT_NEAR(hat.worldY, 10 + 20 * std::cos(30 * kDeg2Rad), 1e-4);
}

TEST_F(SkelPoseTest, AttachmentVerticesAndTextureCoordinates) {
    SkeletonMesh mesh;
    mesh.Build(*sk, Color::White());
    // Body quad, arm mesh (same page, same blend: one part), eye quad (additive: a second part).
    ASSERT_EQ(mesh.parts.size(), 2u);
    EXPECT_EQ(mesh.parts[0].vertexCount, 8u);
    EXPECT_EQ(mesh.parts[0].indexCount, 12u);
    const auto& v = mesh.vertices;
    EXPECT_NEAR(v[0].x, -8, 1e-5);  // body bottom left
    EXPECT_NEAR(v[0].y, 2, 1e-5);
    EXPECT_NEAR(v[2].x, 8, 1e-5);  // top right
    EXPECT_NEAR(v[2].y, 18, 1e-5);
    EXPECT_NEAR(v[0].u, 0, 1e-6);
    EXPECT_NEAR(v[0].v, 0.5, 1e-6);
    // The arm's weighted vertex 2: half on the arm, half on the body.
    EXPECT_NEAR(v[6].x, 11, 1e-4);
    EXPECT_NEAR(v[6].y, 14, 1e-4);
    // The arm's region is stored turned: its picture's top left is the stored top right.
    EXPECT_NEAR(v[4].u, 0.5, 1e-6);
    EXPECT_NEAR(v[4].v, 0, 1e-6);
    EXPECT_EQ(mesh.indices[6], 4 - 0);  // mesh indices follow the body's four vertices
    EXPECT_EQ(v[4].color, Color(1, 128 / 255.f, 0, 1));  // slot colour
    EXPECT_TRUE(mesh.parts[1].blend == BlendState::Additive());
}

TEST_F(SkelPoseTest, TimelinesSampleLinearSteppedAndBezier) {
    PoseAt("turn", 0.5f);
    EXPECT_NEAR(sk->FindBone("arm")->rotation, 135, 1e-4);  // relative to the setup 90
    PoseAt("hop", 0.99f);
    EXPECT_NEAR(sk->FindBone("body")->y, 10, 1e-5);  // stepped: holds the first key
    PoseAt("hop", 1.f);
    EXPECT_NEAR(sk->FindBone("body")->x, 4, 1e-5);
    EXPECT_NEAR(sk->FindBone("body")->y, 18, 1e-5);
    float prev = 0;
    for (float t : {0.f, 0.5f, 1.f, 1.5f, 2.f}) {
        PoseAt("ease", t);
        float s = sk->FindBone("body")->scaleX;
        EXPECT_GE(s, prev) << t;
        prev = s;
        if (t == 1.f) {
            EXPECT_LT(s, 1.7f);  // eases in: well behind the straight line at half time
        }
    }
    EXPECT_NEAR(prev, 3, 1e-4);
}

TEST_F(SkelPoseTest, SlotTimelinesAndDrawOrder) {
    auto* blink = data->FindAnimation("blink");
    blink->Apply(*sk, 0.6f, 1, true);
    EXPECT_EQ(sk->FindSlot("eye")->attachment->name, "eye_shut");
    EXPECT_NEAR(sk->FindSlot("eye")->color.a, 0.4f, 1e-5);
    blink->Apply(*sk, 0.8f, 1, true);
    EXPECT_FALSE(sk->FindSlot("eye")->attachment);
    blink->Apply(*sk, 0.1f, 1, false);  // not discrete: attachments stay
    EXPECT_FALSE(sk->FindSlot("eye")->attachment);
    data->FindAnimation("swap")->Apply(*sk, 0.6f, 1, true);
    EXPECT_EQ(sk->DrawOrder(), (std::vector<int>{2, 1, 0}));
    sk->SetSlotsToSetupPose();
    EXPECT_EQ(sk->DrawOrder(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(sk->FindSlot("eye")->attachment->name, "eye_open");
    EXPECT_FLOAT_EQ(sk->FindSlot("eye")->color.a, 1);
}

TEST_F(SkelPoseTest, SkinsSwitchAtRunTime) {
    auto defaultBody = sk->FindSlot("body")->attachment;
    EXPECT_FALSE(sk->SetSkin("green"));
    EXPECT_EQ(sk->FindSlot("body")->attachment, defaultBody);
    ASSERT_TRUE(sk->SetSkin("blue"));
    auto blue = sk->FindSlot("body")->attachment;
    EXPECT_NE(blue, defaultBody);
    EXPECT_EQ(blue->region->name, "body_blue");
    EXPECT_EQ(sk->FindSlot("eye")->attachment->name, "eye_open");  // from the default skin
    // Names the new skin lacks fall back to the default skin.
    EXPECT_TRUE(sk->SetAttachment("eye", "eye_shut"));
    EXPECT_FALSE(sk->SetAttachment("eye", "eye_wide"));
    EXPECT_FALSE(sk->SetAttachment("tail", "eye_shut"));
    ASSERT_TRUE(sk->SetSkin("default"));
    EXPECT_EQ(sk->FindSlot("body")->attachment, defaultBody);
    // The trimmed blue picture sits inside its original 20 x 20 box.
    auto* r = dynamic_cast<RegionAttachment*>(blue.get());
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->offsets[0], -8, 1e-5);
    EXPECT_NEAR(r->offsets[5], 8, 1e-5);
}

}  // namespace
