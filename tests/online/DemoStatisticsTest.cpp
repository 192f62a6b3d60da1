// A headless demo run with a log service configured sends its statistics there: the virtual
// user's creation and the downloads of the boot.
#include <cstdlib>

#include "tests/online/OnlineFixture.h"

#ifdef SPROUT_EXE
TEST_F(OnlineTest, HeadlessDemoRunSendsStatistics) {
    std::string cmd = "SPROUT_STATISTICS_HOST=" + logs.Root() + " " SPROUT_EXE " --headless --assets " SPROUT_DEMO_ASSETS_DIR
                      " --data " + data.Path() + "/demo-data --frames 120 > " + data.Path() + "/run.log 2>&1";
    // The run blocks this thread; the log service answers on its own threads.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_EQ(logs.Events("GuestCreateEvent").size(), 1u);
    EXPECT_FALSE(logs.Events("ResourceEvent").empty());
    for (auto& r : logs.Requests()) {
        EXPECT_EQ(r.params["game_id"], "1058");
        EXPECT_EQ(r.keys.back(), "event_paramter");
    }
}
#endif
