/*
 * Owns a set of root nodes and controls when they come to life and die. Roots enter one at a time
 * through AddRoot or as a batch from pendingRoots_; either way a node is stored in roots_ before
 * SetScene and RefreshActive run on it. Walks that run hooks go over weak Refs, since a hook can
 * change the root list meanwhile.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
int g_nextHandle = 1;
}

Scene::Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent), handle_(g_nextHandle++) {}

Scene::~Scene() { Clear(); }

Node* Scene::AddRoot(std::unique_ptr<Node> node) {
    if (!node) return nullptr;
    Node* raw = node.get();
    raw->parent_ = nullptr;
    roots_.push_back(std::move(node));
    raw->SetScene(this);
    raw->RefreshActive();
    return raw;
}

// Every pending root is stored before the first RefreshActive, so code run by one root's
// activation can already find the others.
void Scene::BringPendingToLife() {
    auto pending = std::move(pendingRoots_);
    pendingRoots_.clear();
    std::vector<Ref<Node>> added;
    for (auto& n : pending) {
        Node* raw = n.get();
        raw->parent_ = nullptr;
        roots_.push_back(std::move(n));
        raw->SetScene(this);
        added.emplace_back(raw);
    }
    for (auto& r : added)
        if (Node* n = r.Get(); n && n->GetScene() && !n->GetParent()) n->RefreshActive();  // an earlier root may have moved it
}

Node* Scene::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->GetName() == name) return r.get();
    return nullptr;
}

// Gives up ownership without destroying the node. Its scene pointer still names this scene until
// the caller sets another, as MarkPersistent does.
std::unique_ptr<Node> Scene::TakeRoot(Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::Clear() {
    // Destruction hooks may create or destroy other roots; repeat until empty.
    while (!roots_.empty()) {
        std::vector<Ref<Node>> roots;
        for (auto& r : roots_) roots.emplace_back(r.get());
        for (auto& r : roots)
            if (Node* n = r.Get()) n->DestroyNow();
        // Anything left that refused to go is dropped without hooks.
        if (!roots_.empty() && roots.size() == roots_.size()) {
            // One emptied Ref counts as progress: if one of two roots dies and a hook adds
            // another, the counts match but the loop goes on.
            bool progress = false;
            for (auto& r : roots) progress |= !r;
            if (!progress) roots_.clear();
        }
    }
}

}  // namespace engine
