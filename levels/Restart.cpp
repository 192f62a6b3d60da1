/*
 * Reloads on a collider press or when the touch count rises above two, with manyDown_ carrying the
 * last answer from tick to tick.
 */
#include "levels/Restart.h"

#include "engine/core/Node.h"
#include "engine//input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "levels/LevelScenes.h"

void Restart::OnMouseDown(const engine::ColliderPointer&) { LevelScenes::ReloadCurrent(); }

void Restart::OnTick() {
    bool many = engine::Input::TouchCount() > 2;
    // Touch counts of 2, 3, 3, 2, 3 over five ticks reload at the second and the fifth.
    if (many && !manyDown_) LevelScenes::ReloadCurrent();
    manyDown_ = many;
}

void Restart::Reflect(engine::TypeBuilder<Restart>& t) { t.Base<engine::Component>(); }
