#pragma once
// Turns a file's bytes into an asset object, the same way for bundles and asset folders.
//
// An asset's name is its file name without folder and extension ("ui/Title.png" -> "Title");
// its kind comes from the extension (letter case does not matter):
//   .prefab.json  object template (TemplateAsset)      .scene.json  scene (SceneAsset)
//   .png .jpg .jpeg  sprite (Sprite over the whole picture; its Texture is the asset's part,
//                    asked for as "Title#texture")
//   .wav .ogg .mp3  audio clip (AudioClip: the encoded bytes)
//   anything else (.lua .txt .json ...)  text (TextAsset; the bytes as they are)
// Other layers add kinds with Register (".anim.json", ...); the longest matching suffix wins.
//
// Loading is split in two: Prepare reads only bytes and decodes pictures, so it may run on the
// asset worker; Finish makes the engine objects and must run on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/render/Bitmap.h"

namespace engine {

class AssetResolver;

enum class AssetKind { Text, Picture, Audio, Template, Scene, Custom };

struct PreparedAsset {
    std::string entry;  // the file's path inside its bundle or folder
    std::string name;   // the asset name
    AssetKind kind = AssetKind::Text;
    std::string bytes;
    Bitmap picture;     // decoded pixels of a picture
    std::string error;  // set when preparing failed
};

// An asset and, for a picture, the texture its sprite shows (owned beside it).
struct FinishedAsset {
    std::shared_ptr<Object> asset;
    std::shared_ptr<Object> part;
    explicit operator bool() const { return asset != nullptr; }
};

class AssetFactory {
public:
    // Builds an object of a registered kind on the main thread; nullptr with `error` set.
    using Loader = std::function<std::shared_ptr<Object>(const std::string& name, const std::string& entry,
                                                         std::string bytes, AssetResolver* resolver, std::string& error)>;

    // Adds a kind for files ending in `suffix` (with its dot: ".anim.json"). Call at start-up,
    // before assets load.
    static void Register(std::string suffix, Loader loader);
    static void Unregister(const std::string& suffix);

    static AssetKind KindOf(std::string_view entry);
    static std::string NameOf(std::string_view entry);
    // "Title#texture" -> true with `base` = "Title": the texture part of a picture.
    static bool IsTexturePart(std::string_view key, std::string& base);

    // Thread-safe.
    static PreparedAsset Prepare(std::string entry, std::string bytes);
    // Main thread. `resolver` resolves the asset references of templates.
    static FinishedAsset Finish(PreparedAsset prepared, AssetResolver* resolver, std::string& error);
    // Prepare + Finish.
    static FinishedAsset Create(std::string entry, std::string bytes, AssetResolver* resolver, std::string& error);
};

}  // namespace engine
