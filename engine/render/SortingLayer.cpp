/*
 * Maps sorting layer names to their positions in one process-wide list and back. Each call that
 * replaces or grows the list also raises the generation counter, by which holders of a position
 * can tell that it may be out of date.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::vector<std::string>& LayerList() {
    static std::vector<std::string> list{"Default"};
    return list;
}
uint32_t g_generation = 1;
}  // namespace

uint32_t SortingLayer::Generation() { return g_generation; }

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    auto& l = LayerList();
    l = names;
    if (std::find(l.begin(), l.end(), "Default") == l.end()) l.insert(l.begin(), "Default");
    ++g_generation;
}

const std::vector<std::string>& SortingLayer::Layers() { return LayerList(); }

int SortingLayer::ValueOf(std::string_view name) {
    auto& l = LayerList();
    // An empty name means the default layer, which SetLayers and Reset both keep in the list.
    if (name.empty()) name = "Default";
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    // From 64 entries on, an unknown name gets position 0 and is neither logged nor added.
    if (l.size() >= 64) return 0;  // content cannot grow the list without bound
    Log::Info("render: sorting layer '" + std::string(name) + "' is not in the project's list; it sorts after the others");
    l.emplace_back(name);
    ++g_generation;
    return static_cast<int>(l.size() - 1);
}

const std::string& SortingLayer::NameOf(int value) {
    auto& l = LayerList();
    if (value < 0 || value >= static_cast<int>(l.size())) return l.front();
    return l[static_cast<size_t>(value)];
}

void SortingLayer::Reset() {
    LayerList() = {"Default"};
    ++g_generation;
}

}  // namespace engine
