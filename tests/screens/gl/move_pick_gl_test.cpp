// The move destination pick over the strategic map as a player sees it, on SDL's offscreen driver:
// a new game is played onto the map; on the map's first pass the player's officer, on foot in his
// city, takes the move of his on-map command window without a destination. The pick's cancel
// button stands at the selection windows' anchor at the bottom of the screen, the caption tells
// what to pick, and the key guide stands on the window's layer; the presented frame, sampled on a
// grid over the bottom band and the caption, matches its reference (ZOREL_WRITE_GOLDEN=1 writes
// it anew; on a mismatch the frame is written beside the test's output), and the button's place
// shows what the map before the pick did not. A right click on the map cancels the pick: the move
// ends without a journey, every plate is unlocked again and the caption is gone.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <string>

#include "app/app_main.h"
#include "data/bushou.h"
#include "rules/onmap_player_commands.h"
#include "rules/player.h"
#include "screens/commands/select_idou_win.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "text/text_tables.h"
#include "tools/tour/scripted_player.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::move_pick_scene {
namespace {

constexpr int kMpFrameLimit = 20000;
constexpr int kMpSettleFrames = 40;
constexpr int kMpReadFrames = 60;
constexpr int kMpGridColumns = 32;
constexpr int kMpGridRows = 4;
constexpr int kMpGridTolerance = 8;
constexpr int kMpCaptionHeight = 76;
constexpr int kMpBandHeight = 80;

struct MpScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int frames = 0;
    // Seen while the pick runs.
    bool pickOpen = false;
    bool cancelShown = false;
    int cancelId = -1;
    SViewRect cancelRect{};
    bool guideOnLayer = false;
    std::string guideText;
    std::string guideWanted;
    int captionGuide = -1;
    int changedAtButton = 0;
    mapgl::ReferenceCheck band;
    mapgl::ReferenceCheck caption;
    std::string picture;
    // After the right click.
    int locationAfter = -1;
    bool unlockedAfter = false;
    int captionGuideAfter = 0;
    std::string failure;
};
MpScene g_mp;
mapgl::MapFrame g_before;

// The pick window standing on the selection layer, or null.
CCmnSelectIdouWinBase* MpPickWindow() {
    for (CCmnControl* control : GetWindowLayers().Layer(kSelectStageLayer))
        if (auto* window = dynamic_cast<CCmnSelectIdouWinBase*>(control); window != nullptr) return window;
    return nullptr;
}

void MpLookAtThePick() {
    CCmnSelectIdouWinBase* window = MpPickWindow();
    g_mp.pickOpen = window != nullptr && window->IsSelectionOpen();
    if (window == nullptr) return;
    const CDlgButton& cancel = window->buttons.buttons[1];
    g_mp.cancelShown = cancel.IsVisible() && !window->buttons.buttons[0].IsVisible();
    g_mp.cancelId = cancel.GetId();
    g_mp.cancelRect = cancel.GetAbsoluteRect();
    for (const CCmnControl* control : GetWindowLayers().Layer(window->layer))
        g_mp.guideOnLayer = g_mp.guideOnLayer || control == &window->keyGuide;
    g_mp.guideText = window->keyGuide.GetText();
    g_mp.guideWanted = GetSystemText(window->keyGuideText);
    if (const CFilterWinMgr* manager = GetFilterWinMgr()) g_mp.captionGuide = manager->Caption().captionImage;

    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const int w = static_cast<int>(frame.width);
    const int h = static_cast<int>(frame.height);
    g_mp.changedAtButton = mapgl::ChangedPoints(g_before, frame, g_mp.cancelRect);
    g_mp.band = mapgl::CheckAgainstReference(
        "move_pick_band", mapgl::GridOf(frame, SViewRect{0, h - kMpBandHeight, w, kMpBandHeight}, kMpGridColumns, kMpGridRows),
        kMpGridTolerance);
    g_mp.caption = mapgl::CheckAgainstReference(
        "move_pick_caption", mapgl::GridOf(frame, SViewRect{0, 0, w, kMpCaptionHeight}, kMpGridColumns, kMpGridRows),
        kMpGridTolerance);
    if (g_mp.band.off != 0 || g_mp.caption.off != 0 || mapgl::WritingReferences())
        g_mp.picture = mapgl::KeepFrame(frame, "move_pick_scene");
}

