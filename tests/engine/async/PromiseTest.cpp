#include <atomic>
#include <string>
#include <thread>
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

using PromiseTest = AsyncTest;

Task<std::string> AwaitText(Future<std::string> future, std::thread::id* resumedOn = nullptr) {
    std::string text = co_await future;
    if (resumedOn) *resumedOn = std::this_thread::get_id();
    co_return text;
}

Task<void> AwaitVoid(Promise<> promise, bool* resumed) {
    co_await promise;
    *resumed = true;
}

// Guards against a second settlement overwriting the first.
TEST_F(PromiseTest, SettlesOnlyOnce) {
    struct Case {
        const char* name;
        bool resolveFirst;
    };
    for (const Case& c : {Case{"resolve first", true}, Case{"reject first", false}}) {
        SCOPED_TRACE(c.name);
        Promise<int> p;
        EXPECT_FALSE(p.IsDone());
        EXPECT_TRUE(c.resolveFirst ? p.Resolve(1) : p.Reject("first"));
        EXPECT_FALSE(p.Resolve(2));
        EXPECT_FALSE(p.Reject("second"));
        EXPECT_TRUE(p.IsDone());
        auto f = p.GetFuture();
        if (c.resolveFirst) {
            EXPECT_TRUE(f.IsResolved());
            EXPECT_EQ(f.Result(), 1);
        } else {
            EXPECT_TRUE(f.IsRejected());
            EXPECT_EQ(f.Error(), "first");
            EXPECT_THROW(f.Result(), AsyncError);
        }
    }
}

// Guards against two threads both believing they settled the promise.
TEST_F(PromiseTest, RacingResolversHaveExactlyOneWinner) {
    Promise<int> p;
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] {
            if (p.Resolve(i)) ++winners;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(winners.load(), 1);
}

// Guards against game code running inside the resolving call (e.g. inside a network callback).
TEST_F(PromiseTest, ContinuationRunsOnlyAtTheNextDrain) {
    Promise<std::string> p;
    Task<std::string> task = AwaitText(p.GetFuture());
    EXPECT_FALSE(task.IsDone());
    p.Resolve("hello");
    EXPECT_FALSE(task.IsDone()) << "resumed inline inside Resolve";
    MainThread::Drain();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "hello");
}

// Guards against Then calling back synchronously (before or inside the call that registers it).
TEST_F(PromiseTest, ThenNeverCallsBackInline) {
    for (bool settledFirst : {false, true}) {
        SCOPED_TRACE(settledFirst ? "already resolved" : "resolved later");
        Promise<int> p;
        if (settledFirst) p.Resolve(7);
        int got = 0;
        p.Then([&](const int& v) { got = v; });
        if (!settledFirst) p.Resolve(7);
        EXPECT_EQ(got, 0);
        MainThread::Drain();
        EXPECT_EQ(got, 7);
    }
}

// Guards against continuations running on the worker thread that resolved the promise.
TEST_F(PromiseTest, ResolvedOnAWorkerResumesOnTheMainThread) {
    Promise<std::string> p;
    std::thread::id resumedOn;
    Task<std::string> task = AwaitText(p.GetFuture(), &resumedOn);
    std::thread([p] { p.Resolve("from worker"); }).join();
    EXPECT_FALSE(task.IsDone());
    MainThread::Drain();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "from worker");
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

// Guards against a rejection being lost or turning into a crash instead of an exception.
TEST_F(PromiseTest, RejectionReachesAwaitersAndThen) {
    Promise<std::string> p;
    Task<std::string> task = AwaitText(p.GetFuture());
    std::string thenError;
    bool thenValue = false;
    p.Then([&](const std::string&) { thenValue = true; }, [&](const std::string& e) { thenError = e; });
    p.Reject("404 not found");
    MainThread::Drain();
    ASSERT_TRUE(task.IsDone());
    try {
        task.Result();
        ADD_FAILURE() << "no exception";
    } catch (const AsyncError& e) {
        EXPECT_STREQ(e.what(), "404 not found");
    }
    EXPECT_EQ(thenError, "404 not found");
    EXPECT_FALSE(thenValue);
}

// Guards against a silently swallowed rejection when Then has no error callback.
TEST_F(PromiseTest, ThenWithoutErrorCallbackLogsTheRejection) {
    Promise<int> p;
    p.Then([](const int&) {});
    p.Reject("quota exceeded");
    DrainAll();
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(log->Contains("quota exceeded"));
}

// Guards against awaiters waiting forever on a promise whose producer went away.
TEST_F(PromiseTest, AbandonedPromiseRejectsItsWaiters) {
    Future<std::string> future;
    Task<std::string> task;
    {
        Promise<std::string> p;
        future = p.GetFuture();
        task = AwaitText(future);
    }
    EXPECT_TRUE(future.IsRejected());
    MainThread::Drain();
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), AsyncError);
    EXPECT_NE(future.Error().find("abandoned"), std::string::npos);
}

// Guards against the void specialisation not resuming or resuming inline.
TEST_F(PromiseTest, VoidPromise) {
    Promise<> p;
    bool resumed = false;
    Task<void> task = AwaitVoid(p, &resumed);
    EXPECT_TRUE(p.Resolve());
    EXPECT_FALSE(p.Resolve());
    EXPECT_FALSE(resumed);
    MainThread::Drain();
    EXPECT_TRUE(resumed);
    EXPECT_NO_THROW(task.Result());
}

// Guards against awaiting an already settled promise costing a frame.
TEST_F(PromiseTest, AwaitingASettledPromiseContinuesAtOnce) {
    Promise<std::string> p;
    p.Resolve("ready");
    Task<std::string> task = AwaitText(p.GetFuture());
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "ready");
}

// Guards against awaiting a default-constructed future crashing.
TEST_F(PromiseTest, EmptyFutureThrowsInsteadOfCrashing) {
    Task<std::string> task = AwaitText(Future<std::string>{});
    ASSERT_TRUE(task.IsDone());
    EXPECT_THROW(task.Result(), AsyncError);
}

}  // namespace
