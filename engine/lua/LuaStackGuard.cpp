/*
 * Prints the actual and expected stack tops to stderr, then aborts, in debug builds only.
 */
#include "engine/lua/LuaStackGuard.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

#ifndef NDEBUG
void LuaStackGuard::Fail(int top, int expected) {
    std::fprintf(stderr, "Lua stack imbalance: top %d, expected %d\n", top, expected);
    std::abort();
}
#endif

}  // namespace engine
