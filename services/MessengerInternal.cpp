/*
 * Guards the shared table of listener chains. A caller fetches an entry through OnListenerAdding
 * or OnListenerRemoving, changes its chain itself, and after a removal calls OnListenerRemoved so
 * that an emptied entry disappears. Callback types are compared by pointer; the type names only
 * feed the error texts.
 */
#include "services/MessengerInternal.h"

namespace {

// Fills {0}, {1} and {2} with a, b and c in one pass over the text, so braces inside an inserted
// value are not expanded again. Other text, such as "{3}" or a lone "{", is copied as it stands.
std::string Format(std::string_view text, std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}' && text[i + 1] >= '0' && text[i + 1] <= '2') {
            out += text[i + 1] == '0' ? a : text[i + 1] == '1' ? b : c;
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

MessengerInternal::Listeners& MessengerInternal::OnListenerAdding(std::string_view eventType, const void* type,
                                                                  std::string_view typeName) {
    auto it = eventTable.find(eventType);
    if (it == eventTable.end()) it = eventTable.emplace(std::string(eventType), Listeners{}).first;
    Listeners& entry = it->second;
    // An entry without a chain accepts a listener of a new type. The entry comes back as found, so
    // the caller has to set type, typeName and chain.
    if (entry.chain && entry.type != type) {
        throw ListenerException(Format(
            "Attempting to add listener with inconsistent signature for event type {0}. Current listeners have type "
            "{1} and listener being added has type {2}",
            eventType, entry.typeName, typeName));
    }
    return entry;
}

MessengerInternal::Listeners& MessengerInternal::OnListenerRemoving(std::string_view eventType, const void* type,
                                                                    std::string_view typeName) {
    auto it = eventTable.find(eventType);
    if (it == eventTable.end()) {
        throw ListenerException(Format(
            "Attempting to remove listener for type {0} but Messenger doesn't know about this event type.", eventType));
    }
    Listeners& entry = it->second;
    // An entry can exist without a chain, since OnListenerAdding creates it before a listener is
    // stored.
    if (!entry.chain) {
        throw ListenerException(
            Format("Attempting to remove listener with for event type {0} but current listener is null.", eventType));
    }
    if (entry.type != type) {
        throw ListenerException(Format(
            "Attempting to remove listener with inconsistent signature for event type {0}. Current listeners have type "
            "{1} and listener being removed has type {2}",
            eventType, entry.typeName, typeName));
    }
    return entry;
}

void MessengerInternal::OnListenerRemoved(std::string_view eventType) {
    auto it = eventTable.find(eventType);
    // Erases only an empty entry, so the call does nothing while listeners remain. The reference
    // from OnListenerRemoving is dead after the erase.
    if (it != eventTable.end() && !it->second.chain) eventTable.erase(it);
}

void MessengerInternal::OnBroadcasting(std::string_view eventType, MessengerMode mode) {
    // Tests only that the entry exists, not its chain, which is why emptied entries must be
    // erased.
    if (mode == MessengerMode::REQUIRE_LISTENER && !eventTable.contains(eventType))
        throw BroadcastException(Format("Broadcasting message {0} but no listener found.", eventType));
}

// Builds the exception without throwing it; the throw is left to the caller.
MessengerInternal::BroadcastException MessengerInternal::CreateBroadcastSignatureException(std::string_view eventType) {
    return BroadcastException(
        Format("Broadcasting message {0} but listeners have a different signature than the broadcaster.", eventType));
}

const MessengerInternal::Listeners* MessengerInternal::Find(std::string_view eventType) {
    auto it = eventTable.find(eventType);
    return it == eventTable.end() ? nullptr : &it->second;
}
