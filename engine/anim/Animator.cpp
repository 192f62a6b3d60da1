/*
 * Runs a state machine over animation clips. Setters store parameter values in slots that run
 * parallel to the controller's parameter list, and Advance plays the current state, then tests
 * transitions against those slots and the elapsed time. Init rebuilds slots and state lazily
 * whenever the controller has changed, so the methods that write or play call it first. Events
 * fired during Advance can call back into this object, so it rechecks itself and its controller
 * after them.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// 32-bit FNV-1a over the bytes of the name. The unsigned multiplication wraps by design, and the
// result may be negative once cast to int, so a negative hash is valid.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::~Animator() {
    // The system keeps a plain pointer, which must not outlive this object if it is destroyed
    // while still enabled.
    if (registered_) AnimationSystem::Get().Remove(this);
}

void Animator::OnEnable() {
    AnimationSystem::Get().Add(this);
    registered_ = true;
}

void Animator::OnDisable() {
    AnimationSystem::Get().Remove(this);
    registered_ = false;
}

// Harmless after an earlier OnDisable, since removing a pointer that is not in the list does
// nothing.
void Animator::OnDestroy() { OnDisable(); }

void Animator::SetController(AnimatorController* c) {
    controller_ = Ref<AnimatorController>(c);
    // Setting the controller already owned must not release it; any other one ends the ownership
    // of the old.
    if (owned_.get() != c) owned_.reset();
    // Makes the next Init start over, so even setting the same controller again resets its
    // parameters and state.
    initFor_ = nullptr;
}

void Animator::SetControllerOwned(std::shared_ptr<AnimatorController> c) {
    // Must come before owned_ is filled, because SetController would drop an owner that does not
    // match the new controller.
    SetController(c.get());
    owned_ = std::move(c);
}

void Animator::SetSpeed(float s) {
    if (std::isfinite(s)) speed_ = s;
}

// Does nothing while the controller is the one last set up. Otherwise it fills one slot per
// parameter from the defaults and enters the default state at time 0.
void Animator::Init() {
    AnimatorController* c = controller_.Get();
    if (initFor_ == c) return;
    initFor_ = c;
    values_.clear();
    current_ = -1;
    if (!c) return;
    for (auto& p : c->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
    if (!c->states.empty()) {
        // A default state out of range falls back to the first: with 3 states, 5 or -1 both become
        // 0.
        int d = c->defaultState >= 0 && static_cast<size_t>(c->defaultState) < c->states.size() ? c->defaultState : 0;
        Enter(d, 0);
    }
}

// Finds the slot to write, or warns and returns nullptr when the parameter is missing or of
// another type. Init runs first so that a value set before the first Advance lands in fresh slots
// and is not wiped by a later setup.
Animator::Slot* Animator::Param(int hash, AnimatorParameterType type, const char* what) {
    Init();
    AnimatorController* c = controller_.Get();
    int i = c ? c->FindParameter(hash) : -1;
    if (i < 0) {
        Log::Warning("Animator on '" + GetName() + "': " + what + " of a parameter the controller does not have (hash " +
                     std::to_string(hash) + ")");
        return nullptr;
    }
    if (c->parameters[static_cast<size_t>(i)].type != type) {
        Log::Warning("Animator on '" + GetName() + "': " + what + " of parameter '" + c->parameters[static_cast<size_t>(i)].name +
                     "', which is of another type");
        return nullptr;
    }
    return &values_[static_cast<size_t>(i)];
}

// Being const it cannot run Init, so until the current controller has been set up the getters
// return 0 or false, not the parameter's default. It does not check the type either.
const Animator::Slot* Animator::ParamConst(int hash) const {
    AnimatorController* c = controller_.Get();
    if (!c || initFor_ != c) return nullptr;
    int i = c->FindParameter(hash);
    return i < 0 ? nullptr : &values_[static_cast<size_t>(i)];
}

void Animator::SetFloat(int hash, float v) {
    if (Slot* s = Param(hash, AnimatorParameterType::Float, "SetFloat"); s && std::isfinite(v)) s->f = v;
}
void Animator::SetInteger(int hash, int v) {
    if (Slot* s = Param(hash, AnimatorParameterType::Int, "SetInteger")) s->i = v;
}
void Animator::SetBool(int hash, bool v) {
    if (Slot* s = Param(hash, AnimatorParameterType::Bool, "SetBool")) s->b = v;
}
void Animator::SetTrigger(int hash) {
    // A trigger is a bool that stays set until a transition using it is taken or ResetTrigger
    // clears it.
    if (Slot* s = Param(hash, AnimatorParameterType::Trigger, "SetTrigger")) s->b = true;
}
void Animator::ResetTrigger(int hash) {
    if (Slot* s = Param(hash, AnimatorParameterType::Trigger, "ResetTrigger")) s->b = false;
}
float Animator::GetFloat(int hash) const {
    const Slot* s = ParamConst(hash);
    return s ? s->f : 0.f;
}
int Animator::GetInteger(int hash) const {
    const Slot* s = ParamConst(hash);
    return s ? s->i : 0;
}
bool Animator::GetBool(int hash) const {
    const Slot* s = ParamConst(hash);
    return s && s->b;
}
bool Animator::HasParameter(int hash) const {
    AnimatorController* c = controller_.Get();
    return c && c->FindParameter(hash) >= 0;
}

// Shared by Init, Play and transitions. It writes no pose; fresh_ tells the next step in Advance
// to include events at the starting time.
void Animator::Enter(int state, double time) {
    current_ = state;
    time_ = time;
    fresh_ = true;
}

bool Animator::Play(int stateHash, float normalizedTime) {
    Init();
    AnimatorController* c = controller_.Get();
    int i = c ? c->FindState(stateHash) : -1;
    if (i < 0) return false;
    AnimationClip* clip = c->states[static_cast<size_t>(i)].clip.Get();
    // Negative or non-finite input starts at 0. Values above 1 are kept: 1.5 on a 2 second clip
    // starts at 3 seconds.
    float n = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f;
    Enter(i, clip ? static_cast<double>(n) * clip->GetLength() : 0.0);
    return true;
}

std::string Animator::GetCurrentStateName() const {
    AnimatorController* c = controller_.Get();
    if (!c || current_ < 0 || static_cast<size_t>(current_) >= c->states.size()) return {};
    return c->states[static_cast<size_t>(current_)].name;
}

// The empty check matters because GetCurrentStateName returns an empty string when there is no
// current state.
bool Animator::IsInState(std::string_view state) const { return !state.empty() && GetCurrentStateName() == state; }

float Animator::GetNormalizedTime() const {
    AnimatorController* c = controller_.Get();
    if (!c || current_ < 0 || static_cast<size_t>(current_) >= c->states.size()) return 0;
    AnimationClip* clip = c->states[static_cast<size_t>(current_)].clip.Get();
    float len = clip ? clip->GetLength() : 0.f;
    // Grows past 1 while a state loops. A state without a clip, or with one of no length, counts
    // as finished, so an exit time up to 1 does not hold it back.
    return len > 0 ? static_cast<float>(time_ / len) : 1.f;
}

// True when all conditions and the exit time are met; a transition with neither holds at once. A
// parameter index out of range makes it fail, which Advance relies on when it later indexes by the
// same conditions.
bool Animator::Holds(const AnimatorTransition& t) const {
    for (const AnimatorCondition& k : t.conditions) {
        if (k.parameter < 0 || static_cast<size_t>(k.parameter) >= values_.size()) return false;
        const AnimatorParameter& p = controller_->parameters[static_cast<size_t>(k.parameter)];
        const Slot& s = values_[static_cast<size_t>(k.parameter)];
        // Brings each type to a float for the comparing modes, with a bool or trigger as 1 or 0.
        // If and IfNot read the bool directly.
        float v = p.type == AnimatorParameterType::Float ? s.f : p.type == AnimatorParameterType::Int ? static_cast<float>(s.i) : (s.b ? 1.f : 0.f);
        bool ok = false;
        switch (k.mode) {
            case AnimatorConditionMode::If: ok = s.b; break;
            case AnimatorConditionMode::IfNot: ok = !s.b; break;
            case AnimatorConditionMode::Greater: ok = v > k.threshold; break;
            case AnimatorConditionMode::Less: ok = v < k.threshold; break;
            case AnimatorConditionMode::Equals: ok = v == k.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = v != k.threshold; break;
        }
        if (!ok) return false;
    }
    // Measured in whole passes from the state's start, so an exit time of 2.5 on a looping state
    // waits for two and a half loops.
    if (t.hasExitTime && GetNormalizedTime() < t.exitTime) return false;
    return true;
}

void Animator::Advance(float dt) {
    Init();
    AnimatorController* c = controller_.Get();
    Node* node = GetNode();
    if (!c || !node || current_ < 0) return;
    // An event may destroy this animator; the Ref then turns null and no member may be touched.
    Ref<Animator> self(this);
    // Play the current state, then take at most one transition, entering its state at once.
    for (int round = 0; round < 2; ++round) {
        const AnimatorStateInfo& st = c->states[static_cast<size_t>(current_)];
        AnimationClip* clip = st.clip.Get();
        double from = time_;
        bool inclusive = fresh_;
        fresh_ = false;
        // Only the first round spends dt. The second shows the entered state at its starting time,
        // so the old pose does not linger for a frame.
        if (round == 0) time_ += static_cast<double>(dt) * speed_ * st.speed;
        if (clip) {
            // The state's loop flag decides here, and the clip's own wrapMode is not consulted.
            WrapMode mode = st.loop ? WrapMode::Loop : WrapMode::ClampForever;
            bool ended;
            float local = WrapTime(mode, static_cast<float>(time_), clip->GetLength(), ended);
            binding_.Bind(clip, node);
            binding_.Apply(local);
            // A state just entered has from equal to time_, an empty span; adding 1e-9 gives it
            // some width so that events at its very start are covered. Self is tested on both
            // sides because applying the pose and firing events can each run other code.
            if (!self || !ClipBinding::FireEvents(*clip, node, mode, from, time_ + (inclusive && time_ == from ? 1e-9 : 0), inclusive) || !self)
                return;
            if (!controller_.Get() || initFor_ != c) return;  // the controller changed in an event
        }
        if (round == 1) return;
        const AnimatorTransition* taken = nullptr;
        for (const AnimatorTransition& t : c->transitions) {
            // A from of -1 matches whatever state is playing, but not to re-enter that same state;
            // otherwise a condition that stays true would restart it every frame. A transition
            // naming its own state as from may still do so.
            if (t.from != current_ && !(t.from == -1 && t.to != current_)) continue;
            if (t.to < 0 || static_cast<size_t>(t.to) >= c->states.size()) continue;
            // The first match in list order wins, so the order of transitions is their priority.
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
        if (!taken) return;
        // Uses up the triggers of the taken transition only. Triggers that other transitions wait
        // for stay set.
        for (const AnimatorCondition& k : taken->conditions)
            if (c->parameters[static_cast<size_t>(k.parameter)].type == AnimatorParameterType::Trigger)
                values_[static_cast<size_t>(k.parameter)].b = false;
        Enter(taken->to, 0);
    }
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
    // Lets scripts name a parameter or state by string or by a hash computed earlier with
    // StringToHash.
    auto hashOf = [](const Value& v) { return v.IsString() ? StringToHash(v.AsString()) : static_cast<int>(v.AsInt()); };
    t.Base<Component>()
        .Property("controller", &Animator::GetController, &Animator::SetController, true)
        .Property("speed", &Animator::GetSpeed, &Animator::SetSpeed, true)
        .Property("updateUnscaled", &Animator::GetUpdateUnscaled, &Animator::SetUpdateUnscaled, true)
        .StaticMethod("StringToHash", [](std::string name) { return StringToHash(name); })
        .Method("SetFloat", [hashOf](Animator* a, Value id, float v) { a->SetFloat(hashOf(id), v); })
        .Method("SetInteger", [hashOf](Animator* a, Value id, int v) { a->SetInteger(hashOf(id), v); })
        .Method("SetBool", [hashOf](Animator* a, Value id, bool v) { a->SetBool(hashOf(id), v); })
        .Method("SetTrigger", [hashOf](Animator* a, Value id) { a->SetTrigger(hashOf(id)); })
        .Method("ResetTrigger", [hashOf](Animator* a, Value id) { a->ResetTrigger(hashOf(id)); })
        .Method("GetFloat", [hashOf](Animator* a, Value id) { return a->GetFloat(hashOf(id)); })
        .Method("GetInteger", [hashOf](Animator* a, Value id) { return a->GetInteger(hashOf(id)); })
        .Method("GetBool", [hashOf](Animator* a, Value id) { return a->GetBool(hashOf(id)); })
        .Method("Play", [hashOf](Animator* a, Value state, int layer, float normalizedTime) {
            return a->Play(hashOf(state), normalizedTime);
        }, Optional{2})
        .Method("GetCurrentStateName", &Animator::GetCurrentStateName)
        .Method("IsInState", [](Animator* a, std::string s) { return a->IsInState(s); })
        .Property("normalizedTime", &Animator::GetNormalizedTime);
}

}  // namespace engine
