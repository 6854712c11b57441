#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace tidytest {
namespace {

TEST(PlatformTest, OnlyPlainWebLinksOpenAndAHeadlessRunLogsThem) {
    for (const char* good : {"https://example.com/app?id=1&x=%20", "http://example.com", "HTTPS://Example.com/"})
        EXPECT_TRUE(engine::IsOpenableLink(good)) << good;
    for (const char* bad : {"", "example.com", "javascript:alert(1)", "file:///etc/passwd", "market://details?id=x",
                            "https://", "https:///path", "https://exa mple.com", "https://example.com/\n--x",
                            "-https://example.com", "https://example.com/\"quoted\"", "ftp://example.com"})
        EXPECT_FALSE(engine::IsOpenableLink(bad)) << bad;

    engine::Log::SetConsoleEnabled(false);
    engine::Log::Clear();
    EXPECT_TRUE(engine::OpenLink("https://example.com/rate"));
    EXPECT_TRUE(engine::Log::Contains("link (not opened without a window): https://example.com/rate"));
    EXPECT_FALSE(engine::OpenLink("file:///etc/passwd"));
    ASSERT_EQ(engine::Log::Lines().size(), 2u);
    EXPECT_EQ(engine::Log::Lines()[1].level, engine::LogLevel::Error);
    engine::SetScreenSleepAllowed(false); // nothing to do headless, and no crash
    engine::Log::SetConsoleEnabled(true);
}

} // namespace
} // namespace tidytest
