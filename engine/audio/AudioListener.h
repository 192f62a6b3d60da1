#pragma once
// The ears of the scene: one per scene. Its static volume scales every source.
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioListener : public Component {
    SPROUT_OBJECT(AudioListener, Component)
public:
    static float GetVolume();
    static void SetVolume(float v);
    // The enabled listener, or nullptr.
    static AudioListener* Current();

    static void Reflect(TypeBuilder<AudioListener>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
