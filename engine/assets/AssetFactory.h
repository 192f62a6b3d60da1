#pragma once
// Turns a file's bytes into an asset object, the same way for bundles and asset folders.
//
// An asset's name is its file name without folder and extension ("ui/Title.png" -> "Title");
// its kind comes from the extension:
//   .prefab.json  object template (TemplateAsset)     .scene.json  scene (SceneAsset)
//   .png .jpg .jpeg  texture (Texture2D)              .wav .ogg .mp3  audio clip (AudioClip)
//   anything else (.lua .txt .json ...)  text (TextAsset; the bytes as they are)
// Other layers add kinds with Register (".anim.json", ...); the longest matching suffix wins.
//
// Loading is split in two: Prepare reads only bytes and decodes images, so it may run on the
// asset worker; Finish makes the engine object and must run on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/ImageDecoder.h"
#include "engine/core/Object.h"

namespace engine {

class AssetResolver;

enum class AssetKind { Text, Texture, Audio, Template, Scene, Custom };

struct PreparedAsset {
    std::string entry;  // the file's path inside its bundle or folder
    std::string name;   // the asset name
    AssetKind kind = AssetKind::Text;
    std::string bytes;
    std::optional<ImageData> image;  // decoded pixels of a texture
    std::string error;               // set when preparing failed
};

class AssetFactory {
public:
    // Builds an object of a registered kind on the main thread; nullptr with `error` set.
    using Loader = std::function<std::unique_ptr<Object>(const std::string& name, const std::string& entry,
                                                         std::string bytes, AssetResolver* resolver, std::string& error)>;

    // Adds a kind for files ending in `suffix` (lower case, with its dot: ".anim.json").
    // Call at start-up, before assets load.
    static void Register(std::string suffix, Loader loader);
    static void Unregister(const std::string& suffix);

    static AssetKind KindOf(std::string_view entry);
    static std::string NameOf(std::string_view entry);

    // Thread-safe.
    static PreparedAsset Prepare(std::string entry, std::string bytes);
    // Main thread. `resolver` resolves the asset references of templates.
    static std::unique_ptr<Object> Finish(PreparedAsset prepared, AssetResolver* resolver, std::string& error);
    // Prepare + Finish.
    static std::unique_ptr<Object> Create(std::string entry, std::string bytes, AssetResolver* resolver, std::string& error);
};

}  // namespace engine
