/*
 * Builds clips from JSON text and reads curve values back at a given time. FromJson parses the
 * text, passes each curve through ReadCurve, and adds curves and events with AddCurve and
 * AddEvent, which also stretch the clip's length. Bad input in a curve is thrown as Fail and comes
 * out of FromJson as nullptr with a message, so a half-read clip is not handed out. Parsed keys
 * are sorted by time, which the binary search in Evaluate depends on.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

using json = nlohmann::json;
constexpr size_t kMaxCurves = 4096;
constexpr size_t kMaxKeys = 100000;

struct Fail {
    std::string why;
};

// Returns false when the shape does not match dim or a number is not finite; out may then be
// partly written, so the caller must drop the key. A bool counts as 1 or 0 and fits only dim 1.
bool ReadNumbers(const json& v, int dim, float out[4], bool colour) {
    if (v.is_number()) {
        if (dim != 1) return false;
        out[0] = v.get<float>();
        return std::isfinite(out[0]);
    }
    if (v.is_boolean()) {
        if (dim != 1) return false;
        out[0] = v.get<bool>() ? 1.f : 0.f;
        return true;
    }
    if (!v.is_array()) return false;
    size_t n = v.size();
    // A colour may leave out its alpha: [1, 0, 0] is read as 1, 0, 0, 1, because out[3] is preset
    // to 1 before the list is copied.
    bool ok = n == static_cast<size_t>(dim) || (colour && dim == 4 && n == 3);
    if (!ok) return false;
    out[3] = 1;
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return false;
        out[i] = v[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// Maps a property name to what the curve drives, and sets the numbers per key through comma
// expressions whose last operand is the returned target. A name not listed here is taken as a
// component field, whose dimension stays 0 until ReadCurve sees its first key.
CurveTarget TargetOf(const std::string& p, std::string& field, int& dim, bool& stepOnly) {
    stepOnly = false;
    if (p == "position" || p == "localPosition") return dim = 3, CurveTarget::LocalPosition;
    if (p == "rotation" || p == "localEulerAngles" || p == "eulerAngles") return dim = 3, CurveTarget::LocalEuler;
    if (p == "scale" || p == "localScale") return dim = 3, CurveTarget::LocalScale;
    if (p == "active") return dim = 1, stepOnly = true, CurveTarget::Active;
    if (p == "color") return field = "color", dim = 4, CurveTarget::Color;
    if (p == "alpha" || p == "color.a") return field = "color", dim = 1, CurveTarget::Alpha;
    if (p == "sprite") return field = "sprite", dim = 0, stepOnly = true, CurveTarget::Sprite;
    field = p;
    dim = 0;  // from the first key
    return CurveTarget::Field;
}

ClipCurve ReadCurve(const json& c, size_t index, AssetResolver* assets) {
    auto fail = [&](const std::string& why) { return Fail{"curve " + std::to_string(index) + ": " + why}; };
    if (!c.is_object()) throw fail("not an object");
    ClipCurve curve;
    curve.path = c.value("path", std::string());
    if (!c.contains("property") || !c["property"].is_string() || c["property"].get<std::string>().empty())
        throw fail("needs a \"property\"");
    bool stepOnly = false;
    curve.target = TargetOf(c["property"].get<std::string>(), curve.field, curve.dimension, stepOnly);
    curve.component = c.value("component", std::string());
    // A stepping property overrides the curve's interpolation setting; otherwise "step" on the
    // curve applies to each key, and a single key can still ask for it alone.
    bool stepAll = stepOnly || c.value("interpolation", std::string("linear")) == "step";
    if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) throw fail("needs \"keys\"");
    if (c["keys"].size() > kMaxKeys) throw fail("too many keys");
    for (const json& k : c["keys"]) {
        if (!k.is_object() || !k.contains("time") || !k["time"].is_number()) throw fail("a key needs a \"time\"");
        ClipKey key;
        key.time = k["time"].get<float>();
        if (!std::isfinite(key.time) || key.time < 0) throw fail("a key time is negative or not a number");
        key.step = stepAll || k.value("step", false);
        if (!k.contains("value")) throw fail("a key needs a \"value\"");
        const json& v = k["value"];
        // Object keys cannot be blended, so they always step. A null value is a valid key that
        // holds no object, while an asset that fails to resolve rejects the curve.
        if (curve.target == CurveTarget::Sprite || (curve.target == CurveTarget::Field && v.is_object())) {
            curve.dimension = 0;
            key.step = true;
            if (!v.is_null()) {
                if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string()) throw fail("an object key needs {\"asset\": name}");
                if (assets) {
                    std::string error;
                    Object* o = assets->ResolveAsset(v.value("bundle", std::string()), v["asset"].get<std::string>(), error);
                    if (!o) throw fail(error.empty() ? "missing asset" : error);
                    key.object = Ref<Object>(o);
                }
            }
        } else {
            // The first key fixes the dimension of a plain field: after [1, 2], a later [1, 2, 3]
            // or a single number is refused by ReadNumbers.
            if (curve.target == CurveTarget::Field && curve.dimension == 0) {
                if (v.is_boolean()) curve.dimension = 1, key.step = true;
                else if (v.is_number()) curve.dimension = 1;
                else if (v.is_array() && v.size() >= 1 && v.size() <= 4) curve.dimension = static_cast<int>(v.size());
                else throw fail("a key value is not a number, a bool or a list of up to 4 numbers");
            }
            if (v.is_boolean()) key.step = true;
            if (!ReadNumbers(v, curve.dimension, key.v, curve.target == CurveTarget::Color))
                throw fail("a key value does not fit the property");
        }
        curve.keys.push_back(std::move(key));
    }
    // Stable, so keys sharing a time keep their file order. The last of them is the one Evaluate
    // finds at that time, which lets two keys at one time make a jump.
    std::stable_sort(curve.keys.begin(), curve.keys.end(), [](const ClipKey& a, const ClipKey& b) { return a.time < b.time; });
    return curve;
}

}  // namespace

// Finds the last key at or before time and blends towards the next one. Without keys, out and
// object are left untouched, so the caller must set them beforehand.
void ClipCurve::Evaluate(float time, float out[4], Object** object) const {
    if (keys.empty()) return;
    // Finds the first key strictly later than time. With keys at 0, 1 and 2 and time 1, it points
    // at the key at 2, so a is the key at 1 and b the one at 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey* a;
    const ClipKey* b = nullptr;
    // Before the first key that key's value is held, and b stays null so nothing is blended.
    if (it == keys.begin()) a = &keys.front();
    else {
        a = &*(it - 1);
        if (it != keys.end()) b = &*it;
    }
    if (object) *object = a->object.Get();
    // Also holds the last key's value once time is past the end. The time comparison keeps the
    // division below from having a zero divisor.
    if (!b || a->step || b->time <= a->time) {
        for (int i = 0; i < 4; ++i) out[i] = a->v[i];
        return;
    }
    // Keys of 10 at time 1 and 20 at time 3 give f = 0.25 and a value of 12.5 at time 1.5. Each
    // number is blended on its own, so an angle going from 350 to 10 passes through 180 rather
    // than through 0.
    float f = (time - a->time) / (b->time - a->time);
    for (int i = 0; i < 4; ++i) out[i] = a->v[i] + (b->v[i] - a->v[i]) * f;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(std::string_view text, std::string name, AssetResolver* assets,
                                                       std::string* error) {
    auto report = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
        if (error) *error = "animation clip '" + name + "': " + why;
        return nullptr;
    };
    // With exceptions turned off, a syntax error yields a discarded value, tested on the next
    // line, instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return report("not valid JSON");
    auto clip = std::make_shared<AnimationClip>();
    clip->SetName(j.value("name", name));
    try {
        if (j.contains("frameRate")) {
            if (!j["frameRate"].is_number() || !(j["frameRate"].get<float>() > 0)) throw Fail{"frameRate must be positive"};
            clip->frameRate = j["frameRate"].get<float>();
        }
        if (j.contains("wrapMode")) {
            if (!j["wrapMode"].is_string() || !ParseWrapMode(j["wrapMode"].get<std::string>(), clip->wrapMode))
                throw Fail{"unknown wrapMode"};
        }
        const json& curves = j.contains("curves") ? j["curves"] : json::array();
        if (!curves.is_array()) throw Fail{"\"curves\" must be a list"};
        if (curves.size() > kMaxCurves) throw Fail{"too many curves"};
        for (size_t i = 0; i < curves.size(); ++i) clip->AddCurve(ReadCurve(curves[i], i, assets));
        if (j.contains("events")) {
            if (!j["events"].is_array()) throw Fail{"\"events\" must be a list"};
            for (const json& e : j["events"]) {
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("function") ||
                    !e["function"].is_string())
                    throw Fail{"an event needs \"time\" and \"function\""};
                ClipEvent ev;
                ev.time = e["time"].get<float>();
                if (!std::isfinite(ev.time) || ev.time < 0) throw Fail{"an event time is negative or not a number"};
                ev.functionName = e["function"].get<std::string>();
                // An event carries one argument: string is tried first, then float, then int. An
                // event with both "float": 2 and "int": 3 keeps only the float.
                if (e.contains("string") && e["string"].is_string()) {
                    ev.arg = ClipEvent::Arg::String;
                    ev.stringParameter = e["string"].get<std::string>();
                } else if (e.contains("float") && e["float"].is_number()) {
                    ev.arg = ClipEvent::Arg::Float;
                    ev.floatParameter = e["float"].get<float>();
                } else if (e.contains("int") && e["int"].is_number_integer()) {
                    ev.arg = ClipEvent::Arg::Int;
                    ev.intParameter = e["int"].get<int>();
                }
                clip->AddEvent(std::move(ev));
            }
        }
        // A given length replaces the one gathered from keys and events, even when shorter: keys
        // up to 2 seconds with "length": 1 make a 1 second clip.
        if (j.contains("length")) {
            if (!j["length"].is_number() || !std::isfinite(j["length"].get<float>()) || j["length"].get<float>() < 0)
                throw Fail{"length must be a number of seconds"};
            clip->SetLength(j["length"].get<float>());
        }
    } catch (const Fail& f) {
        return report(f.why);
    } catch (const json::exception& e) {
        return report(e.what());
    }
    return clip;
}

// A negative or non-finite length is ignored. An accepted one is final as far as AddCurve and
// AddEvent go: they no longer extend it.
void AnimationClip::SetLength(float l) {
    if (!std::isfinite(l) || l < 0) return;
    length_ = l;
    explicitLength_ = true;
}

void AnimationClip::AddCurve(ClipCurve curve) {
    // Takes the last key as the latest, so a curve built outside ReadCurve must come with its keys
    // already sorted.
    if (!explicitLength_ && !curve.keys.empty()) length_ = std::max(length_, curve.keys.back().time);
    curves_.push_back(std::move(curve));
    ++revision_;
}

void AnimationClip::AddEvent(ClipEvent e) {
    if (!explicitLength_) length_ = std::max(length_, e.time);
    // Inserts after events of equal time, so those keep the order in which they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), e.time, [](float t, const ClipEvent& x) { return t < x.time; });
    events_.insert(at, std::move(e));
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& t) {
    t.Base<Object>()
        .Property("length", &AnimationClip::GetLength)
        .Field("frameRate", &AnimationClip::frameRate)
        .Field("wrapMode", &AnimationClip::wrapMode);
}

}  // namespace engine
