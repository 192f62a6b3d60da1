/*
 * Swaps the main panel for the exit panel, then requests the quit, even when neither panel is set.
 */
#include "levels/Exiting.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/core/World.h"
void Exiting::Act() {
    if (auto* n = MainUi.Get()) n->SetActive(false);
    if (auto* n = ExitingUi.Get()) n->SetActive(true);
    engine::World::Get().RequestQuit();
}

void Exiting::Reflect(engine::TypeBuilder<Exiting>& t) {
    t.Base<NavButton>()
        .Field("MainUi", &Exiting::MainUi, "Main panel")
        .Field("ExitingUi", &Exiting::ExitingUi, "Exit panel");
}
