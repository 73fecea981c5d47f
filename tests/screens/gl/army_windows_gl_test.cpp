// The army windows as a player sees them, on SDL's offscreen driver at 1280 x 720: a new game is
// played onto the map; on the map's first pass the player's officer takes two units out of his
// city as an army, the camera stands over it, and either its command menu opens beside it, or
// its re-organisation dialog opens over the map, or its move target pick runs. The presented frame, sampled
// on a grid over the whole screen and over the window, matches its reference
// (ZOREL_WRITE_GOLDEN=1 writes them anew; on a mismatch the frame is written beside the test's
// output).
//
// Each case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "dialogs/saihensei_dlg.h"
#include "march/army_launch.h"
#include "rules/city_economy.h"
#include "rules/bushou_getters.h"
#include "rules/butai_values.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/army_menus.h"
#include "screens/commands/select_gunzei_idou_win.h"
#include "screens/mapinfo/army_plate.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/march_armies.h"
#include "tools/tour/scripted_player.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test::army_windows_scene {
namespace {

constexpr int kAwFrameLimit = 20000;
constexpr int kAwSettleFrames = 40;
constexpr int kAwReadFrames = 60;
constexpr int kAwGridColumns = 32;
constexpr int kAwGridRows = 18;
constexpr int kAwTolerance = 8;
constexpr int kAwMenuX = 560;
constexpr int kAwMenuY = 260;

enum class EAwWindow { kMenu, kReorganise, kMovePick };

struct AwScene {
    EAwWindow window = EAwWindow::kMenu;
    bool onMap = false;
    bool done = false;
    bool read = false;
    int army = -1;
    int shownButtons = 0;
    int rowsFilled = 0;
    mapgl::ReferenceCheck screen;
    mapgl::ReferenceCheck inner;
    std::string picture;
    std::string failure;
    // The move pick: the army's plate as shown before, during and after the pick, and the pick
    // window, which the frame hook ends once the frame during it is read.
    std::vector<std::uint32_t> plateBefore;
    std::vector<std::uint32_t> plateDuring;
    std::vector<std::uint32_t> plateAfter;
    SViewRect plateRect;
    CCmnSelectGunzeiIdouWin* pick = nullptr;
    int pickFrames = 0;
};
AwScene g_aw;

bool AwSettle() {
    for (int i = 0; i < kAwSettleFrames; ++i)
        if (RunFrame() != 0) return false;
    return true;
}

bool AwRead(const SViewRect& inner, const char* screenName, const char* innerName, int columns, int rows) {
    mapgl::AskForFrame();
    for (int i = 0; i < kAwReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return false;
    g_aw.read = mapgl::FrameRead();
    if (!g_aw.read) return false;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
    g_aw.screen = mapgl::CheckAgainstReference(screenName, mapgl::GridOf(frame, whole, kAwGridColumns, kAwGridRows),
                                               kAwTolerance);
    g_aw.inner = mapgl::CheckAgainstReference(innerName, mapgl::GridOf(frame, inner, columns, rows), kAwTolerance);
    if (g_aw.screen.off != 0 || g_aw.inner.off != 0 || mapgl::WritingReferences())
        g_aw.picture = mapgl::KeepFrame(frame, screenName);
    return true;
}

// The pixels of a rectangle of the presented frame, read afresh.
bool AwReadRect(const SViewRect& r, std::vector<std::uint32_t>* out) {
    mapgl::AskForFrame();
    for (int i = 0; i < kAwReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return false;
    if (!mapgl::FrameRead()) return false;
    *out = mapgl::PixelsOf(mapgl::ShownFrame(), r);
    return true;
}

// While the pick runs: after the settle frames the frame is read once, then the pick ends.
void AwDuringPick() {
    if (g_aw.pick == nullptr || ++g_aw.pickFrames < kAwSettleFrames || !g_aw.plateDuring.empty()) return;
    if (g_aw.pickFrames == kAwSettleFrames) mapgl::AskForFrame();
    if (!mapgl::FrameRead()) {
        if (g_aw.pickFrames > kAwSettleFrames + kAwReadFrames) g_aw.pick->running = 0;
        return;
    }
    g_aw.plateDuring = mapgl::PixelsOf(mapgl::ShownFrame(), g_aw.plateRect);
    g_aw.pick->running = 0;
}

void AwShowWindow() {
    g_aw.army = mapgl::FormPlayersArmy(&g_aw.failure);
    if (!mapgl::LookDownOnArmy(g_aw.army, 3)) {
        if (g_aw.failure.empty()) g_aw.failure = "no army on the map";
        return;
    }
    CStrategyWinMgr& s = GetStrategyWinMgr();
    if (!AwSettle()) return;

    if (g_aw.window == EAwWindow::kMovePick) {
        const COnMapGunzeiInfoWinBase& plate = s.m_GunzeiInfoWins[static_cast<std::size_t>(g_aw.army)];
        if (!plate.IsVisible()) {
            g_aw.failure = "the army's plate is not shown before the pick";
            return;
        }
        g_aw.plateRect = plate.GetAbsoluteRect();
        if (!AwReadRect(g_aw.plateRect, &g_aw.plateBefore)) return;
        CCmnSelectGunzeiIdouWin pick;
        pick.Open();
        pick.army = g_aw.army;
        g_aw.pick = &pick;
        (void)pick.RunSelection();
        g_aw.pick = nullptr;
        pick.Close();
        if (AwSettle()) g_aw.read = AwReadRect(g_aw.plateRect, &g_aw.plateAfter);
        return;
    }
    GunzeiInfoRef ref;
    ref.armyId = g_aw.army;
    if (g_aw.window == EAwWindow::kMenu) {
        COnMapGunzeiCommandWin& menu = s.m_GunzeiCmdWin;
        menu.SetGunzei(ref);
        menu.Open();
        menu.SetPosition(kAwMenuX, kAwMenuY);
        for (int i = 0; i < COnMapGunzeiCommandWin::kButtons; ++i) g_aw.shownButtons += menu.Button(i).visible != 0;
        if (AwSettle()) (void)AwRead(menu.GetAbsoluteRect(), "army_menu_scene", "army_menu_buttons", 4, 12);
        menu.Close();
        return;
    }
    const CBushou* leader = FindBushou(FindGunzei(g_aw.army)->GetLeaderId());
    const int city = leader != nullptr && leader->cityId < 60 ? leader->cityId : 0;
    CCmnAnimeWindowWithFilter<CCmdSaihenseiDlgBase> dialog;
    dialog.Init(g_aw.army, city);
    dialog.Open();
    for (const CSaihenseiButaiPanel& row : dialog.rows) g_aw.rowsFilled += row.values[1].IsEnabled();
    if (AwSettle()) (void)AwRead(dialog.GetAbsoluteRect(), "reorganise_scene", "reorganise_dialog", 24, 14);
    dialog.Close();
}

void AwAfterPass() {
    if (g_aw.onMap) return;
    g_aw.onMap = true;
    AwShowWindow();
    g_aw.done = true;
    RequestQuit();
}

void AwCheckFrameLimit() {
    AwDuringPick();
    if (tour::GetScriptedPlayer().Frames() <= kAwFrameLimit || g_aw.done) return;
    g_aw.failure = "the scene did not come to its end";
    g_aw.done = true;
    RequestQuit();
}

class ArmyWindowsSceneGlTest : public ::testing::Test {
protected:
    void Start(EAwWindow window, const char* home) {
        g_aw = AwScene{};
        g_aw.window = window;
        mapgl::MapGameOptions options;
        options.home = home;
        options.afterPass = &AwAfterPass;
        options.everyFrame = &AwCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
        mapgl::MapGameRun::Play();
        ASSERT_TRUE(g_aw.onMap) << "the new game never reached the map";
        ASSERT_TRUE(g_aw.failure.empty()) << g_aw.failure;
        ASSERT_TRUE(g_aw.read) << "the window's frame was not read";
    }
    void Expect() {
        EXPECT_EQ(g_aw.inner.off, 0) << g_aw.inner.off << " cells of the window off the reference in " << g_aw.picture
                                     << "; the grid seen:\n"
                                     << g_aw.inner.seen;
        EXPECT_EQ(g_aw.screen.off, 0) << g_aw.screen.off << " cells of the screen off the reference in "
                                      << g_aw.picture << "; the grid seen:\n"
                                      << g_aw.screen.seen;
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(ArmyWindowsSceneGlTest, TheArmyMenuOpensBesideTheArmy) {
    Start(EAwWindow::kMenu, "army_menu_scene_home");
    EXPECT_GE(g_aw.shownButtons, 1);
    Expect();
}

TEST_F(ArmyWindowsSceneGlTest, TheReorganisationDialogStandsOverTheMap) {
    Start(EAwWindow::kReorganise, "reorganise_scene_home");
    EXPECT_GE(g_aw.rowsFilled, 1) << "the army's units fill the rows";
    Expect();
}

// The move pick marks the moving army's plate: it is gone from the map while the player points
// at a target, and back once the pick ends.
TEST_F(ArmyWindowsSceneGlTest, TheMovingArmysPlateLeavesTheMapWhileItsTargetIsPicked) {
    Start(EAwWindow::kMovePick, "army_move_pick_home");
    ASSERT_FALSE(g_aw.plateDuring.empty()) << "the frame during the pick was not read";
    EXPECT_GT(mapgl::ChangedShare(g_aw.plateBefore, g_aw.plateDuring), 0.25) << "the plate still shows during the pick";
    EXPECT_LT(mapgl::ChangedShare(g_aw.plateBefore, g_aw.plateAfter), 0.05) << "the plate is not back after the pick";
}

}  // namespace
}  // namespace zorel::test::army_windows_scene
