#pragma once
// The player's car of the lane race: a tap on the lower, middle or upper part of the screen
// changes lane; touching a rival calls onCrash (once with justOnce) and bumps the car into
// another lane; every new contact is reported by the other node's name.
#include <string>
#include <vector>

#include "engine/physics/ContactHandlers.h"
#include "engine/reflect/Delegate.h"
#include "minigames/CarBase.h"

class RaceMyCar : public CarBase, public engine::TriggerHandler2D {
    SPROUT_OBJECT(RaceMyCar, CarBase)
public:
    using Callback = engine::Delegate<>;
    using ItemCallback = engine::Delegate<std::string>;

    Callback m_onCrash;
    ItemCallback m_onGetItem;
    std::vector<std::string> checkList;
    bool m_once = false;

    void Init(ItemCallback onGetItem, Callback onCrash, bool justOnce);
    void OnUpdate() override;
    static void Reflect(engine::TypeBuilder<RaceMyCar>& t);

protected:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

private:
    bool Working() const;
    void CrashCheck(engine::Collider2D* other, bool first);
};
