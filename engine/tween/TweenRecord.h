#pragma once
// The state of one tween as the manager stores it. Library-internal: callers use Tween handles.
//
// The record is kept small and flat, since the manager walks every running record each frame;
// what only the starts and ends of plays need is in a TweenInfo beside it, and what a plain moving
// value does not need at all (callbacks, paths, sequence timelines) in a TweenExtra that only some
// records have.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Marshal.h"  // Delegate with arguments needs the conversions
#include "engine/tween/Ease.h"
#include "engine/tween/RotationShake.h"
#include "engine/tween/TweenEnums.h"
#include "engine/tween/TweenPath.h"

namespace engine {

enum class TweenKind : uint8_t {
    Delay,          // no value: waits, then calls back
    FloatField,     // a float owned by the target (or static)
    FloatValue,     // a float handed to a callback
    FloatCustom,    // a float through getter and setter functions
    Position,       // Transform world position
    LocalPosition,  // Transform local position
    LocalScale,     // Transform local scale (axis mask)
    Rotation,       // Transform world rotation, shortest way
    LocalRotation,  // Transform local rotation, shortest way
    RotationEuler,  // Transform world rotation through Euler angles (full way)
    LocalRotationEuler,
    LookAt,         // world rotation towards a point (becomes Rotation on start)
    Path,           // world or local path
    Jump,           // world or local jump
    ShakeRotation,  // local rotation shake
    Sequence,
    // Presentation targets.
    AnchoredPosition,  // RectTransform
    SizeDelta,         // RectTransform
    GraphicColor,      // Graphic (images, labels): the whole colour
    GraphicAlpha,      // Graphic: alpha only
    SpriteColor,       // SpriteRenderer
    SpriteAlpha,
    SpriteSize,        // SpriteRenderer drawn size (axis mask)
    CanvasGroupAlpha,
    ImageFill,
    SliderValue,
    Count
};

namespace tween_flags {
constexpr uint32_t kDead = 1u << 0;       // killed or finished; removed at the next compaction
constexpr uint32_t kPaused = 1u << 1;
constexpr uint32_t kFresh = 1u << 2;      // created, not yet advanced
constexpr uint32_t kStarted = 1u << 3;    // delay over and start values read
constexpr uint32_t kNested = 1u << 4;     // driven by a sequence
constexpr uint32_t kUnscaled = 1u << 5;   // runs on unscaled time
constexpr uint32_t kSnap = 1u << 6;       // values rounded to whole units
constexpr uint32_t kKeep = 1u << 7;       // stays after completing (can be restarted)
constexpr uint32_t kCompleted = 1u << 8;
constexpr uint32_t kCallsBack = 1u << 9;  // has update, value or way point callbacks, or is a sequence
constexpr uint32_t kLocal = 1u << 10;     // path and jump: local space
constexpr uint32_t kHasFrom = 1u << 11;   // the start value was given, not read on start
constexpr uint32_t kFree = 1u << 12;      // an unused record in the pool
constexpr uint32_t kBackwards = 1u << 13; // a yoyo on its way back (odd plays)
// Any of these sends a record down the general step instead of the straight one.
constexpr uint32_t kSlow = kDead | kPaused | kFresh | kNested | kUnscaled | kSnap | kCompleted | kCallsBack;
}  // namespace tween_flags

constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

union TweenPayload {
    float raw[8];
    struct {
        float from, to;
        float* field;  // FloatField; FloatValue/FloatCustom keep the current value in `current`
        float current;
    } f;
    struct {
        Vector3 from, to;
        uint8_t axes;  // LocalScale: bit 0 x, 1 y, 2 z
    } v3;
    struct {
        Quaternion from, to;
    } q;
    struct {
        Vector3 point, up;
        AxisConstraint constraint;
    } look;
    struct {
        Color from, to;
    } c;
    struct {
        Vector2 from, to;
        uint8_t axes;  // SpriteSize: bit 0 width, 1 height
    } v2;
    struct {
        Vector3 from, to;
        float height;
        int32_t jumps;
    } jump;
    struct {
        Quaternion start;
        int32_t reached;   // waypoint reached by the last update
        int32_t reported;  // waypoint last reported to the callback
    } path;
    struct {
        Vector3 strength;
        int32_t vibrato;
        float randomness;
        bool fadeOut;
    } shake;  // until the shake starts; then `path.start` holds the start rotation
    struct {
        float prev;  // sequence position of the last render (negative before the first)
    } seq;
    TweenPayload() : raw{} {}
};

// What the manager touches for every running tween each frame: one cache line.
struct alignas(64) TweenRecord {
    float elapsed = 0;  // seconds into the current play; negative while the delay runs
    float duration = 0;
    float invDuration = 0;
    uint32_t flags = 0;
    Ease ease = Ease::Unset;
    TweenKind kind = TweenKind::Delay;
    LoopType loopType = LoopType::Restart;
    uint8_t epoch = 0;  // changes on every restart, so a step can tell it was restarted meanwhile
    int32_t loop = 0;   // the current play
    Ref<Object> target;
    TweenPayload p;

    void SetLoop(int32_t index) {
        loop = index;
        if (loopType == LoopType::Yoyo && (index & 1))
            flags |= tween_flags::kBackwards;
        else
            flags &= ~tween_flags::kBackwards;
    }
};
static_assert(sizeof(TweenRecord) == 64, "a running tween should fit one cache line");

// The rest of a record's state, read at the start and end of plays and by handles.
struct TweenInfo {
    float delay = 0;
    int32_t loops = 1;  // plays in all, -1 without end
    uint32_t generation = 1;
    uint32_t extra = kNoIndex;
    uint32_t bornFrame = 0;
};

struct SequenceItem {
    float start = 0;
    uint32_t child = kNoIndex;     // a nested record, or
    uint32_t callback = kNoIndex;  // an index into TweenExtra::callbacks
};

struct TweenExtra {
    Delegate<> onComplete;
    Delegate<> onStepComplete;
    Delegate<> onUpdate;
    Delegate<float> onValue;
    Delegate<int> onWaypoint;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    TweenPath path;
    RotationShake shake;
    std::vector<SequenceItem> items;  // sorted by start, stable
    std::vector<Delegate<>> callbacks;
    float lastItemStart = 0;  // where Join puts the next tween

    void Clear();
};

}  // namespace engine
