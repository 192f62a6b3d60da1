/*
 * Routes touches to the registered Controllers on each tick. Held items whose finger has gone are
 * released first; then each touch that began or ended is compared with the registered items by
 * casting through their cameras. An item that is hit gets its press or click, and a press also
 * ties the finger to it in ControllerDatas. From then on that finger's moves and release go to the
 * held item, wherever the finger is.
 */
#include "interaction/MultiTouchManager.h"

#include <algorithm>

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/collision3d/Collider.h"
#include "engine/physics/collision3d/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

namespace {
// An empty optional means no override, so the platform name decides.
std::optional<bool>& MultiTouchPlatformOverride() {
    static std::optional<bool> value;
    return value;
}
}  // namespace

MultiTouchManager::MultiTouchManager() {
    // Sets aside capacity only; neither number limits how many entries fit.
    ControllerDatas.reserve(10);
    cache_.reserve(4);
}

bool MultiTouchManager::IsTouchPlatform() {
    if (auto v = MultiTouchPlatformOverride()) return *v;
    const std::string& p = RunEnv::PlatformName();
    return p == "Android" || p == "IOS";
}

void MultiTouchManager::SetTouchPlatform(std::optional<bool> touch) { MultiTouchPlatformOverride() = touch; }

// Appends without looking for an earlier entry, while RemoveController takes out one match, so
// each add needs its own remove.
void MultiTouchManager::AddController(Controller* c) {
    if (!c) return;
    if (!ControlList) ControlList.emplace();
    ControlList->emplace_back(c);
}

void MultiTouchManager::RemoveController(Controller* c) {
    if (!ControlList || !c) return;
    auto it = std::find_if(ControlList->begin(), ControlList->end(),
                           [&](const engine::Ref<Controller>& r) { return r.Get() == c; });
    if (it != ControlList->end()) ControlList->erase(it);
}

// Null means either that the finger holds nothing or that the held item no longer exists.
Controller* MultiTouchManager::Held(int64_t finger) const {
    for (const auto& [id, c] : ControllerDatas)
        if (id == finger) return c.Get();
    return nullptr;
}

void MultiTouchManager::Forget(int64_t finger) {
    for (size_t i = 0; i < ControllerDatas.size(); ++i)
        if (ControllerDatas[i].first == finger) {
            ControllerDatas.erase(ControllerDatas.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

engine::Node* MultiTouchManager::Candidate(Controller* c, const engine::Vector2& position) {
    engine::Camera* cam = c->GetCamera();
    if (!cam) return nullptr;
    // Items that share a camera share one cast per touch. Misses are cached as null hits and
    // returned the same way.
    if (cacheValid_)
        for (const CastCache& e : cache_)
            if (e.camera == cam) return e.hit;
    engine::Node* hit = nullptr;
    engine::Ray ray = cam->ScreenPointToRay(engine::Vector3(position));
    engine::RaycastHit h3;
    // A 3D hit wins; the 2D overlap test runs only when the ray finds no 3D collider.
    if (engine::Physics::Raycast(ray.origin, ray.direction, h3) && h3.collider) {
        hit = h3.collider->GetNode();
    } else {
        engine::Vector3 w = cam->ScreenToWorldPoint(engine::Vector3(position));
        if (engine::Collider2D* c2 = engine::Physics2D::OverlapPoint(engine::Vector2(w.x, w.y))) hit = c2->GetNode();
    }
    // Clearing cacheValid_ elsewhere merely marks the entries as stale. The first cast after that
    // empties the list, and casts for further cameras append to it.
    if (!cacheValid_) {
        cache_.clear();
        cacheValid_ = true;
    }
    cache_.push_back({cam, hit});
    return hit;
}

void MultiTouchManager::ReleaseLostFingers() {
    const auto& touches = engine::Input::State().Touches();
    for (size_t i = 0; i < ControllerDatas.size();) {
        const int64_t finger = ControllerDatas[i].first;
        bool live = std::any_of(touches.begin(), touches.end(), [&](const engine::Touch& t) {
            return t.fingerId == finger && t.phase != engine::TouchPhase::Canceled;
        });
        if (live) {
            ++i;
            continue;
        }
        engine::Ref<Controller> c = ControllerDatas[i].second;
        // Erased before the handler runs, so the handler no longer finds this finger as held. The
        // index stays, because the next pair has moved into this slot.
        ControllerDatas.erase(ControllerDatas.begin() + static_cast<std::ptrdiff_t>(i));
        if (Controller* held = c.Get()) held->HandlePointerUp();
    }
}

void MultiTouchManager::OnTick() {
    if (!ControlList) return;
    ReleaseLostFingers();
    const auto& touches = engine::Input::State().Touches();
    if (touches.empty()) {
        // ReleaseLostFingers has already sent the held items their HandlePointerUp, so clearing
        // here skips no release.
        ControllerDatas.clear();
        return;
    }
    for (size_t ti = 0; ti < touches.size(); ++ti) {
        const engine::Touch& t = touches[ti];
        const bool began = t.phase == engine::TouchPhase::Began;
        const bool ended = t.phase == engine::TouchPhase::Ended;
        // Cached hits belong to the previous touch's position.
        cacheValid_ = false;
        if (began || ended) {
            // Index walk: handlers may register and remove items.
            for (size_t i = 0; ControlList && i < ControlList->size(); ++i) {
                Controller* c = (*ControlList)[i].Get();
                if (!c) continue;
                engine::Node* candidate = Candidate(c, t.position);
                // The collider must sit on the item's own node; a hit on a child node does not
                // count.
                if (candidate != c->GetNode()) continue;
                // Handlers can destroy the item, so the reference is tested again before c is used
                // or stored.
                engine::Ref<Controller> ref(c);
                // A handler may move or remove colliders, so the next item needs a new cast.
                cacheValid_ = false;
                // Goes to the item under the lifted finger, ahead of the held item's
                // HandlePointerUp further down.
                if (ended) c->HandlePointerClick();
                if (began && ref) {
                    c->HandlePointerDown();
                    // The first item hit keeps the finger; items hit after it still get the press
                    // but are not dragged.
                    if (ref && !Held(t.fingerId)) ControllerDatas.emplace_back(t.fingerId, ref);
                }
            }
        }
        // Items hit by a moved or stationary touch get nothing; only the held item moves.
        Controller* held = Held(t.fingerId);
        if (!held) continue;
        if (t.phase == engine::TouchPhase::Moved) {
            held->HandlePointerDrag(engine::Vector3(t.position.x, t.position.y, 0));
        } else if (ended) {
            // The pair goes first, so the finger already counts as free inside HandlePointerUp.
            Forget(t.fingerId);
            held->HandlePointerUp();
        }
    }
}

void MultiTouchManager::Reflect(engine::TypeBuilder<MultiTouchManager>& t) {
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return MultiTouchManager::Instance(); })
        .Method("AddController", &MultiTouchManager::AddController)
        .Method("RemoveController", &MultiTouchManager::RemoveController)
        .StaticProperty("IsTouchPlatform", [] { return MultiTouchManager::IsTouchPlatform(); });
}
