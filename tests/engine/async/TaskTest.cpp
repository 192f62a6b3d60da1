#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/Promise.h"
#include "engine/async/Task.h"

using engine::AsyncError;
using engine::Future;
using engine::MainThread;
using engine::Promise;
using engine::Task;

namespace {

using TaskTest = AsyncTest;

Task<int> Immediate(int v) { co_return v; }

Task<int> Wait(Future<int> f) { co_return co_await f; }

Task<int> PlusOne(Future<int> f) {
    Task<int> inner = Wait(f);
    int v = co_await inner;
    co_return v + 1;
}

Task<int> Nested(Future<int> f, int depth) {
    if (depth == 0) co_return co_await f;
    co_return 1 + co_await Nested(f, depth - 1);
}

Task<int> Throws(Future<int> f, std::string message) {
    co_await f;
    throw std::runtime_error(message);
}

Task<void> ThrowsAtOnce() {
    throw std::runtime_error("thrown before any suspension");
    co_return;
}

Task<std::string> Catch(Task<int> inner) {
    try {
        co_await inner;
    } catch (const std::exception& e) {
        co_return std::string("caught: ") + e.what();
    }
    co_return "nothing thrown";
}

struct Flag {
    bool* destroyed;
    ~Flag() { *destroyed = true; }
};

// Counts live instances; a coroutine parameter lives exactly as long as the coroutine frame.
struct FrameProbe {
    static inline int live = 0;
    FrameProbe() { ++live; }
    FrameProbe(const FrameProbe&) { ++live; }
    FrameProbe(FrameProbe&&) noexcept { ++live; }
    ~FrameProbe() { --live; }
};

Task<void> WithLocal(Future<int> f, bool* destroyed, bool* finished, FrameProbe = {}) {
    Flag flag{destroyed};
    co_await f;
    *finished = true;
}

Task<std::unique_ptr<int>> MakeUnique(Future<int> f) { co_return std::make_unique<int>(co_await f); }

Task<std::string> ToText(Future<int> f) { co_return std::to_string(co_await f); }

Task<std::string> Consume(Task<std::string> t) { co_return co_await std::move(t); }

Task<int> AddTen(Task<int>& t) { co_return 10 + co_await t; }

Task<int> TakeUnique(Future<int> f) {
    std::unique_ptr<int> p = co_await MakeUnique(f);
    co_return *p;
}

// Guards against a lazily started task: the body must run inside the call.
TEST_F(TaskTest, StartsEagerly) {
    Task<int> t = Immediate(5);
    ASSERT_TRUE(t.IsDone());
    EXPECT_EQ(t.Result(), 5);
    Task<int> empty;
    EXPECT_FALSE(empty.Valid());
    EXPECT_THROW(empty.Result(), std::logic_error);
}

// Guards against awaits of finished work costing frames: a chain completes in the drain that
// delivers the promise's value.
TEST_F(TaskTest, NestedTasksFinishInOneDrain) {
    Promise<int> p;
    Task<int> outer = PlusOne(p.GetFuture());
    Task<int> deep = Nested(p.GetFuture(), 20);
    EXPECT_FALSE(outer.IsDone());
    EXPECT_THROW(outer.Result(), std::logic_error);
    p.Resolve(41);
    EXPECT_EQ(MainThread::Drain(), 2u);
    ASSERT_TRUE(outer.IsDone());
    EXPECT_EQ(outer.Result(), 42);
    ASSERT_TRUE(deep.IsDone());
    EXPECT_EQ(deep.Result(), 61);
    EXPECT_EQ(MainThread::Pending(), 0u);
}

// Guards against exceptions being lost between a task and its awaiter, whether the awaiter
// waits for the failure or finds the task already failed.
TEST_F(TaskTest, ExceptionsPropagateToTheAwaiter) {
    Promise<int> p;
    Task<std::string> later = Catch(Throws(p.GetFuture(), "late failure"));
    Task<std::string> atOnce = Catch(Throws(Promise<int>{}.GetFuture(), "abandoned"));
    p.Resolve(1);
    DrainAll();
    ASSERT_TRUE(later.IsDone());
    EXPECT_EQ(later.Result(), "caught: late failure");
    ASSERT_TRUE(atOnce.IsDone());
    EXPECT_EQ(atOnce.Result().rfind("caught: promise abandoned", 0), 0u) << atOnce.Result();
    EXPECT_EQ(Errors(), 0u);
}

// Guards against Result() hiding a failure.
TEST_F(TaskTest, ResultRethrows) {
    Task<void> t = ThrowsAtOnce();
    ASSERT_TRUE(t.IsDone());
    EXPECT_TRUE(t.Failed());
    EXPECT_THROW(t.Result(), std::runtime_error);
}

// Guards against a fire-and-forget task that throws terminating the process or failing silently.
TEST_F(TaskTest, UnawaitedFailureIsLoggedOnce) {
    ThrowsAtOnce();  // dropped at once
    Promise<int> p;
    Throws(p.GetFuture(), "after a wait");  // dropped while waiting
    EXPECT_EQ(Errors(), 1u);
    p.Resolve(0);
    DrainAll();
    EXPECT_EQ(Errors(), 2u);
    EXPECT_TRUE(log->Contains("thrown before any suspension"));
    EXPECT_TRUE(log->Contains("after a wait"));
}

// Guards against logging a failure that the owner does observe later.
TEST_F(TaskTest, ObservedFailureIsNotLogged) {
    {
        Task<void> t = ThrowsAtOnce();
        EXPECT_THROW(t.Result(), std::runtime_error);
    }
    EXPECT_EQ(Errors(), 0u);
}

// Guards against use-after-free when the Task handle dies before the body finishes: the body must
// still run to its end and its frame be freed exactly once (ASan/LSan check the latter).
TEST_F(TaskTest, DroppedTaskStillFinishesSafely) {
    Promise<int> p;
    bool destroyed = false, finished = false;
    { Task<void> t = WithLocal(p.GetFuture(), &destroyed, &finished); }
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(FrameProbe::live, 1);
    p.Resolve(1);
    MainThread::Drain();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(FrameProbe::live, 0) << "coroutine frame leaked";
}

// Guards against freeing the frame while a handle still reads it, or never freeing it.
TEST_F(TaskTest, FrameLivesUntilBothHandleAndBodyAreDone) {
    Promise<int> p;
    bool destroyed = false, finished = false;
    Task<void> t = WithLocal(p.GetFuture(), &destroyed, &finished);
    Task<void> second = t.Share();
    p.Resolve(1);
    MainThread::Drain();
    EXPECT_TRUE(t.IsDone());
    EXPECT_EQ(FrameProbe::live, 1) << "frame freed while handles remain";
    t = {};
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(FrameProbe::live, 1);
    second = {};
    EXPECT_EQ(FrameProbe::live, 0) << "coroutine frame leaked";
}

// Guards against a dropped task whose promise is abandoned leaking its frame or locals.
TEST_F(TaskTest, DroppedTaskUnwindsWhenItsPromiseIsAbandoned) {
    bool destroyed = false, finished = false;
    {
        Promise<int> p;
        WithLocal(p.GetFuture(), &destroyed, &finished);
    }
    DrainAll();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(FrameProbe::live, 0) << "coroutine frame leaked";
    EXPECT_EQ(Errors(), 1u);  // the abandoned-promise failure nobody awaited
}

// Guards against the second of several awaiters being forgotten.
TEST_F(TaskTest, SeveralAwaitersAllResume) {
    Promise<int> p;
    Task<int> shared = Wait(p.GetFuture());
    std::vector<Task<int>> waiters;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        waiters.push_back(AddTen(shared));
        shared.Then([&](const int& v) { seen.push_back(v); });
    }
    p.Resolve(9);
    DrainAll();
    EXPECT_EQ(seen, (std::vector<int>{9, 9, 9}));
    for (auto& w : waiters) {
        ASSERT_TRUE(w.IsDone());
        EXPECT_EQ(w.Result(), 19);
    }
    EXPECT_EQ(shared.Result(), 9);
}

