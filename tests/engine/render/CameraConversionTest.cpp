// World, screen and viewport conversions of both camera kinds, and screen rays.
#include "RenderFixture.h"

using namespace engine;
using namespace engine::test;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class CameraConversionTest : public RenderFixture {
protected:
    void SetUp() override { StartScreen(200, 100); }
};

// Orthographic: a camera at z=-10 showing 5 units above and below; the screen is 200x100,
// so one unit is 10 pixels and the view is 20 units wide.
TEST_F(CameraConversionTest, OrthographicMapsUnitsToPixels) {
    Camera* cam = MakeCamera(5, Color::Black(), {2, 1, -10});
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{2, 1, 0}, {100, 50, 10}},    // the centre, 10 units in front
        {{-8, -4, 0}, {0, 0, 10}},     // bottom left corner
        {{12, 6, 5}, {200, 100, 15}},  // top right corner, further away
        {{3, 1, 0}, {110, 50, 10}},
    };
    for (auto& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    ExpectNear(cam->WorldToViewportPoint({2, 1, 0}), {0.5f, 0.5f, 10});
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}), {12, 6, 0});
    Ray ray = cam->ScreenPointToRay({110, 50, 0});
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.GetPoint(10 - cam->nearClipPlane), {3, 1, 0});
}

// A viewport rectangle changes screen positions but not viewport ones.
TEST_F(CameraConversionTest, ViewportRectangleOffsetsTheScreen) {
    Camera* cam = MakeCamera(5);
    cam->rect = {0.5f, 0, 0.5f, 1};  // right half: 100x100 pixels, aspect 1
    EXPECT_FLOAT_EQ(cam->Aspect(), 1);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {150, 50, 10});
    ExpectNear(cam->WorldToViewportPoint({5, 5, 0}), {1, 1, 10});
    ExpectNear(cam->ScreenToViewportPoint({100, 0, 3}), {0, 0, 3});
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {200, 100, 0});
}

// Perspective: 90 degrees vertical field of view; at distance d the view is 2d high.
TEST_F(CameraConversionTest, PerspectiveScalesWithDistance) {
    Camera* cam = MakeCamera(5);
    cam->orthographic = false;
    cam->fieldOfView = 90;
    struct Case {
        Vector3 world, screen;
    } cases[] = {
        {{0, 0, 0}, {100, 50, 10}},
        {{10, 5, 0}, {150, 75, 10}},   // 10 units right at distance 10: a quarter screen
        {{20, 10, 10}, {150, 75, 20}}, // twice as far needs twice the offset
        {{-20, -10, 0}, {0, 0, 10}},
    };
    for (auto& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    Ray ray = cam->ScreenPointToRay({150, 75, 0});
    Vector3 expected = Vector3{10, 5, 10}.Normalized();
    ExpectNear(ray.direction, expected);
    // The ray passes through the world point that the screen point shows at any depth.
    Vector3 hit = ray.origin + ray.direction * ((0 - ray.origin.z) / ray.direction.z);
    ExpectNear(hit, {10, 5, 0});
}

// A rotated camera: conversions follow its orientation both ways.
TEST_F(CameraConversionTest, RotatedCamerasRoundTrip) {
    for (bool ortho : {true, false}) {
        Camera* cam = MakeCamera(5, Color::Black(), {1, 2, -8});
        cam->orthographic = ortho;
        cam->GetTransform()->SetRotation(Quaternion::Euler(10, 30, 5));
        for (Vector3 s : {Vector3{10, 20, 4}, Vector3{190, 80, 12}, Vector3{100, 50, 30}})
            ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s, 2e-3f);
        Object::Destroy(cam->GetNode());
        World::Get().FlushDestroyed();
    }
}

// A camera with a target texture measures its screen in that texture's pixels.
TEST_F(CameraConversionTest, TargetTextureDefinesTheScreen) {
    Camera* cam = MakeCamera(5);
    RenderTexture rt(40, 40);
    cam->SetTargetTexture(&rt);
    ExpectNear(cam->WorldToScreenPoint({5, 5, 0}), {40, 40, 10});
    cam->SetTargetTexture(nullptr);
}
