/*
 * Builds the state machine an Animator runs, by single calls from code or in one go from JSON
 * text. The text is read in the order parameters, states, default state, transitions: a transition
 * stores indices, so the names it mentions must already be in the lists. A fault found on the way
 * is thrown and turned into a null result with a message at one place, so a half-read controller
 * is not handed out. Names are matched by their Animator::StringToHash value, not by text.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
using json = nlohmann::json;
// Carries a message from deep inside FromJson, including its stateIndex lambda, to the catch at
// the end, so no level in between has to pass an error back.
struct FailAnimatorController {
    std::string why;
};
}  // namespace

// Linear search by hash. With two parameters of one name the first added is found; -1 means none
// and must be tested before indexing.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type) {
    AnimatorParameter p;
    // The hash is taken first, since the next line moves the name away.
    p.nameHash = Animator::StringToHash(name);
    p.name = std::move(name);
    p.type = type;
    parameters.push_back(std::move(p));
    return static_cast<int>(parameters.size()) - 1;
}

// Adds a state whose clip may be null. Only the `clip` reference is set here; `ownedClip` stays
// empty.
int AnimatorController::AddState(std::string name, AnimationClip* clip, bool loop, float speed) {
    AnimatorStateInfo s;
    s.nameHash = Animator::StringToHash(name);
    s.name = std::move(name);
    s.clip = Ref<AnimationClip>(clip);
    s.loop = loop;
    // Infinity and NaN fall back to speed 1; zero and negative speeds are kept.
    s.speed = std::isfinite(speed) ? speed : 1;
    states.push_back(std::move(s));
    return static_cast<int>(states.size()) - 1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text, std::string name,
                                                                 AssetResolver* assets, std::string* error) {
    auto report = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
        if (error) *error = "animator controller '" + name + "': " + why;
        return nullptr;
    };
    // With exceptions switched off by the last argument, bad text gives a discarded value, which
    // the next line tests.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return report("not valid JSON");
    auto c = std::make_shared<AnimatorController>();
    c->SetName(name);
    try {
        for (const json& p : j.value("parameters", json::array())) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) throw FailAnimatorController{"a parameter needs a name"};
            std::string type = p.value("type", std::string("float"));
            AnimatorParameterType t;
            if (type == "float") t = AnimatorParameterType::Float;
            else if (type == "int") t = AnimatorParameterType::Int;
            else if (type == "bool") t = AnimatorParameterType::Bool;
            else if (type == "trigger") t = AnimatorParameterType::Trigger;
            else throw FailAnimatorController{"parameter '" + p["name"].get<std::string>() + "' has an unknown type"};
            int i = c->AddParameter(p["name"].get<std::string>(), t);
            // A reference into the vector, good only until the next AddParameter may move its
            // elements; it is not used past this round.
            auto& par = c->parameters[static_cast<size_t>(i)];
            if (p.contains("default")) {
                const json& d = p["default"];
                // A boolean fills only defaultBool, a number both defaultFloat and defaultInt: 2.7
                // gives 2.7 and 2. Other kinds of value are ignored, leaving the zero defaults.
                if (d.is_boolean()) par.defaultBool = d.get<bool>();
                else if (d.is_number()) {
                    par.defaultFloat = d.get<float>();
                    par.defaultInt = d.is_number_integer() ? d.get<int>() : static_cast<int>(d.get<float>());
                    if (!std::isfinite(par.defaultFloat)) throw FailAnimatorController{"a parameter default is not a number"};
                }
            }
        }
        // At least one state is demanded, so that defaultState's initial 0 is a real index.
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) throw FailAnimatorController{"needs \"states\""};
        for (const json& s : j["states"]) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) throw FailAnimatorController{"a state needs a name"};
            AnimationClip* clip = nullptr;
            if (s.contains("clip") && !s["clip"].is_null()) {
                const json& cl = s["clip"];
                std::string bundle, asset;
                if (cl.is_string()) asset = cl.get<std::string>();
                else if (cl.is_object() && cl.contains("asset") && cl["asset"].is_string()) {
                    asset = cl["asset"].get<std::string>();
                    bundle = cl.value("bundle", std::string());
                } else {
                    throw FailAnimatorController{"state '" + s["name"].get<std::string>() + "': clip must name an asset"};
                }
                // Without a resolver the clip entry is checked for form only and the state keeps a
                // null clip. With one, an asset that is missing or is not an AnimationClip fails
                // the whole load, since the cast gives null for both.
                if (assets) {
                    std::string why;
                    clip = dynamic_cast<AnimationClip*>(assets->ResolveAsset(bundle, asset, why));
                    if (!clip) throw FailAnimatorController{"state '" + s["name"].get<std::string>() + "': no clip '" + asset + "'"};
                }
            }
            float speed = s.value("speed", 1.0f);
            c->AddState(s["name"].get<std::string>(), clip, s.value("loop", false), std::isfinite(speed) ? speed : 1.f);
        }
        // Turns a state's name into its index or aborts the load. Usable only after the loop
        // above, when the full list of states is in place.
        auto stateIndex = [&](const std::string& n) {
            int i = c->FindState(Animator::StringToHash(n));
            if (i < 0) throw FailAnimatorController{"no state '" + n + "'"};
            return i;
        };
        if (j.contains("defaultState")) {
            if (!j["defaultState"].is_string()) throw FailAnimatorController{"defaultState must name a state"};
            c->defaultState = stateIndex(j["defaultState"].get<std::string>());
        }
        for (const json& t : j.value("transitions", json::array())) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) throw FailAnimatorController{"a transition needs \"to\""};
            AnimatorTransition tr;
            std::string from = t.value("from", std::string("any"));
            // "any" is reserved here: it maps to -1 even if a state bears that name, and a missing
            // "from" means the same.
            tr.from = from == "any" ? -1 : stateIndex(from);
            tr.to = stateIndex(t["to"].get<std::string>());
            if (t.contains("exitTime")) {
                if (!t["exitTime"].is_number() || !std::isfinite(t["exitTime"].get<float>())) throw FailAnimatorController{"exitTime must be a number"};
                tr.hasExitTime = true;
                tr.exitTime = t["exitTime"].get<float>();
            }
            for (const json& k : t.value("conditions", json::array())) {
                if (!k.is_object() || !k.contains("parameter") || !k["parameter"].is_string()) throw FailAnimatorController{"a condition needs a parameter"};
                AnimatorCondition cond;
                std::string pname = k["parameter"].get<std::string>();
                // Kept as an index, so reordering `parameters` later would make conditions test
                // the wrong one.
                cond.parameter = c->FindParameter(Animator::StringToHash(pname));
                if (cond.parameter < 0) throw FailAnimatorController{"a condition names the unknown parameter '" + pname + "'"};
                std::string mode = k.value("mode", std::string("if"));
                if (mode == "if") cond.mode = AnimatorConditionMode::If;
                else if (mode == "ifNot") cond.mode = AnimatorConditionMode::IfNot;
                else if (mode == "greater") cond.mode = AnimatorConditionMode::Greater;
                else if (mode == "less") cond.mode = AnimatorConditionMode::Less;
                else if (mode == "equals") cond.mode = AnimatorConditionMode::Equals;
                else if (mode == "notEqual") cond.mode = AnimatorConditionMode::NotEqual;
                else throw FailAnimatorController{"unknown condition mode '" + mode + "'"};
                if (k.contains("threshold")) {
                    if (!k["threshold"].is_number()) throw FailAnimatorController{"threshold must be a number"};
                    cond.threshold = k["threshold"].get<float>();
                }
                tr.conditions.push_back(cond);
            }
            c->transitions.push_back(std::move(tr));
        }
    } catch (const FailAnimatorController& f) {
        return report(f.why);
    } catch (const json::exception& e) {
        // Reached when a value has the wrong JSON type, for example "speed": "fast", which the
        // value() calls above refuse by throwing.
        return report(e.what());
    }
    return c;
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Base<Object>().Property("stateCount", [](AnimatorController* c) { return static_cast<int>(c->states.size()); });
}

}  // namespace engine
