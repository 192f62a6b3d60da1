/*
 * Keeps a map from placement handle to script component, so that code holding a node can reach its
 * script table. Get goes through Find, and both treat an entry whose node or component has gone as
 * missing. The script bindings first pass their argument through PlacementOf, so a node, its
 * handle or one of its components leads to the same key.
 */
#include "script/FwLuaRunMgr.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/FwLuaRun.h"

FwLuaRunMgr& FwLuaRunMgr::Instance() {
    static FwLuaRunMgr* instance = new FwLuaRunMgr();  // process lifetime
    return *instance;
}

bool FwLuaRunMgr::Add(engine::Transform* node, FwLuaRun* luarun) {
    if (!node || !luarun) return false;
    auto it = dic.find(node);
    // Only a live pair blocks registration; an entry whose node or component has gone is
    // overwritten below.
    if (it != dic.end() && it->second.node && it->second.luarun) {
        engine::Log::Error("FwLuaRunMgr.Add: the node '" + node->GetName() +
                           "' already has a registered FwLuaRun; the first one stays registered");
        return false;
    }
    dic[node] = Entry{node, luarun};
    return true;
}

// The pointer serves only as a key and is not dereferenced; an unknown node changes nothing.
void FwLuaRunMgr::Remove(engine::Transform* node) { dic.erase(node); }

FwLuaRun* FwLuaRunMgr::Find(engine::Transform* node) const {
    auto it = dic.find(node);
    if (it == dic.end() || !it->second.node) return nullptr;
    return it->second.luarun.Get();
}

std::shared_ptr<engine::ScriptTable> FwLuaRunMgr::Get(engine::Transform* node) const {
    FwLuaRun* run = Find(node);
    return run ? run->GetTable() : nullptr;
}

engine::Transform* FwLuaRunMgr::PlacementOf(engine::Object* obj) {
    if (auto* t = dynamic_cast<engine::Transform*>(obj)) return t;
    if (auto* n = dynamic_cast<engine::Node*>(obj)) return n->GetTransform();
    if (auto* c = dynamic_cast<engine::Component*>(obj)) return c->GetTransform();
    return nullptr;
}

void FwLuaRunMgr::Reflect(engine::TypeBuilder<FwLuaRunMgr>& t) {
    t.StaticMethod("Instance", [] { return &FwLuaRunMgr::Instance(); })
        .Method("Get", [](FwLuaRunMgr* m, engine::Object* node) { return m->Get(PlacementOf(node)); })
        .Method("Add", [](FwLuaRunMgr* m, engine::Object* node, FwLuaRun* run) { return m->Add(PlacementOf(node), run); })
        .Method("Remove", [](FwLuaRunMgr* m, engine::Object* node) { m->Remove(PlacementOf(node)); });
}
