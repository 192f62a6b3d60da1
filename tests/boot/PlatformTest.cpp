// Platform configuration: the desktop values, the Android path through the native double,
// packaged-file reading, device facts, digests and QR codes.
#include <gtest/gtest.h>

#include "boot/LocalStorage.h"
#include "boot/Logger.h"
#include "boot/Platform.h"
#include "boot/PlatformConfig.h"
#include "boot/PlatformConfigAndroid.h"
#include "boot/PlatformConfigPC.h"
#include "boot/Profiler.h"
#include "boot/StatisticsSink.h"
#include "boot/Util.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "tests/support/FakeNative.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the static Platform calls against the PC configuration and against an Android one whose
// native class is a recording double. The configuration, native runtime, log level and statistics
// sink are process-wide, so the fixture puts them back to a neutral state around its tests.
// UseAndroid switches a test to the double, and the capture sink lets tests check log lines as
// well as return values. The UtilTest cases need no fixture and cover screen size, digests, QR
// codes, node search and the profiler.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::AddSink(log);
        // A level other than -1 keeps Logger from reading the stored switch, so the info lines
        // that tests look for are on whatever LocalStorage holds.
        Logger::level = 1;
        engine::Application::SetAssetsPath(assets.Path());
        Platform::ResetForTests();
        PlatformConfig::Set(nullptr);
        AndroidRuntime::Install(nullptr);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        Logger::level = -1;
        Platform::ResetForTests();
        PlatformConfig::Set(nullptr);
        AndroidRuntime::Install(nullptr);
        StatisticsSink::Install(nullptr);
    }
    // An Android build on top of the double.
    std::shared_ptr<test_support::FakeNativeClass> UseAndroid() {
        auto rt = std::make_shared<test_support::FakeAndroidRuntime>();
        AndroidRuntime::Install(rt);
        // Kept in the fixture so that a test can read the runtime's own counters, such as
        // packageNameCalls, besides those of the class.
        runtime = rt;
        PlatformConfig::Set(std::make_unique<PlatformConfigAndroid>());
        return rt->Class(PlatformConfigAndroid::kClassName);
    }
    // Made with the fixture object, which googletest builds anew for each test, so no lines carry
    // over from an earlier one.
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    std::shared_ptr<test_support::FakeAndroidRuntime> runtime;
    test_support::TempDir assets;
};

TEST_F(PlatformTest, DesktopAnswersWithThePcValues) {
    EXPECT_EQ(Platform::GameId(), 1058);
    EXPECT_EQ(Platform::Channel(), "pc");
    EXPECT_EQ(Platform::BundleId(), "com.tovirel.pc");
    EXPECT_EQ(Platform::Plugins("PluginUser"), "{\"pc\":{} }");
    EXPECT_EQ(Platform::Language(), "CN");
    EXPECT_EQ(Platform::UmengAppKey(), "");
    Platform::Load();
    // The second argument is the fallback, and it comes back unchanged.
    EXPECT_EQ(Platform::CallAndroidStatic<int32_t>("gameId", 77), 77);  // no native side here
    const std::string id = Platform::DeviceId();
    EXPECT_EQ(id.rfind("d_", 0), 0u);
    // The "d_" prefix takes 2 characters and the identifier 32.
    EXPECT_EQ(id.size(), 34u);
    EXPECT_EQ(Platform::DeviceId(), id);
    EXPECT_EQ(Util::GetPlatformStr(), "PC");
    // The platform name and the configuration follow the same test of the build.
    EXPECT_EQ(PlatformConfig::Built(), BuildPlatform::PC);
    // With no configuration set, Instance() makes the one that matches Built(), which is the PC
    // one here.
    PlatformConfig::Set(nullptr);
    EXPECT_NE(dynamic_cast<PlatformConfigPC*>(&PlatformConfig::Instance()), nullptr);
}

// Guards the once-only native questions and the lower-cased channel that the boot compares.
TEST_F(PlatformTest, AndroidAsksOnceForIdsAndEveryTimeForLanguage) {
    auto cls = UseAndroid();
    cls->Returns("gameId", int32_t{42});
    cls->Returns("channel", std::string("Google"));
    cls->Returns("language", std::string("cn"));
    // Echoes its argument inside the answer, so the check on Plugins proves that the name reached
    // the native side and the reply came back.
    cls->On("plugins", [](const std::vector<NativeValue>& a) {
        return NativeValue(std::string("{\"") + NativeAs<std::string>(a.at(0), "") + "\":{}}");
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Platform::GameId(), 42);
        EXPECT_EQ(Platform::Channel(), "google");
        EXPECT_EQ(Platform::Language(), "cn");
        EXPECT_EQ(Platform::BundleId(), "com.example.fake");
    }
    EXPECT_EQ(Platform::Plugins("PluginUser"), "{\"PluginUser\":{}}");
    EXPECT_EQ(cls->Count("gameId"), 1);
    EXPECT_EQ(cls->Count("channel"), 1);
    EXPECT_EQ(cls->Count("language"), 3);
    // The bundle id comes from the runtime's package name, not from a method of the class, so it
    // has its own counter.
    EXPECT_EQ(runtime->packageNameCalls, 1);
    EXPECT_TRUE(log->Contains("【Platform】 【CallAndroidStatic】 method = gameId, ret = 42"));
    EXPECT_TRUE(log->Contains("method = plugins, param = PluginUser, ret = {\"PluginUser\":{}}"));
}

