#pragma once
// Reads a ".timeline.json" file into a TimelineAsset. Anything malformed refuses the whole file
// with one error naming the file and the field ("intro.timeline.json: tracks[1].clips[0].start:
// must be a number >= 0"). Clip payloads and markers are reflected types named by "type";
// their members are set through the type registry.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetResolver;
class Object;
class TimelineAsset;
class TimelineTrack;
struct TimelineClip;

class TimelineReader {
public:
    static constexpr size_t kMaxTracks = 1024;
    static constexpr size_t kMaxItems = 65536;  // clips or markers per track
    static constexpr double kMaxTime = 1e7;     // seconds

    TimelineReader(std::string fileName, AssetResolver* assets) : file_(std::move(fileName)), assets_(assets) {}

    std::shared_ptr<TimelineAsset> Read(std::string_view text);
    const std::string& Error() const { return error_; }

private:
    void ReadTrack(const nlohmann::json& j, const std::string& where, TimelineTrack& track);
    void ReadClip(const nlohmann::json& j, const std::string& where, const std::string& defaultType, TimelineClip& clip);
    std::shared_ptr<Object> ReadTyped(const nlohmann::json& j, const std::string& where, const std::string& defaultType,
                                      const char* baseType, const char* const* ownKeys);

    std::string file_;
    AssetResolver* assets_;
    std::string error_;
};

}  // namespace engine
