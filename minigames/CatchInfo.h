#pragma once
// What a tap on a fish of the catching game did: the fish and whether the tap caught it.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {
class Node;
template <class T>
class TypeBuilder;
}  // namespace engine

class CatchInfo : public engine::Object {
    SPROUT_OBJECT(CatchInfo, engine::Object)
public:
    engine::Ref<engine::Node> fish;
    bool catchSuc = false;
    static void Reflect(engine::TypeBuilder<CatchInfo>& t);
};
