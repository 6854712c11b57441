/*
 * Checks which link texts may be opened, then follows links and the screen-sleep setting, first
 * with no window's handlers and then with handlers standing in for one. The log, the last opened
 * link and the handlers outlive a single call, so the test clears the log first and puts the
 * handlers and console output back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

namespace tidytest {
namespace {

TEST(PlatformTest, OnlyPlainWebLinksOpenAndAHeadlessRunLogsThem) {
    // The upper-case scheme shows that letter case does not matter.
    for (const char* good : {"https://example.com/app?id=1&x=%20", "http://example.com", "HTTPS://Example.com/"})
        EXPECT_TRUE(engine::IsOpenableLink(good)) << good;
    for (const char* bad : {"", "example.com", "javascript:alert(1)", "file:///etc/passwd", "market://details?id=x",
                            "https://", "https:///path", "https://exa mple.com", "https://example.com/\n--x",
                            "-https://example.com", "https://example.com/\"quoted\"", "ftp://example.com"})
        EXPECT_FALSE(engine::IsOpenableLink(bad)) << bad;

    engine::Log::SetConsoleEnabled(false);
    // Starting from an empty log makes the exact count of two lines below meaningful.
    engine::Log::Clear();
    EXPECT_TRUE(engine::OpenLink("https://example.com/rate"));
    EXPECT_EQ(engine::LastOpenedLink(), "https://example.com/rate");
    EXPECT_TRUE(engine::Log::Contains("opening link https://example.com/rate"));
    EXPECT_FALSE(engine::OpenLink("file:///etc/passwd\x1b[2J"));
    EXPECT_EQ(engine::LastOpenedLink(), "https://example.com/rate") << "a refused link is not handed on";
    ASSERT_EQ(engine::Log::Lines().size(), 2u);
    EXPECT_EQ(engine::Log::Lines()[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(engine::Log::Lines()[1].text.find('\x1b'), std::string::npos) << "logged as printable text";

    // A window hands links to the desktop and switches the screen saver; it hears the setting at once.
    std::vector<std::string> opened;
    std::vector<bool> sleep;
    engine::SetLinkOpener([&](const std::string& url) {
        opened.push_back(url);
        return false;
    });
    // Set before there is a handler: installing one must pass on the current value, which is the
    // false expected first in the list.
    engine::SetScreenSleepAllowed(false);
    engine::SetScreenSleepHandler([&](bool allowed) { sleep.push_back(allowed); });
    engine::SetScreenSleepAllowed(true);
    EXPECT_FALSE(engine::OpenLink("http://example.com")) << "the opener's answer";
    // Both handlers refer to local vectors, so they are taken out before those vectors end.
    engine::SetLinkOpener({});
    engine::SetScreenSleepHandler({});
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com"}));
    EXPECT_EQ(sleep, (std::vector<bool>{false, true}));
    EXPECT_TRUE(engine::ScreenSleepAllowed());
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace tidytest