TEST_F(PlatformTest, LoadPassesTheLogSwitchToTheNativeSide) {
    auto cls = UseAndroid();
    Platform::Load();
    ASSERT_EQ(cls->Count("setLogLevel"), 1);
    // The expected 1 is the Logger::level from SetUp. The fallback of -1 makes a missing or
    // differently typed argument fail the check.
    EXPECT_EQ(NativeAs<int32_t>(cls->Calls().back().args.at(0), -1), 1);
}

TEST_F(PlatformTest, PackagedFilesAreReadThroughTheNativeSideOnAndroid) {
    auto cls = UseAndroid();
    cls->On("readAssetsFile", [](const std::vector<NativeValue>& a) {
        return NativeValue("text of " + NativeAs<std::string>(a.at(0), ""));
    });
    // Before Load there is no handle: packaged files are read directly (and fail here).
    EXPECT_EQ(Platform::ReadFile("file://" + assets.File("Config/service.json")), "");
    Platform::Load();
    EXPECT_EQ(Platform::ReadFile("file://" + assets.File("Config/service.json")), "text of Config/service.json");
    // The native side gets the path relative to the assets folder. The size follows from the
    // double's answer: "text of " has 8 characters and "Config/service.json" has 19, which makes
    // 27.
    EXPECT_TRUE(log->Contains("orgName = file://" + assets.File("Config/service.json") + ", fileName = Config/service.json, size = 27"));
    EXPECT_TRUE(log->Contains("【Profiler】 【Sample】 Data: [ReadFile] ["));
}

TEST_F(PlatformTest, ReadFileOfAMissingFileGivesEmptyTextAndAnErrorLine) {
    test_support::TempDir other;
    std::string present = other.Write("a.txt", "héllo");
    EXPECT_EQ(Platform::ReadFile(present), "héllo");
    // The size counts characters, not bytes: "é" takes two bytes in UTF-8, so the file holds 6
    // bytes.
    EXPECT_TRUE(log->Contains("size = 5"));
    EXPECT_EQ(Platform::ReadFile(other.File("none.txt")), "");
    auto errors = log->Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Compares only the start of the line, because the exception text after it can differ between
    // systems.
    EXPECT_EQ(errors[0].rfind("【QYX】【Platform】 【ReadFile】 fileName = " + other.File("none.txt") + ", Exception = ", 0), 0u);
}

TEST_F(PlatformTest, ExceptionEntriesOfTheLogReachStatistics) {
    struct Sink : StatisticsSink {
        std::vector<std::pair<std::string, std::string>> seen;
        void Exception(const std::string& info, const std::string& stack) override { seen.emplace_back(info, stack); }
    };
    auto sink = std::make_shared<Sink>();
    StatisticsSink::Install(sink);
    Platform::Load();
    engine::Log::Error("MainThread: posted work threw: boom");
    engine::Log::Error("Spinner.OnTick on 'Wheel': bad index");
    engine::Log::Error("【QYX】【Platform】 【ReadFile】 fileName = x, Exception = missing");  // a handled error
    engine::Log::Warning("something threw");
    // Of the four entries only the first two arrive: the error in the Logger format and the
    // warning are both left out, even though the warning contains "threw".
    ASSERT_EQ(sink->seen.size(), 2u);
    EXPECT_EQ(sink->seen[0].first, "MainThread: posted work threw: boom");
    EXPECT_EQ(sink->seen[1].first, "Spinner.OnTick on 'Wheel': bad index");
}

TEST(UtilTest, IsPhoneFromDiagonalAndDpi) {
    struct Case {
        int w, h;
        float dpi;
        bool phone;
    } cases[] = {{1080, 1920, 480, true}, {1080, 1920, 200, false}, {1080, 1920, 0, false}, {2048, 1536, 264, false}, {750, 1334, 326, true},
                 {2560, 1600, 200, false}};
    // The diagonal in pixels divided by the dpi gives inches. 1080x1920 has a diagonal of about
    // 2203 pixels: at 480 dpi that is 4.6 inches, a phone, and at 200 dpi 11 inches, not a phone.
    // A dpi of 0 gives no size and counts as not a phone.
    for (auto& c : cases) EXPECT_EQ(Util::IsPhone(c.w, c.h, c.dpi), c.phone) << c.w << "x" << c.h << "@" << c.dpi;
}

