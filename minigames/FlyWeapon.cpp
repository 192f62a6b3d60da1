/*
 * Spawns copies of a template node at the gun's own position, paced by a cooldown that Attack sets
 * and OnTick runs down. The caller decides the side on each call, and Attack writes it into the
 * copy's FlyShot and FlyMove. Nothing fires by itself: a held trigger means calling Attack
 * repeatedly and accepting nullptr in between.
 */
#include "minigames/FlyWeapon.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "minigames/FlyMove.h"
#include "minigames/FlyShot.h"

void FlyWeapon::OnStart() {
    shootCooldown = 0;
    if (!std::isfinite(shootingRate) || shootingRate < 0) {
        engine::Log::Error("FlyWeapon: shootingRate must be 0 or more, not " + std::to_string(shootingRate));
        shootingRate = 0;
    }
}

void FlyWeapon::OnTick() {
    if (shootCooldown > 0) shootCooldown -= engine::Time::deltaTime();
}

engine::Node* FlyWeapon::Attack(bool isEnemy) {
    if (!CanAttack()) return nullptr;
    // The rate is checked again because the field can change after OnStart. The cooldown starts
    // before the template test, so a failed attempt also costs the wait.
    shootCooldown = std::isfinite(shootingRate) && shootingRate > 0 ? shootingRate : 0;
    engine::Node* tmpl = shotTemplate.Get();
    if (!tmpl) {
        engine::Log::Error("FlyWeapon: no shotTemplate on " + GetNode()->GetName());
        return nullptr;
    }
    engine::Node* shot = tmpl->Instantiate();
    shot->GetTransform()->SetPosition(GetNode()->GetTransform()->GetPosition());
    if (!shot->GetActiveSelf()) shot->SetActive(true);
    FlyShot* s = shot->GetComponent<FlyShot>();
    if (!s) s = shot->AddComponent<FlyShot>();
    s->isEnemyShot = isEnemy;
    if (auto* m = shot->GetComponent<FlyMove>()) {
        // Only x is set, so the copy keeps the template's vertical direction.
        m->SpeedDir.x = isEnemy ? -1.0f : 1.0f;
        m->SpeedConst = isEnemy ? engine::Vector3(15, 15, 0) : engine::Vector3(10, 10, 0);
    }
    return shot;
}

void FlyWeapon::Reflect(engine::TypeBuilder<FlyWeapon>& t) {
    using W = FlyWeapon;
    t.Base<engine::Component>()
        .Field("shotTemplate", &W::shotTemplate, "the shot it copies")
        .Field("shootingRate", &W::shootingRate, "seconds between shots")
        .Field("shootCooldown", &W::shootCooldown, "seconds until it may fire again", false)
        .Property("CanAttack", &W::CanAttack)
        .Method("Attack", &W::Attack);
}
