// The player commands two units of his battle, on SDL's offscreen driver at 1280 x 720: his
// officer, taught a tactic, and a companion of his force lead two armies out of his city against
// an army of another force. Once the battle runs he holds Ctrl and drags a box over both his
// units: both are selected and the two-row group menu opens (its rows read from the presented
// frame). He picks its move and clicks the ground ahead: both units take the move and the order
// arrows show in orange along their paths. Then he clicks his own unit, whose command list shows
// its tactic, rests the mouse on the tactic (its balloon read from the frame, the command balloon
// hidden), and lets the selection go with a right click. The driver's battle_command script plays
// the same hand headless. A picture is kept whenever a probe misses.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/order_queue.h"
#include "battle/screen/unit_cmd_menu.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/bushou.h"
#include "data/game.h"
#include "engine/system/math_types.h"
#include "platform/sdl/test_events.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::battle_command {
namespace {

constexpr int kBcFrameLimit = 20000;
constexpr int kBcBattlePasses = 40;
constexpr int kBcWaitPasses = 60;
constexpr int kBcSettleFrames = 20;
constexpr int kBcWidth = 1280;
constexpr int kBcHeight = 720;
constexpr int kBcTroops = 3000;
constexpr int kBcEnemyOfficer = 8;
constexpr int kBcTactic = 10;
// The box reaches this far past the two units' screen points.
constexpr int kBcBoxMargin = 24;

enum class BcPhase { ToMap, Marching, InBattle, Boxing, Boxed, Moving, Clicked, Hovering, Released, Done };

struct BcScene {
    BcPhase phase = BcPhase::ToMap;
    std::vector<MarchLaunch> launches;
    int passes = 0;
    int selectedByBox = 0;
    bool groupMenu = false;
    int groupRows = 0;
    std::string groupMisses;
    int commandAfterPick = -1;
    int unitsOrdered = 0;
    // Each unit's orders, their first kind and cell.
    std::string orders;
    int arrowGroups = 0;
    int arrowSeen = 0;
    std::vector<std::uint32_t> beforeOrder;
    int tacticRows = 0;
    int hoveredTactic = -1;
    bool tacticBalloon = false;
    bool commandBalloon = true;
    std::string tacticMisses;
    int selectedAfterRight = -1;
    bool menuAfterRight = true;
    std::string failure;
};
BcScene g_bc;

void BcFail(const std::string& why) {
    g_bc.failure = why;
    g_bc.phase = BcPhase::Done;
    RequestQuit();
}

// The player's launch and the enemy's as the hand scene has them, and a companion of his force in
// his city at the head of a second army beside him; the player's officer learns the tactic.
bool BcPlanLaunches() {
    const CGame& game = GetGameData();
    const int hour = (game.state.hour + 1) % 24;
    const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
    g_bc.launches = BattleLaunchesOutOfPlayersCity(day, hour, kBcEnemyOfficer, kBcTroops);
    CBushou* player = GetPlayerBushou();
    if (g_bc.launches.size() < 2 || player == nullptr) return false;
    const int companion = FindPlayersCompanion();
    if (companion < 0) return false;
    MarchLaunch second = g_bc.launches[1];
    second.army = 3;
    second.officer = companion;
    g_bc.launches.push_back(second);
    player->auxId = static_cast<std::int16_t>(kBcTactic);
    return true;
}

bool BcScreenPoint(const CWarUnit* unit, int* x, int* y) {
    if (unit == nullptr || unit->record == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f});
    *x = static_cast<int>(s.x);
    *y = static_cast<int>(s.y);
    return *x >= 0 && *y >= 0 && *x < kBcWidth && *y < kBcHeight;
}

// The player's two units, his own first.
bool BcOwnUnits(std::vector<CWarUnit*>& out) {
    out.clear();
    CWarField* root = GetWarField();
    CWarUnit* own = FindPlayerWarUnit();
    if (root == nullptr || own == nullptr) return false;
    out.push_back(own);
    for (CWarUnit* u : root->units) {
        if (u == nullptr) break;
        if (u != own && u->record != nullptr && u->side == own->side && IsPlayerCommandable(u->record)) out.push_back(u);
    }
    return out.size() >= 2;
}

