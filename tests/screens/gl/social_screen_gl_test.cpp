// The relationship screen as a player reaches it, on SDL's offscreen driver: a plain new game on
// the map, the system buttons' relationship button clicked, the screen up with the graph around
// the player's officer, whose node stands in the middle of the screen (ZOREL_WRITE_GOLDEN=1 keeps
// the presented frame beside the test's output). The picture is the screen's alone: its backdrop
// covers the map's interface, and the frame is pinned against a reference; probes find the
// nodes and the link lines from the centre. The pointer rests on the centre's node and the
// information balloon shows him; the context menu opens on him, a right click closes only the
// menu, and its information entry shows his information list, which a right click closes; a
// right click leaves the screen and the map comes back with its camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "library/social/social_balloons.h"
#include "lists/info_bushou_list.h"
#include "lists/info_list.h"
#include "library/social/social_menu.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::social_screen {
namespace {

constexpr int kSsFrameLimit = 20000;
constexpr int kSsRelationshipButton = 270;
// Frames the screen is given to fade in and settle, and to answer the hover and the leave.
constexpr int kSsSettleFrames = 40;
constexpr int kSsWaitFrames = 600;
constexpr int kSsColumns = 16;
constexpr int kSsRows = 12;
constexpr int kSsTolerance = 8;
// How far a node's or a line's colour must lie from the backdrop's.
constexpr int kSsApart = 24;

struct SsScene {
    bool onMap = false;
    bool opened = false;
    bool balloonShown = false;
    int balloonOfficer = -1;
    bool menuShown = false;
    int menuOfficer = -1;
    bool menuClosedOnScreen = false;
    bool infoShown = false;
    int settle = 0;
    bool infoClosedOnScreen = false;
    bool closed = false;
    bool cameraBack = false;
    bool done = false;
    int frames = 0;
    int centre = -1;
    int centreX = 0;
    int centreY = 0;
    int nodeRadius = 0;
    std::string picture;
    mapgl::ReferenceCheck check;
    bool nodeSeen = false;
    int links = 0;
    int linksSeen = 0;
    // Where the map's system buttons stand, seen as the backdrop.
    bool mapButtonsCovered = false;
    std::string failure;
    SCameraState mapCamera;
};
SsScene g_ss;

void SsFail(const std::string& why) {
    if (g_ss.failure.empty()) g_ss.failure = why;
    g_ss.done = true;
    RequestQuit();
}

// The centre's node on the screen, through the screen's own matrix.
bool SsFindCentre() {
    CSocialWnd& wnd = GetSocialWnd();
    const CSocialButton* node = wnd.GetNode(wnd.state.centre);
    if (node == nullptr) return false;
    float cx = 0.0f;
    float cy = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    node->ProjectCircle(&cx, &cy, &rx, &ry);
    g_ss.centre = wnd.state.centre;
    g_ss.centreX = static_cast<int>(cx);
    g_ss.centreY = static_cast<int>(cy);
    g_ss.nodeRadius = static_cast<int>(std::fabs(rx));
    return true;
}

std::uint32_t SsPixel(const mapgl::MapFrame& frame, int x, int y) {
    if (x < 0 || y < 0 || x >= static_cast<int>(frame.width) || y >= static_cast<int>(frame.height)) return 0;
    return frame.pixels[static_cast<std::size_t>(y) * frame.width + static_cast<std::size_t>(x)];
}

int SsDistance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 0xffu) - static_cast<int>((b >> shift) & 0xffu)));
    return d;
}

// The centre's node and the lines to his tree children stand out of the backdrop; the map's
// system buttons (top right) are covered by it.
void SsProbe(const mapgl::MapFrame& frame) {
    CSocialWnd& wnd = GetSocialWnd();
    // The backdrop: a point of the plane far from every node, beside the centre's node.
    const std::uint32_t back = SsPixel(frame, g_ss.centreX + g_ss.nodeRadius * 3, g_ss.centreY + g_ss.nodeRadius * 3);
    g_ss.nodeSeen = SsDistance(SsPixel(frame, g_ss.centreX, g_ss.centreY - g_ss.nodeRadius + 4), back) > kSsApart;
    for (const std::int16_t child : wnd.children[static_cast<std::size_t>(g_ss.centre)]) {
        const CSocialButton* node = wnd.GetNode(child);
        if (node == nullptr || !node->IsVisible() || !node->linkLook.drawn) continue;
        float cx = 0.0f;
        float cy = 0.0f;
        float rx = 0.0f;
        float ry = 0.0f;
        node->ProjectCircle(&cx, &cy, &rx, &ry);
        ++g_ss.links;
        // Halfway between the rims of the two nodes lies the line between them.
        const int mx = (g_ss.centreX + static_cast<int>(cx)) / 2;
        const int my = (g_ss.centreY + static_cast<int>(cy)) / 2;
        if (SsDistance(SsPixel(frame, mx, my), back) > kSsApart) ++g_ss.linksSeen;
    }
    g_ss.mapButtonsCovered = SsDistance(SsPixel(frame, GetScreenWidth() - 120, 30), back) <= kSsApart;
}

