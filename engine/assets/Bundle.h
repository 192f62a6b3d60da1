#pragma once
// A bundle: a zip archive of assets (see docs/content-format.md, "Bundles").
//
// Assets are found by name (the file name without folder and extension) or by their path in
// the archive; the first file of a name wins. A picture is a sprite; "name#texture" is its
// texture. A loaded asset is kept by the bundle and handed
// out again on the next request. Unload(true) destroys the bundle's assets with it; Unload(false)
// (and destroying an open bundle) closes the archive and leaves loaded assets alive in the
// AssetStore until nothing refers to them. Main thread only; the asynchronous forms read and
// decode on the AssetWorker and finish on the main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetFactory.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/reflect/SceneLoader.h"

namespace engine {

template <class T>
class TypeBuilder;
class ZipArchive;

class Bundle : public Object, public AssetResolver {
    SPROUT_OBJECT(Bundle, Object)
public:
    // Opens the archive at `path` (the bundle's name is then its file name; set another with
    // SetName). nullptr with `error` set when it is missing or not a zip archive.
    static std::shared_ptr<Bundle> Open(const std::string& path, std::string* error = nullptr);
    // The same, with the file read on the asset worker. Throws AssetError when it does not open.
    static Task<std::shared_ptr<Bundle>> OpenAsync(std::string path);
    ~Bundle() override;

    const std::string& GetPath() const { return path_; }
    bool IsOpen() const;
    // Whether reading found the file's bytes damaged (see ZipArchive::Damaged).
    bool Damaged() const;
    // Asset names in archive order (a name shared by several files is listed once per file).
    const std::vector<std::string>& GetAllAssetNames() const { return names_; }
    bool Contains(std::string_view nameOrPath) const;

    // The asset, loaded on first request; nullptr with `error` set (and no error line) when the
    // bundle has no such asset, is closed, or the file does not decode.
    Object* LoadAsset(std::string_view nameOrPath, std::string* error = nullptr);
    template <class T>
    T* LoadAsset(std::string_view nameOrPath, std::string* error = nullptr) {
        return dynamic_cast<T*>(LoadAsset(nameOrPath, error));
    }
    // Every asset, in archive order. Fails (nullopt, `error` set) when two files share a name or
    // the bundle is closed; a file that does not decode is left out with an error line.
    std::optional<std::vector<Ref<Object>>> LoadAllAssets(std::string* error = nullptr);
    // The same with reading and decoding on the asset worker; throws AssetError on failure.
    Task<std::vector<Ref<Object>>> LoadAllAssetsAsync();
    // Builds a scene of this bundle (its name or path); nullptr with an error line.
    std::unique_ptr<Scene> LoadScene(std::string_view nameOrPath);

    // Closes the archive. With `unloadAllLoadedObjects` every asset loaded from it is destroyed
    // (handles to them read empty); without, they stay alive in the AssetStore.
    void Unload(bool unloadAllLoadedObjects);
    size_t LoadedCount() const;
    // Destroys loaded assets that nothing refers to (they load again when asked); returns how many.
    size_t ReleaseUnreferenced();

    // Where references to assets of other bundles ({"bundle": ..., "asset": ...}) are resolved.
    void SetOtherBundles(AssetResolver* others) { others_ = others; }
    Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override;

    static void Reflect(TypeBuilder<Bundle>& t);

private:
    Bundle(std::shared_ptr<ZipArchive> archive);
    std::optional<size_t> Find(std::string_view nameOrPath) const;
    Object* Store(size_t position, FinishedAsset asset);
    Object* Load(size_t position, std::string* error);
    std::vector<std::string> DuplicateNames() const;

    std::shared_ptr<ZipArchive> archive_;
    std::string path_;
    std::vector<std::string> entries_;  // archive paths by position
    std::vector<std::string> names_;    // asset names by position
    std::unordered_map<std::string, size_t> byName_;
    std::unordered_map<std::string, size_t> byEntry_;
    std::vector<FinishedAsset> loaded_;  // by position; empty when not loaded
    std::vector<char> loading_;                    // by position: being built now (cycle guard)
    AssetResolver* others_ = nullptr;
};

}  // namespace engine
