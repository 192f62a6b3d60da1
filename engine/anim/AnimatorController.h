#pragma once
// The state machine an Animator runs: parameters with defaults, states bound to clips, and
// transitions between them on parameter conditions (and optionally at a normalised exit
// time). Transitions are instant. Its JSON form is described in docs/content-format.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class AssetResolver;

enum class AnimatorParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    int parameter = -1;  // index into the parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    Ref<AnimationClip> clip;
    std::shared_ptr<AnimationClip> ownedClip;
    float speed = 1;
    bool loop = false;  // play the clip round and round (else it holds its last pose)
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
};

class AnimatorController : public Object {
    SPROUT_OBJECT(AnimatorController, Object)
public:
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string name, AssetResolver* assets,
                                                        std::string* error);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateInfo> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindParameter(int hash) const;
    int FindState(int hash) const;
    // Building by code (tools and tests); return the new index.
    int AddParameter(std::string name, AnimatorParameterType type);
    int AddState(std::string name, AnimationClip* clip, bool loop = false, float speed = 1);

    static void Reflect(TypeBuilder<AnimatorController>& t);
};

}  // namespace engine
