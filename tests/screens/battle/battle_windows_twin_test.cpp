// The battle screen's fixed-window scene without a window: the same new game played onto the map
// through its title and start menu on the headless back end, the same march onto the battle and
// the same clicks (tests/screens/battle/battle_windows_script.h), given by the headless hand.
// Where the scene on SDL's offscreen driver reads the pixels inside each window's box, the twin
// reads what the frame handed the device: the 2-D ranges drawn in a frame with the fixed windows
// and in one with them closed. The lines the clicks leave must be those the scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/screen/battle_sys_buttons.h"
#include "battle/war_field.h"
#include "tests/screens/battle/battle_windows_script.h"
#include "tests/screens/battle/headless_hand.h"
#include "tests/support/golden_file.h"

namespace zorel::test::battle_windows_twin {
namespace {

constexpr int kTwinPassLimit = 20000;
constexpr int kTwinSettleFrames = 4;

struct TwinScene {
    CBattleFromMap run;
    SBattleWindowsScript script;
    int passes = 0;
    bool looked = false;
    std::uint64_t withWindows = 0;
    std::uint64_t withoutWindows = 0;
};
TwinScene g_twin;

// The frame with the windows and the frame after they closed, and the windows back.
void TwinLookAtTheWindows() {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    CBattleSystemButtonWin* buttons = FindBattleSystemButtons();
    CHeadlessHand& hand = CHeadlessHand::Get();
    if (!hand.Settle(0)) return;
    g_twin.withWindows = hand.lastRanges;
    root->CloseBattleWindows();
    if (buttons != nullptr) buttons->Close();
    if (hand.Settle(kTwinSettleFrames)) g_twin.withoutWindows = hand.lastRanges;
    root->OpenBattleWindows();
    if (buttons != nullptr) buttons->Open();
}

void TwinAfterPass() {
    if (++g_twin.passes > kTwinPassLimit) return g_twin.run.Fail("the scene did not come to its end");
    if (!g_twin.run.AfterPass() || g_twin.run.battlePasses < SBattleWindowsScript::kWarmUpPasses) return;
    if (!g_twin.looked) {
        g_twin.looked = true;
        TwinLookAtTheWindows();
        g_twin.script.NoteWindows();
        return;
    }
    const SBattleHandPort port = CHeadlessHand::Get().Port();
    if (g_twin.script.Pass([&port](int x, int y) { QueueHandClick(port, x, y, 0); })) g_twin.run.End();
}

void TwinOnHour(int hour) { g_twin.run.OnHour(hour); }

class BattleWindowsTwinTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_twin = TwinScene{};
        NewGameStartOptions options;
        options.home = "battle_windows_twin_home";
        options.afterPass = &TwinAfterPass;
        options.onHour = &TwinOnHour;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    CHeadlessGameRun run_;
};

TEST_F(BattleWindowsTwinTest, TheScenesClicksLeaveWhatTheSceneSees) {
    CHeadlessGameRun::Play();
    ASSERT_NE(g_twin.run.phase, CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_twin.run.failure.empty()) << g_twin.run.failure;
    ASSERT_TRUE(g_twin.looked);
    EXPECT_GT(g_twin.withWindows, g_twin.withoutWindows) << "the fixed windows drew nothing of their own";
    EXPECT_TRUE(g_twin.script.Finished()) << "the clicks stopped at step " << g_twin.script.step;
    ExpectMatchesGolden(g_twin.script.seen, kBattleWindowsClicksGolden);
}

}  // namespace
}  // namespace zorel::test::battle_windows_twin
