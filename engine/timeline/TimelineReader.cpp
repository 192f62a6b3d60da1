/*
 * Turns timeline JSON text into a TimelineAsset, all or nothing. Read parses the text and walks
 * down through ReadTrack and ReadClip; clip payloads and markers are both built by ReadTyped,
 * which looks up a registered class by name and fills the object's members. Each level passes on a
 * `where` path such as tracks[1].clips[0], so a failure deep down can throw TimelineReadFail with
 * the exact spot, and Read turns that into error_ and a null result. Unknown keys are refused
 * rather than ignored, so a misspelt member cannot silently fall back to its default.
 */
#include "engine/timeline/TimelineReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/reflect/SceneLoader.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/timeline/ClipAsset.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineMarker.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Thrown inside the reader; caught by Read, which turns it into the one error line.
struct TimelineReadFail {
    std::string where;
    std::string why;
};

[[noreturn]] void TimelineFail(const std::string& where, std::string why) { throw TimelineReadFail{where, std::move(why)}; }

bool TimelineIsOneOf(std::string_view key, const char* const* keys) {
    for (; *keys; ++keys)
        if (key == *keys) return true;
    return false;
}

// A number member: finite, within [lo, hi]; `fallback` when absent.
double TimelineNumber(const json& j, const char* key, const std::string& where, double fallback, double lo, double hi,
                      bool openLow = false) {
    // An absent key returns `fallback` without any range check, so callers must pass one that is
    // valid for them.
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    const std::string at = where + "." + key;
    if (!it->is_number()) TimelineFail(at, "must be a number");
    double v = it->get<double>();
    // NaN passes both range comparisons, hence the separate finite test. `openLow` excludes the
    // lower bound itself: a clip duration of 0 is refused while a start of 0 is accepted.
    if (!std::isfinite(v) || v < lo || (openLow && v == lo) || v > hi) {
        // The upper bound is named only when it is tighter than kMaxTime. An easeIn of 3 in a clip
        // of 2 seconds reports "must be a number >= 0.0 and <= 2.0".
        TimelineFail(at, openLow ? "must be a number > " + json(lo).dump() : "must be a number >= " + json(lo).dump() +
                                                                                  (hi < TimelineReader::kMaxTime
                                                                                       ? " and <= " + json(hi).dump()
                                                                                       : std::string()));
    }
    return v;
}

std::string TimelineString(const json& j, const char* key, const std::string& where, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) TimelineFail(where + "." + key, "must be a string");
    return it->get<std::string>();
}

bool TimelineBool(const json& j, const char* key, const std::string& where, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) TimelineFail(where + "." + key, "must be true or false");
    return it->get<bool>();
}

const json& TimelineList(const json& j, const char* key, const std::string& where, size_t max) {
    // Static because the function returns a reference: an absent list must refer to something that
    // outlives the call.
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end()) return empty;
    if (!it->is_array()) TimelineFail(where + "." + key, "must be a list");
    // The size is checked before the callers resize their vectors, so an oversized list fails
    // without allocating for it.
    if (it->size() > max) TimelineFail(where + "." + key, "has more than " + std::to_string(max) + " entries");
    return *it;
}

void TimelineNoStrangers(const json& j, const std::string& where, const char* const* keys) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!TimelineIsOneOf(it.key(), keys)) TimelineFail(where + "." + it.key(), "is not a known key");
}

// Each of these lists must end in nullptr, because TimelineIsOneOf gets no length and stops only
// there. A new member has to be added here as well as in its reader, or TimelineNoStrangers
// refuses the files that use it.
constexpr const char* kTimelineRootKeys[] = {"name", "duration", "tracks", nullptr};
constexpr const char* kTimelineTrackKeys[] = {"name", "type", "binding", "muted", "postPlayback", "clips", "markers", nullptr};
constexpr const char* kTimelineClipKeys[] = {"name",   "start",   "duration",  "easeIn",
                                             "easeOut", "clipIn", "timeScale", "asset", nullptr};
constexpr const char* kTimelineTypedKeys[] = {"type", nullptr};

}  // namespace

std::shared_ptr<TimelineAsset> TimelineReader::Read(std::string_view text) {
    error_.clear();
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw, so
    // the catch below deals only with TimelineReadFail.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error_ = file_ + ": not valid JSON";
        return nullptr;
    }
    auto asset = std::make_shared<TimelineAsset>();
    try {
        if (!j.is_object()) TimelineFail("(root)", "must be an object");
        TimelineNoStrangers(j, "(root)", kTimelineRootKeys);
        asset->SetName(TimelineString(j, "name", "(root)", std::string()));
        // Set only when present, so an absent duration leaves the asset as it was constructed.
        if (j.contains("duration")) asset->SetDuration(TimelineNumber(j, "duration", "(root)", 0, 0, kMaxTime));
        const json& tracks = TimelineList(j, "tracks", "(root)", kMaxTracks);
        auto& out = asset->MutableTracks();
        // Sized once up front, so the references handed to ReadTrack stay valid. If a later track
        // fails, the half-filled asset is dropped with the shared_ptr.
        out.resize(tracks.size());
        for (size_t i = 0; i < tracks.size(); ++i) ReadTrack(tracks[i], "tracks[" + std::to_string(i) + "]", out[i]);
    } catch (const TimelineReadFail& f) {
        error_ = file_ + ": " + f.where + ": " + f.why;
        return nullptr;
    }
    return asset;
}

