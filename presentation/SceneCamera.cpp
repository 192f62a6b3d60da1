/*
 * Hands the node's Camera to RunEnv on creation; a node without one leaves the current scene
 * camera alone.
 */
#include "presentation/SceneCamera.h"

#include "boot/RunEnv.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"

void SceneCamera::OnCreate() {
    if (auto* cam = GetNode()->GetComponent<engine::Camera>()) RunEnv::SetSceneCamera(engine::Ref<engine::Component>(cam));
}

void SceneCamera::Reflect(engine::TypeBuilder<SceneCamera>& t) { t.Base<engine::Component>(); }
