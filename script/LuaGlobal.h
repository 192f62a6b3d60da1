#pragma once
// Runs global scripts: at its first run, every script of `luaScripts` in order in the global
// table of the shared environment. A failing script is reported with its error message and
// then with "LuaGlobal Error>> " + its whole text, and the next script still runs.
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Component.h"

namespace engine {
class LuaEnv;
template <class T>
class TypeBuilder;
}  // namespace engine

class LuaGlobal : public engine::Component {
    SPROUT_OBJECT(LuaGlobal, engine::Component)
public:
    std::vector<engine::Ref<engine::TextAsset>> luaScripts;
    engine::LuaEnv* luaenv = nullptr;

    void LuaStart() {}
    // The text of <packaged assets folder>/LuaScripts/<fileName>.lua, or nothing when the file
    // is missing or the name is refused (absolute, "..", backslashes, NUL). Not registered as a
    // module loader.
    static std::string LuaLoader(std::string& fileName);

    static void Reflect(engine::TypeBuilder<LuaGlobal>& t);

protected:
    void OnStart() override;
};