void TimelineReader::ReadTrack(const json& j, const std::string& where, TimelineTrack& track) {
    if (!j.is_object()) TimelineFail(where, "must be an object");
    TimelineNoStrangers(j, where, kTimelineTrackKeys);
    track.type = TimelineString(j, "type", where, std::string());
    if (track.type.empty()) TimelineFail(where + ".type", "is missing");
    // Kinds added through RegisterKind must be registered before the file is read, or their tracks
    // are refused here.
    const TimelineTrack::KindInfo* kind = TimelineTrack::FindKind(track.type);
    if (!kind) TimelineFail(where + ".type", "unknown track kind '" + track.type + "'");
    track.kind = kind->kind;
    track.name = TimelineString(j, "name", where, track.type);
    track.binding = TimelineString(j, "binding", where, std::string());
    track.muted = TimelineBool(j, "muted", where, false);
    std::string post = TimelineString(j, "postPlayback", where, "revert");
    if (post == "revert") track.postPlayback = ActivationPostPlayback::Revert;
    else if (post == "active") track.postPlayback = ActivationPostPlayback::Active;
    else if (post == "inactive") track.postPlayback = ActivationPostPlayback::Inactive;
    else if (post == "leaveAsIs") track.postPlayback = ActivationPostPlayback::LeaveAsIs;
    else TimelineFail(where + ".postPlayback", "must be revert, active, inactive or leaveAsIs");

    const json& clips = TimelineList(j, "clips", where, kMaxItems);
    // Markers have no such restriction: they are read for every track kind.
    if (track.kind == TrackKind::Signal && !clips.empty()) TimelineFail(where + ".clips", "a signal track has no clips");
    track.clips.resize(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
        ReadClip(clips[i], where + ".clips[" + std::to_string(i) + "]", kind->defaultClipType, track.clips[i]);
    // Sorted only after all clips are read, so the index in an error message is the position in
    // the file. The stable sort keeps file order between clips with the same start.
    std::stable_sort(track.clips.begin(), track.clips.end(),
                     [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });

    const json& markers = TimelineList(j, "markers", where, kMaxItems);
    for (size_t i = 0; i < markers.size(); ++i) {
        const std::string at = where + ".markers[" + std::to_string(i) + "]";
        // A marker without a "type" becomes a SignalMarker. ReadTyped has checked that the class
        // derives from TimelineMarker, which is what makes the static cast below valid.
        auto obj = ReadTyped(markers[i], at, "SignalMarker", "TimelineMarker", kTimelineTypedKeys);
        auto marker = std::static_pointer_cast<TimelineMarker>(obj);
        // `time` was set through reflection, which knows no range, so it is checked here, before
        // the sort relies on it: a NaN would break the ordering.
        if (!std::isfinite(marker->time) || marker->time < 0 || marker->time > kMaxTime)
            TimelineFail(at + ".time", "must be a number >= 0");
        track.markers.push_back(std::move(marker));
    }
    std::stable_sort(track.markers.begin(), track.markers.end(),
                     [](const auto& a, const auto& b) { return a->time < b->time; });
}

void TimelineReader::ReadClip(const json& j, const std::string& where, const std::string& defaultType,
                              TimelineClip& clip) {
    if (!j.is_object()) TimelineFail(where, "must be an object");
    TimelineNoStrangers(j, where, kTimelineClipKeys);
    clip.name = TimelineString(j, "name", where, std::string());
    clip.start = TimelineNumber(j, "start", where, 0, 0, kMaxTime);
    if (!j.contains("duration")) TimelineFail(where + ".duration", "is missing");
    // Must be read before the eases, which use it as their upper limit. The fallback of 1 is never
    // taken, since an absent duration has already failed.
    clip.duration = TimelineNumber(j, "duration", where, 1, 0, kMaxTime, true);
    clip.easeIn = TimelineNumber(j, "easeIn", where, 0, 0, clip.duration);
    clip.easeOut = TimelineNumber(j, "easeOut", where, 0, 0, clip.duration);
    // Each ease may fit alone while the pair does not: 1.5 and 1 in a clip of 2 seconds add up to
    // 2.5 and fail. The margin absorbs rounding, as 0.1 + 0.2 comes out slightly above 0.3.
    if (clip.easeIn + clip.easeOut > clip.duration + 1e-9)
        TimelineFail(where + ".easeOut", "easeIn and easeOut together must not exceed the duration");
    clip.clipIn = TimelineNumber(j, "clipIn", where, 0, 0, kMaxTime);
    clip.timeScale = TimelineNumber(j, "timeScale", where, 1, 0, 1000, true);
    auto it = j.find("asset");
    if (it == j.end()) {
        if (defaultType.empty()) return;  // activation clips and the like carry no payload
        // An empty object stands in for the missing payload, so the track kind's default class is
        // created with its default member values.
        clip.asset = std::static_pointer_cast<ClipAsset>(
            ReadTyped(json::object(), where + ".asset", defaultType, "ClipAsset", kTimelineTypedKeys));
        return;
    }
    clip.asset = std::static_pointer_cast<ClipAsset>(
        ReadTyped(*it, where + ".asset", defaultType, "ClipAsset", kTimelineTypedKeys));
}

// Creates an object of the class named by "type" (or `defaultType`) and sets one member per JSON
// key. Keys in `ownKeys` belong to the reader and are skipped; each other key must be accepted by
// the clip asset's ReadMember or match a serialized field, else the file is refused.
std::shared_ptr<Object> TimelineReader::ReadTyped(const json& j, const std::string& where,
                                                  const std::string& defaultType, const char* baseType,
                                                  const char* const* ownKeys) {
    if (!j.is_object()) TimelineFail(where, "must be an object");
    const std::string typeName = TimelineString(j, "type", where, defaultType);
    if (typeName.empty()) TimelineFail(where + ".type", "is missing");
    auto& registry = TypeRegistry::Get();
    const TypeInfo* type = registry.Find(typeName);
    const TypeInfo* base = registry.Find(baseType);
    // The class must derive from `baseType`, since callers downcast the result without a further
    // check. Types that cannot be created and component types are refused with the same message.
    if (!type || !base || type->kind != TypeKind::Class || !type->IsA(base) || !type->create || type->isComponent)
        TimelineFail(where + ".type", "unknown " + std::string(baseType) + " kind '" + typeName + "'");
    std::shared_ptr<Object> obj(type->create().release());
    if (!obj) TimelineFail(where + ".type", "cannot make a '" + typeName + "'");
    auto* clipAsset = dynamic_cast<ClipAsset*>(obj.get());
    // nlohmann's default object iterates in key order, not file order, so no member may depend on
    // another having been set first.
    for (auto m = j.begin(); m != j.end(); ++m) {
        const std::string& key = m.key();
        if (TimelineIsOneOf(key, ownKeys)) continue;
        const std::string at = where + "." + key;
        // A clip asset gets the first say on each key, for members that plain reflection cannot
        // fill. Any result other than Done or Failed falls through to the field lookup.
        if (clipAsset) {
            std::string why;
            auto r = clipAsset->ReadMember(key, *m, assets_, why);
            if (r == ClipAsset::MemberRead::Done) continue;
            if (r == ClipAsset::MemberRead::Failed) TimelineFail(at, why);
        }
        const FieldInfo* field = type->FindField(key);
        if (!field || !field->set || !field->serialized) TimelineFail(at, "is not a field of " + typeName);
        Value v;
        const json& mv = *m;
        // The integer test must precede the general number test, which is also true for integers:
        // 3 becomes an int64_t and 3.5 a double.
        if (mv.is_boolean()) v = Value(mv.get<bool>());
        else if (mv.is_number_integer()) v = Value(mv.get<int64_t>());
        else if (mv.is_number()) v = Value(mv.get<double>());
        else if (mv.is_string()) v = Value(mv.get<std::string>());
        else if (mv.is_object() && mv.contains("asset") && mv["asset"].is_string()) {
            // "bundle" is optional and becomes an empty string when absent or not a string. The
            // contains calls matter because operator[] on a const json must not be given a missing
            // key.
            std::string bundle = mv.contains("bundle") && mv["bundle"].is_string() ? mv["bundle"].get<std::string>() : "";
            std::string why = "no asset resolver";
            // Without a resolver the preset text in `why` becomes the error, so a file with asset
            // references cannot be read that way.
            Object* target = assets_ ? assets_->ResolveAsset(bundle, mv["asset"].get<std::string>(), why) : nullptr;
            if (!target) TimelineFail(at, why);
            v = Value(target);
        } else {
            TimelineFail(at, "must be " + field->typeName);
        }
        if (mv.is_number() && !std::isfinite(mv.get<double>())) TimelineFail(at, "must be a finite number");
        // The value's JSON type may still not suit the field, for instance a string for a number;
        // a refused conversion fails the whole file.
        if (!SetFieldValue(*field, obj.get(), v)) TimelineFail(at, "must be " + field->typeName);
    }
    return obj;
}

}  // namespace engine
