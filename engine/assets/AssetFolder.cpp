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

Object* AssetFolder::LoadInternal(const std::string& clean, std::string& error) {
    auto it = cache_.find(clean);
    if (it != cache_.end()) return it->second.get();
    auto text = ReadFile(clean, &error);
    if (!text) return nullptr;
    auto asset = AssetFactory::Create(clean, std::move(*text), this, error);
    if (!asset) return nullptr;
    Object* raw = asset.get();
    cache_[clean] = std::move(asset);
    return raw;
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

void AssetFolder::UnloadAll() { cache_.clear(); }

}  // namespace engine
