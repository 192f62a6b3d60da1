#pragma once
// The typed broadcaster, in four arities: Messenger<> (no argument), Messenger<T>,
// Messenger<T, U> and Messenger<T, U, V>. Every event type has listeners of one callback type
// (Callback, or Func<R> returning R), shared across arities: adding an int listener to a type
// that has string listeners raises MessengerInternal::ListenerException.
//
//   Messenger<std::string>::AddListener("Step", onStep);
//   Messenger<std::string>::Broadcast("Step", "intro");
//   Messenger<int>::AddListener<bool>("Ask", [](int v) { return v > 2; });
//   Messenger<int>::Broadcast<bool>("Ask", 3, [](bool answer) { ... });
//
// A broadcast calls the listeners registered when it began, in order; one added twice is
// called twice; removing takes out the last occurrence. Listener errors reach the broadcaster.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/reflect/Delegate.h"
#include "services/MessengerFunc.h"
#include "services/MessengerInternal.h"

template <class... A>
class Messenger {
public:
    static_assert(sizeof...(A) <= 3, "the messenger takes at most three arguments");
    using Callback = engine::Delegate<A...>;
    template <class R>
    using Func = MessengerFunc<R, A...>;

    static void AddListener(std::string_view eventType, Callback handler) { Add(eventType, std::move(handler)); }
    template <class R>
    static void AddListener(std::string_view eventType, Func<R> handler) {
        Add(eventType, std::move(handler));
    }

    static void RemoveListener(std::string_view eventType, const Callback& handler) { Remove(eventType, handler); }
    template <class R>
    static void RemoveListener(std::string_view eventType, const Func<R>& handler) {
        Remove(eventType, handler);
    }

    static void Broadcast(std::string_view eventType, A... args, MessengerMode mode = MessengerInternal::DEFAULT_MODE) {
        auto chain = Snapshot<Callback>(eventType, mode);
        if (!chain) return;
        for (const Callback& c : *chain) c(args...);
    }
    // Calls every listener returning R and hands each result to returnCall right away.
    template <class R, class ReturnCall>
    static void Broadcast(std::string_view eventType, A... args, ReturnCall&& returnCall,
                          MessengerMode mode = MessengerInternal::DEFAULT_MODE) {
        auto chain = Snapshot<Func<R>>(eventType, mode);
        if (!chain) return;
        for (const Func<R>& f : *chain) returnCall(f(args...));
    }

    static std::string CallbackTypeName() { return "Callback" + ArgList(); }
    template <class R>
    static std::string FuncTypeName() {
        std::string args = ArgList();
        return args.empty() ? "Func<" + MessengerTypeName<R>() + ">"
                            : "Func" + args.substr(0, args.size() - 1) + ", " + MessengerTypeName<R>() + ">";
    }

private:
    template <class D>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <class D>
    static std::string TypeName() {
        if constexpr (std::is_same_v<D, Callback>)
            return CallbackTypeName();
        else
            return FuncTypeName<std::invoke_result_t<D, A...>>();
    }
    static std::string ArgList() {
        if constexpr (sizeof...(A) == 0) {
            return "";
        } else {
            std::string out = "<";
            ((out += MessengerTypeName<A>() + ", "), ...);
            out.resize(out.size() - 2);
            return out + ">";
        }
    }

    template <class D>
    static void Add(std::string_view eventType, D handler) {
        auto& entry = MessengerInternal::OnListenerAdding(eventType, TypeKey<D>(), TypeName<D>());
        auto next = std::make_shared<std::vector<D>>();
        if (entry.chain) *next = *static_cast<const std::vector<D>*>(entry.chain.get());
        next->push_back(std::move(handler));
        entry.type = TypeKey<D>();
        entry.typeName = TypeName<D>();
        entry.chain = std::move(next);
    }

    template <class D>
    static void Remove(std::string_view eventType, const D& handler) {
        auto& entry = MessengerInternal::OnListenerRemoving(eventType, TypeKey<D>(), TypeName<D>());
        const auto& current = *static_cast<const std::vector<D>*>(entry.chain.get());
        auto last = std::find(current.rbegin(), current.rend(), handler);
        if (last == current.rend()) return;
        auto next = std::make_shared<std::vector<D>>(current);
        next->erase(next->begin() + (std::distance(last, current.rend()) - 1));
        if (next->empty()) {
            entry.chain.reset();
            entry.type = nullptr;
            MessengerInternal::OnListenerRemoved(eventType);
        } else {
            entry.chain = std::move(next);
        }
    }

    template <class D>
    static std::shared_ptr<const std::vector<D>> Snapshot(std::string_view eventType, MessengerMode mode) {
        MessengerInternal::OnBroadcasting(eventType, mode);
        const MessengerInternal::Listeners* entry = MessengerInternal::Find(eventType);
        if (!entry) return nullptr;
        if (!entry->chain || entry->type != TypeKey<D>())
            throw MessengerInternal::CreateBroadcastSignatureException(eventType);
        return std::static_pointer_cast<const std::vector<D>>(entry->chain);
    }
};
