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
// The second case plays the same road to the battle's other end: the battle opens with its start
// banner, whose picture is read while it stands; an enemy unit falls and its leader's banner plays
// (its banner and its leader's portrait read); the player's unit shows a tactic's cut-in (the
// officer's portrait and the tactic's name plate read); then the player's side is given the field,
// the victory plays and the merit ranking opens, its first row read while the window waits; the
// headless player closes the ranking once its buttons show and the land map comes back. The
// script is the headless twin's too (tests/screens/battle/battle_scene_script.h): what it meets
// must be what the twin notes.
//
// Each case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/screen/battle_scene_win.h"
#include "stage/core/stage.h"
#include "tests/screens/battle/battle_scene_script.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tests/support/golden_file.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/sprites/layout_anchors.h"

namespace zorel::test::battle_scene {
namespace {

constexpr int kBtsFrameLimit = 20000;
constexpr int kBtsSettleFrames = 20;
constexpr int kBtsWidth = 1280;
constexpr int kBtsHeight = 720;
// The picture is sampled on a grid over the screen's lower third, below the horizon.
constexpr int kBtsColumns = 16;
constexpr int kBtsRows = 6;

using Script = test::CBattleSceneScript;

struct BtsScene {
    int stageIndex = -1;
    bool battleMap = false;
    bool battleFrame = false;
    int grassCells = 0;
    int cells = 0;
    // The middle of the battle's frame: its points, and those that show the field or the figures.
    int middleField = 0;
    int middlePoints = 0;
    bool landMap = false;
    bool landFrame = false;
    int cellsChanged = 0;
    std::vector<std::uint32_t> battleSamples;
    std::string battlePicture;
    std::string landPicture;
    // The second case: the battle is won.
    bool victory = false;
    // The moment whose frame is being read.
    std::optional<Script::Moment> asked;
    bool bannerRead = false;
    mapgl::MapFrame bannerFrame;
    bool rankingRead = false;
    mapgl::MapFrame rankingFrame;
    bool routRead = false;
    mapgl::MapFrame routFrame;
    bool cutInRead = false;
    mapgl::MapFrame cutInFrame;
};
BtsScene g_bts;
std::optional<Script> g_script;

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

bool BtsLookAtTheBattle() {
    g_bts.stageIndex = GetWarMode()->stageIndex;
    g_bts.battleMap = GetStage().IsBattleMap();
    g_bts.battleFrame = still::ReadStillFrame(kBtsSettleFrames);
    if (!g_bts.battleFrame) return false;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    g_bts.battleSamples = BtsSamples(frame);
    const zorel::probes::SGrassCount seen = zorel::probes::CountGrassBelowHorizon(frame.Probe(), kBtsColumns, kBtsRows);
    g_bts.cells = seen.points;
    g_bts.grassCells = seen.grass;
    const zorel::probes::SGrassCount middle = zorel::probes::CountFieldInTheMiddle(frame.Probe());
    g_bts.middlePoints = middle.points;
    g_bts.middleField = middle.grass;
    g_bts.battlePicture = mapgl::KeepFrame(frame, "battle_scene_field");
    return true;
}

void BtsLookAtTheLand() {
    g_bts.landMap = !GetStage().IsBattleMap();
    g_bts.landFrame = still::ReadStillFrame(kBtsSettleFrames);
    if (!g_bts.landFrame) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const std::vector<std::uint32_t> samples = BtsSamples(frame);
    for (std::size_t i = 0; i < samples.size() && i < g_bts.battleSamples.size(); ++i)
        if (BtsChannelGap(samples[i], g_bts.battleSamples[i]) > 24) ++g_bts.cellsChanged;
    g_bts.landPicture = mapgl::KeepFrame(frame, "battle_scene_land");
}

void BtsAfterPass() { g_script->AfterPass(); }
void BtsOnHour(int hour) { g_script->OnHour(hour); }

void BtsCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBtsFrameLimit || g_script->run.phase == test::CBattleFromMap::Phase::Done) return;
    g_script->run.Fail("the scene did not come to its end");
}

