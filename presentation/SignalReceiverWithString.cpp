/*
 * Matches incoming markers against a list of signal names and runs the events of each match.
 * OnNotify filters and iterates, while Invoke delivers the string to a code callback, a node
 * message or a reflected method. The list is filled from code through AddReaction or from scene
 * data through SetSignalList, and GetSignalList turns it back into that form.
 */
#include "presentation/SignalReceiverWithString.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/lua/LuaError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeInfo.h"
#include "presentation/SignalEmitterWithString.h"

void SignalReceiverWithString::OnNotify(engine::TimelinePlayer&, const engine::TimelineMarker& marker) {
    auto* m = dynamic_cast<const SignalEmitterWithString*>(&marker);
    if (!m) return;
    const std::string signal = m->signal, param = m->param;  // the marker may go with a swapped asset
    // An event may destroy this component. The loop uses only local copies, and self tells whether
    // members may still be touched.
    engine::Ref<SignalReceiverWithString> self(this);
    // Copy: an event may change the list.
    std::vector<SignalAssetEventPair> pairs = signalList;
    for (const auto& pair : pairs) {
        if (pair.signalAsset != signal) continue;
        for (const auto& e : pair.events) {
            Invoke(e, param);
            // Checked after each event, before the next Invoke would use a destroyed object.
            if (!self) return;
        }
    }
}

void SignalReceiverWithString::Invoke(const StringEventBinding& e, const std::string& param) {
    // Caught per event, so one failing reaction does not keep the later ones from running.
    try {
        // A callback wins over target and method, which AddReaction leaves empty.
        if (e.callback) {
            e.callback(param);
            return;
        }
        engine::Object* target = e.target.Get();
        // A target destroyed since the list was made is skipped without an error line.
        if (!target || e.method.empty()) return;
        const engine::Value arg[] = {engine::Value(param)};
        if (auto* node = dynamic_cast<engine::Node*>(target)) {
            // A result of 0 is taken to mean that nothing accepted the message with the string, so
            // it is sent once more without an argument.
            if (node->SendMessage(e.method, arg) == 0) node->SendMessage(e.method);
            return;
        }
        const engine::TypeInfo* type = target->GetTypeInfo();
        const engine::MethodGroup* group = type ? type->FindMethod(e.method) : nullptr;
        if (!group) {
            engine::Log::Error("SignalReceiverWithString on '" + GetName() + "': " + target->ClassName() +
                               " has no method " + e.method);
            return;
        }
        bool takesOne = false;
        // One overload with a parameter is enough to pass the string: arities 0 and 1 give a call
        // with it, arity 0 alone a call without.
        for (auto& o : group->overloads) takesOne = takesOne || o->arity >= 1;
        if (takesOne) engine::InvokeMethod(*group, target, arg);
        else engine::InvokeMethod(*group, target, {});
    } catch (const engine::LuaError& ex) {
        engine::Log::Error("SignalReceiverWithString on '" + GetName() + "': " + ex.what());
    } catch (const std::exception& ex) {
        engine::Log::Error("SignalReceiverWithString on '" + GetName() + "': " + ex.what());
    }
}

// Adds a new pair even when the signal already has one; both then run, the older first.
void SignalReceiverWithString::AddReaction(const std::string& signal, engine::Delegate<std::string> callback) {
    SignalAssetEventPair pair;
    pair.signalAsset = signal;
    pair.events.push_back(StringEventBinding{{}, {}, std::move(callback)});
    signalList.push_back(std::move(pair));
}

void SignalReceiverWithString::SetSignalList(const engine::Value& list) {
    // Cleared before the value is examined, so anything that is not a list leaves the receiver
    // without reactions.
    signalList.clear();
    const engine::ValueList* pairs = list.AsList();
    if (!pairs) return;
    for (size_t i = 0; i < pairs->size(); ++i) {
        const engine::ValueMap* p = (*pairs)[i].AsMap();
        auto where = "SignalReceiverWithString on '" + GetName() + "': signalList[" + std::to_string(i) + "]";
        if (!p || !p->count("signalAsset") || !p->at("signalAsset").IsString()) {
            engine::Log::Error(where + ": needs a \"signalAsset\" string");
            continue;
        }
        SignalAssetEventPair pair;
        pair.signalAsset = p->at("signalAsset").AsString();
        // Events are optional: a pair without them is kept and does nothing. A bad event is
        // dropped alone, while its pair and the other events stay.
        if (auto it = p->find("events"); it != p->end() && it->second.AsList()) {
            const engine::ValueList& events = *it->second.AsList();
            for (size_t k = 0; k < events.size(); ++k) {
                const engine::ValueMap* e = events[k].AsMap();
                if (!e || !e->count("target") || !e->at("target").AsObject() || !e->count("method") ||
                    !e->at("method").IsString()) {
                    engine::Log::Error(where + ".events[" + std::to_string(k) + "]: needs a \"target\" and a \"method\"");
                    continue;
                }
                pair.events.push_back(
                    StringEventBinding{engine::Ref<engine::Object>(e->at("target").AsObject()), e->at("method").AsString(), {}});
            }
        }
        signalList.push_back(std::move(pair));
    }
}

// Callbacks have no scene form: such an event comes out with an empty target and method, and
// SetSignalList would refuse it if the result were fed back.
engine::Value SignalReceiverWithString::GetSignalList() const {
    engine::ValueList out;
    for (const auto& p : signalList) {
        engine::ValueList events;
        for (const auto& e : p.events) {
            engine::ValueMap m;
            m["target"] = engine::Value(e.target.Get());
            m["method"] = engine::Value(e.method);
            events.push_back(engine::Value(std::move(m)));
        }
        engine::ValueMap pm;
        pm["signalAsset"] = engine::Value(p.signalAsset);
        pm["events"] = engine::Value(std::move(events));
        out.push_back(engine::Value(std::move(pm)));
    }
    return engine::Value(std::move(out));
}

void SignalReceiverWithString::Reflect(engine::TypeBuilder<SignalReceiverWithString>& t) {
    t.Base<engine::Component>()
        .Property("signalList", &SignalReceiverWithString::GetSignalList, &SignalReceiverWithString::SetSignalList, true)
        .Method("AddReaction", &SignalReceiverWithString::AddReaction);
}
