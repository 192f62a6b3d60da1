// The animation phase runs its systems in the declared slot order, whatever order they were
// installed in, and a system installed while the phase runs does not make another run twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"

namespace {

using namespace engine;

struct Recorder : FrameSystem {
    std::string name;
    std::string* out;
    std::function<void()> during;
    Recorder(std::string n, std::string* o) : name(std::move(n)), out(o) {}
    void RunPhase(FramePhase) override {
        *out += name + " ";
        if (during) {
            auto fn = std::move(during);
            during = nullptr;
            fn();
        }
    }
};

TEST(FramePhaseTest, AnimationSlotsFixTheOrder) {
    World::Reset();
    std::string order;
    Recorder audio("audio", &order), timeline("timeline", &order), skeletal("skeletal", &order), clips("clips", &order),
        tweens("tweens", &order), other("other", &order);
    World& w = World::Get();
    w.AddSystem(&audio, AnimationSlot::Audio);
    w.AddSystem(FramePhase::Animation, &other);  // no slot: after the timelines, before audio
    w.AddSystem(&timeline, AnimationSlot::Timeline);
    w.AddSystem(&clips, AnimationSlot::ClipAnimation);
    w.AddSystem(&skeletal, AnimationSlot::Skeletal);
    // The first tween made during clip animation joins in front of the running system.
    clips.during = [&] { w.AddSystem(&tweens, AnimationSlot::Tweens); };
    w.Frame();
    EXPECT_EQ(order, "clips skeletal timeline other audio ");
    order.clear();
    w.Frame();
    EXPECT_EQ(order, "tweens clips skeletal timeline other audio ");
    // A system that leaves while the phase runs does not make the next one skip or repeat.
    order.clear();
    skeletal.during = [&] { w.RemoveSystem(&clips); };
    w.Frame();
    EXPECT_EQ(order, "tweens clips skeletal timeline other audio ");
    World::Reset();
}

}  // namespace