// Every frame of the second case, the presentations' own loops included: the frame the script
// asked for, once it has been read.
void BtsWatchThePresentations() {
    BtsCheckFrameLimit();
    if (g_bts.asked && mapgl::FrameRead()) {
        switch (*g_bts.asked) {
            case Script::Moment::StartBanner: g_bts.bannerFrame = mapgl::ShownFrame(); g_bts.bannerRead = true; break;
            case Script::Moment::RoutedBanner: g_bts.routFrame = mapgl::ShownFrame(); g_bts.routRead = true; break;
            case Script::Moment::CutIn: g_bts.cutInFrame = mapgl::ShownFrame(); g_bts.cutInRead = true; break;
            case Script::Moment::Ranking: g_bts.rankingFrame = mapgl::ShownFrame(); g_bts.rankingRead = true; break;
        }
        g_bts.asked.reset();
    }
    g_script->Watch();
}

// The cells of a columns x rows grid over the rectangle that differ by more than 24 in a channel
// from the cells of the same grid moved by (dx, dy).
int BtsCellsApart(const mapgl::MapFrame& frame, int x, int y, int w, int h, int dx, int dy, int columns, int rows) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    int apart = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int px = x + (2 * column + 1) * w / (2 * columns);
            const int py = y + (2 * row + 1) * h / (2 * rows);
            if (BtsChannelGap(probe.At(px, py) & 0xFFFFFFu, probe.At(px + dx, py + dy) & 0xFFFFFFu) > 24) ++apart;
        }
    }
    return apart;
}

// The pixels of every second row and column of the rectangle that are all but black: the field
// under a banner's dimmer is darkened, never dotted with black.
int BtsNearBlack(const mapgl::MapFrame& frame, int x, int y, int w, int h) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    int dark = 0;
    for (int py = y; py < y + h; py += 2) {
        for (int px = x; px < x + w; px += 2) {
            const std::uint32_t c = probe.At(px, py);
            if ((c & 0xFFu) < 12 && ((c >> 8) & 0xFFu) < 12 && ((c >> 16) & 0xFFu) < 12) ++dark;
        }
    }
    return dark;
}

class BattleSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bts = BtsScene{};
        g_bts.victory = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Victory") != std::string::npos;
        Script::SProbes probes;
        probes.battle = &BtsLookAtTheBattle;
        probes.land = &BtsLookAtTheLand;
        probes.ask = [](Script::Moment moment) {
            g_bts.asked = moment;
            mapgl::AskForFrame();
        };
        g_script.emplace(g_bts.victory, std::move(probes));
        mapgl::MapGameOptions options;
        // Each case a first start of its own, as the two may run side by side.
        options.home = g_bts.victory ? "battle_scene_victory_home" : "battle_scene_home";
        options.clockSpeed = 2;
        options.afterPass = &BtsAfterPass;
        options.onHour = &BtsOnHour;
        options.everyFrame = &BtsWatchThePresentations;
        options.desktopWidth = kBtsWidth;
        options.desktopHeight = kBtsHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        run_.Stop();
        g_script.reset();
    }
    mapgl::MapGameRun run_;
};

TEST_F(BattleSceneGlTest, ThePlayersBattleShowsTheFieldAndTheLandMapAfterIt) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_script->run.phase, test::CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_script->run.failure.empty()) << g_script->run.failure;
    EXPECT_EQ(g_bts.stageIndex, 68) << "the battle on the road is fought on the open field";
    EXPECT_TRUE(g_bts.battleMap);
    ASSERT_TRUE(g_bts.battleFrame);
    EXPECT_GE(3 * g_bts.grassCells, g_bts.cells) << "the field's grass under the battle camera in " << g_bts.battlePicture;
    // Once the main camp's model, a house at the structures' scale, stood before the camera as a
    // grey wall over the middle of the view, the soldiers behind it.
    EXPECT_GE(2 * g_bts.middleField, g_bts.middlePoints)
        << "the field and the armies' figures in the middle of " << g_bts.battlePicture << ": " << g_bts.middleField << " of "
        << g_bts.middlePoints;
    EXPECT_TRUE(g_bts.landMap) << "the land map is back after the battle";
    ASSERT_TRUE(g_bts.landFrame);
    EXPECT_GE(g_bts.cellsChanged, g_bts.cells / 4) << "the land map in " << g_bts.landPicture << " after " << g_bts.battlePicture;
    test::ExpectMatchesGolden(g_script->seen, test::kBattleSceneWithdrawalGolden);
}

