#pragma once
// Textures, sprites and materials that scripts make at run time live until Object.Destroy is
// called on them (components only hold weak handles to resources). Loaded assets are owned
// by their asset source instead.
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class RuntimeResources {
public:
    template <class T>
    static std::shared_ptr<T> Keep(std::shared_ptr<T> resource) {
        if (resource) List().push_back(resource);
        return resource;
    }
    // Drops the hold (the object goes once nobody else shares it).
    static void Release(Object* resource);
    static void ReleaseAll() { List().clear(); }
    static size_t Count() { return List().size(); }

private:
    static std::vector<std::shared_ptr<Object>>& List();
};

}  // namespace engine
