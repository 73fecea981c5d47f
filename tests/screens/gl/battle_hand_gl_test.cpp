// The player's hand in his battle, on SDL's offscreen driver at 1280 x 720: the game of the
// battle scene is played onto the field stage (the player's officer and an army of another force
// meet on the road), the player ends his deployment (its window's button read in the presented
// frame first), walks his unit out of its main camp (whose
// block hides the ground inside from the battle camera) and stops it, and clicks it where it
// stands on the screen after holding Z, which brings the camera to it. The unit is selected, the
// command list shows its commands (move and attack), the battle's effect slots keep the selection
// ring on it; the pixels round it that change are reported. Then the selected unit is ordered on
// toward the enemy: its order arrow, orange while the unit is selected, is looked for along the
// cells of its path in the presented frame (the picture is kept when it is not seen).
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/screen/unit_cmd_menu.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/game.h"
#include "march/ground_height.h"
#include "engine/system/math_types.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_hand {
namespace {

constexpr int kBhFrameLimit = 20000;
constexpr int kBhBattlePasses = 30;
constexpr int kBhClickPasses = 60;
constexpr int kBhSettleFrames = 20;
constexpr int kBhWidth = 1280;
constexpr int kBhHeight = 720;
constexpr int kBhTroops = 3000;
constexpr int kBhEnemyOfficer = 8;
// The ring is looked for within this many pixels of the unit's screen point.
constexpr int kBhRingReach = 40;
// The walk out of the camp: at most this many passes, then this many more past its edge.
constexpr int kBhWalkPasses = 3000;
constexpr int kBhPastCampPasses = 40;
constexpr int kBhStopPasses = 30;
// The order across the screen after the click goes this far from the unit.
constexpr float kBhArrowReach = 3000.0f;

enum class BhPhase { ToMap, Marching, InBattle, Walking, Stopping, Clicked, Hovering, Done };

struct BhScene {
    BhPhase phase = BhPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int passes = 0;
    int pastCamp = 0;
    bool walkedOut = false;
    int unitX = -1;
    int unitY = -1;
    bool selected = false;
    bool ringKept = false;
    std::vector<int> commands;
    std::vector<std::uint32_t> before;
    int changed = 0;
    int looked = 0;
    std::string picture;
    // The order arrow: the groups the marker built, the path cells looked at and those that show
    // the arrow's orange where the frame before the order did not.
    // The command list's rows and, with the mouse on the first, its balloon, as the frame shows them.
    int menuRows = 0;
    std::string menuMisses;
    bool balloonShown = false;
    std::string balloonMisses;
    int arrowGroups = 0;
    int arrowLooked = 0;
    int arrowSeen = 0;
    std::string arrowPicture;
    std::string deployMisses = "not looked at";
    std::string failure;
};
BhScene g_bh;

// The colours round the point, one in four pixels of a square.
std::vector<std::uint32_t> BhAround(const mapgl::MapFrame& frame, int x, int y) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    std::vector<std::uint32_t> out;
    for (int dy = -kBhRingReach; dy <= kBhRingReach; dy += 2)
        for (int dx = -kBhRingReach; dx <= kBhRingReach; dx += 2) {
            const int px = std::clamp(x + dx, 0, static_cast<int>(frame.width) - 1);
            const int py = std::clamp(y + dy, 0, static_cast<int>(frame.height) - 1);
            out.push_back(probe.At(px, py) & 0xFFFFFFu);
        }
    return out;
}

int BhGap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        gap = std::max(gap, d < 0 ? -d : d);
    }
    return gap;
}

void BhFail(const std::string& why) {
    g_bh.failure = why;
    g_bh.phase = BhPhase::Done;
    RequestQuit();
}

bool BhPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_bh.launches = BattleLaunchesOutOfPlayersCity(day, hour, kBhEnemyOfficer, kBhTroops);
    return !g_bh.launches.empty();
}

// The player's unit is ordered half way toward the enemy, out of its camp.
bool BhWalkOut() {
    CWarUnit* unit = FindPlayerWarUnit();
    const CWarField* root = GetWarField();
    if (unit == nullptr || unit->record == nullptr || root == nullptr) return false;
    const CWarUnit* enemy = nullptr;
    for (const CWarUnit* u : root->units) {
        if (u == nullptr) break;
        if (u->side != unit->side && u->record != nullptr) enemy = u;
    }
    if (enemy == nullptr) return false;
    float a[3];
    float b[3];
    GetWarUnitRecordPosition(unit, a);
    GetWarUnitRecordPosition(enemy, b);
    ResetOrdersKeepingKind24(unit->record);
    return ExecuteWarCommand(unit, kWarCommandMove, kWarTargetCell, WorldToCellIndex((a[0] + b[0]) * 0.5f, (a[2] + b[2]) * 0.5f), -1,
                             nullptr, false, true);
}

