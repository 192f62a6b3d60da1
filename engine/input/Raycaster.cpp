/*
 * Keeps one shared list of enabled raycasters, held as non-owning pointers that OnEnable adds and
 * OnDisable removes.
 */
#include "engine/input/Raycaster.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {
std::vector<Raycaster*>& List() {
    static std::vector<Raycaster*> list;
    return list;
}
}  // namespace

// Returns the live list, so enabling a raycaster during iteration can invalidate iterators.
const std::vector<Raycaster*>& Raycaster::All() { return List(); }

void Raycaster::OnEnable() {
    auto& l = List();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Raycaster::OnDisable() { std::erase(List(), this); }

void Raycaster::Reflect(TypeBuilder<Raycaster>& t) { t.Base<Component>(); }

}  // namespace engine
