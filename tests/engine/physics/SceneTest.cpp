// A scene from content: a body falls onto a floor, and an item dragged with the mouse (as the
// drag-and-drop mechanic does it) hits a trigger area. Runs headless through the whole frame.
#include "PhysicsFixture.h"

#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/ColliderPointerRouter.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/SceneLoader.h"

using namespace physics_test;

namespace {

// Follows the pointer while pressed, in trigger mode, like a dragged item.
class Dragger : public Component, public ColliderPointerHandler {
    SPROUT_OBJECT(Dragger, Component)
public:
    static void Reflect(TypeBuilder<Dragger>& t) { t.Base<Component>(); }
    void OnMouseDown(const ColliderPointer&) override { GetNode()->GetComponent<Collider2D>()->SetIsTrigger(true); }
    void OnMouseDrag(const ColliderPointer& p) override {
        GetTransform()->SetPosition({p.screenPosition.x / 100, p.screenPosition.y / 100, 0});
    }
    void OnMouseUp(const ColliderPointer&) override { GetNode()->GetComponent<Collider2D>()->SetIsTrigger(false); }
};

TEST_F(PhysicsTest, BodyFallsAndDraggedItemHitsTrigger) {
    TypeRegistry::Get().Register<Dragger>();
    Input::State().Reset();
    InputSystem input(false);
    input.Install(World::Get());
    ColliderPointerRouter::Get().SetRaySource([](const Vector2& s, Vector3& o, Vector3& d) {
        o = {s.x / 100, s.y / 100, -10};
        d = {0, 0, 1};
        return true;
    });
    std::ifstream f(std::string(SPROUT_TEST_DIR) + "/scenes/drop.scene.json");
    std::stringstream text;
    text << f.rdbuf();
    SceneLoader loader;
    auto scene = loader.LoadScene(text.str(), "drop.scene.json");
    ASSERT_TRUE(scene);
    EXPECT_EQ(loader.ErrorCount(), 0);
    World::Get().Scenes().Add(std::move(scene));
    Node* ball = World::Get().Scenes().FindActive("Ball");
    Node* apple = World::Get().Scenes().FindActive("Apple");
    ASSERT_TRUE(ball && apple);

    Frames(120);
    EXPECT_NEAR(ball->GetTransform()->GetPosition().y, 0.5f, 0.02f);
    EXPECT_EQ(Count("Ball center Floor"), 1u);

    Input::InjectMouseButton(0, true, {0, 200});
    Frames(1);
    for (int x = 20; x <= 400; x += 20) {
        Input::InjectMouseMove({float(x), 200});
        Frames(1);
    }
    EXPECT_EQ(Count("Apple tenter Basket"), 1u);
    EXPECT_EQ(Count("Basket tenter Apple"), 1u);
    Input::InjectMouseButton(0, false, {400, 200});
    Frames(1);
    // Solid again, resting on nothing (it has no body): the trigger pair ends.
    EXPECT_EQ(Count("Apple texit Basket"), 1u);
    ColliderPointerRouter::Get().SetRaySource(nullptr);
    input.Uninstall(World::Get());
    Input::State().Reset();
}

}  // namespace
