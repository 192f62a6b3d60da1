#pragma once
// The payload of a timeline clip: a reflected object whose fields come from the clip's "asset"
// object in the timeline file. Each kind makes a runtime part (ClipRuntime) when a player builds
// its graph; layers add kinds by registering subclasses with the type registry.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Object.h"
#include "engine/timeline/ClipRuntime.h"

namespace engine {

class AssetResolver;
class ClipRuntime;
struct ClipContext;
template <class T>
class TypeBuilder;

class ClipAsset : public Object {
    SPROUT_OBJECT(ClipAsset, Object)
public:
    // The runtime part for one clip of one player's graph; nullptr for clips that do nothing
    // on their own (activation clips: their track does the work).
    virtual std::unique_ptr<ClipRuntime> CreateRuntime(const ClipContext& context) const { return nullptr; }

    // Members of the file's "asset" object that are not plain reflected fields (nested
    // objects, enum names). The reader offers every member here first.
    enum class MemberRead { NotMine, Done, Failed };
    virtual MemberRead ReadMember(std::string_view key, const nlohmann::json& value, AssetResolver* assets,
                                  std::string& error) {
        return MemberRead::NotMine;
    }

    static void Reflect(TypeBuilder<ClipAsset>& t);
};

}  // namespace engine
