// The message shown at a city: during a battle only the text; otherwise the camera saved, moved
// for a city (0-59) only, and restored; the text cut on a character boundary. And the small bar
// getters, the strategy screen's display test and the stretch-prim setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/call_log.h"
#include "battle/war_mode.h"
#include "screens/strategy_screen.h"
#include "stage/core/play_services.h"
#include "tests/support/recording_view_module.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/instances/shared_helpers.h"
#include "ui/prims/prim_stretch.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

class MessageAtCityTest : public ToolkitHarness {
protected:
    // The logs and the war mode are global and outlive a test, so they are ended here even when a
    // check has failed, before the harness itself is taken down.
    void TearDown() override {
        StopMessageLog();
        StopCallLog();
        DestroyWarMode();
        ToolkitHarness::TearDown();
    }
};

TEST_F(MessageAtCityTest, TheCameraMovesOnlyForACityAndComesBack) {
    struct Case {
        int place;
        bool battle;
        bool plain;
        int moves;
        std::vector<std::string> calls;
        std::string shown;
    };
    // Place 60 is the first past the cities: the camera is still saved and restored, but not
    // moved. In a battle there are no camera calls at all, even for city 5. The plain flag alone
    // decides between the "Message" and "Wait" forms, in battle or out of it.
    const Case cases[] = {
        {5, false, true, 1, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}, "Message news"},
        {5, false, false, 1, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}, "Wait news"},
        {60, false, false, 0, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}, "Wait news"},
        {5, true, true, 0, {}, "Message news"},
        {5, true, false, 0, {}, "Wait news"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << " battle " << c.battle << " plain " << c.plain);
        // Clears the war mode left by the case before, so that a case without a battle really has
        // none.
        DestroyWarMode();
        if (c.battle) {
            CreateWarMode();
            GetWarMode()->state = kWarStateRun;
        }
        // A move to the place is waited for.
        zorel::test::ScopedRecordingViewModules modules;
        zorel::test::ScopedRecordingViewModules::BuildCurrent();
        StartMessageLog();
        StartCallLog();
        ShowMessageAtCity(c.place, "news", c.plain);
        EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{c.shown});
        std::vector<std::string> calls;
        // The log can hold other calls, so those starting with the two camera names are picked
        // out. The whole string is kept, so the -1 passed to the restore is compared too.
        for (const std::string& call : TakeCallLog()) {
            if (call.rfind("SaveCameraForWindow", 0) == 0 || call.rfind("RestoreCameraForWindow", 0) == 0) calls.push_back(call);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(zorel::test::RecordedViewModule().Count("HandleInput"), c.moves) << "the camera wait's passes";
    }
}

TEST_F(MessageAtCityTest, ALongTextIsCutToWholeCharacters) {
    // The text is 255 + 2 + 40 = 297 bytes, and the limit falls between the two bytes of the
    // double-byte character. A plain cut at 256 would leave its first byte alone, so the result
    // stops at 255. The second byte, 0x40, is also a plain '@', so looking at that byte by itself
    // does not show that it belongs to a pair.
    std::string text(255, 'a');
    text += "\xA4\x40";  // a double-byte character across the 256-byte limit
    text += std::string(40, 'b');
    StartMessageLog();
    ShowMessageAtCity(60, text.c_str(), false);
    EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{"Wait " + std::string(255, 'a')});
}

TEST(SharedHelpers, ButtonBarsAndTheDisplaySwitch) {
    std::int32_t r[4] = {};
    GetLayoutRectI(2, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{140, 8, 124, 36}));
    // The array still holds the second button's numbers, so the zeros show that an index past the
    // bar is written as an empty rectangle, not skipped.
    GetLayoutRectI(3, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{0, 0, 0, 0})) << "the two-button bar has no third";
    // The bars are laid out separately: carrying on the two-button bar's step from 8 to 140 would
    // put a third button at 272, not 256.
    GetLayoutRectI3(3, r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{256, 8, 124, 36}));
    GetLayoutRectI1(r);
    EXPECT_EQ(std::vector<int>(r, r + 4), (std::vector<int>{8, 8, 124, 36}));

    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CSystemButtonWinBase& buttons = screen.m_SystemButtonWin;
    // The screen is shared, so the switch is saved here and put back after the loop.
    const std::uint8_t d2 = buttons.switch276;
    // All four pairs are tried: either flag is enough to turn the display on.
    for (const auto& [on, forced, result] : std::vector<std::tuple<int, int, bool>>{
             {0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}}) {
        buttons.switch276 = static_cast<std::uint8_t>(on);
        buttons.forcedDisplay = static_cast<std::uint8_t>(forced);
        EXPECT_EQ(IsMapSwitchD2OrOverride(screen), result);
    }
    buttons.switch276 = d2;
    buttons.forcedDisplay = 0;

    CPrimStretch9 nine;
    // Each number is different, so two fields filled in the wrong order would show up. The last
    // pair is the texture's width and height.
    SetPrimRect6(&nine, {1, 2, 3, 4, 5, 6}, {64, 32});
    EXPECT_EQ(nine.leftCap, 1.0f);
    EXPECT_EQ(nine.bottomTexels, 6.0f);
    EXPECT_EQ(nine.textureHeight, 32.0f);
    CPrimStretch3 three;
    SetPrimRect4(&three, {7, 8, 9, 10}, {128, 16});
    EXPECT_EQ(three.lastTexels, 9.0f);
    // The three-part prim has three texel sizes, and the fourth number is kept in spare, not
    // dropped.
    EXPECT_EQ(three.spare, 10.0f);
    EXPECT_EQ(three.textureWidth, 128.0f);
}

}  // namespace
}  // namespace zorel::test