// Ctrl held, the left button pressed at one corner of the box round both units and let go at the
// other.
bool BcDragTheBox() {
    std::vector<CWarUnit*> own;
    if (!BcOwnUnits(own)) return false;
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;
    if (!BcScreenPoint(own[0], &ax, &ay) || !BcScreenPoint(own[1], &bx, &by)) return false;
    const int x0 = std::max(0, std::min(ax, bx) - kBcBoxMargin);
    const int y0 = std::max(0, std::min(ay, by) - kBcBoxMargin);
    const int x1 = std::min(kBcWidth - 1, std::max(ax, bx) + kBcBoxMargin);
    const int y1 = std::min(kBcHeight - 1, std::max(ay, by) + kBcBoxMargin);
    tour::ScriptedPlayer& hand = tour::GetScriptedPlayer();
    hand.Queue([] { return platform::sdl::PushControlKeyEvent(true) || true; });
    hand.QueueMove(x0, y0);
    hand.QueueFrames(2);
    hand.Queue([x0, y0] { return platform::sdl::PushMouseButton(0, true, x0, y0) || true; });
    hand.QueueFrames(2);
    hand.Queue([x0, y0, x1, y1] { return platform::sdl::PushMouseMotion((x0 + x1) / 2, (y0 + y1) / 2) || true; });
    hand.QueueFrames(2);
    hand.Queue([x1, y1] { return platform::sdl::PushMouseMotion(x1, y1) || true; });
    hand.QueueFrames(3);
    hand.Queue([x1, y1] { return platform::sdl::PushMouseButton(0, false, x1, y1) || true; });
    hand.QueueFrames(3);
    hand.Queue([] { return platform::sdl::PushControlKeyEvent(false) || true; });
    hand.QueueFrames(3);
    return true;
}

const CBattleCommandButton* BcRow(int id) {
    const CWarField* root = GetWarField();
    if (root == nullptr || !root->unitCmdWin.IsOpen()) return nullptr;
    const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
    for (int n = 0; n < list.rowCount; ++n)
        if (list.rows[static_cast<std::size_t>(n)].GetId() == id) return &list.rows[static_cast<std::size_t>(n)];
    return nullptr;
}

void BcLookAtTheGroupMenu() {
    const CWarField* root = GetWarField();
    if (root == nullptr) return;
    g_bc.selectedByBox = CWarField::ListSize(root->selection);
    g_bc.groupMenu = root->unitCmdWin.IsOpen() && root->unitCmdWin.IsGroupMenu();
    if (!mapgl::ReadFrameAfter(kBcSettleFrames)) return;
    zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
    g_bc.groupRows = list.rowCount;
    for (int k = 0; k < list.rowCount; ++k) probe.Expect("group row " + std::to_string(k), list.rows[static_cast<std::size_t>(k)], 6);
    g_bc.groupMisses = probe.misses;
    if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_command_group_menu");
}

// The arrow's orange (A8R8G8B8): a strong red well above the blue.
bool BcIsArrowOrange(std::uint32_t c) {
    const int r = static_cast<int>((c >> 16) & 0xFF);
    const int g = static_cast<int>((c >> 8) & 0xFF);
    const int b = static_cast<int>(c & 0xFF);
    return r >= 140 && r - b >= 90 && g < r;
}

// The ground ahead of the player's units, toward the enemy, on the screen.
bool BcTargetPoint(int* x, int* y) {
    const CWarField* root = GetWarField();
    const CWarUnit* own = FindPlayerWarUnit();
    if (root == nullptr || own == nullptr) return false;
    const CWarUnit* enemy = nullptr;
    for (const CWarUnit* u : root->units) {
        if (u == nullptr) break;
        if (u->side != own->side && u->record != nullptr) enemy = u;
    }
    if (enemy == nullptr) return false;
    float a[3];
    float b[3];
    GetWarUnitRecordPosition(own, a);
    GetWarUnitRecordPosition(enemy, b);
    for (float t = 0.5f; t > 0.05f; t -= 0.1f) {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(
            vhgl::S_VECTOR4{a[0] + (b[0] - a[0]) * t, a[1], a[2] + (b[2] - a[2]) * t, 1.0f});
        if (s.x >= 40.0f && s.y >= 40.0f && s.x < kBcWidth - 400.0f && s.y < kBcHeight - 160.0f) {
            *x = static_cast<int>(s.x);
            *y = static_cast<int>(s.y);
            return true;
        }
    }
    return false;
}

