#pragma once
// Pools of object template instances, so scenes that make and drop many short-lived nodes reuse
// them. A pool's id is its index in poolList (valid until ClearAll). Resting instances are
// inactive children of the manager's persistent node; a reused instance comes back with only
// its local placement, unit scale and active flag reset, and components that need more reset
// react to "OnUnspawn", which every component on an instance and its descendants receives when
// it goes back.
//
// Templates and instances may be given as a node, its placement handle or another component
// of it; a template also as its TemplateAsset.
#include <memory>
#include <vector>

#include "boot/DDOLSingleton.h"
#include "services/Pool.h"

class ObjectPoolManager : public DDOLSingleton<ObjectPoolManager> {
    SPROUT_OBJECT(ObjectPoolManager, engine::Component)
public:
    // Finds or appends the template's pool, fills it up to count instances in all (none above
    // Pool::max) and returns its id; -1 without a template.
    int New(engine::Object* templateObject, int count);
    int GetPoolID(engine::Object* templateObject) const;
    // At local position (0,0,0) and identity rotation under parent.
    engine::Node* Spawn(engine::Object* templateObject, engine::Object* parent);
    // At local pos and rot under parent (in the world without one), unit scale, active.
    engine::Node* Spawn(engine::Object* templateObject, const engine::Vector3& pos, const engine::Quaternion& rot,
                        engine::Object* parent);
    engine::Node* SpawnWithID(int ID, const engine::Vector3& pos);
    // Back to its pool; a node no pool handed out (or already returned) is destroyed.
    void Unspawn(engine::Object* instance);
    // Every child of parent, last to first, through Unspawn.
    void UnspawnChildren(engine::Object* parent);
    // Destroys the pool's instances; the pool keeps its template and id.
    void ClearWithID(int ID);
    // Destroys every instance and drops every pool; ids start again from 0.
    void ClearAll();
    engine::Transform* GetOPMTransform() const { return GetTransform(); }

    std::vector<std::unique_ptr<Pool>> poolList;

    static void Reflect(engine::TypeBuilder<ObjectPoolManager>& t);

private:
    Pool* PoolAt(int ID) const;
};
