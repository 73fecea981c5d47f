// The battle commanding scene without a window: the same new game played onto the map on the
// headless back end, the same march of the player's officer and his companion, and the same hand
// (tests/screens/battle/battle_command_script.h) given as the headless input's mouse and keyboard,
// one move a frame. Where the scene on SDL's offscreen driver reads the menu's rows, the arrows'
// orange and the balloon from its frames, the twin reads what the frames handed the device: the
// 2-D ranges drawn with the group menu open and with the balloon shown, against the frame before
// the order. The lines the steps leave, the battle record's orders among them, must be those the
// scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "tests/screens/battle/battle_command_script.h"
#include "tests/screens/battle/headless_hand.h"
#include "tests/support/golden_file.h"

namespace zorel::test::battle_command_twin {
namespace {

constexpr int kTwinPassLimit = 20000;
using Scene = CBattleCommandScene;

struct TwinProbes {
    int passes = 0;
    // The 2-D ranges drawn in the frames the probes looked at.
    std::uint64_t menuRanges = 0;
    std::uint64_t beforeRanges = 0;
    std::uint64_t tacticRanges = 0;
};
TwinProbes g_hand;
std::optional<Scene> g_scene;

void TwinAfterPass() {
    if (++g_hand.passes > kTwinPassLimit) return g_scene->run.Fail("the scene did not come to its end");
    g_scene->AfterPass();
}
void TwinOnHour(int hour) { g_scene->OnHour(hour); }

class BattleCommandTwinTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hand = TwinProbes{};
        Scene::SProbes probes;
        probes.groupMenu = [] { g_hand.menuRanges = CHeadlessHand::Get().lastRanges; };
        probes.beforeOrder = [] { g_hand.beforeRanges = CHeadlessHand::Get().lastRanges; };
        probes.tactic = [] { g_hand.tacticRanges = CHeadlessHand::Get().lastRanges; };
        g_scene.emplace(CHeadlessHand::Get().Port(), std::move(probes));
        NewGameStartOptions options;
        options.home = "battle_command_twin_home";
        options.afterPass = &TwinAfterPass;
        options.onHour = &TwinOnHour;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        run_.Stop();
        g_scene.reset();
    }
    CHeadlessGameRun run_;
};

TEST_F(BattleCommandTwinTest, TheScenesHandLeavesWhatTheSceneSeesAndTheOrdersInTheRecord) {
    CHeadlessGameRun::Play();
    const Scene& scene = *g_scene;
    ASSERT_NE(scene.run.phase, CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(scene.run.failure.empty()) << scene.run.failure;
    EXPECT_EQ(scene.unitsOrdered, 2) << "both units hold the move in the battle record:" << scene.orders;
    // The open group menu and the balloon draw ranges of their own over the plain battle frame.
    EXPECT_GT(g_hand.menuRanges, g_hand.beforeRanges) << "the group menu drew nothing of its own";
    EXPECT_GT(g_hand.tacticRanges, g_hand.beforeRanges) << "the command list and its balloon drew nothing of their own";
    ExpectMatchesGolden(scene.seen, kBattleCommandStepsGolden);
}

}  // namespace
}  // namespace zorel::test::battle_command_twin
