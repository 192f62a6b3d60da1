#pragma once
// The drawing test world (headless 400x200 screen, 20 pixels per world unit, the origin at
// screen (200, 100)) with the mini-game layer registered, plus pictures of a given size and a
// count of the live components of a kind.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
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
    void TearDown() override {
        DrawingWorld::TearDown();
        sprites.clear();
        textures.clear();
    }
    template <class T>
    T* Make(const std::string& name, Vector3 at = {}, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent->GetTransform() : nullptr);
        n->GetTransform()->SetPosition(at);
        return n->AddComponent<T>();
    }
    static Vector3 Pos(Component* c) { return c->GetNode()->GetTransform()->GetPosition(); }

    // A node at `at` showing a picture of `size` world units, centred on the node (ten pixels
    // per unit; a size of 0 gives a picture without width).
    Node* Picture(const std::string& name, Vector3 at, Vector2 size = {1, 1}, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent->GetTransform() : nullptr);
        n->GetTransform()->SetPosition(at);
        const int w = static_cast<int>(size.x * 10), h = static_cast<int>(size.y * 10);
        auto tex = std::make_shared<Texture>(std::max(w, 1), std::max(h, 1), Color::White());
        auto s = Sprite::Create(tex.get(), Rect(0, 0, w, h), {0.5f, 0.5f}, 10);
        n->AddComponent<SpriteRenderer>()->SetSprite(s.get());
        sprites.push_back(s);
        textures.push_back(tex);
        return n;
    }

    // Live (not destroyed) components of type T in the loaded scenes.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        World::Get().Scenes().ForEachRoot([&](Node* root) { root->GetComponentsInChildren<T>(out, true); });
        std::erase_if(out, [](T* c) { return c->GetNode()->IsDestroyPending(); });
        return out;
    }

    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::shared_ptr<Texture>> textures;
};

}  // namespace minigames_test