void BcLookAtTheOrders() {
    std::vector<CWarUnit*> own;
    if (!BcOwnUnits(own)) return;
    // Both head for the same clicked cell.
    for (const CWarUnit* u : own) {
        g_bc.orders += " " + std::to_string(CountOrders(u->record)) + "/" + std::to_string(GetOrderKind(u, 0)) + "/" +
                       std::to_string(GetOrderCellIndex(u, 0));
        if (GetOrderCellIndex(u, 0) >= 0 && GetOrderCellIndex(u, 0) == GetOrderCellIndex(own[0], 0)) ++g_bc.unitsOrdered;
    }
    const CWarField* root = GetWarField();
    g_bc.arrowGroups = root != nullptr ? root->arrowMarker.GroupCount() : 0;
    if (!mapgl::ReadFrameAfter(kBcSettleFrames)) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    for (std::size_t i = 0; i < frame.pixels.size() && i < g_bc.beforeOrder.size(); ++i)
        if (BcIsArrowOrange(frame.pixels[i]) && !BcIsArrowOrange(g_bc.beforeOrder[i])) ++g_bc.arrowSeen;
    if (g_bc.arrowSeen == 0) (void)mapgl::KeepFrame(frame, "battle_command_arrows");
}

void BcLookAtTheTactic() {
    const CWarField* root = GetWarField();
    if (root == nullptr || !mapgl::ReadFrameAfter(2)) return;
    g_bc.hoveredTactic = root->unitCmdWin.HoveredTactic();
    g_bc.tacticBalloon = root->tacticsBalloon.IsVisible();
    g_bc.commandBalloon = root->commandBalloon.IsVisible();
    if (!g_bc.tacticBalloon) return;
    zorel::probes::SPictureProbe probe = mapgl::ShownFrame().Probe();
    probe.Expect("tactic balloon", root->tacticsBalloon.background, 10);
    if (const CBattleCommandButton* row = BcRow(kUnitCmdTacticIdFirst + kBcTactic)) probe.Expect("tactic row", *row, 6);
    g_bc.tacticMisses = probe.misses;
    if (!probe.misses.empty()) (void)mapgl::KeepFrame(mapgl::ShownFrame(), "battle_command_tactic");
}

bool BcWaited() { return ++g_bc.passes < kBcWaitPasses; }

void BcAfterPass() {
    const CWarMode* mode = GetWarMode();
    CWarField* root = GetWarField();
    tour::ScriptedPlayer& hand = tour::GetScriptedPlayer();
    if (g_bc.phase > BcPhase::InBattle && g_bc.phase < BcPhase::Done && (mode == nullptr || mode->state != kWarStateRun))
        return BcFail("the battle ended on its own");
    switch (g_bc.phase) {
    case BcPhase::ToMap:
        if (!BcPlanLaunches()) return BcFail("the player has no companion in his city, or no neighbour to march to");
        g_bc.phase = BcPhase::Marching;
        return;
    case BcPhase::Marching:
        if (mode != nullptr && mode->state == kWarStateRun) g_bc.phase = BcPhase::InBattle;
        return;
    case BcPhase::InBattle:
        if (mode == nullptr || mode->state != kWarStateRun) return BcFail("the battle ended on its own");
        if (root != nullptr && root->deployPhase != 0) root->EndDeployment();
        if (++g_bc.passes < kBcBattlePasses) return;
        if (!BcDragTheBox()) return BcFail("the player's two units do not both stand on the screen");
        g_bc.passes = 0;
        g_bc.phase = BcPhase::Boxing;
        return;
    case BcPhase::Boxing:
        if (!hand.Idle()) return;
        if ((root == nullptr || !root->unitCmdWin.IsOpen()) && BcWaited()) return;
        BcLookAtTheGroupMenu();
        if (const CBattleCommandButton* move = BcRow(kUnitCmdRowIdFirst + kWarCommandMove)) {
            hand.QueueClick(*move);
        } else {
            return BcFail("the group menu offers no move");
        }
        g_bc.passes = 0;
        g_bc.phase = BcPhase::Boxed;
        return;
    case BcPhase::Boxed: {
        if (!hand.Idle()) return;
        if (root != nullptr && root->command != kWarCommandMove && BcWaited()) return;
        g_bc.commandAfterPick = root != nullptr ? root->command : -1;
        int x = 0;
        int y = 0;
        if (!BcTargetPoint(&x, &y)) return BcFail("the ground ahead stands nowhere on the screen");
        if (!mapgl::ReadFrameAfter(kBcSettleFrames)) return BcFail("no frame before the order");
        g_bc.beforeOrder = mapgl::ShownFrame().pixels;
        hand.QueueClickAt(x, y, 0);
        g_bc.passes = 0;
        g_bc.phase = BcPhase::Moving;
        return;
    }
    case BcPhase::Moving: {
        if (!hand.Idle()) return;
        if (root != nullptr && root->selection[0] != nullptr && BcWaited()) return;
        hand.QueueFrames(kBcSettleFrames);
        BcLookAtTheOrders();
        int x = 0;
        int y = 0;
        if (!BcScreenPoint(FindPlayerWarUnit(), &x, &y)) return BcFail("the player's unit stands nowhere on the screen");
        hand.QueueClickAt(x, y, 0);
        g_bc.passes = 0;
        g_bc.phase = BcPhase::Clicked;
        return;
    }
    case BcPhase::Clicked: {
        if (!hand.Idle()) return;
        if ((root == nullptr || !root->unitCmdWin.IsOpen()) && BcWaited()) return;
        const CBattleCommandButton* row = BcRow(kUnitCmdTacticIdFirst + kBcTactic);
        if (row == nullptr) return BcFail("the unit's command list shows no tactic");
        const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
        for (int n = 0; n < list.rowCount; ++n)
            if (list.rows[static_cast<std::size_t>(n)].GetId() >= kUnitCmdTacticIdFirst) ++g_bc.tacticRows;
        const SViewRect r = row->GetAbsoluteRect();
        hand.QueueMove(r.x + r.width / 2, r.y + r.height / 2);
        hand.QueueFrames(kBcSettleFrames);
        g_bc.phase = BcPhase::Hovering;
        return;
    }
    case BcPhase::Hovering:
        if (!hand.Idle()) return;
        BcLookAtTheTactic();
        hand.QueueClickAt(kBcWidth / 3, kBcHeight / 4, 1);
        hand.QueueFrames(kBcSettleFrames);
        g_bc.phase = BcPhase::Released;
        return;
    case BcPhase::Released:
        if (!hand.Idle()) return;
        if (root != nullptr) {
            g_bc.selectedAfterRight = CWarField::ListSize(root->selection);
            g_bc.menuAfterRight = root->unitCmdWin.IsOpen();
        }
        ResetBattleRecords(true);
        g_bc.phase = BcPhase::Done;
        RequestQuit();
        return;
    case BcPhase::Done:
        return;
    }
}

