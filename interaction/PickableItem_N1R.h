#pragma once
// A pick-up item that idles with random animations and, once dragged and released, flies to
// its target and settles there. The item cannot be picked during its first 4 s.
//
// Idle routine, repeated: wait 1..hideTime s; animator integer "State" = a random entry of
// showStateList; wait 1..showTime s and one more frame; "State" = 0. The drag input that the
// scene binds calls OnDragStart, OnDragStop and OnDrop. Messages go out on the typed
// messenger: "PlaySound" / "PlayLangSound" (a text) and "Put" (none).
#include <random>
#include <vector>

#include "interaction/PickableItem.h"

namespace engine {
class Animator;
}

class PickableItem_N1R : public PickableItem {
    SPROUT_OBJECT(PickableItem_N1R, PickableItem)
public:
    engine::Ref<engine::Animator> anim;
    float showTime = 2;
    float hideTime = 3;
    engine::Ref<engine::Node> target;
    std::vector<int> showStateList;

    static constexpr float kPickDelay = 4;
    static constexpr float kFlyTime = 0.4f;
    static constexpr int kSortingRaise = 60;

    void OnDragStart(engine::Node* node);
    void OnDragStop(engine::Node* node);
    void OnDrop(engine::Node* node);

    static void Reflect(engine::TypeBuilder<PickableItem_N1R>& t);

protected:
    void OnStart() override;
    void OnTick() override;

private:
    enum class Idle { Hidden, Showing, LastFrame };
    void SetAnim(const char* name, int value);
    void ScheduleHide();
    engine::Node* Marker() const;

    Idle idle_ = Idle::Hidden;
    double idleDue_ = 0;
    double pickableAt_ = 0;
    bool pickPending_ = false;
    std::mt19937 rng_{0x9E3779B9u};
};
