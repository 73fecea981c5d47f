// The player's battle as he sees it, on SDL's offscreen driver at the game's own 1280 x 720: a
// plain new game is played onto the map, where the player's officer leads an army out of his city
// toward the next city and an army of another force sets off from the same city the same way, so
// the two meet on the road within a few hours. The map's question is answered yes and the battle
// mode starts on the open field stage: the battle camera stands behind the player's main camp,
// looking at the enemy's, and the presented frame shows the stage's grass below the horizon (at
// least a third of a grid over the screen's lower third; the camp stands in the middle of it).
// The player then withdraws from the battle's system menu; once the battle mode has finished, the
// land map is shown again (a quarter of the grid's colours changed at least).
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_scene {
namespace {

constexpr int kBtsFrameLimit = 20000;
constexpr int kBtsBattlePasses = 30;
constexpr int kBtsSettleFrames = 20;
constexpr int kBtsLandPasses = 10;
constexpr int kBtsWidth = 1280;
constexpr int kBtsHeight = 720;
constexpr int kBtsTroops = 3000;
// The other force's officer who leads its army.
constexpr int kBtsEnemyOfficer = 8;
// The picture is sampled on a grid over the screen's lower third, below the horizon.
constexpr int kBtsColumns = 16;
constexpr int kBtsRows = 6;

enum class BtsPhase { ToMap, Marching, InBattle, Leaving, Done };

struct BtsScene {
    BtsPhase phase = BtsPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int battlePasses = 0;
    int landPasses = 0;
    int stageIndex = -1;
    bool battleMap = false;
    bool battleFrame = false;
    int grassCells = 0;
    int cells = 0;
    bool landMap = false;
    bool landFrame = false;
    int cellsChanged = 0;
    std::vector<std::uint32_t> battleSamples;
    std::string battlePicture;
    std::string landPicture;
    std::string failure;
};
BtsScene g_bts;

// The colours at the centres of a grid's cells over the screen's lower third.
std::vector<std::uint32_t> BtsSamples(const mapgl::MapFrame& frame) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    std::vector<std::uint32_t> samples;
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    for (int row = 0; row < kBtsRows; ++row) {
        for (int column = 0; column < kBtsColumns; ++column) {
            samples.push_back(probe.At((2 * column + 1) * w / (2 * kBtsColumns), 2 * h / 3 + (2 * row + 1) * (h / 3) / (2 * kBtsRows)) &
                              0xFFFFFFu);
        }
    }
    return samples;
}

int BtsChannelGap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        gap = std::max(gap, d < 0 ? -d : d);
    }
    return gap;
}

void BtsFail(const std::string& why) {
    g_bts.failure = why;
    g_bts.phase = BtsPhase::Done;
    RequestQuit();
}

// Both armies set off from the player's city toward its first neighbour at the next hour.
bool BtsPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_bts.launches = BattleLaunchesOutOfPlayersCity(day, hour, kBtsEnemyOfficer, kBtsTroops);
    return !g_bts.launches.empty();
}

void BtsLookAtTheBattle() {
    g_bts.stageIndex = GetWarMode()->stageIndex;
    g_bts.battleMap = GetStage().IsBattleMap();
    g_bts.battleFrame = mapgl::ReadFrameAfter(kBtsSettleFrames);
    if (!g_bts.battleFrame) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    g_bts.battleSamples = BtsSamples(frame);
    const zorel::probes::SGrassCount seen = zorel::probes::CountGrassBelowHorizon(frame.Probe(), kBtsColumns, kBtsRows);
    g_bts.cells = seen.points;
    g_bts.grassCells = seen.grass;
    g_bts.battlePicture = mapgl::KeepFrame(frame, "battle_scene_field");
}

void BtsLookAtTheLand() {
    g_bts.landMap = !GetStage().IsBattleMap();
    g_bts.landFrame = mapgl::ReadFrameAfter(kBtsSettleFrames);
    if (!g_bts.landFrame) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const std::vector<std::uint32_t> samples = BtsSamples(frame);
    for (std::size_t i = 0; i < samples.size() && i < g_bts.battleSamples.size(); ++i)
        if (BtsChannelGap(samples[i], g_bts.battleSamples[i]) > 24) ++g_bts.cellsChanged;
    g_bts.landPicture = mapgl::KeepFrame(frame, "battle_scene_land");
}

void BtsAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_bts.phase) {
    case BtsPhase::ToMap:
        if (!BtsPlanLaunches()) return BtsFail("the player's officer stands in no city with a neighbour");
        g_bts.phase = BtsPhase::Marching;
        return;
    case BtsPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_bts.phase = BtsPhase::InBattle;
        return;
    case BtsPhase::InBattle:
        if (mode == nullptr || mode->state != kWarStateRun) return BtsFail("the battle ended on its own");
        if (++g_bts.battlePasses < kBtsBattlePasses) return;
        BtsLookAtTheBattle();
        if (!g_bts.battleFrame) return BtsFail("the battle's frame was not read");
        // The withdrawal entry of the battle's system menu; the player answers its question yes.
        ResetBattleRecords(true);
        g_bts.phase = BtsPhase::Leaving;
        return;
    case BtsPhase::Leaving:
        if (mode == nullptr || mode->state != kWarStateIdle) return;
        if (++g_bts.landPasses < kBtsLandPasses) return;
        BtsLookAtTheLand();
        g_bts.phase = BtsPhase::Done;
        RequestQuit();
        return;
    case BtsPhase::Done:
        return;
    }
}

void BtsOnHour(int hour) {
    if (g_bts.phase == BtsPhase::Marching) RunMarchScriptHour(g_bts.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void BtsCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBtsFrameLimit || g_bts.phase == BtsPhase::Done) return;
    BtsFail("the scene did not come to its end");
}

class BattleSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bts = BtsScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_scene_home";
        options.clockSpeed = 2;
        options.afterPass = &BtsAfterPass;
        options.onHour = &BtsOnHour;
        options.everyFrame = &BtsCheckFrameLimit;
        options.desktopWidth = kBtsWidth;
        options.desktopHeight = kBtsHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattleSceneGlTest, ThePlayersBattleShowsTheFieldAndTheLandMapAfterIt) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bts.phase, BtsPhase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bts.failure.empty()) << g_bts.failure;
    EXPECT_EQ(g_bts.stageIndex, 68) << "the battle on the road is fought on the open field";
    EXPECT_TRUE(g_bts.battleMap);
    ASSERT_TRUE(g_bts.battleFrame);
    EXPECT_GE(3 * g_bts.grassCells, g_bts.cells) << "the field's grass under the battle camera in " << g_bts.battlePicture;
    EXPECT_TRUE(g_bts.landMap) << "the land map is back after the battle";
    ASSERT_TRUE(g_bts.landFrame);
    EXPECT_GE(g_bts.cellsChanged, g_bts.cells / 4) << "the land map in " << g_bts.landPicture << " after " << g_bts.battlePicture;
}

}  // namespace
}  // namespace zorel::test::battle_scene
