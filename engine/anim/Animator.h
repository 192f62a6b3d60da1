#pragma once
// Runs an AnimatorController on its node: float, int, bool and trigger parameters by name or
// by hash, the current state's clip played in the Animation phase, and the first transition
// whose conditions hold taken at the end of each advance (a trigger is used up by the
// transition that tests it). Setting a parameter the controller lacks logs a warning.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class Animator : public Component {
    SPROUT_OBJECT(Animator, Component)
public:
    ~Animator() override;
    // A stable 32-bit hash of a name (FNV-1a), as parameters and states are identified.
    static int StringToHash(std::string_view name);

    AnimatorController* GetController() const { return controller_.Get(); }
    void SetController(AnimatorController* c);
    void SetControllerOwned(std::shared_ptr<AnimatorController> c);
    float GetSpeed() const { return speed_; }
    void SetSpeed(float s);
    bool GetUpdateUnscaled() const { return unscaled_; }
    void SetUpdateUnscaled(bool u) { unscaled_ = u; }

    void SetFloat(int hash, float v);
    void SetInteger(int hash, int v);
    void SetBool(int hash, bool v);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    bool GetBool(int hash) const;
    bool HasParameter(int hash) const;
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    // Jumps to a state (normalised time 0..1 into it); false when there is no such state.
    bool Play(int stateHash, float normalizedTime = 0);
    bool Play(std::string_view state, float normalizedTime = 0) { return Play(StringToHash(state), normalizedTime); }
    std::string GetCurrentStateName() const;
    bool IsInState(std::string_view state) const;
    float GetNormalizedTime() const;

    // One frame of play (the animation system calls it).
    void Advance(float dt);

    static void Reflect(TypeBuilder<Animator>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Slot {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void Init();
    Slot* Param(int hash, AnimatorParameterType type, const char* what);
    const Slot* ParamConst(int hash) const;
    bool Holds(const AnimatorTransition& t) const;
    void Enter(int state, double time);

    Ref<AnimatorController> controller_;
    std::shared_ptr<AnimatorController> owned_;
    const AnimatorController* initFor_ = nullptr;
    std::vector<Slot> values_;
    int current_ = -1;
    double time_ = 0;
    bool fresh_ = false;
    float speed_ = 1;
    bool unscaled_ = false;
    bool registered_ = false;
    ClipBinding binding_;
};

}  // namespace engine