bool BhInCamp() {
    const CWarUnit* unit = FindPlayerWarUnit();
    if (unit == nullptr || unit->record == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    int camp = -1;
    return FindCampAt(p[0], p[2], &camp);
}

// The player's unit's point on the screen and the picture round it, then his click there.
bool BhClickTheUnit() {
    const CWarUnit* unit = FindPlayerWarUnit();
    if (unit == nullptr || unit->record == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f});
    g_bh.unitX = static_cast<int>(s.x);
    g_bh.unitY = static_cast<int>(s.y);
    if (g_bh.unitX < 0 || g_bh.unitY < 0 || g_bh.unitX >= kBhWidth || g_bh.unitY >= kBhHeight) return false;
    if (!still::ReadStillFrame(kBhSettleFrames)) return false;
    g_bh.before = BhAround(mapgl::ShownFrame(), g_bh.unitX, g_bh.unitY);
    tour::GetScriptedPlayer().QueueClickAt(g_bh.unitX, g_bh.unitY, 0);
    return true;
}

void BhLookAtTheRing() {
    const CWarField* root = GetWarField();
    g_bh.selected = root != nullptr && root->selection[0] == FindPlayerWarUnit();
    if (const CWarEffectSlots* slots = GetWarEffectSlots()) g_bh.ringKept = slots->FindUnitEffect(71, FindPlayerWarUnit()) >= 0;
    if (root != nullptr)
        for (const SWarCommandEntry& e : root->unitCmdWin.list.commands) g_bh.commands.push_back(e.kind);
    if (!still::ReadStillFrame(kBhSettleFrames)) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const std::vector<std::uint32_t> after = BhAround(frame, g_bh.unitX, g_bh.unitY);
    g_bh.looked = static_cast<int>(after.size());
    for (std::size_t i = 0; i < after.size() && i < g_bh.before.size(); ++i)
        if (BhGap(after[i], g_bh.before[i]) > 24) ++g_bh.changed;
    g_bh.picture = mapgl::KeepFrame(frame, "battle_hand_selected");
    if (root == nullptr) return;
    zorel::probes::SPictureProbe probe = frame.Probe();
    const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
    g_bh.menuRows = list.rowCount;
    for (int k = 0; k < list.rowCount && k < static_cast<int>(list.rows.size()); ++k)
        probe.Expect("command row " + std::to_string(k), list.rows[static_cast<std::size_t>(k)], 6);
    g_bh.menuMisses = probe.misses;
}

// The mouse rests on the first row of the command list.
bool BhHoverTheFirstRow() {
    const CWarField* root = GetWarField();
    if (root == nullptr || root->unitCmdWin.list.rowCount == 0) return false;
    const SViewRect r = root->unitCmdWin.list.rows[0].GetAbsoluteRect();
    tour::GetScriptedPlayer().QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    still::QueueUntilStill(tour::GetScriptedPlayer(), kBhSettleFrames);
    return true;
}

void BhLookAtTheBalloon() {
    const CWarField* root = GetWarField();
    if (root == nullptr || !mapgl::ReadFrameAfter(2)) return;
    g_bh.balloonShown = root->commandBalloon.IsVisible();
    if (!g_bh.balloonShown) return;
    zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    probe.Expect("command balloon", root->commandBalloon.background, 10);
    g_bh.balloonMisses = probe.misses;
    if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_hand_balloon");
}

// The arrow's orange (A8R8G8B8): a strong red well above the blue.
bool BhIsArrowOrange(std::uint32_t c) {
    const int r = static_cast<int>((c >> 16) & 0xFF);
    const int g = static_cast<int>((c >> 8) & 0xFF);
    const int b = static_cast<int>(c & 0xFF);
    return r >= 140 && r - b >= 90 && g < r;
}

