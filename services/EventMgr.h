#pragma once
// The main event bus: string-keyed events with one payload, handled by component callbacks or
// by Lua functions bound to a target (usually a script table). Process-wide, on the persistent
// node; registrations survive scene loads until they are removed.
//
// Event names pass through the scripts' translation table "EventMsg", copied from the shared
// Lua environment when the bus is created: scripts that define it must have run by then.
// An untranslated name logs an error line and is used as it stands.
//
// Dispatch visits positions 0..n-1 of the key's live list (n = its size when the send began):
// handlers run in registration order, one registered during a send is not called by it, and a
// handler that removes itself (or an earlier registration) makes that send skip the
// registration that moves into its place. Scripts rely on this. A handler's error ends the send
// and reaches the sender.
//
//   EventMgr::Instance()->Reg("EvtEat", [](EvtParam& p) { ... }, this);
//   EventMgr::Instance()->Send("EvtEat", 3);
//   EventMgr::Instance()->UnRegAll(this);   // when disabled and when destroyed
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/DDOLSingleton.h"
#include "services/EvtData.h"
#include "services/StringMap.h"

class EventMgr : public DDOLSingleton<EventMgr> {
    SPROUT_OBJECT(EventMgr, engine::Component)
public:
    using List = std::vector<std::shared_ptr<EvtData>>;

    EventMgr();

    // The key of a logical event name; the name itself (with an error line) when the table
    // has none.
    std::string GetEvtKey(std::string_view key);

    void Reg(std::string_view msgType, EventHandlerDelegate handler, engine::Value target);
    void Reg(std::string_view msgType, EventHandlerDelegate2Lua luaHandler, engine::Value target);
    // A handler equal to one already registered for the key is ignored, whatever the target.
    void Reg(std::string_view msgType, EventHandlerDelegate handler, EventHandlerDelegate2Lua luaHandler,
             engine::Value target);

    // Each form removes the key's registrations that match its one argument; an empty argument
    // matches nothing.
    void UnReg(std::string_view msgType, const EventHandlerDelegate& handler);
    void UnReg(std::string_view msgType, const EventHandlerDelegate2Lua& luaHandler);
    void UnReg(std::string_view msgType, const engine::Value& target);
    // Drops the key's whole list (a send running over it goes on over it).
    void UnRegByKey(std::string_view msgType);
    // Removes target's registrations under every key (names are not translated here).
    void UnRegAll(const engine::Value& target);

    void Send(std::string_view msgType, const engine::Value& data = {});

    // Inspection (tools and tests): the registrations under an already resolved key.
    const List* ListenersOf(std::string_view resolvedKey) const;
    const StringMap<std::string>& EvtKeyMap() const { return evtKeyMap; }

    static void Reflect(engine::TypeBuilder<EventMgr>& t);

private:
    // The resolved key, or "" (nothing to do). Points into the table or into `key`.
    std::string_view ResolveKey(std::string_view key) const;
    template <class Match>
    void RemoveIf(List& list, Match match);

    StringMap<std::shared_ptr<List>> _listenerDic;
    StringMap<std::string> evtKeyMap;
};