void BcOnHour(int hour) {
    if (g_bc.phase == BcPhase::Marching) RunMarchScriptHour(g_bc.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
}

void BcCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kBcFrameLimit || g_bc.phase == BcPhase::Done) return;
    BcFail("the scene did not come to its end");
}

class BattleCommandGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_bc = BcScene{};
        mapgl::MapGameOptions options;
        options.home = "battle_command_home";
        options.clockSpeed = 2;
        options.afterPass = &BcAfterPass;
        options.onHour = &BcOnHour;
        options.everyFrame = &BcCheckFrameLimit;
        options.desktopWidth = kBcWidth;
        options.desktopHeight = kBcHeight;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(BattleCommandGlTest, ABoxOverTwoUnitsMovesThemAndOneUnitsTacticShowsItsBalloon) {
    mapgl::MapGameRun::Play();
    ASSERT_NE(g_bc.phase, BcPhase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_bc.failure.empty()) << g_bc.failure;
    EXPECT_EQ(g_bc.selectedByBox, 2) << "the box selects both units";
    EXPECT_TRUE(g_bc.groupMenu) << "two selected units get the group menu";
    EXPECT_EQ(g_bc.groupRows, 2);
    EXPECT_TRUE(g_bc.groupMisses.empty()) << "the group menu's rows are drawn: " << g_bc.groupMisses;
    EXPECT_EQ(g_bc.commandAfterPick, kWarCommandMove) << "the group menu's move waits for its target";
    EXPECT_EQ(g_bc.unitsOrdered, 2) << "both units take the move to the clicked ground:" << g_bc.orders;
    EXPECT_GT(g_bc.arrowGroups, 0) << "the ordered units have their arrows";
    EXPECT_GT(g_bc.arrowSeen, 0) << "the orange of the arrows shows in the frame";
    EXPECT_EQ(g_bc.tacticRows, 1) << "the unit's command list shows its tactic";
    EXPECT_EQ(g_bc.hoveredTactic, kBcTactic);
    EXPECT_TRUE(g_bc.tacticBalloon) << "the mouse on the tactic shows the tactic balloon";
    EXPECT_FALSE(g_bc.commandBalloon) << "and hides the command balloon";
    EXPECT_TRUE(g_bc.tacticMisses.empty()) << g_bc.tacticMisses;
    EXPECT_EQ(g_bc.selectedAfterRight, 0) << "the right click lets the selection go";
    EXPECT_FALSE(g_bc.menuAfterRight) << "and closes the command list";
    std::printf("the order arrows: %d groups, %d pixels turned orange\n", g_bc.arrowGroups, g_bc.arrowSeen);
}

}  // namespace
}  // namespace zorel::test::battle_command