// The selected unit goes on toward the enemy; the frame before the order is kept.
bool BhOrderOn(std::vector<std::uint32_t>& before) {
    CWarUnit* unit = FindPlayerWarUnit();
    if (unit == nullptr || unit->record == nullptr || unit->selected == 0) return false;
    if (!still::ReadStillFrame(kBhSettleFrames)) return false;
    before = mapgl::ShownFrame().pixels;
    // Across the screen, so that the arrow reaches out beside the block that stands for the unit.
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const vhgl::S_VECTOR4 at = GetMainView().WorldToScreen(vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f});
    float best = -1.0f;
    int cell = -1;
    for (const float dx : {-kBhArrowReach, kBhArrowReach}) {
        for (const float dz : {-kBhArrowReach, 0.0f, kBhArrowReach}) {
            const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{p[0] + dx, p[1], p[2] + dz, 1.0f});
            if (s.x < 0.0f || s.y < 0.0f || s.x >= static_cast<float>(kBhWidth) || s.y >= static_cast<float>(kBhHeight)) continue;
            const float side = s.x > at.x ? s.x - at.x : at.x - s.x;
            if (side > best) {
                best = side;
                cell = WorldToCellIndex(p[0] + dx, p[2] + dz);
            }
        }
    }
    if (cell < 0) return false;
    ResetOrdersKeepingKind24(unit->record);
    return ExecuteWarCommand(unit, kWarCommandMove, kWarTargetCell, cell, -1, nullptr, false, true);
}

void BhLookAtTheArrow(const std::vector<std::uint32_t>& before) {
    if (!still::ReadStillFrame(kBhSettleFrames)) return;
    const CWarField* root = GetWarField();
    const CWarUnit* unit = FindPlayerWarUnit();
    if (root == nullptr || unit == nullptr) return;
    g_bh.arrowGroups = root->arrowMarker.GroupCount();
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    const auto w = static_cast<int>(frame.width);
    const auto h = static_cast<int>(frame.height);
    for (const SWarGridNode* node = unit->path.cells.First(); node != nullptr; node = node->next) {
        if (node->cell == nullptr) continue;
        const SWarVec4 c = CellToWorldFlat(node->cell->cx, node->cell->cz);
        const float y = GetGroundHeight(c.x, c.z) + 101.8f;
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{c.x, y, c.z, 1.0f});
        const int sx = static_cast<int>(s.x);
        const int sy = static_cast<int>(s.y);
        if (sx < 3 || sy < 3 || sx >= w - 3 || sy >= h - 3) continue;
        ++g_bh.arrowLooked;
        bool seen = false;
        for (int dy = -3; dy <= 3 && !seen; ++dy)
            for (int dx = -3; dx <= 3 && !seen; ++dx) {
                const std::uint32_t now = probe.At(sx + dx, sy + dy);
                const std::size_t at = static_cast<std::size_t>(sy + dy) * frame.width + static_cast<std::size_t>(sx + dx);
                seen = BhIsArrowOrange(now) && at < before.size() && !BhIsArrowOrange(before[at]);
            }
        if (seen) ++g_bh.arrowSeen;
    }
    if (g_bh.arrowSeen == 0) g_bh.arrowPicture = mapgl::KeepFrame(frame, "battle_hand_arrow");
}

void BhAfterPass() {
    const CWarMode* mode = GetWarMode();
    switch (g_bh.phase) {
    case BhPhase::ToMap:
        if (!BhPlanLaunches()) return BhFail("the player's officer stands in no city with a neighbour");
        g_bh.phase = BhPhase::Marching;
        return;
    case BhPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_bh.phase = BhPhase::InBattle;
        return;
    case BhPhase::InBattle:
        if (mode == nullptr || mode->state != kWarStateRun) return BhFail("the battle ended on its own");
        if (CWarField* root = GetWarField(); root != nullptr && root->deployPhase != 0) {
            // The deployment window's button, read in the frame before the deployment ends.
            if (root->butaiSetWin.IsOpen() && mapgl::ReadFrameAfter(1)) {
                zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
                probe.Expect("deployment's end button", root->butaiSetWin.buttons.buttons[0], 10);
                g_bh.deployMisses = probe.misses;
                if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_hand_deployment");
            }
            root->EndDeployment();
        }
        if (!BhWalkOut()) return BhFail("the player's unit takes no move order");
        g_bh.passes = 0;
        g_bh.phase = BhPhase::Walking;
        return;
    case BhPhase::Walking:
        if (mode == nullptr || mode->state != kWarStateRun) return BhFail("the battle ended while the unit walked");
        if (!BhInCamp() && ++g_bh.pastCamp >= kBhPastCampPasses) g_bh.walkedOut = true;
        if (!g_bh.walkedOut && ++g_bh.passes < kBhWalkPasses) return;
        if (CWarUnit* unit = FindPlayerWarUnit()) {
            ResetOrdersKeepingKind24(unit->record);
            (void)ExecuteWarCommand(unit, kWarCommandStop, kWarTargetNone, 0, -1, nullptr, false, true);
        }
        g_bh.passes = 0;
        g_bh.phase = BhPhase::Stopping;
        return;
    case BhPhase::Stopping:
        if (mode == nullptr || mode->state != kWarStateRun) return BhFail("the battle ended on its own");
        // The player holds Z: the camera comes to his unit.
        if (g_bh.passes == kBhStopPasses) tour::GetScriptedPlayer().QueueKey('z', false);
        if (++g_bh.passes < kBhStopPasses + kBhBattlePasses) return;
        if (!BhClickTheUnit()) return BhFail("the player's unit stands nowhere on the screen");
        g_bh.passes = 0;
        g_bh.phase = BhPhase::Clicked;
        return;
    case BhPhase::Clicked:
        if (!tour::GetScriptedPlayer().Idle()) return;
        if (const CWarField* root = GetWarField(); (root == nullptr || root->selection[0] == nullptr) && ++g_bh.passes < kBhClickPasses)
            return;
        BhLookAtTheRing();
        if (!BhHoverTheFirstRow()) return BhFail("the command list has no rows");
        g_bh.phase = BhPhase::Hovering;
        return;
    case BhPhase::Hovering:
        if (!tour::GetScriptedPlayer().Idle()) return;
        BhLookAtTheBalloon();
        if (std::vector<std::uint32_t> before; BhOrderOn(before)) BhLookAtTheArrow(before);
        ResetBattleRecords(true);
        g_bh.phase = BhPhase::Done;
        RequestQuit();
        return;
    case BhPhase::Done:
        return;
    }
}

