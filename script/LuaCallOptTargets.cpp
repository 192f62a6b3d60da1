/*
 * Keeps one shared pointer to the option targets: Install replaces it, and Installed returns null
 * until then.
 */
#include "script/LuaCallOptTargets.h"

namespace {
LuaCallOptTargets*& InstalledOptTargets() {
    static LuaCallOptTargets* targets = nullptr;
    return targets;
}
}  // namespace

void LuaCallOptTargets::Install(LuaCallOptTargets* targets) { InstalledOptTargets() = targets; }
LuaCallOptTargets* LuaCallOptTargets::Installed() { return InstalledOptTargets(); }
