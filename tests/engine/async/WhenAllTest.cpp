/*
 * Checks how WhenAll joins a list of tasks, promises or futures into one task. Each test settles
 * its inputs by hand and drains the main-thread queue, because waiting coroutines resume only
 * there. Results and failures are judged by input position, not by the order of settling. The
 * fixture supplies a fresh queue and the captured log used to count errors.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/WhenAll.h"

using engine::AsyncError;
using engine::Future;
using engine::MainThread;
using engine::Promise;
using engine::Task;
using engine::WhenAll;

namespace {

using WhenAllTest = AsyncTest;

// Turns a future into a task, so the task overload can be driven by the same promises as the
// direct one.
Task<std::string> Echo(Future<std::string> f) { co_return co_await f; }
Task<void> Finish(Future<void> f) { co_await f; }

// Guards against results arriving in completion order instead of input order.
TEST_F(WhenAllTest, ResultsKeepInputOrder) {
    std::vector<Promise<std::string>> promises(4);
    std::vector<Task<std::string>> tasks;
    for (auto& p : promises) tasks.push_back(Echo(p.GetFuture()));
    Task<std::vector<std::string>> all = WhenAll(std::move(tasks));
    // The promises are passed without a move because the loop below still has to resolve them.
    Task<std::vector<std::string>> direct = WhenAll(promises);
    // Settling runs from index 3 down to 0, so completion order is the exact reverse of the
    // expected result. The check at the top of each pass shows that three settled inputs out of
    // four are not enough.
    for (int i = 3; i >= 0; --i) {
        EXPECT_FALSE(all.IsDone());
        promises[i].Resolve("v" + std::to_string(i));
        MainThread::Drain();
    }
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.Result(), (std::vector<std::string>{"v0", "v1", "v2", "v3"}));
    ASSERT_TRUE(direct.IsDone());
    EXPECT_EQ(direct.Result(), all.Result());
}

// Guards against an empty list never finishing.
TEST_F(WhenAllTest, EmptyInputFinishesAtOnce) {
    // No drain follows, so an empty list must already be finished when the call returns.
    auto tasks = WhenAll(std::vector<Task<int>>{});
    auto promises = WhenAll(std::vector<Promise<int>>{});
    auto voids = WhenAll(std::vector<Task<void>>{});
    ASSERT_TRUE(tasks.IsDone());
    EXPECT_TRUE(tasks.Result().empty());
    ASSERT_TRUE(promises.IsDone());
    EXPECT_TRUE(promises.Result().empty());
    EXPECT_TRUE(voids.IsDone());
    EXPECT_NO_THROW(voids.Result());
}

// Guards against WhenAll finishing before every input settled, or reporting the wrong failure.
TEST_F(WhenAllTest, FailureWaitsForAllThenRethrowsTheFirstByPosition) {
    std::vector<Promise<std::string>> promises(3);
    Task<std::vector<std::string>> all = WhenAll(promises);
    // Input 2 fails before input 1, so the earliest failure in time differs from the first by
    // position, and only the latter may be rethrown.
    promises[2].Reject("third failed");
    promises[1].Reject("second failed");
    MainThread::Drain();
    EXPECT_FALSE(all.IsDone()) << "finished before input 0 settled";
    promises[0].Resolve("ok");
    MainThread::Drain();
    ASSERT_TRUE(all.IsDone());
    try {
        all.Result();
        ADD_FAILURE() << "no exception";
    } catch (const AsyncError& e) {
        EXPECT_STREQ(e.what(), "second failed");
    }
    // The failure that is not rethrown still reaches the log, as exactly one error.
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(log->Contains("third failed"));
}

// Guards against the void form skipping inputs.
TEST_F(WhenAllTest, VoidTasksAndFutures) {
    std::vector<Promise<>> promises(3);
    std::vector<Task<void>> tasks;
    std::vector<Future<void>> futures;
    for (auto& p : promises) {
        tasks.push_back(Finish(p.GetFuture()));
        futures.push_back(p.GetFuture());
    }
    Task<void> allTasks = WhenAll(std::move(tasks));
    Task<void> allFutures = WhenAll(std::move(futures));
    // The middle input is left open, so a join that looked only at the first or last one would
    // finish too early.
    promises[0].Resolve();
    promises[2].Resolve();
    MainThread::Drain();
    EXPECT_FALSE(allTasks.IsDone());
    EXPECT_FALSE(allFutures.IsDone());
    promises[1].Resolve();
    MainThread::Drain();
    EXPECT_TRUE(allTasks.IsDone());
    EXPECT_TRUE(allFutures.IsDone());
    EXPECT_NO_THROW(allTasks.Result());
}

}  // namespace
