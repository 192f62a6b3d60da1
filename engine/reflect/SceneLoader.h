#pragma once
#include <functional>
// Builds scenes and templates from their JSON node trees (see docs/content-format.md),
// setting component fields by name through the type registry. Errors are logged with the
// file and the node's path and the rest of the file still loads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace engine {

// Looks up assets that scene files reference: {"asset": "name"} or {"bundle": "b", "asset": "name"}.
class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // nullptr with `error` set when there is no such asset.
    virtual Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) = 0;
};

class SceneLoader {
public:
    // Nesting limits, far above real content: a node at level kMaxNodeDepth below its root is
    // not built (an error line names the file and the node path of its parent), and a field
    // value with arrays or objects more than kMaxValueDepth levels deep is refused like any
    // bad value. They keep hostile files from exhausting the stack.
    static constexpr int kMaxNodeDepth = 256;
    static constexpr int kMaxValueDepth = 64;

    explicit SceneLoader(AssetResolver* assets = nullptr) : assets_(assets) {}

    // A scene: its roots are built and resolved before any of them comes to life. nullptr when
    // the text is not valid JSON or not a scene.
    std::unique_ptr<Scene> LoadScene(std::string_view text, const std::string& fileName);
    // Builds the roots of a scene file as detached nodes (for tests and tools).
    std::vector<std::unique_ptr<Node>> LoadSceneRoots(std::string_view text, const std::string& fileName, std::string* sceneName = nullptr);
    // A template: one detached node tree, or nullptr.
    std::unique_ptr<Node> LoadTemplate(std::string_view text, const std::string& fileName);

    int ErrorCount() const { return errors_; }

    // What a field of type `typeName` gets when its asset cannot be found (the error line is
    // written all the same): the render layer gives pictures a visible checkerboard, so a
    // missing picture shows instead of a plain white square. `make` returns an object that
    // lives for the process.
    static void SetPlaceholder(std::string typeName, std::function<Object*()> make);
    static Object* Placeholder(std::string_view typeName);

private:
    struct Impl;
    AssetResolver* assets_;
    int errors_ = 0;
};

}  // namespace engine
