#pragma once
// Android diagnostic: shows the largest volume of each of the seven Android audio streams in
// its text meshes, asked every frame from the Android audio service. The service is reached
// through the native runtime (boot/NativeClass.h); on the desktop and on iOS there is none, so
// the texts stay as they are.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class NativeClass;
namespace engine {
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

class AudioMgr : public engine::Component {
    SPROUT_OBJECT(AudioMgr, engine::Component)
public:
    static constexpr int STREAM_VOICE_CALL = 0;
    static constexpr int STREAM_SYSTEM = 1;
    static constexpr int STREAM_RING = 2;
    static constexpr int STREAM_MUSIC = 3;
    static constexpr int STREAM_ALARM = 4;
    static constexpr int STREAM_NOTIFICATION = 5;
    static constexpr int STREAM_DTMF = 8;
    static constexpr const char* currentVolume = "getStreamVolume";
    static constexpr const char* maxVolume = "getStreamMaxVolume";
    // The name under which the native runtime hands out the audio service ("getSystemService"
    // with "audio" on the current activity).
    static constexpr const char* kServiceClass = "android.media.AudioManager";

    engine::Ref<engine::Text> STREAM_VOICE_CALL_Text;
    engine::Ref<engine::Text> STREAM_SYSTEM_Text;
    engine::Ref<engine::Text> STREAM_RING_Text;
    engine::Ref<engine::Text> STREAM_MUSIC_Text;
    engine::Ref<engine::Text> STREAM_ALARM_Text;
    engine::Ref<engine::Text> STREAM_NOTIFICATION_Text;
    engine::Ref<engine::Text> STREAM_DTMF_Text;

    // The shared handle to the Android audio service; empty off Android.
    static std::shared_ptr<NativeClass>& AudioService();

    static void Reflect(engine::TypeBuilder<AudioMgr>& t);

protected:
    void OnCreate() override;
    void OnTick() override;
};
