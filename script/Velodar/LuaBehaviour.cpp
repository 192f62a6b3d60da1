/*
 * Runs one script in a table of its own and binds the configured nodes into it by name.
 * SetInjections and OnCloned fill the list of pairs before OnCreate writes them into the table,
 * runs the script and stores its lifecycle functions; the tick callbacks then call those handles
 * if the matching flag is set. Each instance holds its environment in `env_`, while the static
 * `luaEnv` and `lastGCTime` are shared and decide which environment OnTick advances and when.
 */
#include "script/Velodar/LuaBehaviour.h"

#include <exception>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/lua/LuaEnv.h"
#include "engine/reflect/TypeBuilder.h"
#include "script/ScriptChunks.h"

namespace Velodar {
namespace {

engine::Node* BehaviourNodeOf(const engine::Value& v) {
    engine::Object* o = v.AsObject();
    if (auto* n = dynamic_cast<engine::Node*>(o)) return n;
    if (auto* c = dynamic_cast<engine::Component*>(o)) return c->GetNode();
    return nullptr;
}

// One element of the scene or script form; false when it is not an injection at all.
bool ReadEntry(const engine::Value& v, std::shared_ptr<Injection>& out) {
    // Nil is accepted as an empty entry, which keeps the positions of the entries after it;
    // OnCreate removes it later.
    if (v.IsNil()) {
        out.reset();
        return true;
    }
    // A new object is made, so later changes to the caller's injection do not reach this
    // component.
    if (auto* inj = v.As<Injection>()) {
        out = std::make_shared<Injection>(inj->name, inj->value.Get());
        return true;
    }
    engine::Value name, value;
    if (const engine::ValueMap* map = v.AsMap()) {
        if (auto it = map->find("name"); it != map->end()) name = it->second;
        if (auto it = map->find("value"); it != map->end()) value = it->second;
    } else if (auto table = v.AsTable()) {
        name = table->Get("name");
        value = table->Get("value");
    } else {
        return false;
    }
    // A missing name passes, but a number or another type makes the entry invalid. A value that is
    // neither node nor component is no error: the pair just gets a null node.
    if (!name.IsNil() && !name.IsString()) return false;
    out = std::make_shared<Injection>(name.AsString(), BehaviourNodeOf(value));
    return true;
}

}  // namespace

LuaBehaviour::LuaBehaviour() = default;
LuaBehaviour::~LuaBehaviour() = default;

std::shared_ptr<engine::ScriptTable> LuaBehaviour::GetTable() const { return scriptEnv; }

engine::Value LuaBehaviour::GetInjections() const {
    engine::ValueList list;
    list.reserve(injections.size());
    for (const auto& inj : injections) list.push_back(inj ? engine::Value(inj) : engine::Value());
    return engine::Value(std::move(list));
}

// Replaces the whole list, and clears it even when the new value turns out not to be a list.
// Invalid elements are logged and left out while the rest are kept. The script table is not
// touched, so a change after OnCreate does not rebind names in a running script.
void LuaBehaviour::SetInjections(engine::Value list) {
    injections.clear();
    auto add = [&](const engine::Value& element, int64_t index) {
        std::shared_ptr<Injection> entry;
        if (ReadEntry(element, entry)) injections.push_back(std::move(entry));
        else engine::Log::Error(ScriptChunks::Describe(*this) + ": injections[" + std::to_string(index) +
                                "] is not a name and a node");
    };
    if (const engine::ValueList* items = list.AsList()) {
        // Messages count from 1 as Lua does: a bad first element of a native list, i = 0, is
        // reported as injections[1].
        for (size_t i = 0; i < items->size(); ++i) add((*items)[i], static_cast<int64_t>(i) + 1);
    } else if (auto table = list.AsTable()) {
        int64_t n = table->Length();
        for (int64_t i = 1; i <= n; ++i) add(table->GetIndex(i), i);
    } else if (!list.IsNil()) {
        engine::Log::Error(ScriptChunks::Describe(*this) + ": injections is not a list");
    }
}

void LuaBehaviour::OnCloned(const engine::Component& source, const engine::CloneMap& map) {
    // Nodes inside the copied tree are the copy's own.
    const auto& from = static_cast<const LuaBehaviour&>(source).injections;
    injections.clear();
    for (const auto& inj : from) {
        if (!inj) {
            injections.push_back(nullptr);
            continue;
        }
        engine::Node* node = inj->value.Get();
        // A node outside the copied tree is not in the map and stays the same node as in the
        // source. The pairs themselves are new objects, so the two components do not share
        // entries.
        if (engine::Object* copy = node ? map.Find(node) : nullptr) node = dynamic_cast<engine::Node*>(copy);
        injections.push_back(std::make_shared<Injection>(inj->name, node));
    }
}

void LuaBehaviour::OnCreate() {
    engine::Log::Info("LuaBehaviour");
    engine::Ref<LuaBehaviour> self(this);
    try {
        // The shared environment belongs to RunEnv, so the pointer gets a deleter that does
        // nothing. A private one is really owned and is freed with its last holder.
        if (useRunEnv) env_ = std::shared_ptr<engine::LuaEnv>(&RunEnv::GetLuaEnv(), [](engine::LuaEnv*) {});
        else env_ = std::make_shared<engine::LuaEnv>();
        luaEnv = env_;
        scriptEnv = ScriptChunks::NewScriptTable(*env_);
        scriptEnv->RawSet("self", engine::Value(this));
        // Null and unnamed entries cannot become table keys. They leave the list itself, so [A,
        // nil, B] reads back as [A, B] after creation.
        std::erase_if(injections, [](const auto& inj) { return !inj || inj->name.empty(); });
        // Written after "self", so a pair with that name replaces the component entry.
        for (const auto& inj : injections) scriptEnv->RawSet(inj->name, engine::Value(inj->value));
    } catch (const std::exception& e) {
        engine::Log::Error(ScriptChunks::Describe(*this) + ": cannot build the script table: " + e.what());
        return;
    }
    if (!luaScript) {
        engine::Log::Error(ScriptChunks::Describe(*this) + ": luaScript is missing");
        return;
    }
    bool ok = ScriptChunks::Run(*env_, luaScript->GetText(), "LuaBehaviour", scriptEnv.get(), *this);
    // The script may have destroyed this component, in which case OnDestroy has already reset the
    // table read below.
    if (!self || !ok) return;
    luaStart = ScriptChunks::Function(*scriptEnv, "start");
    luaUpdate = ScriptChunks::Function(*scriptEnv, "update");
    luaOnDestroy = ScriptChunks::Function(*scriptEnv, "ondestroy");
    luaLateUpdate = ScriptChunks::Function(*scriptEnv, "ldateupdate");
    // The result needs no check because no member is used after this call.
    if (auto awake = ScriptChunks::Function(*scriptEnv, "awake")) ScriptChunks::Call(*awake, *this, "awake");
}

void LuaBehaviour::OnStart() {
    if (auto fn = luaStart) ScriptChunks::Call(*fn, *this, "start");
}

void LuaBehaviour::OnTick() {
    if (useUpdate && luaUpdate) {
        engine::Ref<LuaBehaviour> self(this);
        // OnDestroy resets the member handle; this copy keeps the function alive until the call
        // returns.
        auto fn = luaUpdate;
        ScriptChunks::Call(*fn, *this, "update");
        if (!self) return;
    }
    const double now = engine::Time::time();
    // The timer is static, so the first component to tick after the interval does the work for the
    // others. With the last run at 10.0, a tick at 11.5 does nothing and one at 11.7 runs. This
    // happens with `useUpdate` cleared as well.
    if (now - lastGCTime > GCInterval && luaEnv) {
        luaEnv->Tick();
        lastGCTime = now;
    }
}

void LuaBehaviour::OnLateTick() {
    if (useLateUpdate && luaLateUpdate) {
        auto fn = luaLateUpdate;
        ScriptChunks::Call(*fn, *this, "ldateupdate");
    }
}

void LuaBehaviour::OnDestroy() {
    // "ondestroy" still sees the full table. The handles and the table are released before `env_`,
    // since a private environment may end there and they belong to it.
    if (auto fn = luaOnDestroy) ScriptChunks::Call(*fn, *this, "ondestroy");
    luaStart.reset();
    luaUpdate.reset();
    luaLateUpdate.reset();
    luaOnDestroy.reset();
    scriptEnv.reset();
    injections.clear();
    env_.reset();
}

void LuaBehaviour::Reflect(engine::TypeBuilder<LuaBehaviour>& t) {
    t.Base<engine::Component>()
        .Field("luaScript", &LuaBehaviour::luaScript)
        .Property("injections", &LuaBehaviour::GetInjections, &LuaBehaviour::SetInjections, true)
        .Field("useUpdate", &LuaBehaviour::useUpdate)
        .Field("useLateUpdate", &LuaBehaviour::useLateUpdate)
        .Field("useRunEnv", &LuaBehaviour::useRunEnv)
        .Method("GetTable", &LuaBehaviour::GetTable);
}

}  // namespace Velodar
