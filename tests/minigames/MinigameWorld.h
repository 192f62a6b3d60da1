#pragma once
// The interaction world with the mini-game layer registered, plus helpers for pictures of a
// given size (a sprite without a texture has bounds but draws nothing) and for counting the
// live components of a kind.
#include <memory>
#include <vector>

#include "drawing/DrawingTypes.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/SpriteRenderer.h"
#include "minigames/MinigameTypes.h"
#include "tests/interaction/InteractionWorld.h"

namespace minigames_test {

using namespace engine;

class MinigameWorld : public interaction_test::InteractionWorld {
protected:
    void SetUp() override {
        InteractionWorld::SetUp();
        RegisterDrawingTypes(TypeRegistry::Get());
        RegisterMinigameTypes(TypeRegistry::Get());
        Env().RefreshTypes();
    }
    void TearDown() override {
        InteractionWorld::TearDown();
        sprites.clear();
        textures.clear();
    }

    // A node at `at` showing a picture of `size` world units, centred on the node.
    Node* Picture(const std::string& name, Vector3 at, Vector2 size = {1, 1}, Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent->GetTransform() : nullptr);
        n->GetTransform()->SetPosition(at);
        // Ten pixels per unit; a size of 0 gives a picture without width.
        const int w = static_cast<int>(size.x * 10), h = static_cast<int>(size.y * 10);
        auto tex = std::make_shared<Texture>(std::max(w, 1), std::max(h, 1), Color::White());
        auto s = Sprite::Create(tex.get(), Rect(0, 0, w, h), {0.5f, 0.5f}, 10);
        n->AddComponent<SpriteRenderer>()->SetSprite(s.get());
        sprites.push_back(s);
        textures.push_back(tex);
        return n;
    }

    // Live (not destroyed) components of type T in the active scenes.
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
