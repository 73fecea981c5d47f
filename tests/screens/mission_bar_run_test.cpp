// A scripted run from the mission-letter bar: the ruler clicks a letter in progress, reads its
// details, releases its officer and answers yes; the letter and its officer change as the
// release does on the computer's path.
#include <gtest/gtest.h>

#include <string_view>

#include "command/ninmu_kaijo.h"
#include "dialogs/ninmu_kaijo_dlg.h"
#include "data/game.h"
#include "screens/mission_detail_win.h"
#include "screens/mission_letter_bar.h"
#include "tests/screens/mission_fixture.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/settings_harness.h"
#include "screens/strategy_screen.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using M = Mission;

class MissionBarRunTest : public SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        world.BuildStandardScenario();
        BuildMissionWorld(world);
        world.SetPlayer(World::kCao);
        InstallNinmuKaijoDialogDouble([this](CCmdNinmuKaijoParam&) {
            ++dialogs;
            return true;
        });
    }
    void TearDown() override {
        InstallNinmuKaijoDialogDouble(nullptr);
        SettingsHarness::TearDown();
    }

    TestWorld world;
    int dialogs = 0;
};

TEST_F(MissionBarRunTest, ReleasingALetterFromItsDetailsMatchesTheComputersRelease) {
    // The two kind-20 letters alike: the force's slot 8, and a free letter for the computer.
    const int barLetter = M::kForceBlock + 8;
    const int officer = MissionAssignee(barLetter);
    constexpr int kComputerLetter = 2200;
    constexpr int kComputerOfficer = 120;
    world.AddServing(kComputerOfficer, World::kWeiMain, World::kXuchang, 178);
    world.Game().ninmujous[kComputerLetter] = world.Game().ninmujous[static_cast<std::size_t>(barLetter)];
    world.Game().ninmujous[kComputerLetter].id = kComputerLetter;
    world.Game().ninmujous[kComputerLetter].bushouId[0] = kComputerOfficer;
    world.Officer(kComputerOfficer).ninmujouId = kComputerLetter;
    world.Officer(kComputerOfficer).missionValue = world.Officer(officer).missionValue;

    CNinmujouWinBase bar;
    bar.Open();
    constexpr int kButton = 8;
    ASSERT_EQ(bar.slots[kButton].letterId, barLetter);
    ASSERT_TRUE(bar.buttons[kButton].IsEnabled());
    // The details stand with their left edge at the button and their bottom 16 pixels above it;
    // family C: release at (38, 116), 80 x 28.
    const SViewPoint at = bar.ButtonPosition(kButton);
    const int top = at.y - GetNinmujouDetailSize(20).height - 16;
    Script(Then({{{5, 5, 0}}}, LeftClick(at.x + 38 + 40, top + 116 + 14)));
    bar.SelectSlot(kNinmujouBarFirstId + kButton);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(dialogs, 1) << "the head is asked once";

    // The computer's path on the twin letter.
    CCmdNinmuKaijoParam candidate;
    candidate.Reset();
    candidate.actorId = World::kCao;
    candidate.targetBushouId = kComputerOfficer;
    world.SetPlayer(World::kLiu);  // the computer runs Cao's force
    candidate.Refresh();
    ASSERT_EQ(candidate.mode, 4) << "a computer head releases another";
    CCmdNinmuKaijoExec exec(candidate);
    EXPECT_TRUE(exec.Run());
    world.SetPlayer(World::kCao);

    const CNinmujou& released = world.Game().ninmujous[static_cast<std::size_t>(barLetter)];
    const CNinmujou& twin = world.Game().ninmujous[kComputerLetter];
    EXPECT_EQ(world.Officer(officer).ninmujouId, -1);
    EXPECT_EQ(world.Officer(kComputerOfficer).ninmujouId, -1);
    EXPECT_EQ(released.letterKind, twin.letterKind);
    EXPECT_EQ(released.letterKind, 0xFF) << "the letter is free again";
    EXPECT_EQ(world.Officer(officer).missionValue, world.Officer(kComputerOfficer).missionValue);
    bar.RefreshSlots();
    EXPECT_EQ(bar.slots[kButton].letterId, barLetter);
    EXPECT_EQ(bar.slots[kButton].gaugeShown, 0) << "the bar shows the empty slot";
    bar.Close();
}

// The command column of a letter button stands over that button's column of the bar (the fifth
// and the tenth button over the fifth column); while it runs the event log and the guidance are
// away, and only the tenth button's run is under the privilege. All comes back after the run.
TEST_F(MissionBarRunTest, TheCommandColumnStandsOverItsButtonAndOnlyTheTenthRunsUnderThePrivilege) {
    ResetMapScreen();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    g_StrategyScreen = &screen;
    screen.m_JishouLogWin.SetVisible(true);
    screen.m_LineNaviWin.SetVisible(true);
    CNinmujouWinBase bar;
    bar.Open();
    const SAnchor base = GetBottomLeftWinAnchor(kNinmujouBarHeight);
    struct Case {
        int slot;
        int column;
        bool privileged;
    };
    for (const Case& c : {Case{0, 0, false}, Case{3, 3, false}, Case{4, 4, false}, Case{5, 0, false}, Case{8, 3, false},
                          Case{9, 4, true}}) {
        SCOPED_TRACE(c.slot);
        struct Seen {
            float x = -1.0f;
            float y = -1.0f;
            int tenth = -1;
            int privilege = -1;
            bool logShown = true;
            bool guideShown = true;
        } seen;
        PopupPass look{{5, 5, 0}};
        look.action = [&] {
            seen.x = bar.commandWin.anchorX;
            seen.y = bar.commandWin.anchorY;
            seen.tenth = bar.commandWin.tenthSlot;
            seen.privilege = screen.m_SubCmdMenuFlags[0];
            seen.logShown = screen.m_JishouLogWin.IsVisible();
            seen.guideShown = screen.m_LineNaviWin.IsVisible();
        };
        Script(Then({look}, RightClick()));
        GetWindowLayers().activated = &bar.buttons[static_cast<std::size_t>(c.slot)];
        bar.RunCommandWindow();
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(seen.x, static_cast<float>(base.x + 159 * c.column));
        EXPECT_EQ(seen.y, static_cast<float>(base.y));
        EXPECT_EQ(seen.tenth, c.privileged ? 1 : 0);
        EXPECT_EQ(seen.privilege, c.privileged ? 1 : 0);
        EXPECT_FALSE(seen.logShown);
        EXPECT_FALSE(seen.guideShown);
        EXPECT_EQ(screen.m_SubCmdMenuFlags[0], 0) << "the privilege lasts the run";
        EXPECT_EQ(bar.commandWindowRunning, 0);
        EXPECT_TRUE(screen.m_JishouLogWin.IsVisible());
        EXPECT_TRUE(screen.m_LineNaviWin.IsVisible());
    }
    bar.Close();
    g_StrategyScreen = nullptr;
    ResetMapScreen();
}

}  // namespace
}  // namespace zorel::test
