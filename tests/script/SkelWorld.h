/*
 * Parses one small skeleton from JSON text and hands it to nodes, as a sprite or as an image on a
 * RectTransform. Set-up extends the base fixture's, and both node helpers rely on the asset it
 * loads last. The remaining helpers turn track state and callback times into plain values that a
 * test can compare.
 */
#pragma once
// A LuaCall world with the skeletal runtime: its types registered, its system installed after
// the clip animation, a run environment node (for delayed calls) and helpers that put a small
// skeleton (animations "idle" 1 s, "jump" 0.5 s, "click" 0.25 s; skins "default" and "red")
// on nodes.
#include <memory>

#include "engine/anim/AnimTypes.h"
#include "engine/skeletal/SkelState.h"
#include "engine/skeletal/SkeletalTypes.h"
#include "engine/skeletal/SkeletonAsset.h"
#include "engine/skeletal/SkeletonImage.h"
#include "engine/skeletal/SkeletonLoader.h"
#include "engine/skeletal/SkeletonSprite.h"
#include "engine/ui/RectTransform.h"
#include "tests/script/LuaCallWorld.h"

namespace luacall_test {

// The "red" skin replaces just the dot's region and has no entry for the arm, whose mesh is in
// "default" alone. "click" has no bone tracks, so it takes up time without posing anything.
inline const char* kFacadeSkel = R"({
  "pages": [{"name": "p", "texture": "p", "size": [8, 8]}],
  "regions": [{"name": "dot", "page": "p", "rect": [0, 0, 4, 4]}, {"name": "red", "page": "p", "rect": [4, 0, 4, 4]}],
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "length": 5}],
  "slots": [{"name": "dot", "bone": "root", "attachment": "dot"}, {"name": "arm", "bone": "arm", "attachment": "arm"}],
  "skins": [
    {"name": "default", "attachments": [
      {"slot": "dot", "name": "dot"},
      {"slot": "arm", "name": "arm", "kind": "mesh", "region": "dot", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0, 4, 0, 4, 4]}]},
    {"name": "red", "attachments": [{"slot": "dot", "name": "dot", "region": "red"}]}
  ],
  "animations": [
    {"name": "idle", "duration": 1, "bones": [{"bone": "arm", "rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 360}]}]},
    {"name": "jump", "duration": 0.5, "bones": [{"bone": "root", "translate": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [0, 8]}]}]},
    {"name": "click", "duration": 0.25}
  ]
})";

class SkelWorld : public LuaCallWorld {
protected:
    void SetUp() override {
        LuaCallWorld::SetUp();
        auto& r = TypeRegistry::Get();
        RegisterAnimTypes(r);
        skeletal::RegisterSkeletalTypes(r);
        InstallAnimation(World::Get());
        skeletal::InstallSkeletal(World::Get());
        // Comes after both registrations, so the refresh can take in the types they added.
        Env().RefreshTypes();
        Node::Create("Env")->AddComponent<RunEnv>();
        std::string error;
        auto data = skeletal::SkeletonLoader::Load(kFacadeSkel, "facade.skel.json", nullptr, error);
        // A failed parse leaves SetUp here with the asset still null; the test body is then
        // skipped, but TearDown still runs.
        ASSERT_TRUE(data) << error;
        asset = std::make_shared<skeletal::SkeletonAsset>(data);
    }
    void TearDown() override {
        LuaCallWorld::TearDown();
        // Released after the base tear-down, because components were given this asset as a raw
        // pointer.
        asset.reset();
    }
    skeletal::SkeletonSprite* WorldSkel(const char* name = "skel") {
        auto* s = Node::Create(name)->AddComponent<skeletal::SkeletonSprite>();
        s->SetSkeletonData(asset.get());
        return s;
    }
    skeletal::SkeletonImage* UiSkel(const char* name = "uiskel", Node* parent = nullptr) {
        Node* n = Node::Create(name, parent ? parent->GetTransform() : nullptr);
        // Done before the image is added, so the component starts out on a RectTransform.
        n->UseTransform<RectTransform>();
        auto* s = n->AddComponent<skeletal::SkeletonImage>();
        s->SetSkeletonData(asset.get());
        return s;
    }
    // Gives "-" for a null state, a track with no current entry or an entry without an animation,
    // so callers need no null checks.
    static std::string Playing(skeletal::SkelState* s, int track = 0) {
        auto* e = s ? s->GetCurrent(track) : nullptr;
        return e && e->GetAnimation() ? e->GetAnimation()->name : std::string("-");
    }
    // The time is read at each call, not when the action is made. Both vectors are held by address
    // and must outlive the action, delayed calls included.
    ActionEx Record(std::vector<double>& times, std::vector<Value>* args = nullptr) {
        return [&times, args](Value v) {
            times.push_back(Time::time());
            if (args) args->push_back(v);
        };
    }
    std::shared_ptr<skeletal::SkeletonAsset> asset;
};

}  // namespace luacall_test
