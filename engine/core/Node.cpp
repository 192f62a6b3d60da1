/*
 * Builds, moves, copies and destroys the node tree. Ownership sits in the children and root lists,
 * so moving a node means taking its unique_ptr out with Detach and pushing it into another list,
 * then updating the scene pointers and calling RefreshActive. Hooks can change the tree while it
 * is being walked, so such walks go over Ref snapshots and recheck each entry. Cloning has two
 * passes, structure first and field values second, and the copy stays outside any scene until
 * Attach brings it to life.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Linear scan. nullptr means the object is not part of the cloned tree, which Remap takes as a
// sign to keep the original reference.
Object* CloneMap::Find(Object* source) const {
    for (auto& [s, c] : pairs)
        if (s == source) return c;
    return nullptr;
}

// The Transform takes slot 0 and must stay there: ReplaceTransform overwrites components_[0] and
// CloneInto starts copying ordinary components at index 1.
Node::Node() {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->node_ = this;
    components_.push_back(std::move(t));
}

// Implicit member destruction runs in reverse order of declaration and would free components_
// before children_, hence the explicit clears.
Node::~Node() {
    // Children first, then components; nothing here runs hooks.
    children_.clear();
    components_.clear();
}

std::unique_ptr<Node> Node::CreateDetached(std::string name) {
    std::unique_ptr<Node> n(new Node());
    n->SetName(std::move(name));
    return n;
}

Node* Node::Create(std::string name, Transform* parent) {
    return Attach(CreateDetached(std::move(name)), parent ? parent->GetNode() : nullptr);
}

// Takes ownership and returns a plain pointer. The parent link and scene must be set before
// RefreshActive, which derives the active state from both.
Node* Node::Attach(std::unique_ptr<Node> node, Node* parent) {
    if (!node) return nullptr;
    Node* raw = node.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(node));
        raw->SetScene(parent->scene_);
        raw->RefreshActive();
    } else {
        World::Get().Scenes().GetActiveScene()->AddRoot(std::move(node));
    }
    return raw;
}

Node* Node::GetChild(int index) const {
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Hands ownership to the caller, so dropping the result frees the whole subtree. The result is
// empty when the node has neither a parent nor a scene.
std::unique_ptr<Node> Node::Detach() {
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
        parent_ = nullptr;
    } else if (scene_) {
        self = scene_->TakeRoot(this);
    }
    return self;
}

// Only updates pointers down the subtree and runs no hooks; callers follow it with RefreshActive.
void Node::SetScene(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetScene(scene);
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
    if (parent == parent_ && (parent || scene_)) return;
    // Walk up from the new parent, starting with the parent itself. Meeting this node would mean a
    // cycle in which the subtree owns itself.
    for (Node* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Error("Node.SetParent: '" + GetName() + "' cannot become a child of its own descendant");
            return;
        }
    }
    // Read the world placement before Detach, while the old parent chain still determines it.
    Vector3 pos = transform_->GetPosition();
    Quaternion rot = transform_->GetRotation();
    Vector3 scale = transform_->GetLossyScale();
    Scene* oldScene = scene_;
    std::unique_ptr<Node> self = Detach();
    if (!self) return;  // a detached node that nobody owns here: refuse quietly
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(self));
        SetScene(parent->scene_);
    } else {
        Scene* target = oldScene ? oldScene : World::Get().Scenes().GetActiveScene();
        target->roots_.push_back(std::move(self));
        SetScene(target);
    }
    if (worldPositionStays) {
        transform_->SetPosition(pos);
        transform_->SetRotation(rot);
        Vector3 parentScale = parent ? parent->transform_->GetLossyScale() : Vector3::One();
        // Local scale is the old world scale divided by the new parent's: 6 under a parent of 2
        // becomes 3. A parent scale of 0 leaves the value undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->SetLocalScale({div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    // Comes last so that hooks see the final parent, scene and placement.
    RefreshActive();
}

// Takes the first child that matches each part and does not backtrack: with two children named
// "a", only the first is searched for "a/b". Empty parts are skipped, so "a//b" equals "a/b", and
// an empty path gives nullptr.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (c->GetName() == part) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return cur == this ? nullptr : const_cast<Node*>(cur);
}

// An earlier child's whole subtree is searched before the next sibling, so a deep match there wins
// over a direct child further on.
Node* Node::FindInDescendants(std::string_view name) const {
    for (auto& c : children_) {
        if (c->GetName() == name) return c.get();
        if (Node* n = c->FindInDescendants(name)) return n;
    }
    return nullptr;
}

// 0 also stands for a node in no list, so it does not prove that the node is first.
int Node::GetSiblingIndex() const {
    const auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list) return 0;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
    if (!list || list->empty()) return;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto self = std::move((*list)[static_cast<size_t>(from)]);
    list->erase(list->begin() + from);
    // The index is the final position, counted after the removal. Moving A to 2 in A B C D leaves
    // B C D, then gives B C A D.
    list->insert(list->begin() + to, std::move(self));
}

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void Node::RefreshActive() {
    if (destroyed_) return;
    // Reads the parent's stored result, so parents must be refreshed before their children.
    activeInHierarchy_ = activeSelf_ && scene_ != nullptr && (!parent_ || parent_->activeInHierarchy_);
    // Hooks may add, remove or destroy components and children: walk over weak snapshots.
    std::vector<Ref<Component>> comps;
    comps.reserve(components_.size());
    for (auto& c : components_) comps.emplace_back(c.get());
    // A hook may free this node. Test self before destroyed_, since reading a member of a freed
    // node is invalid.
    Ref<Node> self(this);
    for (auto& c : comps) {
        if (!self || destroyed_) return;
        if (Component* comp = c.Get(); comp && comp->node_ == this) comp->Refresh();
    }
    if (!self || destroyed_) return;
    // Taken after the component hooks, so children they added are included.
    std::vector<Ref<Node>> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids) {
        if (!self || destroyed_) return;
        // A child that a hook moved elsewhere is skipped; SetParent has already refreshed it
        // there.
        if (Node* n = k.Get(); n && n->parent_ == this) n->RefreshActive();
    }
}

void Node::AddComponentObject(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    raw->Refresh();
}

void Node::ReplaceTransform(std::unique_ptr<Transform> t) {
    t->localPosition_ = transform_->localPosition_;
    t->localRotation_ = transform_->localRotation_;
    t->localScale_ = transform_->localScale_;
    t->node_ = this;
    Transform* raw = t.get();
    // This frees the old Transform, so its placement has to be copied beforehand. Plain pointers
    // to the old one dangle from here on.
    components_[0] = std::move(t);
    transform_ = raw;
    raw->Refresh();
}

Component* Node::AddComponent(const TypeInfo* type) {
    if (!type || !type->isComponent || !type->create) return nullptr;
    // A node has exactly one Transform, so asking for it or a subclass returns the present one.
    // UseTransform is the way to swap it.
    if (type->IsA(TypeOf<Transform>())) return transform_;
    std::unique_ptr<Object> obj = type->create();
    auto* comp = dynamic_cast<Component*>(obj.get());
    if (!comp) return nullptr;
    // Released only once the cast has succeeded; until then obj frees the object on an early
    // return.
    obj.release();
    AddComponentObject(std::unique_ptr<Component>(comp));
    return comp;
}

Component* Node::GetComponent(const TypeInfo* type) const {
    if (!type) return nullptr;
    for (auto& c : components_) {
        const TypeInfo* t = c->GetTypeInfo();
        if (!c->destroyed_ && t && t->IsA(type)) return c.get();
    }
    return nullptr;
}

Component* Node::GetComponent(std::string_view typeName) const {
    return GetComponent(TypeRegistry::Get().Find(typeName));
}

int Node::SendMessage(std::string_view method, std::span<const Value> args) {
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    int receivers = 0;
    for (auto& r : comps) {
        Component* c = r.Get();
        if (!c || c->destroyed_) continue;
        const TypeInfo* t = c->GetTypeInfo();
        const MethodGroup* g = t ? t->FindMethod(method) : nullptr;
        if (!g) continue;
        // Counted before the call, so a receiver that throws still counts.
        ++receivers;
        try {
            InvokeMethod(*g, c, args);
        } catch (const std::exception& e) {
            Log::Error(std::string(method) + " on '" + GetName() + "': " + e.what());
        }
    }
    return receivers;
}

int Node::BroadcastMessage(std::string_view method, std::span<const Value> args) {
    Ref<Node> self(this);
    int n = SendMessage(method, args);
    // The call may have freed this node; children_ must not be touched then.
    if (!self) return n;
    std::vector<Ref<Node>> kids;
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (Node* c = k.Get()) n += c->BroadcastMessage(method, args);
    return n;
}

void Node::OnDestroyRequested() { World::Get().QueueDestroy(this); }

void Node::RunDestroyHooks() {
    if (destroyed_) return;
    // Set before any hook runs, so a nested call returns at once and RefreshActive stops.
    destroyed_ = true;
    activeInHierarchy_ = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : components_) comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.Get()) c->RunDestroy();
    std::vector<Ref<Node>> kids;
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (Node* n = k.Get()) n->RunDestroyHooks();
}

void Node::DestroyNow() {
    if (destroyed_) return;
    Ref<Node> self(this);
    // Hooks run while the node is still attached, and only then is the subtree detached and freed.
    RunDestroyHooks();
    if (!self) return;
    std::unique_ptr<Node> owned = Detach();
    // A detached node nobody owns here is freed by its owner.
    owned.reset();
}

// Creates the structure and records source-to-copy pairs, leaving component fields for
// CopyComponents. The map must be complete first, because a field may refer to a node that comes
// later in the tree.
void Node::CloneInto(Node& copy, CloneMap& map) const {
    copy.activeSelf_ = activeSelf_;
    copy.tag_ = tag_;
    copy.layer_ = layer_;
    map.pairs.emplace_back(const_cast<Node*>(this), &copy);
    const TypeInfo* tt = transform_->GetTypeInfo();
    if (tt && tt != TypeOf<Transform>() && tt->create) {
        auto obj = tt->create();
        if (auto* t = dynamic_cast<Transform*>(obj.get())) {
            obj.release();
            copy.ReplaceTransform(std::unique_ptr<Transform>(t));
        }
    }
    // Recorded after ReplaceTransform, which would otherwise leave the map pointing at a freed
    // Transform.
    map.pairs.emplace_back(transform_, copy.transform_);
    for (size_t i = 1; i < components_.size(); ++i) {
        Component* src = components_[i].get();
        if (src->destroyed_) continue;
        const TypeInfo* t = src->GetTypeInfo();
        std::unique_ptr<Object> obj = t && t->create ? t->create() : nullptr;
        auto* dst = dynamic_cast<Component*>(obj.get());
        if (!dst) {
            Log::Error(std::string("Instantiate: component ") + src->ClassName() + " on '" + GetName() +
                       "' cannot be copied (not registered)");
            continue;
        }
        obj.release();
        // Filled in directly instead of through AddComponentObject, whose Refresh would run before
        // the fields are copied.
        dst->node_ = &copy;
        dst->enabled_ = src->enabled_;
        copy.components_.emplace_back(dst);
        map.pairs.emplace_back(src, dst);
    }
    for (auto& child : children_) {
        if (child->destroyed_) continue;
        auto c = CreateDetached(child->GetName());
        child->CloneInto(*c, map);
        c->parent_ = &copy;
        copy.children_.push_back(std::move(c));
    }
}

namespace {
// A list holding a node of the cloned tree and an outside one becomes the node's copy and the same
// outsider. Nested lists and maps are rebuilt recursively; map keys stay as they are.
Value Remap(const Value& v, const CloneMap& map) {
    if (Object* o = v.AsObject()) {
        if (Object* c = map.Find(o)) return Value(c);
        return v;
    }
    if (const ValueList* list = v.AsList()) {
        ValueList out;
        out.reserve(list->size());
        for (auto& e : *list) out.push_back(Remap(e, map));
        return Value(std::move(out));
    }
    // Records (a property's list of maps, say) hold references too.
    if (const ValueMap* record = v.AsMap()) {
        ValueMap out;
        for (auto& [key, e] : *record) out.emplace(key, Remap(e, map));
        return Value(std::move(out));
    }
    return v;
}
}  // namespace

void Node::CopyComponents(const Node& source, const CloneMap& map) {
    // The pairs cover the whole tree, so one call on the root copy is enough. Node pairs fail the
    // casts and are skipped.
    for (auto& [s, c] : map.pairs) {
        auto* src = dynamic_cast<Component*>(s);
        auto* dst = dynamic_cast<Component*>(c);
        if (!src || !dst) continue;
        if (const TypeInfo* t = src->GetTypeInfo()) {
            for (const FieldInfo* f : t->AllFields()) {
                if (!f->serialized || !f->set) continue;
                SetFieldValue(*f, dst, Remap(GetFieldValue(*f, src), map));
            }
        }
        // Runs after this component's fields are set, though later pairs may still be unfilled.
        dst->OnCloned(*src, map);
    }
}

std::unique_ptr<Node> Node::CloneDetached() const {
    auto copy = CreateDetached(GetName());
    CloneMap map;
    CloneInto(*copy, map);
    copy->CopyComponents(*this, map);
    return copy;
}

Node* Node::Instantiate(Transform* parent) const {
    return Attach(CloneDetached(), parent ? parent->GetNode() : nullptr);
}

}  // namespace engine
