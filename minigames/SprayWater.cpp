/*
 * Keeps a pool of water drops and launches one per Spray call from this node's position along its
 * forward direction. Init must run first, as it stores speed and gravity, settles the template and
 * its parent, and fills the pool. Spray takes a drop marked ready or makes one more, and Release
 * destroys the drops together with the nozzle.
 */
#include "minigames/SprayWater.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "minigames/WaterDrop.h"

void SprayWater::OnCreate() { m_trans = GetNode()->GetTransform(); }

WaterDrop* SprayWater::MakeDrop() {
    engine::Node* copy = m_waterFather->GetNode()->Instantiate(m_waterRoot.Get());
    // Copies stay inactive while they wait in the pool.
    copy->SetActive(false);
    WaterDrop* d = copy->GetComponent<WaterDrop>();
    // Only a copy that carries a WaterDrop joins the pool; otherwise the caller gets null.
    if (d) m_pool.emplace_back(d);
    return d;
}

void SprayWater::Init(float speed, float G, WaterDrop* water) {
    m_speed = std::isfinite(speed) ? speed : 0;
    m_G = std::isfinite(G) ? G : 0;
    // A null argument keeps a template that was assigned earlier.
    if (water) m_waterFather = water;
    if (!m_waterFather) {
        engine::Log::Error("There must be an “WaterDrop” or give me a “WaterDrop” !!! ");
        return;
    }
    if (!m_waterRoot) m_waterRoot = m_waterFather->GetNode()->GetTransform()->GetParent();
    // Each call to Init adds another batch, so two calls leave 20 drops.
    for (int i = 0; i < kPoolStep; ++i) MakeDrop();
}

WaterDrop* SprayWater::Spray(engine::Camera* cam) {
    // Drops destroyed elsewhere leave null references, which must go before the loop below reads
    // m_ready through them.
    std::erase_if(m_pool, [](const auto& d) { return !d; });
    if (m_pool.empty()) {
        engine::Log::Error("not Inited ！！！");
        return nullptr;
    }
    WaterDrop* drop = nullptr;
    for (auto& d : m_pool)
        if (d->m_ready) {
            drop = d.Get();
            break;
        }
    // With no drop ready, the pool grows by one instead of skipping the shot. If the template is
    // gone too, Spray returns null.
    if (!drop && m_waterFather) drop = MakeDrop();
    if (!drop || !m_trans) return nullptr;
    engine::Transform* nozzle = m_trans.Get();
    drop->GetNode()->GetTransform()->SetPosition(nozzle->GetPosition());
    engine::Vector3 fwd = nozzle->Forward();
    const float len = fwd.Magnitude();
    // The direction is scaled to length 1 so that m_speed alone sets the launch speed; a zero
    // direction stays zero.
    fwd = len > 0 ? fwd * (1.0f / len) : engine::Vector3::Zero();
    drop->Launch(fwd * m_speed, m_G, cam);
    return drop;
}

void SprayWater::Release() {
    for (auto& d : m_pool)
        if (d) engine::Object::Destroy(d->GetNode());
    // The references are dropped before the nozzle's own node is destroyed, so the component must
    // not be used after Release.
    m_pool.clear();
    engine::Object::Destroy(GetNode());
}

void SprayWater::Reflect(engine::TypeBuilder<SprayWater>& t) {
    using S = SprayWater;
    t.Base<engine::Component>()
        .Field("m_trans", &S::m_trans, "the nozzle", false)
        .Field("m_pool", &S::m_pool, "the drops", false)
        .Field("m_waterRoot", &S::m_waterRoot, "parent of new drops (default: the template's parent)")
        .Field("m_waterFather", &S::m_waterFather, "the drop template")
        .Field("m_speed", &S::m_speed, "launch speed")
        .Field("m_G", &S::m_G, "gravity of the drops")
        .Method("Init", &S::Init)
        .Method("Spray", &S::Spray)
        .Method("Release", &S::Release);
}
