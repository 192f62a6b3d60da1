/*
 * Drives a component's lifecycle from the state of its node. Refresh compares that state with the
 * recorded flags and runs the hooks for the difference, so a repeat call with nothing changed runs
 * none. Flags and tracking are updated before each hook, so a hook that leads back here meets the
 * new state. After RunDestroy, Refresh does nothing more.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// A failing hook is logged; the rest of the lifecycle goes on.
template <class F>
void Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(c->ClassName()) + "." + hook + " on '" + c->GetName() + "': " + e.what());
    }
}
}  // namespace

Component::Component() = default;

Component::~Component() {
    if (tickIndex_ >= 0) World::Get().Untrack(this);
}

Transform* Component::GetTransform() const { return node_ ? node_->GetTransform() : nullptr; }

const std::string& Component::GetName() const {
    static const std::string empty;
    return node_ ? node_->GetName() : empty;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Component::Refresh() {
    if (destroyed_ || !node_) return;
    bool live = node_->GetScene() != nullptr && node_->GetActiveInHierarchy();
    if (!live) {
        if (enabledState_) {
            // created_ stays set, so a node that becomes active again brings OnEnable but not a
            // second OnCreate.
            enabledState_ = false;
            World::Get().Untrack(this);
            Guard(this, "OnDisable", [&] { OnDisable(); });
        }
        return;
    }
    // OnCreate may destroy this very component, so the reference is checked before any member is
    // read again.
    Ref<Component> self(this);
    if (!created_) {
        created_ = true;
        Guard(this, "OnCreate", [&] { OnCreate(); });
        if (!self || destroyed_) return;
        // OnCreate may have changed the node's activity or this component's flag.
        if (!node_->GetActiveInHierarchy()) return;
    }
    bool want = enabled_;
    if (want && !enabledState_) {
        enabledState_ = true;
        World::Get().Track(this);
        if (!started_) World::Get().QueueStart(this);
        Guard(this, "OnEnable", [&] { OnEnable(); });
    } else if (!want && enabledState_) {
        enabledState_ = false;
        World::Get().Untrack(this);
        Guard(this, "OnDisable", [&] { OnDisable(); });
    }
}

void Component::RunDestroy() {
    if (destroyed_) return;
    if (enabledState_) {
        enabledState_ = false;
        World::Get().Untrack(this);
        Guard(this, "OnDisable", [&] { OnDisable(); });
    }
    destroyed_ = true;
    if (created_) Guard(this, "OnDestroy", [&] { OnDestroy(); });
}

void Component::OnDestroyRequested() { World::Get().QueueDestroy(this); }

}  // namespace engine
