/*
 * Detects the end of a slingshot level and reports its score. Each tick rebuilds the pig and bird
 * lists from the scene roots; the first tick that finds either list empty starts a delay, after
 * which Finish asks the level's Score and signals the result panel. The level classes differ in
 * their Score rule, except level 0, whose empty tick turns the detection off.
 */
#include "minigames/SlingshotLevelControl.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "levels/FinishUi.h"

namespace {

void SlingshotCollect(engine::Node* n, std::vector<engine::Ref<engine::Node>>& pigs, std::vector<engine::Ref<engine::Node>>& birds) {
    // Returning here skips the whole subtree, so tagged nodes below an inactive or dying parent
    // are not counted.
    if (!n->GetActiveInHierarchy() || n->IsDestroyPending()) return;
    if (n->CompareTag("Pig1")) pigs.emplace_back(n);
    else if (n->CompareTag("Bird1")) birds.emplace_back(n);
    for (auto& c : n->Children()) SlingshotCollect(c.get(), pigs, birds);
}

}  // namespace

void SlingshotLevelControl::OnTick() {
    Pig1s.clear();
    Bird1s.clear();
    engine::World::Get().Scenes().ForEachRoot([this](engine::Node* root) { SlingshotCollect(root, Pig1s, Bird1s); });
    if (!isFinish || (!Pig1s.empty() && !Bird1s.empty())) return;
    // True means the end is still to come. Clearing it before the delay starts keeps later ticks
    // from starting another one.
    isFinish = false;
    // The component may be destroyed during the delay; the Ref then gives null and Finish is not
    // called.
    engine::Ref<SlingshotLevelControl> self(this);
    engine::Tweens::Delay(kFinishDelay).OnComplete(engine::Delegate<>([self] {
        if (SlingshotLevelControl* c = self.Get()) c->Finish();
    }));
}

void SlingshotLevelControl::Finish() {
    // The result panel's shared score and flag; the panel shows itself once the flag is set.
    int score = 0;
    // The lists keep updating during the delay, so a pig lost in that time still counts. The score
    // is written before the flag because the flag is what makes the panel appear.
    if (Score(static_cast<int>(Pig1s.size()), static_cast<int>(Bird1s.size()), score)) FinishUi::MyScore = score;
    FinishUi::isFinish = true;
}

bool SlingshotLevel1Control::Score(int pigs, int, int& score) const {
    score = pigs == 1 ? 0 : 3;
    return true;
}

bool SlingshotLevel2Control::Score(int pigs, int birds, int& score) const {
    // Any pig left gives 0. With none left, exactly one bird gives 3 and any other count gives 2.
    score = pigs > 0 ? 0 : birds == 1 ? 3 : 2;
    return true;
}

bool SlingshotLevel3Control::Score(int pigs, int birds, int& score) const {
    if (pigs > 0) score = 0;
    else if (birds == 2) score = 3;
    else if (birds == 1) score = 2;
    else return false;
    return true;
}

void SlingshotLevelControl::Reflect(engine::TypeBuilder<SlingshotLevelControl>& t) {
    using C = SlingshotLevelControl;
    t.Base<engine::Component>()
        .Field("Pig1s", &C::Pig1s, "the nodes tagged \"Pig1\" at the last frame tick", false)
        .Field("Bird1s", &C::Bird1s, "the nodes tagged \"Bird1\" at the last frame tick", false)
        .Field("isFinish", &C::isFinish, "the end has not been triggered yet");
}
void SlingshotLevel0Control::Reflect(engine::TypeBuilder<SlingshotLevel0Control>& t) { t.Base<SlingshotLevelControl>(); }
void SlingshotLevel1Control::Reflect(engine::TypeBuilder<SlingshotLevel1Control>& t) { t.Base<SlingshotLevelControl>(); }
void SlingshotLevel2Control::Reflect(engine::TypeBuilder<SlingshotLevel2Control>& t) { t.Base<SlingshotLevelControl>(); }
void SlingshotLevel3Control::Reflect(engine::TypeBuilder<SlingshotLevel3Control>& t) { t.Base<SlingshotLevelControl>(); }
