#pragma once
// Screen effects: particle object templates of the bundle "hall/se", spawned from object pools
// at a screen position and returned to their pool when their last particle system stops
// (SECallBack). A persistent service on the node "DDOLGameObject".
#include <map>
#include <string>

#include "boot/DDOLSingleton.h"
#include "engine/core/Math.h"

namespace engine {
class Node;
class Transform;
}  // namespace engine

class SEManger : public DDOLSingleton<SEManger> {
    SPROUT_OBJECT(SEManger, engine::Component)
public:
    // Effect name → object pool id.
    std::map<std::string, int> dic;

    // Spawns the effect `SEName` at the screen point `ScreenVector` (x, y in pixels, z depth)
    // seen through the camera on `camera`, at world z 0, with the sorting order `order` and,
    // when `colorText` is a colour text, that start colour on its root. nullptr when the
    // template is missing (an error line names it).
    engine::Node* SpawnSEwithScreen(const std::string& SEName, const engine::Vector3& ScreenVector,
                                    engine::Node* camera, int order, const std::string& colorText);
    // Clears every effect pool and forgets them.
    void ClearAllSE();
    void SetSESortID(const std::string& id, engine::Node* node);
    void SetSESortOrder(int Order, engine::Node* node);
    void SetSECallBack(engine::Node* node);

    static void Reflect(engine::TypeBuilder<SEManger>& t);

private:
    int PoolFor(const std::string& SEName);
    // The templates behind the ids, to find a pool again after the pool manager dropped them all.
    std::map<std::string, engine::Ref<engine::Node>> templates_;
};
