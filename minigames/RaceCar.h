#pragma once
// A rival of the lane race: sits in a random lane; once placed to be overtaken it falls back
// at (race speed − rival speed) and reports the first time the player's car has passed it.
#include "engine/reflect/Delegate.h"
#include "minigames/CarBase.h"

class RaceCar : public CarBase {
    SPROUT_OBJECT(RaceCar, CarBase)
public:
    using Callback = engine::Delegate<>;

    bool m_beChased = false;
    bool m_sendMsg = false;
    Callback m_OnBeChased;

    void Init(Callback ua);
    // Places the rival just beyond the right edge of the view (viewport x 1.15).
    void WillBeChased();
    void OnUpdate() override;
    static void Reflect(engine::TypeBuilder<RaceCar>& t);
};
