/*
 * Builds one MapCell per child at creation and lets each cell update itself whenever OnMove runs.
 * The child list is read once, so children added later are not followed.
 */
#include "minigames/DynamicMap.h"

#include "engine/core/Node.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "services/EventMgr.h"

void DynamicMap::OnCreate() {
    mapcells.clear();
    engine::Transform* t = GetNode()->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
        MapCell c;
        c.trans = t->GetChild(i);
        engine::Vector3 scale = c.trans->GetLocalScale();
        engine::Vector2 size(0, 0);
        if (auto* sr = c.trans->GetNode()->GetComponent<engine::SpriteRenderer>()) {
            engine::Rect b = sr->LocalBounds();
            size = {b.width, b.height};
        }
        // Size in the parent's units; a child without a SpriteRenderer gets 0.
        c.mapWidth = size.x * scale.x;
        c.mapHeight = size.y * scale.y;
        // Taken after trans is set, as the starting distance that lastX and lastY hold.
        engine::Vector2 d = c.CameraDistance();
        c.lastX = d.x;
        c.lastY = d.y;
        mapcells.push_back(c);
    }
}

void DynamicMap::OnMove() {
    for (auto& c : mapcells) c.UpdateMap();
}

void DynamicMap::OnDisable() {
    // Peek may give null, in which case there is nothing to unregister from.
    if (auto* bus = EventMgr::Peek()) bus->UnRegAll(engine::Value(static_cast<engine::Object*>(this)));
}

void DynamicMap::OnDestroy() { OnDisable(); }

void DynamicMap::Reflect(engine::TypeBuilder<DynamicMap>& t) {
    t.Base<engine::Component>().Method("OnMove", &DynamicMap::OnMove);
}
