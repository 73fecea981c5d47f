// The battle plates' scene without a window: the same new game played onto the map on the
// headless back end, the same battle, and the same hover and wheel script
// (tests/screens/battle/battle_plates_script.h) given as the headless input's mouse. Where the
// scene on SDL's offscreen driver reads the plate's box and the rising number from its frames, the
// twin reads the 2-D ranges the frames handed the device: with the plates and with them taken off
// their layer, and before and after a rising number starts over the plate's unit. The lines the
// hover leaves must be those the scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "battle/screen/war_view_settings.h"
#include "tests/screens/battle/battle_plates_script.h"
#include "tests/screens/battle/headless_hand.h"
#include "tests/support/golden_file.h"

namespace zorel::test::battle_plates_twin {
namespace {

constexpr int kTwinPassLimit = 20000;
constexpr int kTwinNumberFrames = 4;
using Scene = CBattlePlatesScene;

struct TwinProbes {
    int passes = 0;
    bool looked = false;
    std::uint64_t withPlates = 0;
    std::uint64_t withoutPlates = 0;
    std::uint64_t beforeNumber = 0;
    std::uint64_t withNumber = 0;
    bool numberStarted = false;
};
TwinProbes g_probes;
std::optional<Scene> g_scene;

// The frame with the plates and the one without, then the plates back and a number rising over
// the plate's unit.
void TwinLookAtThePlates() {
    CWarField* root = GetWarField();
    const CBattleButaiInfoPlateWin* plate = Scene::ShownPlate();
    if (root == nullptr || plate == nullptr) return;
    CWarUnit* unit = plate->unit;
    CHeadlessHand& hand = CHeadlessHand::Get();
    if (!hand.Settle(0)) return;
    g_probes.withPlates = hand.lastRanges;
    root->plates.TearDown();
    const bool read = hand.Settle(0);
    g_probes.withoutPlates = hand.lastRanges;
    const CWarViewSettings* settings = GetWarViewSettings();
    root->plates.SetUp(settings == nullptr || settings->plateStyle != 0);
    if (!read || !hand.Settle(kTwinNumberFrames)) return;
    g_probes.beforeNumber = hand.lastRanges;
    g_probes.numberStarted = root->effectAnimeUi.StartOnUnit2(888, unit);
    if (!hand.Settle(kTwinNumberFrames)) return;
    g_probes.withNumber = hand.lastRanges;
    g_probes.looked = true;
}

void TwinAfterPass() {
    if (++g_probes.passes > kTwinPassLimit) return g_scene->run.Fail("the scene did not come to its end");
    g_scene->AfterPass();
}
void TwinOnHour(int hour) { g_scene->OnHour(hour); }

class BattlePlatesTwinTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_probes = TwinProbes{};
        g_scene.emplace(CHeadlessHand::Get().Port(), &TwinLookAtThePlates);
        NewGameStartOptions options;
        options.home = "battle_plates_twin_home";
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

TEST_F(BattlePlatesTwinTest, TheScenesHoverLeavesWhatTheSceneSees) {
    CHeadlessGameRun::Play();
    ASSERT_NE(g_scene->run.phase, CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_scene->run.failure.empty()) << g_scene->run.failure;
    ASSERT_TRUE(g_probes.looked) << g_scene->seen;
    EXPECT_GT(g_probes.withPlates, g_probes.withoutPlates) << "the plates drew nothing of their own";
    EXPECT_TRUE(g_probes.numberStarted);
    EXPECT_GT(g_probes.withNumber, g_probes.beforeNumber) << "the rising number drew nothing of its own";
    ExpectMatchesGolden(g_scene->seen, kBattlePlatesHoverGolden);
}

}  // namespace
}  // namespace zorel::test::battle_plates_twin
