#pragma once
// The injection pass of FwLuaRun and LuaScript: binds the child nodes whose trimmed names end
// in one of the suffixes into the script table, by the name without the suffix, as placement
// handles. Depth first in child order, each child before its own children; the component's own
// node is not a candidate. The first node found keeps a name; later ones get the error line
// "Lua Auto InJection Has The Same Name " + name. The map name -> placement handle of the pass
// replaces the table's `dicKey` entry. Names bound by earlier passes stay in the table.
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "script/Injection.h"

namespace engine {
class LuaEnv;
class LuaTable;
class Node;
}  // namespace engine

class InjectionPass {
public:
    struct Options {
        std::span<const std::string_view> suffixes;
        // Visit a child that carries an FwLuaRun of its own, but not its children.
        bool stopAtFwLuaRun = false;
        std::string_view dicKey;  // "TransDic" or "TransformDic"
    };

    // `work` is the component's work list: emptied, filled, then emptied again.
    static void Run(engine::LuaEnv& env, engine::LuaTable& table, const engine::Node& root, const Options& options,
                    std::vector<std::unique_ptr<Injection>>& work);

    // The bound name of `nodeName` (trimmed, the first fitting suffix removed), or nullopt.
    static std::optional<std::string_view> BoundName(std::string_view nodeName, std::span<const std::string_view> suffixes);
};
