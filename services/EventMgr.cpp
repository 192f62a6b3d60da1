/*
 * Stores registrations in one list per translated event name and calls a list in order when its
 * event is sent. Reg, the UnReg forms, UnRegByKey and Send all pass the name through ResolveKey
 * first, so they meet under the same key, while UnRegAll walks every list by target. Send offers
 * Lua functions to EventMgrLua and calls the other handlers through their delegates. Lists and
 * registrations are held by shared_ptr, which lets a handler register or remove while a send is
 * running.
 */
#include "services/EventMgr.h"

#include <algorithm>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "services/EventMgrLua.h"

using engine::Value;

namespace {
constexpr size_t kInitialCapacity = 10;

// The shared Lua environment when there is one (the bus never creates it).
engine::LuaEnv* SharedEnv() { return RunEnv::HasLuaEnv() ? &RunEnv::GetLuaEnv() : nullptr; }
}  // namespace

// The table is copied once, here: entries that scripts add to EventMsg later are not seen. Without
// a shared environment the map stays empty and each name resolves to itself.
EventMgr::EventMgr() {
    _listenerDic.reserve(kInitialCapacity);
    EventMgrLua::ReadKeyMap(SharedEnv(), "EventMsg", evtKeyMap);
}

// The view is valid only as long as the caller's buffer or the table entry, so a caller that keeps
// the key must copy it. An empty name is logged too and comes back empty, which the callers take
// as nothing to do.
std::string_view EventMgr::ResolveKey(std::string_view key) const {
    if (!key.empty()) {
        if (auto it = evtKeyMap.find(key); it != evtKeyMap.end()) return it->second;
    }
    engine::Log::Error("事件没有找到luakey，请前往lua脚本EventMgr检查：" + std::string(key));
    return key;
}

std::string EventMgr::GetEvtKey(std::string_view key) { return std::string(ResolveKey(key)); }

void EventMgr::Reg(std::string_view msgType, EventHandlerDelegate handler, Value target) {
    Reg(msgType, std::move(handler), EventHandlerDelegate2Lua(), std::move(target));
}

void EventMgr::Reg(std::string_view msgType, EventHandlerDelegate2Lua luaHandler, Value target) {
    Reg(msgType, EventHandlerDelegate(), std::move(luaHandler), std::move(target));
}

// The other two forms end here with one of the handlers empty.
void EventMgr::Reg(std::string_view msgType, EventHandlerDelegate handler, EventHandlerDelegate2Lua luaHandler,
                   Value target) {
    std::string_view key = ResolveKey(msgType);
    if (key.empty()) return;
    auto it = _listenerDic.find(key);
    if (it == _listenerDic.end()) {
        auto list = std::make_shared<List>();
        list->reserve(kInitialCapacity);
        // The map gets its own copy of the key, since the view may point into the caller's buffer.
        it = _listenerDic.emplace(std::string(key), std::move(list)).first;
    }
    List& list = *it->second;
    // A match on either handler drops the whole registration, and the first target stays: after f
    // is registered for A and then for B, only A's entry exists, and UnRegAll(B) does not remove
    // it.
    for (const auto& e : list) {
        if (handler && e->handler == handler) return;
        if (luaHandler && e->luaHandler == luaHandler) return;
    }
    auto data = std::make_shared<EvtData>();
    data->target = std::move(target);
    data->handler = std::move(handler);
    data->luaHandler = std::move(luaHandler);
    // Taken from the stored delegate, which keeps the function alive; the luaHandler parameter has
    // been moved from by now.
    data->luaFunction = EventMgrLua::AsLuaFunction(data->luaHandler);
    list.push_back(std::move(data));
}

// Keeps the order of the remaining registrations. The list itself stays in the map even when it
// ends up empty, which is why Send also tests for an empty list.
template <class Match>
void EventMgr::RemoveIf(List& list, Match match) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const std::shared_ptr<EvtData>& e) { return match(*e); }),
               list.end());
}

void EventMgr::UnReg(std::string_view msgType, const EventHandlerDelegate& handler) {
    std::string_view key = ResolveKey(msgType);
    // Registrations made through the Lua form hold an empty native handler; refusing an empty
    // argument keeps them out of the comparison.
    if (key.empty() || !handler) return;
    if (auto it = _listenerDic.find(key); it != _listenerDic.end())
        RemoveIf(*it->second, [&](const EvtData& e) { return e.handler == handler; });
}

void EventMgr::UnReg(std::string_view msgType, const EventHandlerDelegate2Lua& luaHandler) {
    std::string_view key = ResolveKey(msgType);
    if (key.empty() || !luaHandler) return;
    if (auto it = _listenerDic.find(key); it != _listenerDic.end())
        RemoveIf(*it->second, [&](const EvtData& e) { return e.luaHandler == luaHandler; });
}

