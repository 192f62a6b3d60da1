/*
 * Polls a shared finish flag on each tick; while it is set the camera is held in place, and the
 * panel and stars are filled in once. The static isFinish and MyScore carry the result in from
 * other code, while isShow belongs to the instance and makes the filling happen a single time.
 */
#include "levels/FinishUi.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine//core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

void FinishUi::OnTick() {
    if (!isFinish) return;
    if (auto* cam = MainCamera.Get()) {
        engine::Transform* t = cam->GetNode()->GetTransform();
        // Set again on each finished tick; only z keeps its value.
        t->SetPosition(engine::Vector3(0, 4.5f, t->GetPosition().z));
        cam->orthographicSize = 3.15f;
    }
    if (!isShow) return;
    // MyScore must be final before isFinish is seen here, as a later change no longer reaches the
    // stars.
    isShow = false;
    if (auto* p = Panel.Get()) p->SetActive(true);
    int score = std::clamp(MyScore, 0, 3);
    engine::Node* full[] = {Star1.Get(), Star2.Get(), Star3.Get()};
    engine::Node* base[] = {Star_base1.Get(), Star_base2.Get(), Star_base3.Get()};
    for (int i = 0; i < 3; ++i) {
        // One of each pair is shown: a score of 2 lights the first two stars and leaves the third
        // base.
        if (full[i]) full[i]->SetActive(i < score);
        if (base[i]) base[i]->SetActive(i >= score);
    }
}

void FinishUi::Reflect(engine::TypeBuilder<FinishUi>& t) {
    t.Base<engine::Component>()
        .Field("MainCamera", &FinishUi::MainCamera, "Camera placed over the panel")
        .Field("Panel", &FinishUi::Panel, "The result panel")
        .Field("Star_base1", &FinishUi::Star_base1, "Empty first star")
        .Field("Star_base2", &FinishUi::Star_base2, "Empty second star")
        .Field("Star_base3", &FinishUi::Star_base3, "Empty third star")
        .Field("Star1", &FinishUi::Star1, "Full first star")
        .Field("Star2", &FinishUi::Star2, "Full second star")
        .Field("Star3", &FinishUi::Star3, "Full third star")
        .StaticProperty("MyScore", [] { return MyScore; }, [](int v) { MyScore = v; })
        .StaticProperty("isFinish", [] { return isFinish; }, [](bool v) { isFinish = v; })
        .Field("isShow", &FinishUi::isShow, "Whether the panel is still to be shown");
}
