// The four screen-size getters: the configured size and the size in effect, both read from the
// settings object's record and clamped to the sizes the game runs at.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/screen_settings.h"
#include "data/environment.h"

namespace {

class ScreenSizeTest : public ::testing::Test {
protected:
    void TearDown() override { ResetScreenSettings(); }
};

struct SizeCase {
    std::uint16_t configuredWidth, configuredHeight, width, height;
    int windowWidth, windowHeight, screenWidth, screenHeight;
};

TEST_F(ScreenSizeTest, GettersReadTheSettingsObjectAndClamp) {
    const SizeCase cases[] = {
        {1280, 720, 1280, 720, 1280, 720, 1280, 720},
        // Configured and in effect apart (a mode change not applied yet).
        {1600, 900, 1366, 768, 1600, 900, 1366, 768},
        {800, 600, 800, 600, 1024, 720, 1024, 720},
        {2560, 1440, 2560, 1440, 1920, 1200, 1920, 1200},
        {0, 0, 1920, 1200, 1024, 720, 1920, 1200},
        {1024, 1200, 0, 65535, 1024, 1200, 1024, 1200},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configuredWidth << "x" << c.configuredHeight << " / " << c.width << "x"
                                        << c.height);
        ScreenSettings& screen = GetEnvironment().Screen();
        screen.configuredWidth = c.configuredWidth;
        screen.configuredHeight = c.configuredHeight;
        screen.width = c.width;
        screen.height = c.height;
        EXPECT_EQ(GetWindowWidth(), c.windowWidth);
        EXPECT_EQ(GetWindowHeight(), c.windowHeight);
        EXPECT_EQ(GetScreenWidth(), c.screenWidth);
        EXPECT_EQ(GetScreenHeight(), c.screenHeight);
    }
}

TEST_F(ScreenSizeTest, TheApplicationsRecordIsTheSettingsObjects) {
    EXPECT_EQ(&GetScreenSettings(), &GetEnvironment().Screen());
    GetScreenSettings().width = 1440;
    EXPECT_EQ(GetEnvironment().Screen().width, 1440);
    ResetScreenSettings();
    EXPECT_EQ(GetEnvironment().Screen().width, kScreenDefaultWidth);
    EXPECT_EQ(GetScreenWidth(), kScreenDefaultWidth);
}

}  // namespace
