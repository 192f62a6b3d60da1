/*
 * Publishes the core engine objects and the clock to the reflection registry, so that they can be
 * reached by type and member name. RegisterCoreTypes makes the entries and describes Object and
 * Time inline, while Component, Transform and Node list their members in their own Reflect
 * functions. Member functions are bound directly where their signature fits, and lambdas adapt the
 * others by converting, moving, checking or fixing arguments. A property given a getter alone can
 * only be read.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& r) {
    TypeInfo& object = r.Register<Object>("Object");
    // Filled fields mean that an earlier call has described Object, so a repeated call skips the
    // block and adds nothing twice.
    if (object.fields.empty()) {
        TypeBuilder<Object> t(r, object);
        // A component's name is its node's name.
        t.Property("name",
                   [](Object* o) -> std::string {
                       if (auto* c = dynamic_cast<Component*>(o)) return c->GetName();
                       return o->GetName();
                   },
                   [](Object* o, std::string n) {
                       // Renaming through a component changes the node, so its other components
                       // report the new name too. A component without a node fails the second half
                       // of the test and has the name set on itself. One branch runs, so n is
                       // moved once.
                       if (auto* c = dynamic_cast<Component*>(o); c && c->GetNode()) c->GetNode()->SetName(std::move(n));
                       else o->SetName(std::move(n));
                   })
            .Method("GetInstanceID", [](Object* o) { return static_cast<int64_t>(o->GetInstanceID()); })
            .StaticMethod("Destroy", [](Object* o) { Object::Destroy(o); });
    }
    // Bases are registered ahead of the types that name them in Base: Object before Component and
    // Node, Component before Transform.
    r.Register<Component>("Component");
    r.Register<Transform>("Transform");
    r.Register<Node>("Node");

    // The lookup keeps a second call from adding the properties again. timeScale, fixedDeltaTime
    // and targetFrameRate pass a setter as second lambda; the others are read-only.
    if (!r.Find("Time")) {
        r.Static("Time")
            .StaticProperty("time", [] { return Time::time(); })
            .StaticProperty("unscaledTime", [] { return Time::unscaledTime(); })
            .StaticProperty("realtimeSinceStartup", [] { return Time::realtimeSinceStartup(); })
            .StaticProperty("deltaTime", [] { return Time::deltaTime(); })
            .StaticProperty("unscaledDeltaTime", [] { return Time::unscaledDeltaTime(); })
            .StaticProperty("timeScale", [] { return Time::timeScale(); }, [](float s) { Time::SetTimeScale(s); })
            .StaticProperty("fixedDeltaTime", [] { return Time::fixedDeltaTime(); }, [](float s) { Time::SetFixedDeltaTime(s); })
            .StaticProperty("frameCount", [] { return Time::frameCount(); })
            .StaticProperty("targetFrameRate", [] { return Time::targetFrameRate(); }, [](int f) { Time::SetTargetFrameRate(f); });
    }
}

void Component::Reflect(TypeBuilder<Component>& t) {
    // The flag sits on the type description, so code that holds just a TypeInfo can tell that this
    // is a component type.
    t.Info().isComponent = true;
    t.Base<Object>()
        .Property("enabled", &Component::GetEnabled, &Component::SetEnabled)
        .Property("isActiveAndEnabled", &Component::IsActiveAndEnabled)
        .Property("gameObject", [](Component* c) { return c->GetNode(); })
        .Property("transform", [](Component* c) { return c->GetTransform(); })
        .Method("GetComponent", [](Component* c, std::string type) { return c->GetNode()->GetComponent(type); });
}

// Assigning the parent property calls SetParent with true as its second argument, whereas the
// SetParent method lets the caller choose that flag. lossyScale, the three axis directions,
// childCount and root have no setter.
void Transform::Reflect(TypeBuilder<Transform>& t) {
    t.Base<Component>()
        .Property("position", &Transform::GetPosition, &Transform::SetPosition)
        .Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
        .Property("rotation", &Transform::GetRotation, &Transform::SetRotation)
        .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
        .Property("eulerAngles", &Transform::GetEulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::GetLocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale)
        .Property("lossyScale", &Transform::GetLossyScale)
        .Property("right", &Transform::Right)
        .Property("up", &Transform::Up)
        .Property("forward", &Transform::Forward)
        .Property("parent", &Transform::GetParent, [](Transform* t, Transform* p) { t->SetParent(p, true); })
        .Property("childCount", &Transform::GetChildCount)
        .Property("root", &Transform::GetRoot)
        .Method("SetParent", [](Transform* t, Transform* p, bool stays) { t->SetParent(p, stays); }, Optional{1})
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", [](Transform* t, std::string path) { return t->Find(path); })
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("TransformDirection", &Transform::TransformDirection)
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Method("Translate", [](Transform* t, Vector3 d, bool world) { t->Translate(d, world); }, Optional{1})
        .Method("Rotate", [](Transform* t, Vector3 e, bool world) { t->Rotate(e, world); }, Optional{1})
        .Method("LookAt", [](Transform* t, Vector3 target) { t->LookAt(target); })
        .Method("IsChildOf", &Transform::IsChildOf)
        .Method("DetachChildren", &Transform::DetachChildren);
}

// activeSelf is read as a property but changed through SetActive. GetComponent hands the type name
// to the node as text, while AddComponent first looks it up in the global registry, so a type must
// be registered there to be added by name.
void Node::Reflect(TypeBuilder<Node>& t) {
    t.Base<Object>()
        .Property("activeSelf", &Node::GetActiveSelf)
        .Property("activeInHierarchy", &Node::GetActiveInHierarchy)
        .Property("tag", &Node::GetTag, [](Node* n, std::string tag) { n->SetTag(std::move(tag)); })
        .Property("layer", &Node::GetLayer, &Node::SetLayer)
        .Property("transform", &Node::GetTransform)
        .Method("SetActive", &Node::SetActive)
        .Method("CompareTag", [](Node* n, std::string tag) { return n->CompareTag(tag); })
        .Method("GetComponent", [](Node* n, std::string type) { return n->GetComponent(type); })
        .Method("AddComponent", [](Node* n, std::string type) { return n->AddComponent(TypeRegistry::Get().Find(type)); })
        .Method("SendMessage", [](Node* n, std::string m, Value arg) {
            // Nil stands for an argument that was left out and is sent as no argument at all, so
            // the receiver cannot tell an explicit nil from a missing one.
            if (arg.IsNil()) return n->SendMessage(m);
            // The span covers the local arg as a list of one and is valid only until this call
            // returns.
            return n->SendMessage(m, std::span<const Value>(&arg, 1));
        }, Optional{1})
        .Method("BroadcastMessage", [](Node* n, std::string m, Value arg) {
            if (arg.IsNil()) return n->BroadcastMessage(m);
            return n->BroadcastMessage(m, std::span<const Value>(&arg, 1));
        }, Optional{1})
        .StaticMethod("New", [](std::string name, Transform* parent) { return Node::Create(std::move(name), parent); }, Optional{1})
        .StaticMethod("Instantiate", [](Node* original, Transform* parent) {
            // A null original gives null back instead of being called through.
            return original ? original->Instantiate(parent) : nullptr;
        }, Optional{1})
        .StaticMethod("Find", [](std::string name) { return World::Get().Scenes().FindActive(name); })
        .StaticMethod("DontDestroyOnLoad", [](Node* n) { World::Get().Scenes().MarkPersistent(n); });
}

}  // namespace engine