TEST_F(BattleSceneGlTest, ThePlayersVictoryShowsTheStartBannerAndTheRankingAndTheLandMapAfterIt) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_script->run.phase, test::CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_script->run.failure.empty()) << g_script->run.failure;
    const Script& script = *g_script;
    ASSERT_TRUE(g_bts.bannerRead) << "no start banner was seen (kind " << script.startKind << ")";
    ASSERT_TRUE(script.startKind == kSceneBattleStart || script.startKind == kSceneChosenStart);
    // The banner (400 x 128, centred, 289 above the bottom) against the dimmed field below it.
    const int bx = (kBtsWidth - 400) / 2;
    const int by = kBtsHeight - 289;
    const std::string banner = mapgl::KeepFrame(g_bts.bannerFrame, "battle_scene_start_banner");
    EXPECT_GE(2 * BtsCellsApart(g_bts.bannerFrame, bx + 20, by + 8, 360, 112, 0, 150, 8, 3), 8 * 3)
        << "the start banner stands out from the field in " << banner;
    // The commander's portrait disc (683 across from 299, 19) over the dimmed field: its face is
    // lighter than any part of the field at half.
    {
        const zorel::probes::SPictureProbe probe = g_bts.bannerFrame.Probe();
        int light = 0;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column) {
                const std::uint32_t c = probe.At(560 + 50 * column, 170 + 60 * row);
                if (((c >> 16) & 0xFFu) > 170 && ((c >> 8) & 0xFFu) > 150) ++light;
            }
        }
        EXPECT_GE(light, 14) << "the commander's portrait on the start banner in " << banner;
    }
    // The routed banner (572 x 128, centred, 289 above the bottom) against the field below it; the
    // enemy's leader stands on the right (422 x 600 from x 860, pulled back into the screen), read
    // above the banner against the field left of the banner.
    ASSERT_TRUE(g_bts.routRead);
    const std::string routed = mapgl::KeepFrame(g_bts.routFrame, "battle_scene_routed_banner");
    const int rx = (kBtsWidth - 572) / 2;
    EXPECT_GE(2 * BtsCellsApart(g_bts.routFrame, rx + 20, by + 8, 532, 112, 0, 150, 8, 3), 8 * 3)
        << "the routed banner stands out from the field in " << routed;
    EXPECT_GE(2 * BtsCellsApart(g_bts.routFrame, 900, 320, 340, 100, -700, 0, 6, 2), 6 * 2)
        << "the routed leader's portrait in " << routed;
    // The banners' dimmer is a plain fill: once it drew the font page bound before it over the
    // whole screen, black glyphs in columns over the field. Read on the field left of the banners
    // and on the road between the field's plates and the banner.
    for (const auto& [frame, name] : {std::pair{&g_bts.bannerFrame, banner}, std::pair{&g_bts.routFrame, routed}}) {
        EXPECT_LT(BtsNearBlack(*frame, 0, 140, 340, 280), 40) << "black dots on the field in " << name;
        EXPECT_LT(BtsNearBlack(*frame, 420, 280, 160, 140), 20) << "black dots on the road in " << name;
    }
    // The cut-in: the officer's portrait (676 x 676 at 302, 44) against the dimmed field left of it,
    // and the tactic's name plate (600 wide at 340, 560) over the portrait's lower part.
    ASSERT_TRUE(g_bts.cutInRead);
    const std::string cutIn = mapgl::KeepFrame(g_bts.cutInFrame, "battle_scene_tactic_cut_in");
    EXPECT_GE(2 * BtsCellsApart(g_bts.cutInFrame, 500, 120, 260, 300, -480, 0, 4, 6), 4 * 6)
        << "the acting officer's portrait in " << cutIn;
    EXPECT_FALSE(script.cutInName.empty()) << "the name plate of tactic " << script.cutInTactic << " holds its name";
    EXPECT_TRUE(script.victoryPlayed) << "the victory played";
    ASSERT_TRUE(g_bts.rankingRead) << "the ranking window was not seen";
    EXPECT_GE(script.rankingRows, 1);
    // The first row (680 x 124 at 70 in the centred window) against the field left of the window.
    const SAnchor at = GetDialogAnchor(680, 568);
    const std::string ranking = mapgl::KeepFrame(g_bts.rankingFrame, "battle_scene_ranking");
    EXPECT_GE(2 * BtsCellsApart(g_bts.rankingFrame, at.x + 190, at.y + 70 + 14, 96, 96, -(at.x + 190) + 40, 0, 4, 4), 4 * 4)
        << "the first row's portrait in " << ranking;
    EXPECT_TRUE(g_bts.landMap) << "the land map is back after the ranking closed";
    test::ExpectMatchesGolden(script.seen, test::kBattleScenePresentationsGolden);
}

}  // namespace
}  // namespace zorel::test::battle_scene
