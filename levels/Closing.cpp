/*
 * Swaps two panels when the button acts; either reference may be unset and the other is still
 * switched.
 */
#include "levels/Closing.h"

#include "engine/reflect/TypeBuilder.h"

void Closing::Act() {
    if (auto* n = MainUi.Get()) n->SetActive(true);
    if (auto* n = SettingUi.Get()) n->SetActive(false);
}

void Closing::Reflect(engine::TypeBuilder<Closing>& t) {
    t.Base<NavButton>()
        .Field("MainUi", &Closing::MainUi, "Main panel")
        .Field("SettingUi", &Closing::SettingUi, "Settings panel");
}
