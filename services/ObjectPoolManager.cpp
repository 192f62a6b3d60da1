/*
 * Hands out reusable nodes from one pool per template and takes them back. Spawn resolves the
 * template to its node, finds or makes the pool, takes an instance from it and records it in
 * activeList; Unspawn looks the node up in those active lists and moves it to inactiveList. Since
 * returning depends on that lookup, an instance taken from a pool by other means would be
 * destroyed instead of reused.
 */
#include "services/ObjectPoolManager.h"

#include <algorithm>

#include "engine/assets/TemplateAsset.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"

using engine::Node;
using engine::Object;

namespace {

Node* AsNode(Object* o) {
    if (!o) return nullptr;
    if (auto* n = dynamic_cast<Node*>(o)) return n;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->GetNode();
    return nullptr;
}

// An asset stands for its root node. Pools are matched by node, so an asset and its root lead to
// the same pool.
Node* TemplateNode(Object* o) {
    if (auto* a = dynamic_cast<engine::TemplateAsset*>(o)) return a->GetRoot();
    return AsNode(o);
}

}  // namespace

Pool* ObjectPoolManager::PoolAt(int ID) const {
    // The check comes before the cast to size_t, so the -1 that GetPoolID returns for an unknown
    // template gives nullptr here.
    if (ID < 0 || ID >= static_cast<int>(poolList.size())) return nullptr;
    return poolList[static_cast<size_t>(ID)].get();
}

int ObjectPoolManager::GetPoolID(Object* templateObject) const {
    Node* tmpl = TemplateNode(templateObject);
    if (!tmpl) return -1;
    for (size_t i = 0; i < poolList.size(); ++i)
        if (poolList[i]->template_.Get() == tmpl) return static_cast<int>(i);
    return -1;
}

int ObjectPoolManager::New(Object* templateObject, int count) {
    Node* tmpl = TemplateNode(templateObject);
    if (!tmpl) {
        engine::Log::Error("NullReferenceException: obj unspecified");
        return -1;
    }
    // An existing pool is reused and only topped up, so calling New twice for a template gives the
    // same id.
    int id = GetPoolID(tmpl);
    if (id < 0) {
        poolList.push_back(std::make_unique<Pool>(tmpl));
        id = static_cast<int>(poolList.size()) - 1;
    }
    poolList[static_cast<size_t>(id)]->MachObjectCount(count, GetNode());
    return id;
}

Node* ObjectPoolManager::Spawn(Object* templateObject, Object* parent) {
    return Spawn(templateObject, engine::Vector3::Zero(), engine::Quaternion::Identity(), parent);
}

Node* ObjectPoolManager::Spawn(Object* templateObject, const engine::Vector3& pos, const engine::Quaternion& rot,
                               Object* parent) {
    Node* tmpl = TemplateNode(templateObject);
    if (!tmpl) {
        engine::Log::Error("NullReferenceException: obj unspecified");
        return nullptr;
    }
    int id = GetPoolID(tmpl);
    // New cannot fail here because tmpl is set, so id is a valid index below. The one instance it
    // makes is the one Take then finds.
    if (id < 0) id = New(tmpl, 1);
    Pool& pool = *poolList[static_cast<size_t>(id)];
    Node* instance = pool.Take(pos, rot);
    if (!instance) {
        engine::Log::Error("ObjectPoolManager : " + pool.templateName + "失败");
        return nullptr;
    }
    // The parent comes first and the local values after it, so pos and rot count in the parent's
    // space whatever the reparenting did to them.
    instance->SetParent(AsNode(parent), true);
    engine::Transform* t = instance->GetTransform();
    t->SetLocalScale(engine::Vector3::One());
    t->SetLocalPosition(pos);
    t->SetLocalRotation(rot);
    // Activated only once parent, scale and placement are set, so code that runs on activation
    // sees the final placement.
    instance->SetActive(true);
    pool.activeList.emplace_back(instance);
    return instance;
}

Node* ObjectPoolManager::SpawnWithID(int ID, const engine::Vector3& pos) {
    Pool* pool = PoolAt(ID);
    if (!pool) return nullptr;
    // Goes back through the template rather than the pool. If the template is gone, Spawn gets
    // null, logs the error and returns nullptr.
    return Spawn(pool->template_.Get(), pos, engine::Quaternion::Identity(), nullptr);
}

void ObjectPoolManager::Unspawn(Object* instanceObject) {
    Node* instance = AsNode(instanceObject);
    if (!instance) return;
    for (auto& pool : poolList) {
        auto it = std::find_if(pool->activeList.begin(), pool->activeList.end(),
                               [&](const auto& r) { return r.Get() == instance; });
        if (it == pool->activeList.end()) continue;
        instance->SetActive(false);
        instance->SetParent(GetNode(), true);
        // Returned instances join the back while Pool::Take takes from the front, so the longest
        // rested one is reused first.
        pool->inactiveList.emplace_back(instance);
        pool->activeList.erase(it);
        // Both lists are settled before the message goes out, and the method returns right after
        // it. A handler that spawns and so grows poolList therefore cannot upset the loop.
        instance->BroadcastMessage("OnUnspawn");
        return;
    }
    Object::Destroy(instance);
}

void ObjectPoolManager::UnspawnChildren(Object* parentObject) {
    Node* parent = AsNode(parentObject);
    if (!parent) {
        engine::Log::Error("UnspawnChildren parent == null");
        return;
    }
    engine::Ref<Node> self(parent);
    // Unspawn can move a child away, so counting down keeps the lower indices right: three
    // children are visited as 2, 1, 0. OnUnspawn handlers may do more, so self watches for the
    // parent's end and the check below skips indices that no longer exist.
    for (int i = parent->GetChildCount() - 1; i >= 0 && self; --i) {
        if (i >= parent->GetChildCount()) continue;
        Unspawn(parent->GetChild(i));
    }
}

void ObjectPoolManager::ClearWithID(int ID) {
    if (Pool* pool = PoolAt(ID)) pool->Clear();
}

void ObjectPoolManager::ClearAll() {
    // Pool has no destructor of its own that destroys nodes, so Clear must run before the pools
    // are dropped.
    for (auto& pool : poolList) pool->Clear();
    poolList.clear();
}

void ObjectPoolManager::Reflect(engine::TypeBuilder<ObjectPoolManager>& t) {
    using M = ObjectPoolManager;
    using engine::Quaternion;
    using engine::Vector3;
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return M::Instance(); })
        .Method("New", &M::New)
        .Method("GetPoolID", &M::GetPoolID)
        .Method("Spawn", [](M* m, Object* tmpl, Object* parent) { return m->Spawn(tmpl, parent); })
        .Method("Spawn", [](M* m, Object* tmpl, Vector3 pos, Quaternion rot,
                            Object* parent) { return m->Spawn(tmpl, pos, rot, parent); })
        .Method("SpawnWithID", [](M* m, int id, Vector3 pos) { return m->SpawnWithID(id, pos); })
        .Method("Unspawn", &M::Unspawn)
        .Method("UnspawnChildren", &M::UnspawnChildren)
        .Method("ClearWithID", &M::ClearWithID)
        .Method("ClearAll", &M::ClearAll)
        .Method("GetOPMTransform", &M::GetOPMTransform);
}
