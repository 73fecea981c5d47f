// The visit window as a player sees it, on SDL's offscreen driver at 1280 x 720: a new game is
// played onto the map; on the map's first pass the player's officer calls on an officer of his
// city, and the visit window stands on the left with its actions, the visited officer's card on
// the right and the greeting in the message window. The presented frame, sampled on a grid over
// the whole screen, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the
// frame is written beside the test's output), and the column and the card are drawn, not the map.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/game.h"
#include "rules/player.h"
#include "screens/commands/visit_window.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/message_win.h"

namespace zorel::test::visit_window_scene {
namespace {

constexpr int kVwFrameLimit = 20000;
constexpr int kVwSettleFrames = 40;
constexpr int kVwReadFrames = 60;
constexpr int kVwStillFrames = 600;
constexpr int kVwGridColumns = 32;
constexpr int kVwGridRows = 18;
constexpr int kVwPartColumns = 4;
constexpr int kVwPartRows = 12;
constexpr int kVwGridTolerance = 8;

struct VwScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int visited = -1;
    int shownButtons = 0;
    mapgl::ReferenceCheck screen;
    mapgl::ReferenceCheck column;
    mapgl::ReferenceCheck card;
    std::string picture;
    std::string failure;
};
VwScene g_vw;

// An officer other than the player's in the player's city, or -1.
int VwVisitedOfficer() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return -1;
    for (const CBushou& officer : GetGameData().bushous) {
        if (!officer.IsValid() || officer.id == player->id) continue;
        if (officer.GetPresentCityId() == player->GetPresentCityId() && officer.GetLocationKind() == 0) return officer.id;
    }
    return -1;
}

bool VwFacesMoving() {
    for (const SMessageFaceSlot& slot : GetMessageWin().faces.slots)
        if (slot.slide == 1 || (slot.slide == 2 && slot.offset < kFaceSlideUnits) ||
            slot.fade.state != CPrimTransparencyAnime::kIdle)
            return true;
    return false;
}

void VwOpenTheVisit() {
    g_vw.visited = VwVisitedOfficer();
    if (g_vw.visited < 0) {
        g_vw.failure = "no officer to visit in the player's city";
        return;
    }
    CHoumonMainWin window;
    window.record.visitor = GetPlayerBushouId();
    window.record.target = g_vw.visited;
    RefreshHoumonTarget(&window.record);
    const char greeting[] = "Welcome.";
    for (std::size_t i = 0; i < sizeof greeting; ++i) window.record.greeting[i] = greeting[i];
    window.Open();
    window.ShowGreeting();
    for (const CMainCmdButton& button : window.buttons) g_vw.shownButtons += button.visible != 0 ? 1 : 0;
    if (!still::RunFramesUntilStill(kVwSettleFrames)) return;
    // The greeting's speaker slides and fades in: the picture is read once he stands still.
    for (int i = 0; i < kVwStillFrames && VwFacesMoving(); ++i)
        if (RunFrame() != 0) return;
    // The picture is read at the start of the speaker's breath.
    if (!mapgl::WaitForBreathStart()) return;
    mapgl::AskForFrame();
    for (int i = 0; i < kVwReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return;
    g_vw.read = mapgl::FrameRead();
    if (g_vw.read) {
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        g_vw.screen = mapgl::CheckAgainstReference(
            "visit_window_scene", mapgl::GridOf(frame, whole, kVwGridColumns, kVwGridRows), kVwGridTolerance);
        const SViewRect first = window.buttons[8].GetAbsoluteRect();
        const SViewRect top = window.GetFocusedControl() != nullptr ? window.GetFocusedControl()->GetAbsoluteRect() : first;
        const SViewRect column{top.x, top.y, top.width, first.y + first.height - top.y};
        g_vw.column = mapgl::CheckAgainstReference(
            "visit_window_column", mapgl::GridOf(frame, column, kVwPartColumns, kVwPartRows), kVwGridTolerance);
        g_vw.card = mapgl::CheckAgainstReference(
            "visit_window_card", mapgl::GridOf(frame, window.card.GetAbsoluteRect(), kVwPartColumns, kVwPartRows),
            kVwGridTolerance);
        if (g_vw.screen.off != 0 || g_vw.column.off != 0 || g_vw.card.off != 0 || mapgl::WritingReferences())
            g_vw.picture = mapgl::KeepFrame(frame, "visit_window_scene");
    }
    window.Close();
}

void VwAfterPass() {
    if (g_vw.onMap) return;
    g_vw.onMap = true;
    VwOpenTheVisit();
    g_vw.done = true;
    RequestQuit();
}

void VwCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kVwFrameLimit || g_vw.done) return;
    g_vw.failure = "the scene did not come to its end";
    g_vw.done = true;
    RequestQuit();
}

class VisitWindowSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_vw = VwScene{};
        mapgl::MapGameOptions options;
        options.home = "visit_window_scene_home";
        options.afterPass = &VwAfterPass;
        options.everyFrame = &VwCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(VisitWindowSceneGlTest, TheVisitWindowStandsOverTheMapWithTheVisitedOfficersCard) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_vw.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_vw.failure.empty()) << g_vw.failure;
    ASSERT_TRUE(g_vw.read) << "the visit's frame was not read";
    EXPECT_GE(g_vw.shownButtons, 2) << "at least the invitation or the turn's action, and the leave-taking";
    EXPECT_EQ(g_vw.column.off, 0) << g_vw.column.off << " cells of the column off the reference in " << g_vw.picture
                                  << "; the grid seen:\n"
                                  << g_vw.column.seen;
    EXPECT_EQ(g_vw.card.off, 0) << g_vw.card.off << " cells of the card off the reference in " << g_vw.picture
                                << "; the grid seen:\n"
                                << g_vw.card.seen;
    EXPECT_EQ(g_vw.screen.off, 0) << g_vw.screen.off << " cells of the screen off the reference in " << g_vw.picture
                                  << "; the grid seen:\n"
                                  << g_vw.screen.seen;
}

}  // namespace
}  // namespace zorel::test::visit_window_scene
