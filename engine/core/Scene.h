#pragma once
// A loaded scene: a name and its root nodes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name, bool persistent = false);
    ~Scene();
    const std::string& GetName() const { return name_; }
    bool IsPersistent() const { return persistent_; }
    int GetHandle() const { return handle_; }

    // Takes a node (detached, or taken from elsewhere) as a root and brings it to life.
    Node* AddRoot(std::unique_ptr<Node> node);
    const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
    Node* FindRoot(std::string_view name) const;
    // Destroys every root now (hooks run).
    void Clear();

private:
    friend class Node;
    friend class SceneManager;
    friend class SceneLoader;
    // Roots built by a loader; they come to life together when the scene is added.
    void BringPendingToLife();
    std::vector<std::unique_ptr<Node>> pendingRoots_;
    std::unique_ptr<Node> TakeRoot(Node* node);
    std::string name_;
    bool persistent_;
    int handle_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
