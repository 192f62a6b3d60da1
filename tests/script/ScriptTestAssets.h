#pragma once
// Scripts given as text, looked up by scene files as {"asset": "name"}; other names go to a
// folder of fixture files.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetFolder.h"
#include "engine/assets/TextAsset.h"
#include "engine/reflect/SceneLoader.h"

namespace script_test {

class ScriptTestAssets : public engine::AssetResolver {
public:
    explicit ScriptTestAssets(std::string folder) : folder_(std::move(folder)) {}
    engine::TextAsset* Add(const std::string& name, std::string text) {
        auto& slot = texts_[name];
        slot = std::make_unique<engine::TextAsset>(name, std::move(text));
        return slot.get();
    }
    engine::Object* ResolveAsset(std::string_view bundle, std::string_view asset, std::string& error) override {
        if (bundle.empty())
            if (auto it = texts_.find(std::string(asset)); it != texts_.end()) return it->second.get();
        return folder_.ResolveAsset(bundle, asset, error);
    }
    engine::AssetFolder& Folder() { return folder_; }

private:
    engine::AssetFolder folder_;
    std::map<std::string, std::unique_ptr<engine::TextAsset>> texts_;
};

}  // namespace script_test
