#pragma once
// Sits on every particle node of a spawned screen effect. When its particle system has stopped
// it marks itself finished; when every mark at or below the effect's root (the node whose
// SECallBack has ISParent) is finished, the marks are cleared and the root goes back to its
// pool. So an effect returns once, after its last particle system stops.
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace engine

class SECallBack : public engine::Component {
    SPROUT_OBJECT(SECallBack, engine::Component)
public:
    bool ISParent = false;
    bool ISFinish = false;

    // The particle system stopped (also the named message "OnParticleSystemStopped").
    void OnParticleSystemStopped();

    static void Reflect(engine::TypeBuilder<SECallBack>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::ParticleSystem* Particles() const;
    int listener_ = 0;
    engine::Ref<engine::ParticleSystem> hooked_;
};
