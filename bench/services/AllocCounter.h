#pragma once
// Counts the C++ heap allocations of the program (operator new), so a benchmark can show that
// its hot path makes none. Lua's own allocations do not go through operator new.
#include <cstddef>

namespace sprout_bench {
size_t AllocationCount();
}
