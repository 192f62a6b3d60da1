/*
 * Swaps the panels by deactivating one node and then activating the other; a reference that is not
 * set is skipped and the other still switches.
 */
#include "levels/Setting.h"

#include "engine/reflect/TypeBuilder.h"

void Setting::Act() {
    if (auto* n = MainUi.Get()) n->SetActive(false);
    if (auto* n = SettingUi.Get()) n->SetActive(true);
}

void Setting::Reflect(engine::TypeBuilder<Setting>& t) {
    t.Base<NavButton>()
        .Field("MainUi", &Setting::MainUi, "Main panel")
        .Field("SettingUi", &Setting::SettingUi, "Settings panel");
}
