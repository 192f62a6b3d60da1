#pragma once
// Small helpers on scene nodes.
#include "engine/core/Node.h"

class MethodExtension {
public:
    // The node's component of type T, added when the node has none.
    template <class T>
    static T* GetOrAddComponent(engine::Node* node) {
        if (!node) return nullptr;
        if (T* c = node->GetComponent<T>()) return c;
        return node->AddComponent<T>();
    }
    template <class T>
    static T* GetOrAddComponent(engine::Transform* t) {
        return t ? GetOrAddComponent<T>(t->GetNode()) : nullptr;
    }
    template <class T>
    static T* GetOrAddComponent(engine::Component* c) {
        return c ? GetOrAddComponent<T>(c->GetNode()) : nullptr;
    }
};
