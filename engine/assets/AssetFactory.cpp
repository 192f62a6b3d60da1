/*
 * Turns an entry's path and bytes into an asset, choosing the kind by file suffix. Prepare settles
 * kind and name and decodes pictures without needing a resolver; Finish builds the asset from
 * that, and Create runs the two in a row. A decoding error travels inside the PreparedAsset and
 * comes out in Finish. Loaders registered for further suffixes sit in one map behind a mutex, and
 * Finish looks its loader up anew, so the map may change between the two steps.
 */
#include "engine/assets/AssetFactory.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

#include "engine/assets/SceneAsset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, AssetFactory::Loader> loaders;
};
Registry& Loaders() {
    // Created on first use and not deleted, so code that runs during static destruction still
    // finds the map and its mutex.
    static Registry* r = new Registry();
    return *r;
}

std::string FileOf(std::string_view entry) {
    auto slash = entry.find_last_of('/');
    return std::string(slash == std::string_view::npos ? entry : entry.substr(slash + 1));
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The file must be longer than the suffix: one called just ".png" does not match, so cutting a
// matched suffix leaves a name.
bool HasSuffix(const std::string& s, std::string_view suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The registered suffix that `file` (lower case) ends with, longest first; "" when none.
std::string CustomSuffix(const std::string& file) {
    // With ".json" and ".level.json" both registered, "a.level.json" gets the longer.
    auto& r = Loaders();
    std::lock_guard lock(r.mutex);
    std::string best;
    for (auto& [suffix, loader] : r.loaders)
        if (suffix.size() > best.size() && HasSuffix(file, suffix)) best = suffix;
    return best;
}

constexpr std::string_view kTemplate = ".prefab.json";
constexpr std::string_view kScene = ".scene.json";

}  // namespace

void AssetFactory::Register(std::string suffix, Loader loader) {
    auto& r = Loaders();
    std::lock_guard lock(r.mutex);
    // Stored in lower case because lookups use lower-case file names; a second loader for a suffix
    // replaces the first.
    r.loaders[Lower(std::move(suffix))] = std::move(loader);
}

void AssetFactory::Unregister(const std::string& suffix) {
    auto& r = Loaders();
    std::lock_guard lock(r.mutex);
    r.loaders.erase(Lower(suffix));
}

AssetKind AssetFactory::KindOf(std::string_view entry) {
    std::string file = Lower(FileOf(entry));
    std::string custom = CustomSuffix(file);
    bool isTemplate = HasSuffix(file, kTemplate), isScene = HasSuffix(file, kScene);
    size_t builtin = isTemplate ? kTemplate.size() : isScene ? kScene.size() : 0;
    // A registered suffix wins if it is at least as long as the built-in one: ".json" (5) loses to
    // ".prefab.json" (12), while a registered ".prefab.json" or ".png" takes over, as pictures and
    // audio count as 0 here.
    if (!custom.empty() && custom.size() >= builtin) return AssetKind::Custom;
    if (isTemplate) return AssetKind::Template;
    if (isScene) return AssetKind::Scene;
    for (std::string_view ext : {".png", ".jpg", ".jpeg"})
        if (HasSuffix(file, ext)) return AssetKind::Picture;
    for (std::string_view ext : {".wav", ".ogg", ".mp3"})
        if (HasSuffix(file, ext)) return AssetKind::Audio;
    return AssetKind::Text;
}

std::string AssetFactory::NameOf(std::string_view entry) {
    std::string file = FileOf(entry);
    std::string lower = Lower(file);
    std::string custom = CustomSuffix(lower);
    // Chooses the same suffix as KindOf, so a tie goes to the registered one. The cut uses the
    // suffix's length on the original spelling: "Hero.Prefab.json" becomes "Hero".
    for (std::string_view ext : {kTemplate, kScene})
        if (ext.size() > custom.size() && HasSuffix(lower, ext)) custom = std::string(ext);
    if (!custom.empty()) return file.substr(0, file.size() - custom.size());
    auto dot = file.find_last_of('.');
    // Only the last extension goes, "a.b.txt" giving "a.b"; a leading dot is part of the name.
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

PreparedAsset AssetFactory::Prepare(std::string entry, std::string bytes) {
    PreparedAsset p;
    p.kind = KindOf(entry);
    p.name = NameOf(entry);
    p.entry = std::move(entry);
    if (p.kind == AssetKind::Picture) {
        p.picture = Bitmap::Decode(bytes, &p.error);
        if (p.picture.Empty()) p.error = "'" + p.entry + "': " + (p.error.empty() ? "not a picture" : p.error);
    } else {
        p.bytes = std::move(bytes);
    }
    return p;
}

bool AssetFactory::IsTexturePart(std::string_view key, std::string& base) {
    constexpr std::string_view kPart = "#texture";
    // "hero.png#texture" gives the base "hero.png"; "#texture" alone is refused and `base` is then
    // left as it was.
    if (key.size() <= kPart.size() || key.substr(key.size() - kPart.size()) != kPart) return false;
    base = std::string(key.substr(0, key.size() - kPart.size()));
    return true;
}

FinishedAsset AssetFactory::Finish(PreparedAsset p, AssetResolver* resolver, std::string& error) {
    if (!p.error.empty()) {
        error = p.error;
        return {};
    }
    FinishedAsset out;
    switch (p.kind) {
        case AssetKind::Text: out.asset = std::make_shared<TextAsset>(p.name, std::move(p.bytes)); break;
        case AssetKind::Picture: {
            if (p.picture.Empty()) {
                error = "'" + p.entry + "': no pixels";
                return {};
            }
            auto texture = std::make_shared<Texture>(std::move(p.picture));
            texture->SetName(p.name);
            const Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
            // The sprite covers the whole picture and gets a bare pointer, so the texture is
            // handed out too, as `part`, for the caller to keep.
            out.asset = std::make_shared<Sprite>(texture.get(), whole);
            out.part = std::move(texture);
            break;
        }
        case AssetKind::Audio: {
            std::string file = Lower(FileOf(p.entry));
            std::vector<uint8_t> bytes(p.bytes.begin(), p.bytes.end());
            std::string why;
            auto clip = AudioClip::FromBytes(p.name, std::move(bytes), file.substr(file.find_last_of('.') + 1), &why);
            if (!clip) {
                error = "'" + p.entry + "': " + why;
                return {};
            }
            out.asset = std::move(clip);
            break;
        }
        case AssetKind::Template: {
            SceneLoader loader(resolver);
            auto root = loader.LoadTemplate(p.bytes, p.entry);
            if (!root) {
                error = "template '" + p.entry + "' did not load";
                return {};
            }
            out.asset = std::make_shared<TemplateAsset>(std::move(root));
            break;
        }
        case AssetKind::Scene: out.asset = std::make_shared<SceneAsset>(p.name, p.entry, std::move(p.bytes)); break;
        case AssetKind::Custom: {
            Loader loader;
            std::string suffix = CustomSuffix(Lower(FileOf(p.entry)));
            {
                // The loader is copied under the lock and called after it is released; a loader
                // that itself uses the factory would otherwise block on the mutex, which is not
                // recursive.
                auto& r = Loaders();
                std::lock_guard lock(r.mutex);
                auto it = r.loaders.find(suffix);
                if (it != r.loaders.end()) loader = it->second;
            }
            // Happens when Unregister ran after Prepare had settled the kind.
            if (!loader) {
                error = "'" + p.entry + "': its kind is no longer registered";
                return {};
            }
            out.asset = loader(p.name, p.entry, std::move(p.bytes), resolver, error);
            if (!out.asset) {
                if (error.empty()) error = "'" + p.entry + "' did not load";
                return {};
            }
            break;
        }
    }
    // Applied whatever the kind, so it replaces a name the custom loader may have set.
    out.asset->SetName(p.name);
    return out;
}

FinishedAsset AssetFactory::Create(std::string entry, std::string bytes, AssetResolver* resolver, std::string& error) {
    return Finish(Prepare(std::move(entry), std::move(bytes)), resolver, error);
}

}  // namespace engine
