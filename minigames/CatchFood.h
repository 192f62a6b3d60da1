#pragma once
// Items that fall one after another from random drop positions: Create at once when dropping
// starts, then every dropInterval seconds, each from a position other than the previous one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class CatchFood : public engine::Component {
    SPROUT_OBJECT(CatchFood, engine::Component)
public:
    std::vector<engine::Ref<engine::Transform>> foodList;
    std::vector<engine::Ref<engine::Transform>> dropPosList;
    bool onStart = true;
    float dropSpeed = 3;
    float dropInterval = 2;
    int lastDropIndex = 0;

    void StartDrop();
    void StopDrop();
    void StopDrop(engine::Transform* a, engine::Transform* b, engine::Transform* c);
    void AddFood(engine::Transform* food);
    void AddItemList(const std::vector<engine::Ref<engine::Transform>>& list);
    void AddDropList(const std::vector<engine::Ref<engine::Transform>>& list);
    // Drops the next item (stops dropping when none is left).
    void Create();
    bool IsDropping() const { return dropping_; }
    static void Reflect(engine::TypeBuilder<CatchFood>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    void BeginDropping();
    bool dropping_ = false;
    double nextDropAt_ = 0;
};
