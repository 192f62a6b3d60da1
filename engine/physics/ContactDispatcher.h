#pragma once
// Delivers contact and collider pointer reports to the components of a node: through their
// handler interfaces when they implement them, else as named messages to every component whose
// type reflects a method of that name. What each component type receives is worked out once
// per type, so asking "does anyone on this node listen?" costs a few compares per step.
#include <cstdint>
#include <span>

#include "engine/reflect/Value.h"

namespace engine {

class Component;
class Node;

enum class ContactMessage : uint8_t {
    TriggerEnter2D, TriggerStay2D, TriggerExit2D,
    CollisionEnter2D, CollisionStay2D, CollisionExit2D,
    TriggerEnter, TriggerStay, TriggerExit,
    MouseEnter, MouseExit, MouseDown, MouseDrag, MouseUp, MouseUpAsButton,
    Count
};

class ContactDispatcher {
public:
    static const char* Name(ContactMessage m);
    static constexpr uint32_t Bit(ContactMessage m) { return 1u << static_cast<unsigned>(m); }

    // What the components of one node receive, remembered until the node's component list changes.
    struct NodeCache {
        size_t count = static_cast<size_t>(-1);
        const Component* last = nullptr;
        uint64_t registryVersion = 0;
        uint32_t mask = 0;
    };
    static uint32_t ReceiverMask(const Node* node);
    static uint32_t ReceiverMask(const Node* node, NodeCache& cache);

    // Calls `viaHandler(component)` on components that implement the interface of `m` and sends
    // the named message with `args` to the others that reflect it. Components added or removed
    // by a receiver are not called in this delivery.
    template <class F>
    static void Deliver(Node* node, ContactMessage m, std::span<const Value> args, F&& viaHandler) {
        DeliverImpl(node, m, args, [](void* ctx, Component* c) { (*static_cast<F*>(ctx))(c); }, &viaHandler);
    }

private:
    using Thunk = void (*)(void* ctx, Component* c);
    static void DeliverImpl(Node* node, ContactMessage m, std::span<const Value> args, Thunk thunk, void* ctx);
};

}  // namespace engine
