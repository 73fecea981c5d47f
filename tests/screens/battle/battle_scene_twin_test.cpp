// The battle presentations' scenes without a window: the same new game played onto the map on
// the headless back end, the same battle and the same script
// (tests/screens/battle/battle_scene_script.h), its every frame watched through the headless
// hand. Where the scenes on SDL's offscreen driver read the banners, the cut-in's portrait and the
// ranking's row from the frames, the twin counts the 2-D ranges those frames handed the device.
// What the script meets must be what the scenes note.
//
// Each case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "tests/screens/battle/battle_scene_script.h"
#include "tests/screens/battle/headless_hand.h"
#include "tests/support/golden_file.h"
#include "ui/prims/draw_context.h"

namespace zorel::test::battle_scene_twin {
namespace {

constexpr int kTwinPassLimit = 20000;
constexpr int kTwinSettleFrames = 20;
using Script = CBattleSceneScript;

struct TwinProbes {
    int passes = 0;
    bool battleRead = false;
    std::uint64_t battleRanges = 0;
    // The moment asked for in the frame now drawn, and each moment's ranges.
    std::optional<Script::Moment> asked;
    std::array<std::uint64_t, 4> momentRanges{};
};
TwinProbes g_probes;
std::optional<Script> g_script;

void TwinEveryFrame() {
    if (g_probes.asked && g_Prim2DContext != nullptr) {
        g_probes.momentRanges[static_cast<std::size_t>(*g_probes.asked)] = g_Prim2DContext->DrawnRanges();
        g_probes.asked.reset();
    }
    g_script->Watch();
}

void TwinAfterPass() {
    if (++g_probes.passes > kTwinPassLimit) return g_script->run.Fail("the scene did not come to its end");
    g_script->AfterPass();
}
void TwinOnHour(int hour) { g_script->OnHour(hour); }

class BattleSceneTwinTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        g_probes = TwinProbes{};
        Script::SProbes probes;
        probes.battle = [] {
            g_probes.battleRead = CHeadlessHand::Get().Settle(kTwinSettleFrames);
            g_probes.battleRanges = CHeadlessHand::Get().lastRanges;
            return g_probes.battleRead;
        };
        probes.ask = [](Script::Moment moment) {
            g_probes.asked = moment;
            if (g_Prim2DContext != nullptr) g_Prim2DContext->ResetStatistics();
        };
        g_script.emplace(GetParam(), std::move(probes));
        NewGameStartOptions options;
        // Each case a first start of its own, as the two may run side by side.
        options.home = GetParam() ? "battle_scene_twin_victory_home" : "battle_scene_twin_home";
        options.afterPass = &TwinAfterPass;
        options.onHour = &TwinOnHour;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        run_.Stop();
        g_script.reset();
    }
    CHeadlessGameRun run_;
};

TEST_P(BattleSceneTwinTest, TheScriptMeetsWhatTheSceneMeets) {
    CHeadlessGameRun::Play(&TwinEveryFrame);
    const Script& script = *g_script;
    ASSERT_NE(script.run.phase, CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(script.run.failure.empty()) << script.run.failure;
    ASSERT_TRUE(g_probes.battleRead);
    EXPECT_GT(g_probes.battleRanges, 0u) << "the battle's frame drew nothing in 2-D";
    if (!GetParam()) {
        ExpectMatchesGolden(script.seen, kBattleSceneWithdrawalGolden);
        return;
    }
    // Each presentation's frame drew its banner, portrait or rows.
    for (std::size_t moment = 0; moment < g_probes.momentRanges.size(); ++moment)
        EXPECT_GT(g_probes.momentRanges[moment], 0u) << "moment " << moment << " drew nothing in 2-D";
    ExpectMatchesGolden(script.seen, kBattleScenePresentationsGolden);
}

INSTANTIATE_TEST_SUITE_P(WithdrawalAndVictory, BattleSceneTwinTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Victory" : "Withdrawal"; });

}  // namespace
}  // namespace zorel::test::battle_scene_twin
