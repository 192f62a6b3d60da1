// Reading timeline files: a full file with every track kind, and malformed files refused with
// one line that names the file and the field.
#include "tests/engine/timeline/TimelineFixture.h"

#include "engine/timeline/AnimationClipAsset.h"

using namespace engine;
using timeline_test::TimelineFixture;

namespace {

// Needs the fixture for its SetUp, which registers the timeline types and the RecordingTrack kind
// that the JSON refers to; no frame is stepped here.
class TimelineReaderTest : public TimelineFixture {};

TEST_F(TimelineReaderTest, ReadsTracksClipsAndMarkersInTimeOrder) {
    auto a = Load(R"({
      "tracks": [
        { "name": "Hero on", "type": "ActivationTrack", "binding": "Hero", "postPlayback": "leaveAsIs",
          "clips": [ { "start": 0, "duration": 4 } ] },
        { "type": "AnimationTrack", "binding": "Hero",
          "clips": [ { "start": 1, "duration": 2, "easeIn": 0.5, "asset": { "clip": {
              "curves": [ { "property": "position", "keys": [ { "time": 0, "value": [0,0,0] }, { "time": 2, "value": [4,0,0] } ] } ] } } } ] },
        { "type": "SignalTrack", "markers": [ { "time": 3, "signal": "late" }, { "time": 1, "signal": "early", "emitOnce": true } ] }
      ] })");
    // The ASSERT lines end the test on failure, since the lines after them follow these pointers
    // and indexes.
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->Tracks().size(), 3u);
    EXPECT_EQ(a->Tracks()[0].name, "Hero on");
    EXPECT_EQ(a->Tracks()[0].postPlayback, ActivationPostPlayback::LeaveAsIs);
    EXPECT_EQ(a->Tracks()[1].name, "AnimationTrack");  // a track without a name is named after its kind
    // The asset in the file names no type, so the track's kind decides that it is an
    // AnimationClipAsset.
    auto* clip = dynamic_cast<AnimationClipAsset*>(a->Tracks()[1].clips[0].asset.get());
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->inlineClip, nullptr);
    // The length comes from the last key, at 2.
    EXPECT_FLOAT_EQ(clip->inlineClip->GetLength(), 2);
    // early is second in the file but has index 0 here, since markers are sorted by time.
    auto* first = dynamic_cast<SignalMarker*>(a->Tracks()[2].markers[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->signal, "early");
    EXPECT_TRUE(first->emitOnce);
    // The file gives no duration, so it comes from the content: the activation clip ends at 0 + 4
    // = 4, later than the animation clip at 1 + 2 = 3 and the last marker at 3.
    EXPECT_DOUBLE_EQ(a->GetDuration(), 4);
}

// In each row, where holds the part of the message that must name the fault. Unknown keys are
// refused and not skipped, so a slip such as tga for tag is caught. The two eases of 0.6 sum to
// 1.2, more than the clip's 1 s. TimelinePlayer and RecordingClip are existing types, but not of
// the base wanted at that place, so they are reported as unknown kinds.
TEST_F(TimelineReaderTest, RefusesMalformedFilesNamingTheField) {
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {"{", "test.timeline.json: not valid JSON"},
        {"[]", "test.timeline.json: (root): must be an object"},
        {R"({"tracks": {}})", "(root).tracks: must be a list"},
        {R"({"duration": -1})", "(root).duration: must be a number >= 0"},
        {R"({"tracks": [{"type": "Nope"}]})", "tracks[0].type: unknown track kind 'Nope'"},
        {R"({"tracks": [{}]})", "tracks[0].type: is missing"},
        {R"({"tracks": [{"type": "ActivationTrack", "clips": [{"start": 0}]}]})", "tracks[0].clips[0].duration: is missing"},
        {R"({"tracks": [{"type": "ActivationTrack", "clips": [{"start": -2, "duration": 1}]}]})",
         "tracks[0].clips[0].start: must be a number >= 0"},
        {R"({"tracks": [{"type": "ActivationTrack", "clips": [{"duration": 0}]}]})",
         "tracks[0].clips[0].duration: must be a number > 0"},
        {R"({"tracks": [{"type": "ActivationTrack", "clips": [{"duration": 1, "easeIn": 0.6, "easeOut": 0.6}]}]})",
         "tracks[0].clips[0].easeOut: easeIn and easeOut"},
        {R"({"tracks": [{"type": "ActivationTrack", "clips": [{"duration": 1, "colour": 2}]}]})",
         "tracks[0].clips[0].colour: is not a known key"},
        {R"({"tracks": [{"type": "RecordingTrack", "clips": [{"duration": 1, "asset": {"tga": "x"}}]}]})",
         "tracks[0].clips[0].asset.tga: is not a field of RecordingClip"},
        {R"({"tracks": [{"type": "RecordingTrack", "clips": [{"duration": 1, "asset": {"tag": 3}}]}]})",
         "tracks[0].clips[0].asset.tag: must be string"},
        {R"({"tracks": [{"type": "RecordingTrack", "clips": [{"duration": 1, "asset": {"type": "TimelinePlayer"}}]}]})",
         "tracks[0].clips[0].asset.type: unknown ClipAsset kind 'TimelinePlayer'"},
        {R"({"tracks": [{"type": "SignalTrack", "clips": [{"duration": 1}]}]})", "tracks[0].clips: a signal track has no clips"},
        {R"({"tracks": [{"type": "SignalTrack", "markers": [{"time": -1}]}]})", "tracks[0].markers[0].time: must be a number >= 0"},
        {R"({"tracks": [{"type": "SignalTrack", "markers": [{"type": "RecordingClip"}]}]})",
         "tracks[0].markers[0].type: unknown TimelineMarker kind"},
        {R"({"tracks": [{"type": "AnimationTrack", "clips": [{"duration": 1, "asset": {"clip": {"curves": 3}}}]}]})",
         "tracks[0].clips[0].asset.clip: animation clip"},
        {R"({"tracks": [{"type": "ActivationTrack", "postPlayback": "sometimes"}]})", "tracks[0].postPlayback: must be"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Calls FromJson directly, since Load reports a null result as a test failure.
        EXPECT_EQ(TimelineAsset::FromJson(c.json, "test.timeline.json", nullptr, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.json << " -> " << error;
        // rfind from position 0 can match only at the very start, so it returns 0 when the message
        // begins with the file name and npos when the name comes later or not at all.
        EXPECT_EQ(error.rfind("test.timeline.json: ", 0), 0u) << error;
    }
}

}  // namespace
