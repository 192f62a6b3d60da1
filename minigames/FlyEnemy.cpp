/*
 * Carries an enemy through three stages: dormant, active and removed. OnCreate finds the weapon
 * and mover so that OnStart can switch them off through SetParts; OnTick then watches the
 * picture's visibility and uses hasSpawn to tell "not yet seen" from "gone out of view".
 */
#include "minigames/FlyEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "interaction/ScreenCheck.h"
#include "minigames/FlyMove.h"
#include "minigames/FlyWeapon.h"

void FlyEnemy::OnCreate() {
    weapon = GetNode()->GetComponent<FlyWeapon>();
    moveScript = GetNode()->GetComponent<FlyMove>();
}

void FlyEnemy::SetParts(bool on) {
    if (auto* c = GetNode()->GetComponent<engine::Collider2D>()) c->SetEnabled(on);
    if (moveScript) moveScript->SetEnabled(on);
    if (weapon) weapon->SetEnabled(on);
}

void FlyEnemy::OnStart() {
    SetParts(false);
    engine::Renderer* r = GetNode()->GetComponent<engine::Renderer>();
    // The node's own renderer wins; a child's is used only when it has none.
    render_ = r ? r : GetNode()->GetComponentInChildren<engine::Renderer>();
    if (!render_) engine::Log::Warning("FlyEnemy: " + GetNode()->GetName() + " has no picture and never comes into view");
}

void FlyEnemy::OnTick() {
    engine::Node* n = GetNode();
    if (n->IsDestroyPending()) return;
    const bool visible = ScreenCheck::IsVisible(engine::Camera::Main(), render_.Get());
    // Without this stage an enemy placed outside the view would be destroyed on its first tick.
    if (!hasSpawn) {
        if (!visible) return;
        hasSpawn = true;
        SetParts(true);
        // Parts are only switched on in this tick; the first shot can come on the next one.
        return;
    }
    if (!visible) {
        engine::Object::Destroy(n);
        return;
    }
    // The weapon is checked for being active too, so one that was disabled elsewhere holds its
    // fire.
    if (weapon && weapon->IsActiveAndEnabled() && weapon->CanAttack()) weapon->Attack(true);
}

void FlyEnemy::Reflect(engine::TypeBuilder<FlyEnemy>& t) {
    using E = FlyEnemy;
    t.Base<engine::Component>()
        .Field("hasSpawn", &E::hasSpawn, "has come into view", false)
        .Field("moveScript", &E::moveScript, "its mover", false)
        .Field("weapon", &E::weapon, "its weapon", false);
}
