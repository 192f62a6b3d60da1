#pragma once
// The ordered list of sorting layers. Renderers in a later layer draw over earlier ones.
// "Default" is always there. The application sets the project's list at start-up; a name
// that is not in the list is added at its end (and said so once in the log).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Replaces the list (a missing "Default" is put first).
    static void SetLayers(const std::vector<std::string>& names);
    static const std::vector<std::string>& Layers();
    // Position of the layer in the list (adds an unknown name).
    static int ValueOf(std::string_view name);
    static const std::string& NameOf(int value);  // "Default" when out of range
    static void Reset();
    // Changes whenever the list changes (renderers re-read their layer's position).
    static uint32_t Generation();
};

}  // namespace engine
