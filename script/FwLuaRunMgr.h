#pragma once
// The process-wide registry placement handle -> FwLuaRun, through which other code finds a
// node's script table. A node carries at most one registered FwLuaRun.
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
class ScriptTable;
template <class T>
class TypeBuilder;
}  // namespace engine

class FwLuaRun;

class FwLuaRunMgr : public engine::Object {
    SPROUT_OBJECT(FwLuaRunMgr, engine::Object)
public:
    static FwLuaRunMgr& Instance();

    // Registers luarun for the node; when the node has a live registered one already, writes an
    // error line, keeps the first and returns false.
    bool Add(engine::Transform* node, FwLuaRun* luarun);
    void Remove(engine::Transform* node);
    // The script table of the node's FwLuaRun, or nullptr.
    std::shared_ptr<engine::ScriptTable> Get(engine::Transform* node) const;
    FwLuaRun* Find(engine::Transform* node) const;
    size_t Count() const { return dic.size(); }

    // Scripts may pass a node, its placement handle or one of its components.
    static engine::Transform* PlacementOf(engine::Object* obj);

    static void Reflect(engine::TypeBuilder<FwLuaRunMgr>& t);

private:
    struct Entry {
        engine::Ref<engine::Transform> node;
        engine::Ref<FwLuaRun> luarun;
    };
    std::unordered_map<const engine::Transform*, Entry> dic;
};
