/*
 * Finds the shared node among active ones and creates it only when missing.
 */
#include "boot/DDOLSingleton.h"

namespace ddol {

engine::Node* FindOrCreateNode() {
    auto& scenes = engine::World::Get().Scenes();
    if (engine::Node* n = scenes.FindActive(kNodeName)) return n;
    return engine::Node::Create(kNodeName);
}

}  // namespace ddol
