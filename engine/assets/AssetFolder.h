#pragma once
// Assets read from a folder (the packaged assets folder of a desktop build, or a content
// source folder). Paths are relative to the folder and checked: nothing outside it is read.
// Kinds by extension as in AssetFactory.h.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetFactory.h"
#include "engine/core/Object.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

class AssetFolder : public AssetResolver {
public:
    explicit AssetFolder(std::string root);
    ~AssetFolder() override;
    const std::string& Root() const { return root_; }

    // Loads (once) and returns the asset at `path` ("art/logo.png#texture": a picture's
    // texture), or nullptr with an error line.
    Object* Load(std::string_view path);
    template <class T>
    T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path));
    }
    // The file's bytes, or nullopt when it is missing or the path is refused.
    std::optional<std::string> ReadFile(std::string_view path, std::string* error = nullptr) const;
    // `bundle` names a subfolder when given.
    Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override;
    void UnloadAll();
    // The asset already loaded from `path`, or nullptr (nothing is read).
    Object* Cached(std::string_view path) const;

private:
    Object* LoadInternal(const std::string& cleanPath, std::string& error);
    std::string root_;
    std::map<std::string, FinishedAsset> cache_;
};

// Kind helpers shared by every asset source.
std::string AssetNameOf(std::string_view path);  // file name without its extension(s)
bool EndsWith(std::string_view s, std::string_view suffix);

}  // namespace engine
