// Sequences: where appended, joined and inserted tweens and callbacks land on the timeline, that
// chained tweens start from where the one before ended, and that the sequence owns its tweens.
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace tween_test;

namespace {

class SequenceTest : public TweenFixture {
protected:
    std::vector<std::pair<std::string, double>> events;
    Delegate<> Mark(std::string what) {
        return [this, what] { events.emplace_back(what, Time::time()); };
    }
};

TEST_F(SequenceTest, TimelineOfAppendJoinInsertIntervalsAndCallbacks) {
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Delay(0.5f).OnComplete(Mark("a")))         // 0.0 - 0.5
        .Join(Tweens::Delay(0.25f).OnComplete(Mark("joined")))   // 0.0 - 0.25
        .AppendInterval(0.25f)                                   // 0.5 - 0.75
        .AppendCallback(Mark("callback"))                        // 0.75
        .Append(Tweens::Delay(0.5f).OnComplete(Mark("b")))       // 0.75 - 1.25
        .InsertCallback(1.0f, Mark("inserted"))                  // 1.0
        .PrependInterval(0.5f);                                  // everything 0.5 later
    s.OnComplete(Mark("sequence"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    RunUntil(3.0);
    const std::vector<std::pair<std::string, double>> expected = {
        {"joined", 0.75}, {"a", 1.0}, {"callback", 1.25}, {"inserted", 1.5}, {"b", 1.75}, {"sequence", 1.75}};
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].first, expected[i].first);
        EXPECT_NEAR(events[i].second, expected[i].second, 1e-9) << events[i].first;
    }
}

// Each step of a chain reads its start when it begins, i.e. where the step before ended.
TEST_F(SequenceTest, ChainedTweensStartWhereThePreviousEnded) {
    Node* n = MakeNode();
    Transform* t = n->GetTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(TransformTweens::Scale(t, {2, 2, 2}, 0.5f).SetEase(Ease::Linear))
        .Append(TransformTweens::Scale(t, {1, 1, 1}, 0.5f).SetEase(Ease::Linear));
    RunUntil(0.25);
    EXPECT_NEAR(t->GetLocalScale().x, 1.5f, 1e-3f);
    RunUntil(0.75);
    EXPECT_NEAR(t->GetLocalScale().x, 1.5f, 1e-3f);
    RunUntil(1.5);
    EXPECT_FLOAT_EQ(t->GetLocalScale().x, 1.f);
}

// With Restart loops the steps run again from the values they started from the first time.
TEST_F(SequenceTest, LoopedSequenceReplaysItsSteps) {
    Transform* t = MakeNode()->GetTransform();
    int pulses = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(TransformTweens::Scale(t, {2, 2, 2}, 0.2f))
        .Append(TransformTweens::Scale(t, {1, 1, 1}, 0.3f).OnComplete([&] { ++pulses; }));
    s.SetLoops(3);
    RunUntil(0.6);
    EXPECT_GT(t->GetLocalScale().x, 1.5f);  // 0.1 s into the second pulse's growth
    RunUntil(3.0);
    EXPECT_EQ(pulses, 3);
    EXPECT_FLOAT_EQ(t->GetLocalScale().x, 1.f);
}

// Completing a sequence passes everything still ahead, in order, with its callbacks.
TEST_F(SequenceTest, KillWithCompletingRunsTheRestInOrder) {
    Transform* t = MakeNode()->GetTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(TransformTweens::Move(t, {1, 0, 0}, 1.f).OnComplete(Mark("first")))
        .AppendCallback(Mark("between"))
        .Append(TransformTweens::Move(t, {1, 5, 0}, 1.f).OnComplete(Mark("second")));
    s.OnComplete(Mark("sequence"));
    RunUntil(0.5);
    s.Kill(true);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].first, "first");
    EXPECT_EQ(events[1].first, "between");
    EXPECT_EQ(events[2].first, "second");
    EXPECT_EQ(events[3].first, "sequence");
    EXPECT_EQ(t->GetPosition(), Vector3(1, 5, 0));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KilledSequenceTakesItsTweensAlong) {
    Tween inner = Tweens::Delay(1.f).OnComplete(Mark("inner"));
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    EXPECT_TRUE(inner.IsNested());
    inner.Kill();  // nested tweens are driven by their sequence only
    EXPECT_TRUE(inner.IsActive());
    RunUntil(0.5);
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    RunUntil(2.0);
    EXPECT_TRUE(events.empty());
}

// A tween that already runs, or already belongs to a sequence, cannot be moved into another.
TEST_F(SequenceTest, OnlyNewTweensJoin) {
    Tween running = Tweens::Delay(1.f);
    Frames(2);
    Sequence late = Tweens::NewSequence();
    late.Append(running);
    EXPECT_FALSE(running.IsNested());
    EXPECT_FLOAT_EQ(late.Duration(), 0.f);

    Tween once = Tweens::Delay(1.f);
    Sequence a = Tweens::NewSequence(), b = Tweens::NewSequence();
    a.Append(once);
    b.Append(once);
    EXPECT_FLOAT_EQ(b.Duration(), 0.f);
    a.Append(a);  // not into itself
    EXPECT_FLOAT_EQ(a.Duration(), 1.f);
    EXPECT_TRUE(log_->Contains("only a new tween can join"));
}

// A step whose target is destroyed is skipped quietly; the rest of the sequence goes on.
TEST_F(SequenceTest, StepWithDestroyedTargetIsSkipped) {
    Node* gone = MakeNode("gone");
    Transform* stays = MakeNode("stays")->GetTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(TransformTweens::Move(gone->GetTransform(), {5, 0, 0}, 0.5f).OnComplete(Mark("gone")))
        .Append(TransformTweens::Move(stays, {0, 3, 0}, 0.5f).OnComplete(Mark("stays")));
    s.OnComplete(Mark("sequence"));
    RunUntil(0.2);
    Object::Destroy(gone);
    RunUntil(2.0);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].first, "stays");
    EXPECT_EQ(events[1].first, "sequence");
    EXPECT_EQ(stays->GetPosition(), Vector3(0, 3, 0));
}

// A sequence given a target is dropped with it, and found by it.
TEST_F(SequenceTest, SequenceWithTargetIsFoundAndDroppedByIt) {
    Node* n = MakeNode();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::Delay(1.f)).SetTarget(n->GetTransform());
    s.OnComplete(Mark("sequence"));
    EXPECT_TRUE(Tweens::IsTweening(n->GetTransform()));
    RunUntil(0.5);
    Object::Destroy(n);
    RunUntil(2.0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(s.IsActive());
}

}  // namespace