// Matches on the target alone, so native and Lua handlers of that target both go.
void EventMgr::UnReg(std::string_view msgType, const Value& target) {
    std::string_view key = ResolveKey(msgType);
    if (key.empty() || target.IsNil()) return;
    if (auto it = _listenerDic.find(key); it != _listenerDic.end())
        RemoveIf(*it->second, [&](const EvtData& e) { return !e.target.IsNil() && e.target == target; });
}

void EventMgr::UnRegByKey(std::string_view msgType) {
    std::string_view key = ResolveKey(msgType);
    if (key.empty()) return;
    // A later Reg under this key starts a new list, which a send still running over the old one
    // does not visit.
    if (auto it = _listenerDic.find(key); it != _listenerDic.end()) _listenerDic.erase(it);
}

// Only the contents of the lists change, never the map, so the walk over the map stays valid.
void EventMgr::UnRegAll(const Value& target) {
    if (target.IsNil()) return;
    for (auto& [key, list] : _listenerDic)
        RemoveIf(*list, [&](const EvtData& e) { return !e.target.IsNil() && e.target == target; });
}

void EventMgr::Send(std::string_view msgType, const Value& data) {
    std::string_view key = ResolveKey(msgType);
    if (key.empty()) return;
    auto it = _listenerDic.find(key);
    if (it == _listenerDic.end() || it->second->empty()) return;
    // Held for the whole send: UnRegByKey from a handler drops the list from the map only.
    std::shared_ptr<List> list = it->second;
    // One per send: it puts the payload on the Lua stack at the first direct call and takes it off
    // on leaving this scope, also when a handler throws.
    EventMgrLua lua(SharedEnv(), data);
    const size_t n = list->size();
    // Both bounds are needed: n keeps out handlers added during the send, and the live size guards
    // against removals. With A, B, C and n = 3, if A removes itself at i = 0, then i = 1 finds C
    // and the loop stops at i = 2, because the size is now 2.
    for (size_t i = 0; i < n && i < list->size(); ++i) {
        std::shared_ptr<EvtData> reg = (*list)[i];  // the handler may remove it from the list
        if (reg->luaHandler) {
            // False means that nothing was called, so falling through to the delegate still calls
            // the handler just once.
            if (reg->luaFunction && lua.TryCall(*reg->luaFunction, reg->target)) continue;
            EvtParam param{data};
            reg->luaHandler(reg->target, param);
        } else if (reg->handler) {
            EvtParam param{data};
            reg->handler(param);
        }
    }
}

// The pointer does not own the list, so it must not be kept across UnRegByKey. A key whose
// registrations were removed one by one gives an empty list, not nullptr.
const EventMgr::List* EventMgr::ListenersOf(std::string_view resolvedKey) const {
    auto it = _listenerDic.find(resolvedKey);
    return it == _listenerDic.end() ? nullptr : it->second.get();
}

// The Reg and UnReg forms that take a single handler bind to the Lua delegate type, so a script
// function is stored as luaHandler and receives the target as its first argument.
void EventMgr::Reflect(engine::TypeBuilder<EventMgr>& t) {
    t.Base<engine::Component>()
        .StaticProperty("Instance", [] { return EventMgr::Instance(); })
        .Method("GetEvtKey", [](EventMgr* m, std::string_view key) { return m->GetEvtKey(key); })
        .Method(
            "Reg",
            [](EventMgr* m, std::string_view msgType, EventHandlerDelegate2Lua luaHandler, Value target) {
                m->Reg(msgType, std::move(luaHandler), std::move(target));
            },
            engine::Optional{1})
        .Method("Reg",
                [](EventMgr* m, std::string_view msgType, EventHandlerDelegate handler,
                   EventHandlerDelegate2Lua luaHandler, Value target) {
                    m->Reg(msgType, std::move(handler), std::move(luaHandler), std::move(target));
                })
        .Method("UnReg", [](EventMgr* m, std::string_view msgType,
                            EventHandlerDelegate2Lua luaHandler) { m->UnReg(msgType, luaHandler); })
        .Method("UnReg", [](EventMgr* m, std::string_view msgType, Value target) { m->UnReg(msgType, target); })
        .Method("UnRegByKey", [](EventMgr* m, std::string_view msgType) { m->UnRegByKey(msgType); })
        .Method("UnRegAll", [](EventMgr* m, Value target) { m->UnRegAll(target); })
        .Method(
            "Send", [](EventMgr* m, std::string_view msgType, Value data) { m->Send(msgType, data); },
            engine::Optional{1});
}