// The right click leaves; the map's camera is handed back.
void SsQueueTheLeave() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(g_ss.centreX, g_ss.centreY, 1);
    player.Queue([] {
        if (IsSocialWndShown()) {
            if (++g_ss.frames > kSsWaitFrames) SsFail("the right click did not leave the screen");
            return false;
        }
        g_ss.closed = true;
        SCameraState now;
        GetStage().cameraCtrl.GetState(now);
        g_ss.cameraBack = std::fabs(now.distance - g_ss.mapCamera.distance) < 1.0;
        g_ss.done = true;
        RequestQuit();
        return true;
    });
}

// The menu opened on him again, its information entry clicked: his information list comes up
// over the screen, and a right click takes it away again.
void SsQueueTheInformation() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(g_ss.centreX, g_ss.centreY, 0);
    player.Queue([] {
        const CSocialContextMenu& menu = GetSocialContextMenu();
        if (!menu.IsVisible() || GetWindowLayers().IsAnyControlBusy()) {
            if (++g_ss.frames > kSsWaitFrames) SsFail("a second click on the node opened no menu");
            return false;
        }
        g_ss.frames = 0;
        tour::GetScriptedPlayer().QueueClick(GetSocialContextMenu().Entry(4));
        tour::GetScriptedPlayer().Queue([] {
            const CInfoIchiranBushouList* list = tour::FindShown<CInfoIchiranBushouList>();
            if (list == nullptr || list->IsAnimationRunning() || GetWindowLayers().IsAnyControlBusy()) {
                if (++g_ss.frames > kSsWaitFrames) SsFail("the information entry opened no list");
                return false;
            }
            // Given its frames to settle before it is closed.
            if (++g_ss.settle < kSsSettleFrames) return false;
            g_ss.frames = 0;
            g_ss.infoShown = true;
            tour::GetScriptedPlayer().QueueBack();
            tour::GetScriptedPlayer().Queue([] {
                if (tour::FindShown<CInfoIchiranBushouList>() != nullptr) {
                    if (++g_ss.frames > kSsWaitFrames) SsFail("the right click did not close the information list");
                    return false;
                }
                // The screen given its frames to take the pointer again before the leave.
                if (GetWindowLayers().IsAnyControlBusy() || ++g_ss.settle < 2 * kSsSettleFrames) return false;
                g_ss.frames = 0;
                g_ss.infoClosedOnScreen = IsSocialWndShown();
                SsQueueTheLeave();
                return true;
            });
            return true;
        });
        return true;
    });
}

// A click on the centre's node opens the context menu on him; a right click only closes it.
void SsQueueTheMenu() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(g_ss.centreX, g_ss.centreY, 0);
    player.Queue([] {
        const CSocialContextMenu& menu = GetSocialContextMenu();
        if (!menu.IsVisible()) {
            if (++g_ss.frames > kSsWaitFrames) SsFail("a click on the node opened no menu");
            return false;
        }
        g_ss.frames = 0;
        g_ss.menuShown = true;
        g_ss.menuOfficer = menu.target != nullptr ? menu.target->GetId() : -1;
        tour::GetScriptedPlayer().QueueClickAt(g_ss.centreX, g_ss.centreY, 1);
        tour::GetScriptedPlayer().Queue([] {
            if (GetSocialContextMenu().IsVisible()) {
                if (++g_ss.frames > kSsWaitFrames) SsFail("the right click did not close the menu");
                return false;
            }
            g_ss.frames = 0;
            g_ss.menuClosedOnScreen = IsSocialWndShown();
            SsQueueTheInformation();
            return true;
        });
        return true;
    });
}