// Queued on the scripted player, so that the pick's own loop runs the frames: the view settles,
// one frame is read and looked at, and a right click on the map cancels.
void MpQueueTheLook() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        if (++g_mp.frames < kMpSettleFrames) return false;
        g_mp.frames = 0;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead() && ++g_mp.frames <= kMpReadFrames) return false;
        g_mp.read = mapgl::FrameRead();
        if (g_mp.read) MpLookAtThePick();
        return true;
    });
    player.QueueClickAt(640, 400, 1);
}

void MpRunTheMove() {
    CBushou* officer = GetPlayerBushou();
    if (officer == nullptr) {
        g_mp.failure = "no player officer";
        return;
    }
    // On foot in his city, no city in focus: the map as the pick will stand over it.
    officer->SetLocationKind(0);
    GetStrategyWinMgr().SetFocusCity(-1);
    (void)GetMapFocus().FocusPlace(nullptr, 0);
    if (!mapgl::ReadFrameAfter(kMpSettleFrames)) {
        g_mp.failure = "the map's frame was not read";
        return;
    }
    g_before = mapgl::ShownFrame();

    MpQueueTheLook();
    OnPlayerMoveCommand();

    g_mp.locationAfter = officer->GetLocationKind();
    bool unlocked = true;
    for (const auto& plate : GetStrategyWinMgr().m_CityInfoWins) unlocked = unlocked && plate.selectionLock == 0;
    for (const auto& plate : GetStrategyWinMgr().m_GateInfoWins) unlocked = unlocked && plate.selectionLock == 0;
    g_mp.unlockedAfter = unlocked;
    if (const CFilterWinMgr* manager = GetFilterWinMgr()) g_mp.captionGuideAfter = manager->Caption().captionImage;
}

void MpAfterPass() {
    if (g_mp.onMap) return;
    g_mp.onMap = true;
    MpRunTheMove();
    g_mp.done = true;
    RequestQuit();
}

void MpCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kMpFrameLimit || g_mp.done) return;
    g_mp.failure = "the scene did not come to its end";
    g_mp.done = true;
    RequestQuit();
}

class MovePickSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_mp = MpScene{};
        g_before = mapgl::MapFrame{};
        mapgl::MapGameOptions options;
        options.home = "move_pick_scene_home";
        options.afterPass = &MpAfterPass;
        options.everyFrame = &MpCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(MovePickSceneGlTest, TheCancelButtonAndTheGuidesStandOverTheMapAndARightClickCancels) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_mp.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_mp.failure.empty()) << g_mp.failure;
    ASSERT_TRUE(g_mp.read) << "the pick's frame was not read";
    ASSERT_TRUE(g_mp.pickOpen) << "no move pick on the selection layer";
    EXPECT_TRUE(g_mp.cancelShown) << "only the cancel button of the set is shown";
    EXPECT_EQ(g_mp.cancelId, 391);
    const SAnchor at = GetSelectWinAnchor(false);
    EXPECT_EQ(g_mp.cancelRect.x, at.x + 8);
    EXPECT_EQ(g_mp.cancelRect.y, at.y + 8);
    EXPECT_GT(g_mp.changedAtButton, 0) << "the cancel button is drawn where the map was; the frame in " << g_mp.picture;
    EXPECT_TRUE(g_mp.guideOnLayer) << "the key guide stands on the window's layer";
    EXPECT_EQ(g_mp.guideText, g_mp.guideWanted);
    EXPECT_EQ(g_mp.captionGuide, 35);
    EXPECT_EQ(g_mp.band.off, 0) << g_mp.band.off << " cells of the bottom band off the reference in " << g_mp.picture
                                << "; the grid seen:\n"
                                << g_mp.band.seen;
    EXPECT_EQ(g_mp.caption.off, 0) << g_mp.caption.off << " cells of the caption off the reference in " << g_mp.picture
                                   << "; the grid seen:\n"
                                   << g_mp.caption.seen;
    EXPECT_EQ(g_mp.locationAfter, 0) << "a cancelled pick sets out on no journey";
    EXPECT_TRUE(g_mp.unlockedAfter);
    EXPECT_EQ(g_mp.captionGuideAfter, -1);
}

}  // namespace
}  // namespace zorel::test::move_pick_scene
