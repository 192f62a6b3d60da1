#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "AsyncFixture.h"
#include "engine/async/MainThread.h"

using engine::MainThread;

namespace {

using MainThreadTest = AsyncTest;

// Guards against work running out of order, or twice, or being lost.
TEST_F(MainThreadTest, DrainRunsPostedWorkOnceInOrder) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) MainThread::Post([&order, i] { order.push_back(i); });
    EXPECT_EQ(MainThread::Pending(), 5u);
    EXPECT_EQ(MainThread::Drain(), 5u);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(MainThread::Drain(), 0u);
    EXPECT_EQ(order.size(), 5u);
}

// Guards against a frame looping forever on work that keeps re-posting itself.
TEST_F(MainThreadTest, WorkPostedDuringDrainWaitsForNextDrain) {
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        MainThread::Post(again);
    };
    MainThread::Post(again);
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThread::Drain(), 1u);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(MainThread::Pending(), 1u);
    MainThread::Post({});  // empty work is ignored
    EXPECT_EQ(MainThread::Pending(), 1u);
    again = [] {};  // let the chain end
    MainThread::Drain();
}

// Guards against lost or torn posts when many threads post at once.
TEST_F(MainThreadTest, PostsFromOtherThreadsRunOnTheMainThread) {
    constexpr int kThreads = 8, kPosts = 500;
    const auto mainId = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            EXPECT_FALSE(MainThread::IsMainThread());
            for (int i = 0; i < kPosts; ++i)
                MainThread::Post([&] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    ++ran;
                });
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(MainThread::Drain(), static_cast<size_t>(kThreads * kPosts));
    EXPECT_EQ(ran, kThreads * kPosts);
    EXPECT_EQ(offMain.load(), 0);
}

// Guards against game code running on a worker that calls Drain by mistake.
TEST_F(MainThreadTest, DrainOffTheMainThreadRunsNothing) {
    bool ran = false;
    MainThread::Post([&] { ran = true; });
    size_t count = 99;
    std::thread([&] { count = MainThread::Drain(); }).join();
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(ran);
    EXPECT_EQ(Errors(), 1u);
    MainThread::Drain();
    EXPECT_TRUE(ran);
}

// Guards against one throwing item killing the frame or the items after it.
TEST_F(MainThreadTest, ThrowingWorkIsLoggedAndTheRestRuns) {
    bool after = false;
    MainThread::Post([] { throw std::runtime_error("bad item"); });
    MainThread::Post([&] { after = true; });
    EXPECT_EQ(MainThread::Drain(), 2u);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log->Contains("bad item"));
}

// Guards against a nested Drain re-entering the batch being run.
TEST_F(MainThreadTest, DrainInsideDrainIsRefused) {
    size_t inner = 99;
    MainThread::Post([&] { inner = MainThread::Drain(); });
    MainThread::Drain();
    EXPECT_EQ(inner, 0u);
    EXPECT_EQ(Errors(), 1u);
}

// Guards against the binding not following BindToCurrentThread.
TEST_F(MainThreadTest, BindToCurrentThreadMovesTheMainThread) {
    EXPECT_TRUE(MainThread::IsMainThread());
    bool workerIsMain = false;
    std::thread([&] {
        MainThread::BindToCurrentThread();
        workerIsMain = MainThread::IsMainThread();
    }).join();
    EXPECT_TRUE(workerIsMain);
    EXPECT_FALSE(MainThread::IsMainThread());
    MainThread::BindToCurrentThread();
    EXPECT_TRUE(MainThread::IsMainThread());
}

}  // namespace

#include "engine/async/MainThreadSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"

namespace {

// Guards against the frame loop never draining the queue (continuations would never run).
TEST_F(MainThreadTest, WorldFrameDrainsTheQueueOncePerFrame) {
    engine::World::Reset();
    engine::World::Get().SetClock(std::make_unique<engine::VirtualClock>(0.1));
    engine::MainThreadSystem::Install(engine::World::Get());
    engine::MainThreadSystem::Install(engine::World::Get());  // installing twice drains once
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        MainThread::Post(again);
    };
    MainThread::Post(again);
    engine::World::Get().Frame();
    EXPECT_EQ(runs, 1);
    engine::World::Get().Frame();
    EXPECT_EQ(runs, 2);
    again = [] {};
    engine::World::Get().Frame();
    engine::World::Reset();
}

}  // namespace
