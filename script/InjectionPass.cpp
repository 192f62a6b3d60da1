/*
 * Walks the nodes below a root, gathers name and handle pairs in `work`, then writes them to the
 * script table and a fresh map. Collecting finishes before the first write, so walk order alone
 * decides which duplicate wins.
 */
#include "script/InjectionPass.h"

#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/lua/LuaEnv.h"
#include "script/FwLuaRun.h"

namespace {

std::string_view Trim(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(space);
    return s.substr(b, e - b + 1);
}

void Collect(const engine::Node& node, const InjectionPass::Options& options, std::vector<std::unique_ptr<Injection>>& work) {
    for (const auto& child : node.Children()) {
        if (auto bound = InjectionPass::BoundName(child->GetName(), options.suffixes))
            work.push_back(std::make_unique<Injection>(std::string(*bound), child->GetTransform()));
        // Tested after the push, so such a child is still bound itself while its subtree is
        // skipped.
        if (options.stopAtFwLuaRun && child->GetComponent<FwLuaRun>()) continue;
        Collect(*child, options, work);
    }
}

}  // namespace

std::optional<std::string_view> InjectionPass::BoundName(std::string_view nodeName, std::span<const std::string_view> suffixes) {
    std::string_view name = Trim(nodeName);
    // Order matters: "Btn_x" gives "Btn" with suffix "_x", but "Btn_" if "x" is listed first. A
    // name equal to the suffix gives an empty name.
    for (std::string_view suffix : suffixes)
        if (name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            return name.substr(0, name.size() - suffix.size());
    return std::nullopt;
}

void InjectionPass::Run(engine::LuaEnv& env, engine::LuaTable& table, const engine::Node& root, const Options& options,
                        std::vector<std::unique_ptr<Injection>>& work) {
    work.clear();
    Collect(root, options, work);
    auto dic = env.NewTable();
    // Holds views into the names owned by `work`, so `work` must stay unchanged until the loop
    // ends.
    std::unordered_set<std::string_view> seen;
    for (const auto& item : work) {
        if (!seen.insert(item->name).second) {
            engine::Log::Error("Lua Auto InJection Has The Same Name " + item->name);
            continue;
        }
        engine::Value value(item->value);
        table.RawSet(item->name, value);
        dic->RawSet(item->name, value);
    }
    // Written last, so it replaces a node bound under the same key.
    table.RawSet(options.dicKey, engine::Value(std::shared_ptr<engine::ScriptTable>(dic)));
    work.clear();
}
