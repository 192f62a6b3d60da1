#pragma once
// A component belongs to one node. The engine calls its lifecycle hooks:
//   OnCreate   once, when its node is first active in a scene (for a scene or a clone, after the
//              whole tree exists, so children can be looked up)
//   OnEnable   each time it becomes enabled and active in the hierarchy
//   OnStart    once, before its first frame tick
//   OnFixedTick, OnTick, OnLateTick   physics step, frame tick, late tick (while enabled)
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when it or its node is destroyed (only if OnCreate ran)
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Node;
class Transform;
class World;
struct CloneMap;

template <class T>
class TypeBuilder;

class Component : public Object {
    SPROUT_OBJECT(Component, Object)
public:
    Component();
    ~Component() override;

    Node* GetNode() const { return node_; }
    Transform* GetTransform() const;
    const std::string& GetName() const;  // the node's name

    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledState_; }
    bool HasStarted() const { return started_; }
    bool WasCreated() const { return created_; }

    static void Reflect(TypeBuilder<Component>& t);

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedTick() {}
    virtual void OnTick() {}
    virtual void OnLateTick() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Copies state that reflection does not see, when a node tree is cloned. `map` turns
    // objects of the source tree into their copies.
    virtual void OnCloned(const Component& source, const CloneMap& map) {}

    void OnDestroyRequested() override;

private:
    friend class Node;
    friend class SceneLoader;
    friend class World;
    // Brings the lifecycle state in line with the node's activity and the enabled flag.
    void Refresh();
    void RunDestroy();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enabledState_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    int tickIndex_ = -1;
};

}  // namespace engine
