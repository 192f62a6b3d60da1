#pragma once
// The script component of UI windows and older content. Like FwLuaRun, with these differences:
// the child nodes ending in "_FGO", "_FBtn" or "_FTxt" are bound from the whole subtree (map
// "TransformDic"); it runs `relationScripts`, then `cfgScript`, then the required `runScript`;
// it knows "awake", "start", "update" (at most every 0.1 s of game time) and "ondestroy";
// it does not register with FwLuaRunMgr. The UI manager sets the window's module key.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"
#include "script/Injection.h"

namespace engine {
class LuaEnv;
class LuaTable;
class ScriptFunction;
class ScriptTable;
template <class T>
class TypeBuilder;
}  // namespace engine

class LuaScript : public engine::Component {
    SPROUT_OBJECT(LuaScript, engine::Component)
public:
    LuaScript();
    ~LuaScript() override;

    engine::Ref<engine::TextAsset> runScript;
    engine::Ref<engine::TextAsset> cfgScript;
    std::vector<engine::Ref<engine::TextAsset>> relationScripts;

    static constexpr float GCInterval = 1.0f;
    static constexpr float UpdateInterval = 0.1f;
    static inline const std::string_view keys[] = {"_FGO", "_FBtn", "_FTxt"};

    std::shared_ptr<engine::ScriptTable> GetTable() const;
    engine::LuaTable* ScriptEnv() const { return scriptEnv.get(); }
    const std::string& UiMdKey() const { return uiMdKey; }
    // Stores the key and writes it to "UiMdKey" of the table.
    void SetUiMdKey(std::string key);
    void OnAnimEvt(std::string key);
    void AddFitScreen();
    // Reruns the injection pass over the whole subtree.
    void Inject();

    static void Reflect(engine::TypeBuilder<LuaScript>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnTick() override;
    void OnDestroy() override;

private:
    bool RunChunk(const engine::TextAsset& asset);

    std::vector<std::unique_ptr<Injection>> injections;
    static inline engine::LuaEnv* luaEnv = nullptr;
    static inline double lastGCTime = 0;  // game time

    std::shared_ptr<engine::ScriptFunction> luaStart, luaUpdate, luaOnDestroy;
    std::string uiMdKey;
    std::shared_ptr<engine::LuaTable> scriptEnv;
    double luaUpdateTime = 0;
};
