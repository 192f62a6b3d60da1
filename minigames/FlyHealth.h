#pragma once
// Hit points of a flyer or an enemy; at 0 or below the node is destroyed.
#include "engine/core/Component.h"

class FlyHealth : public engine::Component {
    SPROUT_OBJECT(FlyHealth, engine::Component)
public:
    int hp = 1;
    bool isEnemy = true;

    void Damage(int damageCount);
    static void Reflect(engine::TypeBuilder<FlyHealth>& t);
};
