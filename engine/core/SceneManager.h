#pragma once
// The loaded scenes, the active scene, and the persistent set of nodes that survive loads.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class LoadMode { Single, Additive };

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Adds a scene. Single unloads every other scene first (persistent nodes stay).
    Scene* Add(std::unique_ptr<Scene> scene, LoadMode mode = LoadMode::Single);
    // A new empty scene; used when nothing is loaded and a node is created.
    Scene* CreateScene(std::string name, LoadMode mode = LoadMode::Additive);
    bool Unload(Scene* scene);
    Scene* GetActiveScene();
    void SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return scenes_; }
    int LoadedCount() const { return static_cast<int>(scenes_.size()); }

    // Marks a node to survive scene loads (its root moves to the persistent set).
    void MarkPersistent(Node* node);
    Scene* Persistent() { return persistent_.get(); }

    // Active node named `name` anywhere in the loaded scenes and the persistent set.
    Node* FindActive(std::string_view name) const;
    // Calls fn on every root of every loaded scene and of the persistent set.
    void ForEachRoot(const std::function<void(Node*)>& fn) const;

    void Clear();

private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
};

}  // namespace engine
