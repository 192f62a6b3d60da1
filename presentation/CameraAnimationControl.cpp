/*
 * Reads a switch file once at start and turns the sibling Animator off only for an explicit
 * boolean false, so a missing key or a value of another type leaves it running.
 */
#include "presentation/CameraAnimationControl.h"

#include <nlohmann/json.hpp>

#include "content/FileUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

void CameraAnimationControl::OnStart() {
    auto text = FileUtils::LoadFile(engine::Application::PersistentDataPath(), kSwitchFile);
    if (!text) return;
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // tests.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return;
    auto it = json.find("AnimSwitch");
    if (it == json.end() || !it->is_boolean() || it->get<bool>()) return;
    if (auto* animator = GetNode()->GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

void CameraAnimationControl::Reflect(engine::TypeBuilder<CameraAnimationControl>& t) { t.Base<engine::Component>(); }
