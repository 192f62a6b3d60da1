// Platform: headless mode and the address check of OpenUrl.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

using namespace engine;

// Any absolute address is opened (store links use their own schemes); local files, script
// addresses, control characters and things that are not addresses at all (a path, an option
// for the opener) are refused.
TEST(PlatformTest, OpensAbsoluteAddressesExceptFilesAndScripts) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/a?b=c", true}, {"HTTP://example.org", true}, {"mailto:someone@example.org", true},
        {"market://details?id=com.example.app", true}, {"itms-apps://apps.apple.com/app/id1", true},
        {"weixin://dl/business/?t=x y", true},
        {"file:///etc/passwd", false},       {"FILE:/tmp/x", false},       {"javascript:alert(1)", false},
        {"JavaScript:alert(1)", false},      {"https:", false},            {"https://a\nb", false},
        {"https://a\x7f" "b", false},          {"", false},                  {"/usr/bin/xterm", false},
        {"--help", false},                   {"-x:y", false},              {"1abc:x", false},
        {"ex ample:x", false},
    };
    for (auto& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

// Headless runs must not need a display: screen size from the options, clipboard in memory,
// addresses logged rather than opened, a quit request reaching the world.
TEST(PlatformTest, HeadlessModeWorksWithoutADisplay) {
    World::Reset();
    Platform& p = Platform::Start(PlatformOptions{.headless = true, .width = 320, .height = 200});
    EXPECT_TRUE(p.IsHeadless());
    EXPECT_EQ(p.ScreenWidth(), 320);
    EXPECT_EQ(p.ScreenHeight(), 200);
    p.SetClipboard("复制 text");
    EXPECT_EQ(p.GetClipboard(), "复制 text");
    EXPECT_TRUE(p.OpenUrl("https://example.org"));
    EXPECT_EQ(p.LastOpenedUrl(), "https://example.org");
    EXPECT_FALSE(p.OpenUrl("file:///tmp/x"));
    EXPECT_EQ(p.LastOpenedUrl(), "https://example.org");
    p.SetScreenSize(-5, 10);  // refused
    EXPECT_EQ(p.ScreenWidth(), 320);
    EXPECT_GT(p.ProcessorCount(), 0);
    EXPECT_FALSE(p.SystemLocale().empty());
    p.RequestQuit();
    EXPECT_TRUE(World::Get().QuitRequested());
    Platform::Shutdown();
    World::Reset();
}
