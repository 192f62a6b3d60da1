#pragma once
// Scene changes by build index for the stand-alone mini-game screens (their result panel and
// buttons). Which scene an index stands for is the application's or its scripts' business: they
// install a loader (index -> scene) and a reloader (the current scene again). Without one, a
// request logs an error line and changes nothing.
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/Delegate.h"

class LevelScenes : public engine::Object {
    SPROUT_OBJECT(LevelScenes, engine::Object)
public:
    static void SetLoader(engine::Delegate<int> loader);
    static void SetReloader(engine::Delegate<> reloader);
    static void LoadScene(int buildIndex);
    static void ReloadCurrent();
    static void ResetForTests();

    static void Reflect(engine::TypeBuilder<LevelScenes>& t);
};