// Guards against Then calling back inline for a finished task, and against it losing errors.
TEST_F(TaskTest, ThenOnTasks) {
    Task<int> done = Immediate(3);
    int got = 0;
    done.Then([&](const int& v) { got = v; });
    EXPECT_EQ(got, 0);
    MainThread::Drain();
    EXPECT_EQ(got, 3);

    std::string error;
    ThrowsAtOnce().Then([] { ADD_FAILURE(); }, [&](const std::string& e) { error = e; });
    DrainAll();
    EXPECT_EQ(error, "thrown before any suspension");
    EXPECT_EQ(Errors(), 0u);
}

// Guards against an rvalue await moving the value out from under a Then that still needs it, and
// checks move-only results pass through.
TEST_F(TaskTest, RvalueAwaitMovesOnlyWhenNobodyElseReads) {
    Promise<int> p;
    Task<int> unique = TakeUnique(p.GetFuture());
    Task<std::unique_ptr<int>> shared = MakeUnique(p.GetFuture());
    p.Resolve(4);
    DrainAll();
    ASSERT_TRUE(unique.IsDone());
    EXPECT_EQ(unique.Result(), 4);
    ASSERT_TRUE(shared.IsDone());
    ASSERT_TRUE(shared.Result());
    EXPECT_EQ(*shared.Result(), 4);

    for (bool thenFirst : {true, false}) {
        SCOPED_TRACE(thenFirst ? "Then registered first" : "await registered first");
        Promise<int> q;
        Task<std::string> text = ToText(q.GetFuture());
        std::string fromThen;
        Task<std::string> consumer;
        if (!thenFirst) consumer = Consume(text.Share());
        text.Then([&](const std::string& s) { fromThen = s; });
        if (thenFirst) consumer = Consume(text.Share());
        text = {};
        q.Resolve(12);
        DrainAll();
        EXPECT_EQ(fromThen, "12");
        ASSERT_TRUE(consumer.IsDone());
        EXPECT_EQ(consumer.Result(), "12");
    }
}

}  // namespace
