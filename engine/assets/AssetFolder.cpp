/*
 * Serves assets from files under root_ and keeps what it has built in cache_. Load and
 * ResolveAsset clean the path first and then share LoadInternal, which looks in the cache, reads
 * the file and has AssetFactory build the object. The folder passes itself as the resolver, so a
 * template's references come back through ResolveAsset and can nest. Load logs a failure, while
 * ResolveAsset hands the reason to its caller.
 */
#include "engine/assets/AssetFolder.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetFactory.h"
#include "engine/core/Log.h"
#include "engine/core/PathRules.h"

namespace engine {

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string AssetNameOf(std::string_view path) { return AssetFactory::NameOf(path); }

AssetFolder::AssetFolder(std::string root) : root_(std::move(root)) {}

AssetFolder::~AssetFolder() = default;

std::optional<std::string> AssetFolder::ReadFile(std::string_view path, std::string* error) const {
    auto full = ResolveUnder(root_, path);
    if (!full) {
        if (error) *error = "refused path '" + std::string(path) + "'";
        return std::nullopt;
    }
    std::ifstream in(*full, std::ios::binary);
    if (!in) {
        if (error) *error = "no such file '" + *full + "'";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Object* AssetFolder::LoadInternal(const std::string& key, std::string& error) {
    std::string clean = key;
    const bool texture = AssetFactory::IsTexturePart(key, clean);
    // Cache keys carry no "#texture": "art/logo.png" and "art/logo.png#texture" share one entry,
    // so the picture is decoded once for both.
    auto it = cache_.find(clean);
    if (it == cache_.end()) {
        auto text = ReadFile(clean, &error);
        if (!text) return nullptr;
        FinishedAsset asset = AssetFactory::Create(clean, std::move(*text), this, error);
        if (!asset) return nullptr;
        // Reached only after a successful build, so a failed file is not cached and the next
        // request reads it again.
        it = cache_.emplace(clean, std::move(asset)).first;
    }
    if (!texture) return it->second.asset.get();
    if (!it->second.part) error = "'" + clean + "' is not a picture";
    return it->second.part.get();
}

Object* AssetFolder::Load(std::string_view path) {
    std::string error;
    auto clean = CleanRelativePath(path);
    Object* o = clean ? LoadInternal(*clean, error) : nullptr;
    if (!clean) error = "refused path '" + std::string(path) + "'";
    if (!o) Log::Error("AssetFolder: " + error);
    return o;
}

Object* AssetFolder::ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) {
    std::string path = bundle.empty() ? std::string(asset) : std::string(bundle) + "/" + std::string(asset);
    auto clean = CleanRelativePath(path);
    if (!clean) {
        error = "refused asset path '" + path + "'";
        return nullptr;
    }
    return LoadInternal(*clean, error);
}

// Drops the folder's ownership; a raw pointer from Load stays valid only if someone else shares
// the asset.
void AssetFolder::UnloadAll() { cache_.clear(); }

Object* AssetFolder::Cached(std::string_view path) const {
    auto clean = CleanRelativePath(path);
    if (!clean) return nullptr;
    auto it = cache_.find(*clean);
    return it == cache_.end() ? nullptr : it->second.asset.get();
}

}  // namespace engine
