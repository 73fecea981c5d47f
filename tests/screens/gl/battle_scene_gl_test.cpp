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
// banner, whose picture is read while it stands; an enemy unit breaks and its routed banner plays
// (its banner and its leader's portrait read); the player's unit shows a tactic's cut-in (the
// officer's portrait and the tactic's name plate read); then the player's side is given the field,
// the victory plays and the merit ranking opens, its first row read while the window waits; the
// headless player closes the ranking once its buttons show and the land map comes back.
//
// Each case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/app_main.h"
#include "battle/battle_records.h"
#include "battle/battle_result.h"
#include "battle/ai/unit_morale.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/screen/tactic_cut_in.h"
#include "battle/tactic_use.h"
#include "battle/war_unit.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "data/battle_base.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/sprites/layout_anchors.h"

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

enum class BtsPhase { ToMap, Marching, InBattle, Routing, CutIn, Leaving, Done };
// The passes the routed banner is waited for.
constexpr int kBtsRoutPasses = 400;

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
    // The second case: the battle is won.
    bool victory = false;
    int startKind = -1;
    bool bannerAsked = false;
    bool bannerRead = false;
    mapgl::MapFrame bannerFrame;
    bool victoryPlayed = false;
    bool rankingAsked = false;
    bool rankingRead = false;
    mapgl::MapFrame rankingFrame;
    int rankingRows = 0;
    // The routed banner of an enemy unit and the tactic cut-in of the player's.
    int routPasses = 0;
    int routedLeader = -1;
    bool routAsked = false;
    bool routRead = false;
    mapgl::MapFrame routFrame;
    CBattleTacticsCutIn* cutIn = nullptr;
    int cutInTactic = -1;
    bool cutInAsked = false;
    bool cutInRead = false;
    mapgl::MapFrame cutInFrame;
    std::string cutInName;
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
        // The victory's battle is fought: the player leaves the deployment at once and the start
        // banner plays.
        if (CWarField* root = GetWarField(); g_bts.victory && root != nullptr && root->deployPhase != 0) root->EndDeployment();
        if (++g_bts.battlePasses < kBtsBattlePasses) return;
        BtsLookAtTheBattle();
        if (!g_bts.battleFrame) return BtsFail("the battle's frame was not read");
        if (g_bts.victory) {
            // An enemy unit loses its morale and breaks: its banner plays at the battle's next step.
            const CWarUnit* player = FindPlayerWarUnit();
            if (player == nullptr || (player->side != 0 && player->side != 1)) return BtsFail("the player has no unit on the field");
            CWarUnit* enemy = nullptr;
            if (const WarUnitList* table = GetWarUnitTable()) {
                for (CWarUnit* unit : *table) {
                    if (unit == nullptr) break;
                    if (unit->side != player->side && unit->record != nullptr && unit->routTimer == 0 &&
                        unit->record->GetThirdCount() > 0 && GetBattleButaiLeader(unit->record) >= 0) {
                        enemy = unit;
                        break;
                    }
                }
            }
            if (enemy == nullptr) return BtsFail("no enemy unit can break");
            g_bts.routedLeader = GetBattleButaiLeader(enemy->record);
            (void)SubWarUnitMorale(enemy, enemy->record->GetThirdCount());
            g_bts.phase = BtsPhase::Routing;
            return;
        } else {
            // The withdrawal entry of the battle's system menu; the player answers its question yes.
            ResetBattleRecords(true);
        }
        g_bts.phase = BtsPhase::Leaving;
        return;
    case BtsPhase::Routing:
        if (!g_bts.routRead && ++g_bts.routPasses < kBtsRoutPasses) return;
        if (!g_bts.routRead) return BtsFail("the routed banner was not seen");
        g_bts.phase = BtsPhase::CutIn;
        return;
    case BtsPhase::CutIn: {
        // The player's unit shows the cut-in of its first tactic, as the tactic use runs it.
        const CWarUnit* player = FindPlayerWarUnit();
        if (player == nullptr || player->record == nullptr) return BtsFail("the player's unit left the field");
        TacticList tactics;
        (void)ListUnitTactics(tactics, player);
        g_bts.cutInTactic = tactics[0].tactic;
        // A leader of no tactic of his own shows the first tactic that has a name.
        for (int t = 0; g_bts.cutInTactic < 0 && t < CTactics::kCount; ++t) {
            const char* name = GetGameData().tactics[static_cast<std::size_t>(t)].GetName();
            if (name != nullptr && name[0] != '\0') g_bts.cutInTactic = t;
        }
        const int index = battle_butai_field::GetIndex(*player->record);
        CBattleTacticsCutIn cutIn;
        g_bts.cutIn = &cutIn;
        cutIn.Run(index, GetBattleButaiLeader(player->record), g_bts.cutInTactic, -1);
        g_bts.cutIn = nullptr;
        if (!g_bts.cutInRead) return BtsFail("the tactic cut-in was not seen");
        // Then the enemy's main camp is taken: the player's side wins the battle.
        CBattleBase* base = GetCurrentBattleBase();
        if (base == nullptr) return BtsFail("the battle has no base");
        base->SetTaikyuu(static_cast<unsigned>(1 - player->side), 0);
        battle_field::SetWinnerSide(GetBattleRecord(), player->side);
        g_bts.phase = BtsPhase::Leaving;
        return;
    }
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

