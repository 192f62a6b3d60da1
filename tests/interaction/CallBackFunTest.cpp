// The once-record: both callbacks run on Call; a once-record is spent after its first Call and
// stays callable (doing nothing); a callback that drops the record's holder is safe.
#include <gtest/gtest.h>

#include "interaction/CallBackFun.h"

namespace {

TEST(CallBackFunTest, OnceRecordsAreSpentNotRemoved) {
    int plain = 0, withArg = 0;
    engine::Value seen;
    CallBackFun a(CallBackFun::Callback([&] { ++plain; }), true);
    CallBackFun b(ActionEx([&](engine::Value v) {
                      ++withArg;
                      seen = v;
                  }),
                  false);
    a.Call(engine::Value(3));
    a.Call(engine::Value(4));
    b.Call(engine::Value(5));
    b.Call(engine::Value(6));
    EXPECT_EQ(plain, 1);
    EXPECT_FALSE(a.HasCallback());
    EXPECT_EQ(withArg, 2);
    EXPECT_EQ(seen.AsInt(), 6);

    // The callback releases the last owner of its own record.
    auto holder = std::make_shared<CallBackFun>(CallBackFun::Callback(), true);
    holder->FunEx = ActionEx([&](engine::Value) { holder.reset(); });
    CallBackFunPtr keep = holder;
    holder->Call();
    EXPECT_FALSE(holder);
    EXPECT_FALSE(keep->HasCallback());
}

}  // namespace
