#include "engine/assets/AssetFolder.h"

#include <fstream>
#include <sstream>

#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "engine/core/PathRules.h"

namespace engine {

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string AssetNameOf(std::string_view path) {
    auto slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (std::string_view ext : {".prefab.json", ".scene.json"})
        if (EndsWith(file, ext)) return std::string(file.substr(0, file.size() - ext.size()));
    auto dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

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
    std::unique_ptr<Object> asset;
    if (EndsWith(clean, ".prefab.json")) {
        SceneLoader loader(this);
        auto root = loader.LoadTemplate(*text, clean);
        if (!root) {
            error = "template '" + clean + "' did not load";
            return nullptr;
        }
        asset = std::make_unique<TemplateAsset>(std::move(root));
    } else {
        asset = std::make_unique<TextAsset>(AssetNameOf(clean), std::move(*text));
    }
    asset->SetName(AssetNameOf(clean));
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
