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
// screen (200, 100)) with the mini-game layer registered, a stand-in skeletal animation that
// records what it is asked to play, the mini-games' event names translated, a recorder of events
// sent on the bus and a seeded random source.
#include <string>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "minigames/MiniRandom.h"
#include "minigames/MinigameTypes.h"
#include "services/EventMgr.h"
#include "services/EvtParam.h"
#include "tests/drawing/DrawingWorld.h"

namespace minigames_test {

using namespace engine;

// Stands in for the skeletal runtime's component: records "track name loop" and "skin name".
class SkeletonAnimation : public Component {
    SPROUT_OBJECT(SkeletonAnimation, Component)
public:
    std::vector<std::string> calls;
    std::vector<double> times;
    double duration = 1;
    void SetAnimation(int track, std::string name, bool loop) {
        calls.push_back(std::to_string(track) + " " + name + (loop ? " loop" : " once"));
        times.push_back(Time::time());
    }
    void SetSkin(std::string name) {
        calls.push_back("skin " + name);
        times.push_back(Time::time());
    }
    double GetAnimationDuration(std::string) { return duration; }
    static void Reflect(TypeBuilder<SkeletonAnimation>& t) {
        t.Base<Component>()
            .Method("SetAnimation", &SkeletonAnimation::SetAnimation)
            .Method("SetSkin", &SkeletonAnimation::SetSkin)
            .Method("GetAnimationDuration", &SkeletonAnimation::GetAnimationDuration);
    }
};

struct Heard {
    std::string name;
    Value data;
};

class MinigameWorld : public drawing_test::DrawingWorld {
protected:
    void SetUp() override {
        DrawingWorld::SetUp();
        auto& r = TypeRegistry::Get();
        RegisterMinigameTypes(r);
        r.Register<SkeletonAnimation>();
        Env().RefreshTypes();
        MiniRandom::Seed(7);
        // The event names of the fish, snake, bubble and road games, before the bus is first used.
        Run("EventMsg = EventMsg or {}; for _, k in ipairs({'GravityMove', 'ZebraBlow', 'EvtCtrMove', 'EvtAddBody',"
            " 'EvtClearBody', 'EvtSnakeStart', 'EvtSnakePause', 'EvtEat', 'EvtCakeRestore', 'EvtFishStart',"
            " 'EvtOpenNetBag', 'EvtFishOut', 'EvtOnClickFish', 'EventOnCatchFish', 'EvtOnFishEscape'})"
            " do EventMsg[k] = k end");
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
    // Records every send of `names`, in order.
    void Listen(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            std::string n = name;
            EventMgr::Instance()->Reg(name, EventHandlerDelegate([this, n](EvtParam& p) { heard.push_back({n, p.data}); }),
                                      Value(1));
        }
    }
    // Mouse tap (press and release) at a world point.
    void Tap(Vector2 world) {
        Input::InjectMouseButton(0, true, Screen(world.x, world.y));
        Frames(1);
        Input::InjectMouseButton(0, false, Screen(world.x, world.y));
        Frames(1);
    }
    std::vector<Heard> heard;
};

}  // namespace minigames_test
