#pragma once
// Turns pointer input into the collider pointer events of ColliderPointerHandler.h, in the
// Input phase of the frame: for the mouse (pointer -1, left button) and for every touch.
//
// Each frame, for each pointer, the screen point is cast into the world through the ray
// source (a camera); the nearest collider hit, 3D or 2D, is what the pointer is over:
//   enter/exit   when that changes (and exit when a finger is lifted or cancelled)
//   down         on press, to the collider under it
//   drag         on every later frame while the pointer stays pressed, to the pressed collider
//   up           on release or cancel, to the pressed collider, wherever the pointer is
//   upAsButton   after up, when released (not cancelled) over the pressed collider
// Without a ray source nothing is hit; the executable sets one that uses the main camera.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/ContactDispatcher.h"

namespace engine {

class Node;

class ColliderPointerRouter : public FrameSystem {
public:
    // Screen point (pixels, origin bottom left) to a world ray; false when there is no camera.
    using RaySource = std::function<bool(const Vector2& screen, Vector3& origin, Vector3& direction)>;

    static ColliderPointerRouter& Get();
    static void Install(World& world);

    void SetRaySource(RaySource source) { raySource_ = std::move(source); }
    bool HasRaySource() const { return static_cast<bool>(raySource_); }
    void RunPhase(FramePhase phase) override;
    // The node of the nearest collider under the screen point, or nullptr.
    Node* HitTest(const Vector2& screen) const;
    // Forgets every pointer (tests, scene switches).
    void Reset() { pointers_.clear(); }

    int layerMask = -1;

private:
    struct Pointer {
        int64_t id = -1;
        Ref<Node> hover;
        Ref<Node> pressed;
        bool live = false;
    };
    Pointer& Find(int64_t id);
    void Process(Pointer& p, const Vector2& position, bool began, bool held, bool ended, bool cancelled, bool isTouch);
    void Send(Node* node, ContactMessage m, int64_t id, const Vector2& position);

    RaySource raySource_;
    std::vector<Pointer> pointers_;
};

}  // namespace engine
