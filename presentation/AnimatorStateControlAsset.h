#pragma once
// A timeline clip that sets one animator parameter when play enters it: `Float` to
// `paramFloat`, `Int` to `paramInt`, `Trigger` sets the trigger (the values are ignored),
// `Bool` to `paramBool`. `nameId` is the hash of the name, taken when the graph starts. The
// animator is the one on the node named by `animator` (resolved like a track binding) or else
// on the track's bound node; without one the clip writes an error line and does nothing.
#include <string>

#include "engine/core/Ref.h"
#include "engine/timeline/ClipAsset.h"

namespace engine {
class Animator;
}

class AnimatorStateControlAsset : public engine::ClipAsset {
    SPROUT_OBJECT(AnimatorStateControlAsset, engine::ClipAsset)
public:
    enum class ParamType { Float = 0, Int = 1, Trigger = 2, Bool = 3 };

    std::string animator;
    ParamType paramType = ParamType::Float;
    std::string paramName;
    float paramFloat = 0;
    int paramInt = 0;
    bool paramBool = false;
    int nameId = 0;

    std::unique_ptr<engine::ClipRuntime> CreateRuntime(const engine::ClipContext& context) const override;
    MemberRead ReadMember(std::string_view key, const nlohmann::json& value, engine::AssetResolver* assets,
                          std::string& error) override;
    static void Reflect(engine::TypeBuilder<AnimatorStateControlAsset>& t);
};

class AnimatorStateControlBehaviour : public engine::ClipRuntime {
public:
    engine::Ref<engine::Animator> animator;
    std::string reference;
    AnimatorStateControlAsset::ParamType paramType = AnimatorStateControlAsset::ParamType::Float;
    std::string name;
    float paramFloat = 0;
    int paramInt = 0;
    bool paramBool = false;
    int nameId = 0;

    void OnGraphStart(const engine::ClipContext& context) override;
    void OnPlay(const engine::ClipContext& context) override;
};