void BhOnHour(int hour) {
    if (g_bh.phase == BhPhase::Marching) RunMarchScriptHour(g_bh.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void BhCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBhFrameLimit || g_bh.phase == BhPhase::Done) return;
    BhFail("the scene did not come to its end");
}

class BattleHandGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bh = BhScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_hand_home";
        options.clockSpeed = 2;
        options.afterPass = &BhAfterPass;
        options.onHour = &BhOnHour;
        options.everyFrame = &BhCheckFrameLimit;
        options.desktopWidth = kBhWidth;
        options.desktopHeight = kBhHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattleHandGlTest, TheClickedUnitShowsItsRingAndItsCommands) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bh.phase, BhPhase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bh.failure.empty()) << g_bh.failure;
    EXPECT_TRUE(g_bh.selected) << "the click at " << g_bh.unitX << ", " << g_bh.unitY << " selects the player's unit";
    EXPECT_NE(std::find(g_bh.commands.begin(), g_bh.commands.end(), 7), g_bh.commands.end()) << "the command list offers the attack";
    EXPECT_NE(std::find(g_bh.commands.begin(), g_bh.commands.end(), 2), g_bh.commands.end()) << "and the move";
    EXPECT_TRUE(g_bh.ringKept) << "the selection ring is kept on the unit";
    EXPECT_TRUE(g_bh.walkedOut) << "the unit walked out of its camp";
    std::printf("pixels changed round the unit at %d, %d: %d of %d (%s)\n", g_bh.unitX, g_bh.unitY, g_bh.changed, g_bh.looked,
                g_bh.picture.c_str());
    // Out of the camp the picture round the unit is still the same before and after the click:
    // the block drawn at the unit's place (it follows the unit) covers the ground ring, so the
    // ring's pixels are only reported.
    if (g_bh.changed == 0) std::printf("the ring is not seen round the unit\n");
    EXPECT_GT(g_bh.menuRows, 0);
    EXPECT_TRUE(g_bh.menuMisses.empty()) << "the command rows are drawn: " << g_bh.menuMisses;
    EXPECT_TRUE(g_bh.balloonShown) << "the mouse on a command row shows its balloon";
    EXPECT_TRUE(g_bh.balloonMisses.empty()) << g_bh.balloonMisses;
    EXPECT_GT(g_bh.arrowGroups, 0) << "the ordered unit has its arrow";
    EXPECT_TRUE(g_bh.deployMisses.empty()) << "the deployment window's button: " << g_bh.deployMisses;
    EXPECT_GT(g_bh.arrowSeen, 0) << "the arrow shows along the unit's path (" << g_bh.arrowLooked << " cells looked at, "
                                 << g_bh.arrowPicture << ")";
    std::printf("the order arrow: %d groups, seen at %d of %d path cells\n", g_bh.arrowGroups, g_bh.arrowSeen,
                g_bh.arrowLooked);
}

}  // namespace
}  // namespace zorel::test::battle_hand
