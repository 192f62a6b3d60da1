/*
 * Looks up the Android audio service and then, in each frame, writes the largest volume of seven
 * streams into text components. OnCreate stores the service in a handle shared by the class, and
 * OnTick reads it from there, doing nothing while it is empty. Reflect gives scripts the stream
 * numbers, the method names and the text fields.
 */
#include "services/AudioMgr.h"

#include <string>
#include <utility>

#include "boot/NativeClass.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

std::shared_ptr<NativeClass>& AudioMgr::AudioService() {
    // Created on the first call and shared by all AudioMgr components, so a later one's OnCreate
    // replaces the handle for the earlier ones too.
    static std::shared_ptr<NativeClass> service;
    return service;
}

void AudioMgr::OnCreate() {
    if (auto runtime = AndroidRuntime::Current()) AudioService() = runtime->FindClass(kServiceClass);
}

void AudioMgr::OnTick() {
    NativeClass* service = AudioService().get();
    if (!service) return;
    // Pairs each stream with its text, since the numbers are not consecutive (5 is followed by 8)
    // and cannot serve as an index.
    const std::pair<int, engine::Text*> streams[] = {
        {STREAM_VOICE_CALL, STREAM_VOICE_CALL_Text.Get()}, {STREAM_SYSTEM, STREAM_SYSTEM_Text.Get()},
        {STREAM_RING, STREAM_RING_Text.Get()},             {STREAM_MUSIC, STREAM_MUSIC_Text.Get()},
        {STREAM_ALARM, STREAM_ALARM_Text.Get()},           {STREAM_NOTIFICATION, STREAM_NOTIFICATION_Text.Get()},
        {STREAM_DTMF, STREAM_DTMF_Text.Get()},
    };
    for (auto [stream, text] : streams) {
        // A stream without a text is still asked, but its answer is not shown. The fallback for an
        // answer that is no int is 0.
        NativeValue v = service->CallStatic(maxVolume, {NativeValue(int32_t{stream})});
        if (text) text->SetText(std::to_string(NativeAs<int>(v, 0)));
    }
}

void AudioMgr::Reflect(engine::TypeBuilder<AudioMgr>& t) {
    using M = AudioMgr;
    t.Base<engine::Component>()
        .StaticProperty("STREAM_VOICE_CALL", [] { return STREAM_VOICE_CALL; })
        .StaticProperty("STREAM_SYSTEM", [] { return STREAM_SYSTEM; })
        .StaticProperty("STREAM_RING", [] { return STREAM_RING; })
        .StaticProperty("STREAM_MUSIC", [] { return STREAM_MUSIC; })
        .StaticProperty("STREAM_ALARM", [] { return STREAM_ALARM; })
        .StaticProperty("STREAM_NOTIFICATION", [] { return STREAM_NOTIFICATION; })
        .StaticProperty("STREAM_DTMF", [] { return STREAM_DTMF; })
        .StaticProperty("currentVolume", [] { return std::string(currentVolume); })
        .StaticProperty("maxVolume", [] { return std::string(maxVolume); })
        .Field("STREAM_VOICE_CALL_Text", &M::STREAM_VOICE_CALL_Text)
        .Field("STREAM_SYSTEM_Text", &M::STREAM_SYSTEM_Text)
        .Field("STREAM_RING_Text", &M::STREAM_RING_Text)
        .Field("STREAM_MUSIC_Text", &M::STREAM_MUSIC_Text)
        .Field("STREAM_ALARM_Text", &M::STREAM_ALARM_Text)
        .Field("STREAM_NOTIFICATION_Text", &M::STREAM_NOTIFICATION_Text)
        .Field("STREAM_DTMF_Text", &M::STREAM_DTMF_Text);
}
