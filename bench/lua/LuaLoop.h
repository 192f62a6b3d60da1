#pragma once
// Times a global Lua function that takes a step count and loops that many times doing the work
// under test: one call per benchmark iteration, reported as `steps` items.
#include <benchmark/benchmark.h>

#include "engine/lua/LuaEnv.h"

namespace sprout_bench {

inline void RunLuaLoop(benchmark::State& state, engine::LuaEnv& env, const char* function, int steps) {
    auto fn = env.Get(function).AsFunction();
    const engine::Value n[] = {engine::Value(steps)};
    for (auto _ : state) fn->Call(n);
    state.SetItemsProcessed(state.iterations() * steps);
}

}  // namespace sprout_bench
