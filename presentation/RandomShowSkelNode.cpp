/*
 * Runs an endless cycle of delayed calls: OnStart closes, DoClose schedules DoOpen, and DoOpen
 * schedules DoClose, so a full round takes 4 seconds. OnCreate finds the slot and remembers its
 * colour, which DoOpen reuses with a drawn alpha.
 */
#include "presentation/RandomShowSkelNode.h"

#include <random>

#include "boot/RunEnv.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/skeletal/SkelState.h"

using namespace engine;

namespace {
// All elements share this one generator, so the order in which they open decides which draw each
// one gets. The fixed seed makes the sequence the same in every run.
std::mt19937& RandomShowRng() {
    static std::mt19937 rng(20261224u);
    return rng;
}
}  // namespace

void RandomShowSkelNode::SetRandomSeed(uint32_t seed) { RandomShowRng().seed(seed); }

void RandomShowSkelNode::OnCreate() {
    if (!skelAnim) skelAnim = Ref<skeletal::SkeletonSprite>(GetNode()->GetComponent<skeletal::SkeletonSprite>());
    skeletal::Skeleton* sk = skelAnim ? skelAnim->GetSkeleton() : nullptr;
    // Stays -1 while the sprite, its skeleton or the slot is missing; DoOpen then repeats the
    // lookup on each opening.
    slot = sk ? sk->FindSlotIndex(nodeName) : -1;
    if (slot >= 0) curColor = sk->Slots()[static_cast<size_t>(slot)].color;
}

void RandomShowSkelNode::OnStart() { DoClose(); }

void RandomShowSkelNode::Play(const std::string& name) {
    skeletal::SkelState* state = skelAnim ? skelAnim->GetState() : nullptr;
    if (!state) return;
    // An unknown animation is only logged, so the caller still schedules the next step and the
    // cycle goes on.
    try {
        state->SetAnimation(0, name, false);
    } catch (const skeletal::SkelError& e) {
        Log::Warning("RandomShowSkelNode on '" + GetNode()->GetName() + "': " + e.what());
    }
}

void RandomShowSkelNode::DoClose() {
    Play(aniNameClose);
    Ref<RandomShowSkelNode> self(this);
    RunEnv::DelayCall(2.f, [self] {
        if (self) self->DoOpen();
    });
}

void RandomShowSkelNode::DoOpen() {
    if (slot < 0) OnCreate();  // fields given after it came to life (from code)
    std::uniform_real_distribution<float> draw(0.f, 1.f);
    // A draw of 0.3 hides the slot and 0.5 shows it, so both outcomes are equally likely.
    float alpha = draw(RandomShowRng()) < 0.5f ? 0.f : 1.f;
    skeletal::Skeleton* sk = skelAnim ? skelAnim->GetSkeleton() : nullptr;
    // The index is checked again because the sprite may hold another skeleton with fewer slots by
    // now.
    if (sk && slot >= 0 && static_cast<size_t>(slot) < sk->Slots().size()) {
        Color c = curColor;
        c.a = alpha;
        sk->Slots()[static_cast<size_t>(slot)].color = c;
    }
    Play(aniNameOpen);
    Ref<RandomShowSkelNode> self(this);
    RunEnv::DelayCall(2.f, [self] {
        if (self) self->DoClose();
    });
}

void RandomShowSkelNode::Reflect(TypeBuilder<RandomShowSkelNode>& t) {
    t.Base<Component>()
        .Field("nodeName", &RandomShowSkelNode::nodeName, "Name of the slot that blinks.")
        .Field("aniNameClose", &RandomShowSkelNode::aniNameClose, "Animation that closes it.")
        .Field("aniNameOpen", &RandomShowSkelNode::aniNameOpen, "Animation that opens it.")
        .Property("skelAnim", [](RandomShowSkelNode* c) { return c->skelAnim.Get(); },
                  [](RandomShowSkelNode* c, skeletal::SkeletonSprite* v) { c->skelAnim = Ref<skeletal::SkeletonSprite>(v); }, true)
        .Property("curColor", [](RandomShowSkelNode* c) { return c->curColor; })
        .Method("DoClose", &RandomShowSkelNode::DoClose)
        .Method("DoOpen", &RandomShowSkelNode::DoOpen);
}
