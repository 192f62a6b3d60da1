/*
 * Shows one of two icons for an on/off state and keeps that state in a small JSON file. Start-up
 * reads the file and a pointer release flips the state; both setters go through Show, which
 * updates the icons, the file and isOpen together.
 */
#include "interaction/Switch.h"

#include <nlohmann/json.hpp>

#include "content/FileUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeBuilder.h"

void Switch::Show(bool open) {
    if (engine::Node* n = OpenIcon.Get()) n->SetActive(open);
    if (engine::Node* n = CloseIcon.Get()) n->SetActive(!open);
    // A failed write is only logged, so the icons and isOpen still follow the press and just the
    // stored copy stays behind.
    try {
        FileUtils::SaveFile(engine::Application::PersistentDataPath(), kFileName,
                            nlohmann::json{{"AnimSwitch", open}}.dump());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Switch: the state could not be stored: ") + e.what());
    }
    isOpen = open;
}

void Switch::SetOpen() { Show(true); }
void Switch::SetClose() { Show(false); }

void Switch::ShowSwitch() {
    auto text = FileUtils::LoadFile(engine::Application::PersistentDataPath(), kFileName);
    if (text) {
        // The last argument turns parse exceptions off: broken text gives a discarded value, which
        // is_object() rejects.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains("AnimSwitch") && j["AnimSwitch"].is_boolean()) {
            isOpen = j["AnimSwitch"].get<bool>();
            if (!isOpen) SetClose();
            return;
        }
    }
    // Reached when the file is missing or its content unusable; this also writes a new file
    // holding true.
    SetOpen();
}

void Switch::OnStart() { ShowSwitch(); }

void Switch::OnMouseUp(const engine::ColliderPointer&) {
    if (isOpen)
        SetClose();
    else
        SetOpen();
}

void Switch::Reflect(engine::TypeBuilder<Switch>& t) {
    t.Base<engine::Component>()
        .Field("OpenIcon", &Switch::OpenIcon, "shown while on")
        .Field("CloseIcon", &Switch::CloseIcon, "shown while off")
        .Field("isOpen", &Switch::isOpen, "on")
        .Method("SetOpen", &Switch::SetOpen)
        .Method("SetClose", &Switch::SetClose)
        .Method("ShowSwitch", &Switch::ShowSwitch);
}