// The pointer rests on the centre's node: the information balloon describes him.
void SsQueueTheHover() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueMove(g_ss.centreX, g_ss.centreY);
    player.Queue([] {
        const CSocialBalloon& balloon = GetSocialInfoBalloon();
        if (!balloon.IsVisible() || balloon.shown == nullptr) {
            if (++g_ss.frames > kSsWaitFrames) SsFail("no balloon over the hovered node");
            return false;
        }
        g_ss.frames = 0;
        g_ss.balloonShown = true;
        g_ss.balloonOfficer = balloon.shown->GetId();
        SsQueueTheMenu();
        return true;
    });
}

void SsQueueTheScreen() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClick(GetStrategyWinMgr().m_SystemButtonWin.Button(kSsRelationshipButton));
    // The screen up and settled: its frame read.
    player.Queue([] {
        const CSocialWnd& wnd = GetSocialWnd();
        if (!IsSocialWndShown() || wnd.mode != kSocModeTree) {
            if (++g_ss.frames > kSsWaitFrames) SsFail("the relationship button opened no screen");
            return false;
        }
        if (++g_ss.frames < kSsSettleFrames) return false;
        g_ss.frames = 0;
        g_ss.opened = true;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
        g_ss.check = mapgl::CheckAgainstReference("social_screen", mapgl::GridOf(frame, whole, kSsColumns, kSsRows),
                                                  kSsTolerance);
        if (g_ss.check.off != 0 || mapgl::WritingReferences()) g_ss.picture = mapgl::KeepFrame(frame, "social_screen");
        if (!SsFindCentre()) {
            SsFail("the screen has no centre");
            return true;
        }
        SsProbe(frame);
        SsQueueTheHover();
        return true;
    });
}

void SsAfterPass() {
    if (g_ss.onMap) return;
    g_ss.onMap = true;
    // The player looks at the screen himself: it runs its frames.
    InstallSocialWndDouble(nullptr);
    InstallInfoBrowseDouble(nullptr);
    GetStage().cameraCtrl.GetState(g_ss.mapCamera);
    SsQueueTheScreen();
}

void SsCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kSsFrameLimit || g_ss.done) return;
    SsFail("the scene did not come to its end");
}

class SocialScreenGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ss = SsScene{};
        mapgl::MapGameOptions options;
        options.home = "social_screen_home";
        options.clockSpeed = 0;
        options.afterPass = &SsAfterPass;
        options.everyFrame = &SsCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(SocialScreenGlTest, TheRelationshipButtonOpensTheGraphAHoverShowsTheBalloonAndARightClickLeaves) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_ss.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_ss.opened) << g_ss.failure;
    EXPECT_EQ(g_ss.centre, GetPlayerBushouId()) << "the screen centres on the player's officer";
    EXPECT_GT(g_ss.nodeRadius, 10) << "the centre's node is drawn large enough to point at";
    EXPECT_NEAR(g_ss.centreX, GetScreenWidth() / 2, 2) << "the centre's node stands in the middle";
    EXPECT_NEAR(g_ss.centreY, GetScreenHeight() / 2, 2);
    EXPECT_EQ(g_ss.check.off, 0) << "the screen's picture differs from the reference (" << g_ss.picture << ")\nseen:\n"
                                 << g_ss.check.seen;
    EXPECT_TRUE(g_ss.nodeSeen) << "the centre's node does not stand out of the backdrop";
    EXPECT_GT(g_ss.links, 0) << "the centre has no tree children";
    EXPECT_EQ(g_ss.linksSeen, g_ss.links) << "a link line from the centre is not drawn";
    EXPECT_TRUE(g_ss.mapButtonsCovered) << "the map's interface shows through the screen";
    EXPECT_TRUE(g_ss.balloonShown) << g_ss.failure;
    EXPECT_EQ(g_ss.balloonOfficer, g_ss.centre) << "the balloon describes the hovered officer";
    EXPECT_TRUE(g_ss.menuShown) << g_ss.failure;
    EXPECT_EQ(g_ss.menuOfficer, g_ss.centre) << "the menu acts on the clicked officer";
    EXPECT_TRUE(g_ss.menuClosedOnScreen) << "the right click over the menu closed the screen as well";
    EXPECT_TRUE(g_ss.infoShown) << "the menu's information entry showed no list";
    EXPECT_TRUE(g_ss.infoClosedOnScreen) << "closing the information list left the screen as well";
    EXPECT_TRUE(g_ss.closed) << g_ss.failure;
    EXPECT_TRUE(g_ss.cameraBack) << "the map's camera was not handed back";
    EXPECT_TRUE(g_ss.failure.empty()) << g_ss.failure;
}

}  // namespace
}  // namespace zorel::test::social_screen
