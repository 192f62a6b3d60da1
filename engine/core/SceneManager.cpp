/*
 * Keeps the loaded scenes, the active one among them, and a separate persistent scene that Unload
 * and Single loads leave alone. Add lists a scene and may make it active before its pending roots
 * come to life, so their hooks already see it as loaded. Removal takes the scene off the list
 * first and destroys its roots afterwards.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

namespace engine {

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}

SceneManager::~SceneManager() { Clear(); }

void SceneManager::Clear() {
    // Each pass detaches the last scene before clearing it, so hooks may add or unload scenes
    // without upsetting the loop.
    while (!scenes_.empty()) {
        auto s = std::move(scenes_.back());
        scenes_.pop_back();
        if (active_ == s.get()) active_ = nullptr;
        s->Clear();
    }
    active_ = nullptr;
    if (persistent_) persistent_->Clear();
}

Scene* SceneManager::Add(std::unique_ptr<Scene> scene, LoadMode mode) {
    // The new scene is not in scenes_ yet, so this loop cannot unload it.
    if (mode == LoadMode::Single) {
        while (!scenes_.empty()) Unload(scenes_.back().get());
    }
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (mode == LoadMode::Single || !active_) active_ = raw;
    raw->BringPendingToLife();
    return raw;
}

Scene* SceneManager::CreateScene(std::string name, LoadMode mode) {
    return Add(std::make_unique<Scene>(std::move(name)), mode);
}

bool SceneManager::Unload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return false;
    auto owned = std::move(*it);
    scenes_.erase(it);
    // A replacement is chosen before hooks run: with A, B and C loaded and A active, unloading A
    // makes B active.
    if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    owned->Clear();
    return true;
}

// The result is not null: with nothing loaded an empty scene is created, and with scenes but none
// active the first is chosen.
Scene* SceneManager::GetActiveScene() {
    if (!active_) {
        if (scenes_.empty()) CreateScene("Untitled");
        active_ = scenes_.front().get();
    }
    return active_;
}

// A pointer that is not in scenes_, such as null or the persistent scene, changes nothing.
void SceneManager::SetActiveScene(Scene* scene) {
    for (auto& s : scenes_)
        if (s.get() == scene) active_ = scene;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

void SceneManager::MarkPersistent(Node* node) {
    if (!node) return;
    Node* root = node;
    while (root->GetParent()) root = root->GetParent();
    if (root->GetScene() == persistent_.get()) return;
    Scene* from = root->GetScene();
    std::unique_ptr<Node> owned = from ? from->TakeRoot(root) : nullptr;
    // A root that no scene owns stays where it is, as there is no ownership to move.
    if (!owned) return;
    persistent_->roots_.push_back(std::move(owned));
    root->SetScene(persistent_.get());
}

namespace {
Node* FindActiveIn(Node* n, std::string_view name) {
    // An inactive node ends the search of its whole branch; otherwise a parent is tested before
    // its children.
    if (!n->GetActiveInHierarchy()) return nullptr;
    if (n->GetName() == name) return n;
    for (auto& c : n->Children())
        if (Node* f = FindActiveIn(c.get(), name)) return f;
    return nullptr;
}
}  // namespace

Node* SceneManager::FindActive(std::string_view name) const {
    Node* found = nullptr;
    ForEachRoot([&](Node* r) {
        if (!found) found = FindActiveIn(r, name);
    });
    return found;
}

void SceneManager::ForEachRoot(const std::function<void(Node*)>& fn) const {
    // The snapshot lets fn add or destroy roots: added ones are not visited, destroyed ones are
    // skipped.
    std::vector<Ref<Node>> roots;
    for (auto& s : scenes_)
        for (auto& r : s->Roots()) roots.emplace_back(r.get());
    for (auto& r : persistent_->Roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (Node* n = r.Get()) fn(n);
}

}  // namespace engine
