/*
 * Keeps script-made resources alive through one owning pointer per Keep call in a shared list;
 * Release finds the first match by address and ignores a resource the list doesn't hold.
 */
#include "engine/render/RuntimeResources.h"

#include <algorithm>

namespace engine {

std::vector<std::shared_ptr<Object>>& RuntimeResources::List() {
    static std::vector<std::shared_ptr<Object>> list;
    return list;
}

void RuntimeResources::Release(Object* resource) {
    auto& l = List();
    auto it = std::find_if(l.begin(), l.end(), [&](auto& p) { return p.get() == resource; });
    if (it == l.end()) return;
    auto hold = std::move(*it);  // freed after the list is consistent again
    l.erase(it);
}

}  // namespace engine
