#pragma once
// The drawing test world (headless 400x200 screen, 20 pixels per world unit, the origin at
// screen (200, 100)) with the mini-game layer registered.
#include "minigames/MinigameTypes.h"
#include "tests/drawing/DrawingWorld.h"

namespace minigames_test {

using namespace engine;

class MinigameWorld : public drawing_test::DrawingWorld {
protected:
    void SetUp() override {
        DrawingWorld::SetUp();
        RegisterMinigameTypes(TypeRegistry::Get());
        Env().RefreshTypes();
    }
    template <class T>
    T* Make(const std::string& name, Vector3 at = {}, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent->GetTransform() : nullptr);
        n->GetTransform()->SetPosition(at);
        return n->AddComponent<T>();
    }
    static Vector3 Pos(Component* c) { return c->GetNode()->GetTransform()->GetPosition(); }
};

}  // namespace minigames_test
