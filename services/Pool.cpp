/*
 * Holds one template's instances in two lists and makes new ones when needed. Take only removes
 * from inactiveList; the caller must add the result to activeList and later move it back, or the
 * counts in MachObjectCount go wrong.
 */
#include "services/Pool.h"

#include <algorithm>

namespace {
// A ref can still be set while its node waits to be destroyed, so both are tested.
bool Gone(const engine::Ref<engine::Node>& r) { return !r || r->IsDestroyPending(); }
}  // namespace

Pool::Pool(engine::Node* templateNode) : template_(templateNode), templateName(templateNode ? templateNode->GetName() : "") {}

void Pool::MachObjectCount(int count, engine::Node* home) {
    if (count > max) return;
    // Handed out instances count too: with 2 active and 1 resting, a count of 5 makes 2 more.
    while (static_cast<int>(activeList.size() + inactiveList.size()) < count) {
        engine::Node* tmpl = template_.Get();
        engine::Node* made = tmpl ? tmpl->Instantiate(home ? home->GetTransform() : nullptr) : nullptr;
        if (!made) return;
        made->SetActive(false);
        inactiveList.emplace_back(made);
    }
}

engine::Node* Pool::Take(const engine::Vector3& pos, const engine::Quaternion& rot) {
    auto firstLive = std::find_if_not(inactiveList.begin(), inactiveList.end(), Gone);
    // Stops at the first live instance; gone ones behind it stay until they reach the front.
    inactiveList.erase(inactiveList.begin(), firstLive);
    if (!inactiveList.empty()) {
        engine::Node* node = inactiveList.front().Get();
        inactiveList.erase(inactiveList.begin());
        return node;
    }
    engine::Node* tmpl = template_.Get();
    engine::Node* made = tmpl ? tmpl->Instantiate(nullptr) : nullptr;
    if (made) {
        // Only a new instance is placed here. A resting one comes back as it was, and placing it
        // is left to the caller.
        made->GetTransform()->SetPosition(pos);
        made->GetTransform()->SetRotation(rot);
    }
    return made;
}

bool Pool::IsActive(const engine::Node* node) const {
    return std::any_of(activeList.begin(), activeList.end(), [&](const auto& r) { return r.Get() == node; });
}

void Pool::Clear() {
    for (auto* list : {&inactiveList, &activeList}) {
        for (auto& r : *list)
            if (r) engine::Object::Destroy(r.Get());
        list->clear();
    }
}
