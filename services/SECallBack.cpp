/*
 * Waits for the particle system on its own node to stop and, once the whole effect is done, gives
 * the root back to ObjectPoolManager. OnStart hooks the listener and OnDestroy unhooks it.
 * ISFinish carries the state between the separate stop reports of the nodes.
 */
#include "services/SECallBack.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "services/ObjectPoolManager.h"

using engine::Node;

engine::ParticleSystem* SECallBack::Particles() const { return GetNode()->GetComponent<engine::ParticleSystem>(); }

void SECallBack::OnStart() {
    engine::ParticleSystem* ps = Particles();
    if (!ps) return;
    // A looping system would not end by itself, and the effect would never go back.
    ps->loop = false;
    // Reported through the listener only; the named message would report the same stop twice.
    if (ps->stopAction == engine::ParticleStopAction::Callback) ps->stopAction = engine::ParticleStopAction::None;
    // The listener holds a ref, not this, so a call after the component is gone does nothing.
    engine::Ref<SECallBack> self(this);
    listener_ = ps->AddStopListener([self](engine::ParticleSystem&) {
        if (self) self->OnParticleSystemStopped();
    });
    hooked_ = engine::Ref<engine::ParticleSystem>(ps);
}

void SECallBack::OnDestroy() {
    if (auto* ps = hooked_.Get(); ps && listener_) ps->RemoveStopListener(listener_);
    listener_ = 0;
}

void SECallBack::OnParticleSystemStopped() {
    ISFinish = true;
    Node* root = nullptr;
    // Starts at this node, so the root's own mark finds itself; the nearest ISParent wins.
    for (Node* n = GetNode(); n; n = n->GetParent()) {
        auto* cb = n->GetComponent<SECallBack>();
        if (cb && cb->ISParent) {
            root = n;
            break;
        }
    }
    if (!root) return;
    std::vector<SECallBack*> marks;
    root->GetComponentsInChildren<SECallBack>(marks, true);
    // With three marks, the first two reports return here and the third goes on.
    for (SECallBack* m : marks)
        if (!m->ISFinish) return;
    // Cleared before the return, because the pooled instance keeps its components for the next
    // run.
    for (SECallBack* m : marks) m->ISFinish = false;
    ObjectPoolManager::Instance()->Unspawn(root);
}

void SECallBack::Reflect(engine::TypeBuilder<SECallBack>& t) {
    t.Base<engine::Component>()
        .Field("ISParent", &SECallBack::ISParent, "Set on the effect's root")
        .Field("ISFinish", &SECallBack::ISFinish, "This node's particles have stopped")
        .Method("OnParticleSystemStopped", &SECallBack::OnParticleSystemStopped);
}
