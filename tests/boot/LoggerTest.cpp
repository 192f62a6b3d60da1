// Framework log lines: the exact format and the once-per-process switch.
#include <gtest/gtest.h>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "engine/core/Log.h"

namespace game {
// Logs through Logger with a capturing sink attached and checks the text and level of what
// arrives. A Logger::level of -1 makes the next call read LOGSTATEKEY from LocalStorage, and the
// value then holds until level is -1 again.
class Loader {};
}  // namespace game

namespace {

TEST(LoggerTest, FormatAndTheSwitchReadOnce) {
    auto capture = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(capture);
    LocalStorage::Instance().SetInt("LOGSTATEKEY", 1);
    Logger::level = -1;
    Logger::Log<game::Loader>("Start", "hello");
    LocalStorage::Instance().SetInt("LOGSTATEKEY", 0);  // takes effect at the next start only
    Logger::Log<game::Loader>("Start", "still on");
    Logger::level = -1;  // a new process
    Logger::Log<game::Loader>("Start", "now off");
    Logger::Warning<game::Loader>("Run", "warn");
    Logger::Error<game::Loader>("Run", "err");
    auto lines = capture->Lines();
    engine::Log::RemoveSink(capture);
    // Five calls give four lines: "now off" is dropped, while the warning and the error pass with
    // the switch off.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "【QYX】【Loader】 【Start】 hello");
    EXPECT_EQ(lines[1].text, "【QYX】【Loader】 【Start】 still on");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[3].text, "【QYX】【Loader】 【Run】 err");
    EXPECT_EQ(lines[3].level, engine::LogLevel::Error);
    // The stored key and the cached level both outlive this test, so both are put back.
    LocalStorage::Instance().Clear("LOGSTATEKEY");
    Logger::level = -1;
}

}  // namespace
