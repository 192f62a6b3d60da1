#pragma once
// The star result panel. A mini-game sets the shared `MyScore` (0 to 3 stars) and `isFinish`;
// while `isFinish` is set the main camera is placed over the panel and, the first time, the
// panel shows full stars for the score and empty bases for the rest. A score outside 0..3 is
// clamped.
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"

class FinishUi : public engine::Component {
    SPROUT_OBJECT(FinishUi, engine::Component)
public:
    engine::Ref<engine::Camera> MainCamera;
    engine::Ref<engine::Node> Panel, Star_base1, Star_base2, Star_base3, Star1, Star2, Star3;
    static inline int MyScore = 0;
    static inline bool isFinish = false;
    bool isShow = true;

    static void Reflect(engine::TypeBuilder<FinishUi>& t);

protected:
    void OnTick() override;
};