// Every frame of the second case, the presentations' own loops included: the start banner's
// picture once it stands whole (clock 80 of its 120), the ranking's once its window has slid in
// and waits (60 of the 180 before the remarks).
void BtsWatchThePresentations() {
    BtsCheckFrameLimit();
    if (!g_bts.victory) return;
    const CBattleSceneWin* scene = GetBattleSceneWin();
    const CWarMode* mode = GetWarMode();
    if (g_bts.bannerAsked && !g_bts.bannerRead && mapgl::FrameRead()) {
        g_bts.bannerFrame = mapgl::ShownFrame();
        g_bts.bannerRead = true;
    }
    if (g_bts.routAsked && !g_bts.routRead && mapgl::FrameRead()) {
        g_bts.routFrame = mapgl::ShownFrame();
        g_bts.routRead = true;
    }
    if (g_bts.cutInAsked && !g_bts.cutInRead && mapgl::FrameRead()) {
        g_bts.cutInFrame = mapgl::ShownFrame();
        g_bts.cutInRead = true;
    }
    // The cut-in's portrait stands whole and its name plate shows from clock 42 to 140.
    if (g_bts.cutIn != nullptr && g_bts.cutIn->playing != 0 && !g_bts.cutInAsked && g_bts.cutIn->clock >= 90) {
        g_bts.cutInAsked = true;
        g_bts.cutInName = g_bts.cutIn->namePlate.name;
        mapgl::AskForFrame();
    }
    if (g_bts.rankingAsked && !g_bts.rankingRead && mapgl::FrameRead()) {
        g_bts.rankingFrame = mapgl::ShownFrame();
        g_bts.rankingRead = true;
    }
    if (scene != nullptr && IsBattlePresentationActive()) {
        const int kind = scene->request.kind;
        if (g_bts.startKind == -1 && (kind == kSceneBattleStart || kind == kSceneChosenStart || kind == kScenePlainBanner))
            g_bts.startKind = kind;
        if (!g_bts.bannerAsked && kind == g_bts.startKind && scene->clock >= 80) {
            g_bts.bannerAsked = true;
            mapgl::AskForFrame();
        }
        // The routed banner and its portrait stand whole from clock 68 to 162.
        if (kind == kSceneUnitRouted && !g_bts.routAsked && scene->request.officer == g_bts.routedLeader && scene->clock >= 100) {
            g_bts.routAsked = true;
            mapgl::AskForFrame();
        }
        if (kind == kSceneVictory) g_bts.victoryPlayed = true;
    }
    if (mode != nullptr && mode->state == kWarStateEnd && !g_bts.rankingAsked) {
        const CBattleResult& result = mode->endSequence;
        if (result.rankingOpen && result.resultStep == 0 && result.waitCounter >= 60) {
            g_bts.rankingRows = static_cast<int>(result.rankingList.size());
            g_bts.rankingAsked = true;
            mapgl::AskForFrame();
        }
    }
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
        mapgl::MapGameOptions options;
        options.home = "battle_scene_home";
        options.clockSpeed = 2;
        options.afterPass = &BtsAfterPass;
        options.onHour = &BtsOnHour;
        options.everyFrame = &BtsWatchThePresentations;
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

TEST_F(BattleSceneGlTest, ThePlayersVictoryShowsTheStartBannerAndTheRankingAndTheLandMapAfterIt) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bts.phase, BtsPhase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bts.failure.empty()) << g_bts.failure;
    ASSERT_TRUE(g_bts.bannerRead) << "no start banner was seen (kind " << g_bts.startKind << ")";
    ASSERT_TRUE(g_bts.startKind == kSceneBattleStart || g_bts.startKind == kSceneChosenStart);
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
                if ((c & 0xFFu) > 170 && ((c >> 8) & 0xFFu) > 150) ++light;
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
    EXPECT_FALSE(g_bts.cutInName.empty()) << "the name plate of tactic " << g_bts.cutInTactic << " holds its name";
    EXPECT_TRUE(g_bts.victoryPlayed) << "the victory played";
    ASSERT_TRUE(g_bts.rankingRead) << "the ranking window was not seen";
    EXPECT_GE(g_bts.rankingRows, 1);
    // The first row (680 x 124 at 70 in the centred window) against the field left of the window.
    const SAnchor at = GetDialogAnchor(680, 568);
    const std::string ranking = mapgl::KeepFrame(g_bts.rankingFrame, "battle_scene_ranking");
    EXPECT_GE(2 * BtsCellsApart(g_bts.rankingFrame, at.x + 190, at.y + 70 + 14, 96, 96, -(at.x + 190) + 40, 0, 4, 4), 4 * 4)
        << "the first row's portrait in " << ranking;
    EXPECT_TRUE(g_bts.landMap) << "the land map is back after the ranking closed";
}

}  // namespace
}  // namespace zorel::test::battle_scene
