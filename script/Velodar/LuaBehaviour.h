#pragma once
// The script component of simple nodes: one script (chunk "LuaBehaviour") in a table that holds
// "self" and the scene's name -> node pairs. "awake" at creation, "start" before the first
// frame tick, "update" on every frame tick when `useUpdate` is set, "ldateupdate" on every
// late tick when `useLateUpdate` is set, "ondestroy" at destruction. With `useRunEnv` cleared
// it runs in a private Lua environment of its own.
#include <memory>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "script/Velodar/Injection.h"

namespace engine {
class LuaEnv;
class LuaTable;
class ScriptFunction;
class ScriptTable;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace Velodar {

class LuaBehaviour : public engine::Component {
    SPROUT_OBJECT(LuaBehaviour, engine::Component)
public:
    LuaBehaviour();
    ~LuaBehaviour() override;

    engine::Ref<engine::TextAsset> luaScript;
    std::vector<std::shared_ptr<Injection>> injections;
    bool useUpdate = false;
    bool useLateUpdate = false;
    bool useRunEnv = true;

    static constexpr float GCInterval = 1.6f;

    std::shared_ptr<engine::ScriptTable> GetTable() const;
    engine::LuaTable* ScriptEnv() const { return scriptEnv.get(); }
    // The environment the most recently created component of this kind used.
    static engine::LuaEnv* LastEnv() { return luaEnv.get(); }

    // Scene and script form of `injections`: a list of Velodar.Injection objects, or of tables
    // or maps with "name" and "value".
    engine::Value GetInjections() const;
    void SetInjections(engine::Value list);

    static void Reflect(engine::TypeBuilder<LuaBehaviour>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTick() override;
    void OnLateTick() override;
    void OnDestroy() override;
    void OnCloned(const engine::Component& source, const engine::CloneMap& map) override;

private:
    static inline std::shared_ptr<engine::LuaEnv> luaEnv;  // the most recently used one
    static inline double lastGCTime = 0;                   // game time

    std::shared_ptr<engine::LuaEnv> env_;  // keeps a private environment alive
    std::shared_ptr<engine::ScriptFunction> luaStart, luaUpdate, luaLateUpdate, luaOnDestroy;
    std::shared_ptr<engine::LuaTable> scriptEnv;
};

}  // namespace Velodar
