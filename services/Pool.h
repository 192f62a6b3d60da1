#pragma once
// The instances of one object template: resting ones (inactive, under the pool manager's node,
// oldest first) and ones handed out.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Node.h"

class Pool {
public:
    explicit Pool(engine::Node* templateNode);

    engine::Ref<engine::Node> template_;  // one pool per template, by identity
    std::string templateName;             // for messages, also once the template is gone
    std::vector<engine::Ref<engine::Node>> inactiveList;
    std::vector<engine::Ref<engine::Node>> activeList;
    int max = 1000;  // the largest count MachObjectCount fills up to

    // Fills the pool up to `count` instances in all (resting and handed out), made under
    // `home` and deactivated; a count above max makes none.
    void MachObjectCount(int count, engine::Node* home);
    // Drops gone instances from the front of the resting list and takes the first resting one,
    // or makes a new one at pos and rot; nullptr when neither works.
    engine::Node* Take(const engine::Vector3& pos, const engine::Quaternion& rot);
    bool IsActive(const engine::Node* node) const;
    // Destroys every instance that still exists and empties both lists.
    void Clear();
};
