/*
 * Enters the audio clip, source and listener classes in the caller's type registry, one template
 * call for each.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
    r.Register<AudioClip>();
    r.Register<AudioSource>();
    r.Register<AudioListener>();
}

}  // namespace engine
