// LuaCall: scene nodes and hierarchy.
#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "script/FwLuaRun.h"
#include "script/LuaCall.h"
#include "script/LuaScript.h"

using engine::Node;
using engine::Transform;
using engine::Vector3;

// The copy is made without a parent, then put at the world origin with identity rotation, so
// nothing of the source's placement survives. It is switched on even when obj itself is inactive,
// which lets a hidden node serve as a template. With a parent, AddChild also sets the local scale
// to 1, so the source's own scale lasts only when parent is null.
engine::Transform* LuaCall::Clone(Transform* obj, Transform* parent) {
    if (!obj) return nullptr;
    Node* copy = obj->GetNode()->Instantiate(nullptr);
    if (!copy) return nullptr;
    Transform* t = copy->GetTransform();
    t->SetPosition(Vector3{});
    t->SetRotation(engine::Quaternion{});
    copy->SetActive(true);
    if (parent) AddChild(parent, t, true);
    return t;
}

void LuaCall::AddChild(Transform* parentTrs, Transform* childTrs, bool zeroPos) {
    if (!parentTrs || !childTrs) return;
    // Parenting comes before the local resets, because local values are relative to the parent in
    // force when they are set.
    childTrs->SetParent(parentTrs, true);
    if (!zeroPos) return;
    childTrs->SetLocalPosition(Vector3{});
    childTrs->SetLocalScale(Vector3{1, 1, 1});
    childTrs->SetLocalRotation(engine::Quaternion{});
}

void LuaCall::AddChildWithoutChangePos(Transform* parent, Transform* child) {
    if (!parent || !child) return;
    child->SetParent(parent, true);
}

void LuaCall::DestroyNode(const std::string& name) {
    // One call destroys at most one node, and a name that finds nothing is ignored.
    if (Node* n = engine::World::Get().Scenes().FindActive(name)) engine::Object::Destroy(n);
}

void LuaCall::DestroyNode(Transform* go) {
    if (go) engine::Object::Destroy(go->GetNode());
}

void LuaCall::DestroyAllChildren(Transform* trans) {
    if (!trans) return;
    // The list first: destruction takes effect at the end of the frame, but a destroyed child's
    // own hooks may still move siblings around.
    std::vector<engine::Ref<Node>> children;
    // Refs are kept instead of raw pointers, so a child that goes away while an earlier one is
    // handled reads back as null and is skipped.
    for (auto& c : trans->GetNode()->Children()) children.emplace_back(c.get());
    for (auto& c : children)
        if (Node* n = c.Get()) engine::Object::Destroy(n);
}

engine::Transform* LuaCall::FindTheChild(Transform* goParent, const std::string& childName) {
    if (!goParent) return nullptr;
    // A match that Find makes from goParent itself wins over deeper ones. After that the search
    // goes depth first in child order: with children A and B, the whole subtree of A is searched
    // before B.
    if (Transform* t = goParent->Find(childName)) return t;
    for (int i = 0, n = goParent->GetChildCount(); i < n; ++i)
        if (Transform* t = FindTheChild(goParent->GetChild(i), childName)) return t;
    return nullptr;
}

engine::Transform* LuaCall::GetChildById(Transform* trans, int id) {
    return trans ? trans->GetChild(id) : nullptr;  // nullptr out of range
}

engine::Transform* LuaCall::GetChild(Transform* trans, const std::string& name) {
    return trans ? trans->Find(name) : nullptr;
}

bool LuaCall::CheckExist(Transform* trans) {
    // Destroyed nodes arrive as nullptr; one whose destruction is pending lives to the frame's end.
    return trans != nullptr;
}

// Only the empty alternative of the value counts as missing, so numbers, strings and false all
// give true.
bool LuaCall::CheckObjExist(const engine::Value& obj) {
    // A plain reference test: a destroyed object is still an object here.
    return !std::holds_alternative<std::monostate>(obj.storage());
}

void LuaCall::SetActive(Transform* trans, bool active) {
    if (trans) trans->GetNode()->SetActive(active);
}

void LuaCall::SetPosition(Transform* nd, const Vector3& pos) {
    if (nd) nd->SetPosition(pos);
}

void LuaCall::SetLocalPosition(Transform* nd, const Vector3& pos) {
    if (nd) nd->SetLocalPosition(pos);
}

void LuaCall::SetFlipX(Transform* trans) {
    if (!trans) return;
    Vector3 s = trans->GetLocalScale();
    // Only the sign changes, so the width is kept and a second call undoes the first.
    s.x = -s.x;
    trans->SetLocalScale(s);
}

void LuaCall::LookAtWithAxle(Transform* trans, Transform* target, const Vector3& axle) {
    if (trans && target) trans->LookAt(target->GetPosition(), axle);
}

std::string LuaCall::GetTag(Transform* trans) {
    return trans ? trans->GetNode()->GetTag() : std::string();
}

void LuaCall::SetTag(Transform* trans, const std::string& tagName) {
    if (trans) trans->GetNode()->SetTag(tagName);
}

void LuaCall::ActiveComp(Transform* ts, const std::string& cname, bool enable) {
    if (!ts) return;
    // The component is looked up by its registered type name. An unknown name, or a node without
    // such a component, leaves everything as it was.
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Find(cname);
    if (!type) return;
    if (engine::Component* c = ts->GetNode()->GetComponent(type)) c->SetEnabled(enable);
}

// Renames nd, then runs injection again on the parent's script component. The rename comes first
// so that injection meets the new name, and it happens even when parent is null.
void LuaCall::ReInject(Transform* parent, Transform* nd, const std::string& name, bool fwFirst) {
    if (nd) nd->GetNode()->SetName(name);
    if (!parent) return;
    Node* node = parent->GetNode();
    auto* fw = node->GetComponent<FwLuaRun>();
    auto* ls = node->GetComponent<LuaScript>();
    // fwFirst matters only when the node has both components. With both present, false picks
    // LuaScript and true picks FwLuaRun; with just one, that one is used either way.
    if (fw && (fwFirst || !ls))
        fw->Inject();
    else if (ls)
        ls->Inject();
}

void LuaCall::ParseInjectNode(Transform* parent, Transform* nd, const std::string& name) {
    ReInject(parent, nd, name, false);
}

void LuaCall::FWParseInjectNode(Transform* parent, Transform* nd, const std::string& name) {
    ReInject(parent, nd, name, true);
}

void LuaCall::SetTargetCamera(Transform*, Transform*) {
    // Accepted for older content; every node is drawn by the cameras whose layers it is on.
}

double LuaCall::GetTime() { return engine::Time::time(); }

void LuaCall::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

float LuaCall::Lerp(float a, float b, float time) {
    // The factor is held to 0..1, so the result never runs past b: Lerp(10, 20, 0.25) gives 12.5,
    // a time of 1.5 gives 20 and a time of -1 gives 10.
    float t = time > 0 ? std::min(time, 1.0f) : 0.0f;  // NaN counts as 0
    return a + (b - a) * t;
}
