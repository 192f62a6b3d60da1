#pragma once
// A scene node: name, active flag, tag, layer, its placement handle (Transform), its components
// and its ordered children. A node owns its children and components; a scene owns its roots.
// A node that is not in a scene (a template, or a tree being built) runs no lifecycle hooks.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Value.h"

namespace engine {

class Scene;
class TypeInfo;

// Maps objects of a cloned tree to their copies.
struct CloneMap {
    std::vector<std::pair<Object*, Object*>> pairs;
    Object* Find(Object* source) const;
};

class Node : public Object {
    SPROUT_OBJECT(Node, Object)
public:
    // A new node under `parent`, or a root of the active scene when parent is nullptr.
    static Node* Create(std::string name, Transform* parent = nullptr);
    // A node in no scene (for templates and loaders); attach it with Scene::AddRoot or AttachTo.
    static std::unique_ptr<Node> CreateDetached(std::string name);
    ~Node() override;

    Transform* GetTransform() const { return transform_; }
    Node* GetParent() const { return parent_; }
    Scene* GetScene() const { return scene_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    Node* GetChild(int index) const;

    // Re-parents; parent nullptr makes it a root of its scene (or of the active scene).
    void SetParent(Node* parent, bool worldPositionStays = true);
    // Places a detached node under `parent` (or at the root of the active scene) and brings it
    // to life there.
    static Node* Attach(std::unique_ptr<Node> node, Node* parent);
    Node* Find(std::string_view path) const;  // "a/b/c" below this node
    // Depth-first search of the whole subtree (not this node) by name.
    Node* FindInDescendants(std::string_view name) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    bool GetActiveSelf() const { return activeSelf_; }
    bool GetActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 || layer > 31 ? 0 : layer; }

    // Components.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AddComponentObject(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo* type);  // nullptr when the type is not a component
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo* type) const;
    Component* GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto c = GetComponent<T>(); c && (includeInactive || activeInHierarchy_)) return c;
        for (auto& child : children_)
            if (auto c = child->GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto* c : GetComponents<T>()) out.push_back(c);
        for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto c = n->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Calls the reflected method `method` on every component of this node that has one
    // (SendMessage) or of this node and all its descendants (BroadcastMessage). Returns the
    // number of receivers.
    int SendMessage(std::string_view method, std::span<const Value> args = {});
    int BroadcastMessage(std::string_view method, std::span<const Value> args = {});

    // Deep copy: nodes, placement and components (through their serialized fields, with
    // references into the copied tree remapped). The copy is placed under `parent` (or at the
    // root of the active scene) and comes to life there; nullptr parent with detached=true
    // gives a detached copy.
    Node* Instantiate(Transform* parent = nullptr) const;
    std::unique_ptr<Node> CloneDetached() const;

    // Replaces the placement handle by a subclass (UI rectangles), keeping its placement.
    template <class T>
    T* UseTransform() {
        if (auto t = dynamic_cast<T*>(transform_)) return t;
        auto t = std::make_unique<T>();
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    }

    static void Reflect(TypeBuilder<Node>& t);

protected:
    void OnDestroyRequested() override;

private:
    friend class Scene;
    friend class SceneLoader;
    friend class SceneManager;
    friend class World;
    friend class Component;
    friend class Transform;
    Node();
    void AddComponentObject(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void SetScene(Scene* scene);
    // Recomputes activeInHierarchy below this node and runs the hooks that follow.
    void RefreshActive();
    void DestroyNow();  // hooks, then detach and free
    void RunDestroyHooks();
    std::unique_ptr<Node> Detach();
    void CloneInto(Node& copy, CloneMap& map) const;
    void CopyComponents(const Node& source, const CloneMap& map);

    Transform* transform_ = nullptr;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
