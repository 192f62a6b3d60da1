#pragma once
// A keyframed clip: curves that each drive one property of one node below the animated node
// (placement, colour, alpha, active flag, sprite, or any reflected component field), and
// events that call a method by name. Its JSON form is described in docs/content-format.md.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/WrapMode.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class AssetResolver;

// What a curve drives.
enum class CurveTarget : uint8_t {
    LocalPosition, LocalEuler, LocalScale, Active, Color, Alpha, Sprite, Field
};

struct ClipKey {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    Ref<Object> object;  // sprite and object keys
    bool step = false;   // hold this value until the next key
};

struct ClipCurve {
    std::string path;       // node path below the animated node ("" for itself)
    CurveTarget target = CurveTarget::LocalPosition;
    std::string component;  // component type for Color / Alpha / Sprite / Field ("" = the first that has it)
    std::string field;      // field name for Field (and "color" / "sprite" for those targets)
    int dimension = 3;      // numbers per key
    std::vector<ClipKey> keys;  // by time
    // The value at `time`: dimension numbers into out, or the object key.
    void Evaluate(float time, float out[4], Object** object) const;
};

struct ClipEvent {
    float time = 0;
    std::string functionName;
    enum class Arg : uint8_t { None, String, Int, Float } arg = Arg::None;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

class AnimationClip : public Object {
    SPROUT_OBJECT(AnimationClip, Object)
public:
    // Reads a clip; nullptr with `error` set when the text is not a valid clip. Asset keys
    // (sprites) are looked up through `assets` (may be nullptr: such keys are left empty).
    static std::shared_ptr<AnimationClip> FromJson(std::string_view text, std::string name, AssetResolver* assets,
                                                   std::string* error);

    float GetLength() const { return length_; }
    void SetLength(float l);
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Default;
    const std::vector<ClipCurve>& Curves() const { return curves_; }
    const std::vector<ClipEvent>& Events() const { return events_; }
    void AddCurve(ClipCurve curve);
    void AddEvent(ClipEvent e);
    // Bumps when curves change, so bound players rebind.
    uint32_t Revision() const { return revision_; }

    static void Reflect(TypeBuilder<AnimationClip>& t);

private:
    float length_ = 0;
    bool explicitLength_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<ClipEvent> events_;
    uint32_t revision_ = 0;
};

}  // namespace engine