TEST(UtilTest, Md5OfTextAndFiles) {
    EXPECT_EQ(Util::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Util::md5("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    test_support::TempDir dir;
    EXPECT_EQ(Util::md5file(dir.Write("f", "abc")), "900150983cd24fb0d6963f7d28e17f72");
    try {
        Util::md5file(dir.File("missing"));
        FAIL();
    } catch (const std::exception& e) {
        // Only the prefix is fixed; the reason after it is left open.
        EXPECT_EQ(std::string(e.what()).rfind("md5file() fail,error:", 0), 0u);
    }
}

// The code is centred with at least one white module around it, for any size and text.
TEST(UtilTest, QrCodeHasAQuietMargin) {
    for (const char* text : {"x", "https://example.com/invite?code=1234567890", "中文"}) {
        // 301 is odd, so the code and its margins cannot be expected to divide the picture evenly.
        for (int size : {64, 256, 301}) {
            auto tex = Util::GetQRCode(text, size, size);
            ASSERT_TRUE(tex);
            ASSERT_EQ(tex->Width(), size);
            ASSERT_EQ(tex->Height(), size);
            const engine::Bitmap& img = tex->Pixels();
            auto dark = [&](int x, int y) { return (img.At(x, y) >> 24) == 0; };
            // The box starts inside out, so a picture without a dark pixel leaves maxX at -1 and
            // stops at the check after the loop.
            int minX = size, minY = size, maxX = -1, maxY = -1;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (dark(x, y)) minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
            ASSERT_GE(maxX, 0);
            // The finder pattern's top-left corner is 7 modules wide: that gives the module size.
            int module = 0;
            while (minX + module < size && dark(minX + module, minY)) ++module;
            // The run along the top row covers the finder pattern's 7 modules, so 14 dark pixels
            // mean a module of 2.
            module /= 7;
            ASSERT_GE(module, 1) << text << " " << size;
            EXPECT_GE(minX, module);
            EXPECT_GE(minY, module);
            // The last column is size - 1, so this difference is the number of light columns to
            // the right of the code.
            EXPECT_GE(size - 1 - maxX, module);
            EXPECT_GE(size - 1 - maxY, module);
        }
    }
    EXPECT_TRUE(Util::GenerateQRCode("x", 10, 10).empty());  // too small for 21 + 2 modules
    EXPECT_TRUE(Util::GenerateQRCode("x", -5, 100).empty());
    // Where GenerateQRCode gives no pixels, GetQRCode gives a null texture, so callers have to
    // check for it.
    EXPECT_EQ(Util::GetQRCode("x", 10, 10), nullptr);
}

TEST(UtilTest, FindTheChildTriesPathsThenSearchesDepthFirst) {
    // Builds root/a/b/c and a second "c" directly under root, which must not be taken for "b/c".
    auto root = engine::Node::CreateDetached("root");
    engine::Node* a = engine::Node::Create("a", root->GetTransform());
    engine::Node* b = engine::Node::Create("b", a->GetTransform());
    engine::Node* c = engine::Node::Create("c", b->GetTransform());
    engine::Node::Create("c", root->GetTransform());
    EXPECT_EQ(Util::FindTheChild(root.get(), "a/b"), b);
    // "b/c" is no path from root, so the search goes down and finds it from "a".
    EXPECT_EQ(Util::FindTheChild(root.get(), "b/c"), c);
    EXPECT_EQ(Util::FindTheChild(root.get(), "nothing"), nullptr);
    EXPECT_EQ(Util::FindTheChild(nullptr, "a"), nullptr);
}

TEST(UtilTest, ProfilerMeasuresFromBeginAndKeepsTheEntry) {
    auto& p = Profiler::Instance();
    p.Begin("Load", "x");
    int64_t first = p.End("Load", "x");
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 60000);
    // Had the first End removed the entry, this would return the current time in milliseconds, far
    // above the limit.
    EXPECT_LT(p.End("Load", "x"), 60000);  // kept
    // A key that was never begun counts from 0. The bound of 10^12 milliseconds lies in 2001, so
    // any correct clock passes it.
    EXPECT_GT(p.End("Never", "begun"), 1000000000000);  // now itself
    EXPECT_EQ(Profiler::Key("a", "b"), "a_b");
}

}  // namespace
