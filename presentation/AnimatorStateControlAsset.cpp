/*
 * Sets an animator parameter from a timeline clip. CreateRuntime copies the asset's settings into
 * a behaviour, OnGraphStart finds the animator and hashes the name, and OnPlay writes the value.
 * OnGraphStart has to run first, because OnPlay relies on both results.
 */
#include "presentation/AnimatorStateControlAsset.h"

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/timeline/TimelinePlayer.h"

void AnimatorStateControlBehaviour::OnGraphStart(const engine::ClipContext& context) {
    // Replaces the hash copied from the asset, so the name alone decides which parameter is set.
    nameId = engine::Animator::StringToHash(name);
    // An animator that is already set is kept when the graph starts again.
    if (animator) return;
    // The bound node serves when there is no reference or no player to resolve it. A reference
    // that resolves to nothing does not fall back to the bound node.
    engine::Node* n = reference.empty() || !context.player ? context.binding : context.player->ResolveReference(reference);
    if (n) animator = engine::Ref<engine::Animator>(n->GetComponent<engine::Animator>());
}

void AnimatorStateControlBehaviour::OnPlay(const engine::ClipContext&) {
    engine::Animator* a = animator.Get();
    if (!a) {
        engine::Log::Error("AnimatorStateControlAsset: no animator for parameter '" + name + "'");
        return;
    }
    using P = AnimatorStateControlAsset::ParamType;
    switch (paramType) {
        case P::Float: a->SetFloat(nameId, paramFloat); break;
        case P::Int: a->SetInteger(nameId, paramInt); break;
        case P::Trigger: a->SetTrigger(nameId); break;
        case P::Bool: a->SetBool(nameId, paramBool); break;
    }
}

std::unique_ptr<engine::ClipRuntime> AnimatorStateControlAsset::CreateRuntime(const engine::ClipContext&) const {
    auto b = std::make_unique<AnimatorStateControlBehaviour>();
    // The asset's `animator` is text, so it goes to `reference`; the behaviour's own `animator`
    // stays empty until the graph starts.
    b->reference = animator;
    b->paramType = paramType;
    b->name = paramName;
    b->paramFloat = paramFloat;
    b->paramInt = paramInt;
    b->paramBool = paramBool;
    b->nameId = nameId;
    return b;
}

engine::ClipAsset::MemberRead AnimatorStateControlAsset::ReadMember(std::string_view key, const nlohmann::json& value,
                                                                    engine::AssetResolver*, std::string& error) {
    // Other keys are handed back to the caller as not handled here.
    if (key != "paramType") return MemberRead::NotMine;
    static const char* const names[] = {"Float", "Int", "Trigger", "Bool"};
    if (value.is_string()) {
        // The position in `names` is the enum value, so both have to keep the same order:
        // "Trigger" is at 2, as is ParamType::Trigger.
        for (int i = 0; i < 4; ++i)
            if (value.get<std::string>() == names[i]) {
                paramType = static_cast<ParamType>(i);
                return MemberRead::Done;
            }
    } else if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 3) {
        // Only whole JSON numbers get here; 2 selects Trigger, while 2.0 is a floating-point value
        // and fails.
        paramType = static_cast<ParamType>(value.get<int>());
        return MemberRead::Done;
    }
    // Reached by unknown names, numbers out of range and other JSON types; `paramType` keeps its
    // earlier value.
    error = "must be Float, Int, Trigger or Bool (0 to 3)";
    return MemberRead::Failed;
}

void AnimatorStateControlAsset::Reflect(engine::TypeBuilder<AnimatorStateControlAsset>& t) {
    t.Base<engine::ClipAsset>()
        .Field("animator", &AnimatorStateControlAsset::animator, "Node with the animator (\"\": the track's bound node)")
        .Field("paramType", &AnimatorStateControlAsset::paramType, "Float 0, Int 1, Trigger 2, Bool 3")
        .Field("paramName", &AnimatorStateControlAsset::paramName, "Parameter name")
        .Field("paramFloat", &AnimatorStateControlAsset::paramFloat, "Value of a Float parameter")
        .Field("paramInt", &AnimatorStateControlAsset::paramInt, "Value of an Int parameter")
        .Field("paramBool", &AnimatorStateControlAsset::paramBool, "Value of a Bool parameter")
        .Field("nameId", &AnimatorStateControlAsset::nameId, "Hash of the name, taken when the graph starts");
}
