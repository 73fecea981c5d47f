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
#include "tests/ui/settings_harness.h"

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

}  // namespace
}  // namespace zorel::test
