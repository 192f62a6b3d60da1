/*
 * Works out which components of a node can take a contact message and delivers it to them. FactsOf
 * examines a component type once and caches two masks, one for messages taken through a C++
 * handler interface and one for methods found by name. ReceiverMask joins them over a node's
 * components, and DeliverImpl uses them to pick the receivers and the way to call each. The cached
 * facts hold until the type registry's version changes.
 */
#include "engine/physics/ContactDispatcher.h"

#include <exception>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/ColliderPointerHandler.h"
#include "engine/physics/ContactHandlers.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Indexed by the value of ContactMessage, so the order must follow the enum; the assertion below
// checks only the count.
constexpr const char* kNames[] = {
    "OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D",
    "OnCollisionEnter2D", "OnCollisionStay2D", "OnCollisionExit2D",
    "OnTriggerEnter", "OnTriggerStay", "OnTriggerExit",
    "OnMouseEnter", "OnMouseExit", "OnMouseDown", "OnMouseDrag", "OnMouseUp", "OnMouseUpAsButton",
};
static_assert(std::size(kNames) == static_cast<size_t>(ContactMessage::Count));

enum Group : uint8_t { kTrigger2D, kCollision2D, kTrigger3D, kPointer };

// Relies on the enum's order, in which the first nine messages form three groups of three. Message
// 4, OnCollisionStay2D, gives kCollision2D.
Group GroupOf(ContactMessage m) {
    auto i = static_cast<unsigned>(m);
    if (i <= 2) return kTrigger2D;
    if (i <= 5) return kCollision2D;
    if (i <= 8) return kTrigger3D;
    return kPointer;
}

constexpr uint32_t GroupBits(Group g) {
    switch (g) {
        case kTrigger2D: return 0x7u;
        case kCollision2D: return 0x7u << 3;
        case kTrigger3D: return 0x7u << 6;
        case kPointer: return 0x3Fu << 9;
    }
    return 0;
}

struct TypeFacts {
    uint8_t groups = 0;     // handler interfaces implemented (bit per Group)
    uint32_t handled = 0;   // messages received through an interface
    uint32_t reflected = 0; // messages received by name (and not through an interface)
};

struct FactsCache {
    uint64_t version = static_cast<uint64_t>(-1);
    std::unordered_map<std::type_index, TypeFacts> byType;
};

FactsCache& Cache() {
    static FactsCache cache;
    return cache;
}

const TypeFacts& FactsOf(const Component* c) {
    FactsCache& cache = Cache();
    uint64_t version = TypeRegistry::Get().Version();
    // A changed registry may hold other methods, so the answers found by name are no longer valid.
    if (cache.version != version) {
        cache.byType.clear();
        cache.version = version;
    }
    // The key is the dynamic type, so instances of one class share an entry. References into the
    // map survive its growth, but not the clear above.
    auto [it, inserted] = cache.byType.try_emplace(std::type_index(typeid(*c)));
    if (!inserted) return it->second;
    TypeFacts& f = it->second;
    Component* m = const_cast<Component*>(c);
    if (dynamic_cast<TriggerHandler2D*>(m)) f.groups |= 1u << kTrigger2D;
    if (dynamic_cast<CollisionHandler2D*>(m)) f.groups |= 1u << kCollision2D;
    if (dynamic_cast<TriggerHandler*>(m)) f.groups |= 1u << kTrigger3D;
    if (dynamic_cast<ColliderPointerHandler*>(m)) f.groups |= 1u << kPointer;
    const TypeInfo* type = c->GetTypeInfo();
    for (unsigned i = 0; i < static_cast<unsigned>(ContactMessage::Count); ++i) {
        auto msg = static_cast<ContactMessage>(i);
        uint32_t bit = ContactDispatcher::Bit(msg);
        // The interface takes precedence, so no message reaches a component twice. It claims its
        // entire group, even the messages that the component does not override.
        if (f.groups & (1u << GroupOf(msg)))
            f.handled |= bit;
        else if (type && type->FindMethod(kNames[i]))
            f.reflected |= bit;
    }
    return f;
}

}  // namespace

const char* ContactDispatcher::Name(ContactMessage m) {
    auto i = static_cast<size_t>(m);
    // A value outside the table, such as Count, gives an empty string.
    return i < std::size(kNames) ? kNames[i] : "";
}

uint32_t ContactDispatcher::ReceiverMask(const Node* node) {
    if (!node) return 0;
    uint32_t mask = 0;
    for (auto& c : node->Components()) {
        const TypeFacts& f = FactsOf(c.get());
        mask |= f.handled | f.reflected;
    }
    return mask;
}

uint32_t ContactDispatcher::ReceiverMask(const Node* node, NodeCache& cache) {
    if (!node) return 0;
    auto& comps = node->Components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    uint64_t version = TypeRegistry::Get().Version();
    // The mask is worked out again only when the component count, the last component or the
    // registry version differs from the remembered one.
    if (cache.count != comps.size() || cache.last != last || cache.registryVersion != version) {
        cache.count = comps.size();
        cache.last = last;
        cache.registryVersion = version;
        cache.mask = ReceiverMask(node);
    }
    return cache.mask;
}

void ContactDispatcher::DeliverImpl(Node* node, ContactMessage m, std::span<const Value> args, Thunk thunk, void* ctx) {
    if (!node) return;
    uint32_t bit = Bit(m);
    // Receivers first: a receiver may add or destroy components.
    Ref<Component> handlers[16];
    // The first 16 receivers stay on the stack and the rest spill over: of 18, two end up here.
    // Each list of flags runs parallel to its list of references.
    std::vector<Ref<Component>> more;
    bool viaHandler[16] = {};
    std::vector<bool> moreVia;
    size_t n = 0;
    for (auto& c : node->Components()) {
        const TypeFacts& f = FactsOf(c.get());
        if (!((f.handled | f.reflected) & bit)) continue;
        if (n < 16) {
            viaHandler[n] = (f.handled & bit) != 0;
            handlers[n++] = Ref<Component>(c.get());
        } else {
            moreVia.push_back((f.handled & bit) != 0);
            more.emplace_back(c.get());
        }
    }
    auto call = [&](const Ref<Component>& r, bool handler) {
        // The reference is resolved only now, because an earlier receiver may have destroyed this
        // component, which is then skipped.
        Component* c = r.Get();
        if (!c) return;
        // A std::exception from one receiver is logged and the next one is still called; other
        // exception types leave the function.
        try {
            if (handler) {
                thunk(ctx, c);
            } else if (const TypeInfo* t = c->GetTypeInfo()) {
                if (const MethodGroup* g = t->FindMethod(kNames[static_cast<size_t>(m)])) InvokeMethod(*g, c, args);
            }
        } catch (const std::exception& e) {
            Log::Error(std::string(Name(m)) + " on '" + node->GetName() + "': " + e.what());
        }
    };
    // The spilled receivers come second, which keeps the node's component order.
    for (size_t i = 0; i < n; ++i) call(handlers[i], viaHandler[i]);
    for (size_t i = 0; i < more.size(); ++i) call(more[i], moreVia[i]);
}

}  // namespace engine
