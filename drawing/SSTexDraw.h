#pragma once
// A switch over a list of sprites: one shown at a time, all hidden, masks on or off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

class SSTexDraw : public engine::Component {
    SPROUT_OBJECT(SSTexDraw, engine::Component)
public:
    enum class State : int { Normal = 0, Run = 1 };
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteList;

    void ShowSprite(int idx);
    void Hide();
    void EnableMask();
    void DisableMask();
    static void Reflect(engine::TypeBuilder<SSTexDraw>& t);

protected:
    void OnStart() override;
};
