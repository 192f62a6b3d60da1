#pragma once
// The timeline of sequences: placing tweens and callbacks on it, and showing the nested tweens at
// a position of it. Library-internal; part of the manager, kept apart as its own concern.
#include <cstdint>

#include "engine/reflect/Delegate.h"

namespace engine {

class TweenManager;

class TweenSequencer {
public:
    // `join`: at the start of the last item added; `append`: at the end so far; else at `at`.
    static bool Nest(TweenManager& m, uint32_t sequence, uint32_t child, float at, bool join, bool append);
    static bool AddCallback(TweenManager& m, uint32_t sequence, float at, bool append, Delegate<> callback);
    static bool AddInterval(TweenManager& m, uint32_t sequence, float seconds, bool prepend);
    // Shows every item at `position` (seconds of the sequence), calling back for what it passed
    // since the last render when running forward.
    static void Render(TweenManager& m, uint32_t sequence, float position, bool forward);

private:
    static void GotoChild(TweenManager& m, uint32_t child, float local, float prevLocal, bool forward);
    static void CallItem(TweenManager& m, uint32_t sequence, uint32_t callback);
};

}  // namespace engine
