// The relationship screen as a player reaches it, on SDL's offscreen driver: a plain new game on
// the map, the system buttons' relationship button clicked, the screen up with the graph around
// the player's officer, whose node stands in the middle of the screen (ZOREL_WRITE_GOLDEN=1 keeps
// the presented frame beside the test's output). The picture is the screen's alone: its backdrop
// covers the map's interface, and the frame is pinned against a reference; probes find the
// nodes and the link lines from the centre. Then the shared script (tests/library/social/
// social_screen_script.h) plays on: the balloon over the centre's node, the context menu, its
// information entry and the leave; its log must be the one its headless twin gives.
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
#include "library/social/social_minimap.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/library/social/social_screen_script.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/golden_file.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::social_screen {
namespace {

constexpr int kSsFrameLimit = 20000;
constexpr int kSsRelationshipButton = 270;
// Frames the screen is given to fade in and settle, and to answer the hover and the leave.
constexpr int kSsSettleFrames = 40;
constexpr int kSsWaitFrames = 600;
// Frames the windows must stand still before the script's next move.
constexpr int kSsStill = 12;
constexpr int kSsColumns = 16;
constexpr int kSsRows = 12;
constexpr int kSsTolerance = 8;
// How far a node's or a line's colour must lie from the backdrop's.
constexpr int kSsApart = 24;

struct SsScene {
    bool onMap = false;
    bool opened = false;
    bool probed = false;
    SSocialScreenScript script;
    int still = 0;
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
    // The sides of the overview map's outline seen in the frame.
    int outlineSides = 0;
    std::string failure;
    // The pulse look: the centre's plate read still, still again, then pulsing.
    bool pulseScene = false;
    mapgl::MapFrame stillFrame;
    int stillChanged = -1;
    int pulseChanged = -1;
    int pulsePhase = -1;
    // The balloon look: the screen read before the hover, then with the balloon up.
    bool balloonScene = false;
    bool balloonShown = false;
    SViewRect balloon{};
    // Points beside and below the balloon that changed with it, of those read.
    int besideChanged = -1;
    int besideRead = 0;
    // The balloon's timer marks whose plate stands out of the balloon's back.
    int marksSeen = 0;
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
    // The overview map's outline of the seen area: about each line's middle a point that is
    // neither a white dot nor the ground of the map beside the outline.
    const CSocialMiniMapBase& map = GetSocialMiniMap();
    const std::uint32_t white = SsPixel(frame, static_cast<int>(map.centreX), static_cast<int>(map.centreY));
    const std::uint32_t ground = SsPixel(frame, map.x + 20, map.y + map.height - 20);
    g_ss.outlineSides = 0;
    for (const CPrimLine& line : map.outline) {
        const int mx = static_cast<int>((line.start.x + line.end.x) / 2.0f);
        const int my = static_cast<int>((line.start.y + line.end.y) / 2.0f);
        bool seen = false;
        for (int dy = -1; dy <= 1 && !seen; ++dy)
            for (int dx = -1; dx <= 1 && !seen; ++dx) {
                const std::uint32_t at = SsPixel(frame, mx + dx, my + dy);
                seen = SsDistance(at, white) > kSsApart && SsDistance(at, ground) > kSsApart;
            }
        if (seen) ++g_ss.outlineSides;
    }
}

// Each frame once the first picture is read: when the windows have stood still for a while,
// the shared script's next move, queued as the window system reports it.
void SsStepScript() {
    if (!g_ss.probed || g_ss.script.Finished()) return;
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    if (!player.Idle()) return;
    g_ss.still = GetWindowLayers().IsAnyControlBusy() ? 0 : g_ss.still + 1;
    if (g_ss.still < kSsStill) return;
    const SSocialMove move = g_ss.script.Next();
    if (!move.Ready()) {
        if (++g_ss.frames > kSsWaitFrames)
            SsFail("the script waited in vain at step " + std::to_string(g_ss.script.step) + " after\n" + g_ss.script.seen);
        return;
    }
    g_ss.frames = 0;
    g_ss.still = 0;
    if (move.control != nullptr) player.QueueClick(*move.control);
    else if (move.kind == SSocialMove::kMove) player.QueueMove(move.x, move.y);
    else player.QueueClickAt(move.x, move.y, move.kind == SSocialMove::kLeft ? 0 : 1);
    g_ss.script.Taken();
    if (g_ss.script.Finished()) {
        g_ss.done = true;
        RequestQuit();
    }
}

// The relationship button clicked, and the screen waited for until it stands settled in its
// tree, a frame asked for.
void SsQueueOpening(tour::ScriptedPlayer& player) {
    player.QueueClick(GetStrategyWinMgr().m_SystemButtonWin.Button(kSsRelationshipButton));
    player.Queue([] {
        if (!IsSocialWndShown() || GetSocialWnd().mode != kSocModeTree) {
            if (++g_ss.frames > kSsWaitFrames) SsFail("the relationship button opened no screen");
            return false;
        }
        if (++g_ss.frames < kSsSettleFrames) return false;
        g_ss.frames = 0;
        g_ss.opened = true;
        mapgl::AskForFrame();
        return true;
    });
}

void SsQueueTheScreen() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    g_ss.script.Begin();
    // The screen up and settled: its frame read.
    SsQueueOpening(player);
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
        g_ss.probed = true;
        return true;
    });
}

// Points of the ring round the centre's plate (1.1 to 1.8 times its radius) whose colour moved
// by more than kSsApart between the two frames.
int SsRingChanges(const mapgl::MapFrame& a, const mapgl::MapFrame& b) {
    int changed = 0;
    for (int tenth = 11; tenth <= 18; ++tenth) {
        const double r = g_ss.nodeRadius * tenth / 10.0;
        for (int step = 0; step < 48; ++step) {
            const double angle = 2.0 * 3.14159265358979 * step / 48.0;
            const int x = g_ss.centreX + static_cast<int>(std::lround(r * std::cos(angle)));
            const int y = g_ss.centreY + static_cast<int>(std::lround(r * std::sin(angle)));
            if (SsDistance(SsPixel(a, x, y), SsPixel(b, x, y)) > kSsApart) ++changed;
        }
    }
    return changed;
}

// The screen up and settled; the centre's plate read twice without a pulse, then with one
// started on it, well into its rings.
void SsQueueThePulse() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    SsQueueOpening(player);
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_ss.stillFrame = mapgl::ShownFrame();
        if (!SsFindCentre()) SsFail("the screen has no centre");
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_ss.stillChanged = SsRingChanges(g_ss.stillFrame, mapgl::ShownFrame());
        CSocialButton* node = GetSocialWnd().GetNode(g_ss.centre);
        if (node == nullptr) {
            SsFail("the centre has no node");
            return true;
        }
        node->flags |= kSocNodePulse;
        node->pulseAge = 0;
        node->pulsePhase = 0;
        return true;
    });
    player.Queue([] {
        const CSocialButton* node = GetSocialWnd().GetNode(g_ss.centre);
        if (node == nullptr || node->pulsePhase < 20) return false;
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_ss.pulsePhase = GetSocialWnd().GetNode(g_ss.centre)->pulsePhase;
        g_ss.pulseChanged = SsRingChanges(g_ss.stillFrame, mapgl::ShownFrame());
        if (mapgl::WritingReferences()) g_ss.picture = mapgl::KeepFrame(mapgl::ShownFrame(), "social_screen_pulse");
        g_ss.done = true;
        RequestQuit();
        return true;
    });
}

// The balloon's four timer marks: plates at (52, 214), (120, 214), (52, 238) and (120, 238) in it.
constexpr int kSsMarkX[4] = {52, 120, 52, 120};
constexpr int kSsMarkY[4] = {214, 214, 238, 238};

// What the balloon drew outside its rectangle (from its right edge to the screen's, and a band
// under it), against the frame before it showed; and its marks' plates against its back.
void SsProbeBalloon(const mapgl::MapFrame& before, const mapgl::MapFrame& with) {
    const SViewRect& b = g_ss.balloon;
    const int w = static_cast<int>(with.width);
    const int h = static_cast<int>(with.height);
    g_ss.besideChanged = 0;
    g_ss.besideRead = 0;
    const auto read = [&](int x, int y) {
        ++g_ss.besideRead;
        if (SsDistance(SsPixel(before, x, y), SsPixel(with, x, y)) > kSsApart) ++g_ss.besideChanged;
    };
    for (int y = b.y; y < std::min(b.y + b.height + 40, h); y += 2)
        for (int x = b.x + b.width + 2; x < w; x += 2) read(x, y);
    for (int y = b.y + b.height + 2; y < std::min(b.y + b.height + 40, h); y += 2)
        for (int x = b.x; x < b.x + b.width; x += 2) read(x, y);
    // The back beside the focus title's row, where nothing is written.
    const std::uint32_t back = SsPixel(with, b.x + 150, b.y + 280);
    g_ss.marksSeen = 0;
    for (int i = 0; i < 4; ++i)
        if (SsDistance(SsPixel(with, b.x + kSsMarkX[i] + 1, b.y + kSsMarkY[i] + 12), back) > kSsApart) ++g_ss.marksSeen;
}

// The screen up and settled and read; the pointer on the centre's node until the information
// balloon stands beside it, read again.
void SsQueueTheBalloon() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    SsQueueOpening(player);
    player.Queue([] {
        if (!mapgl::FrameRead()) return false;
        g_ss.stillFrame = mapgl::ShownFrame();
        if (!SsFindCentre()) {
            SsFail("the screen has no centre");
            return true;
        }
        tour::GetScriptedPlayer().QueueMove(g_ss.centreX, g_ss.centreY);
        tour::GetScriptedPlayer().Queue([] {
            const CSocialBalloon& balloon = GetSocialInfoBalloon();
            if (!balloon.IsVisible() || balloon.shown == nullptr) {
                if (++g_ss.frames > kSsWaitFrames) SsFail("no balloon over the centre's node");
                return false;
            }
            if (++g_ss.frames < kSsSettleFrames) return false;
            g_ss.frames = 0;
            g_ss.balloonShown = true;
            g_ss.balloon = balloon.GetAbsoluteRect();
            mapgl::AskForFrame();
            return true;
        });
        tour::GetScriptedPlayer().Queue([] {
            if (!mapgl::FrameRead()) return false;
            SsProbeBalloon(g_ss.stillFrame, mapgl::ShownFrame());
            if (mapgl::WritingReferences()) g_ss.picture = mapgl::KeepFrame(mapgl::ShownFrame(), "social_screen_balloon");
            g_ss.done = true;
            RequestQuit();
            return true;
        });
        return true;
    });
}

void SsAfterPass() {
    if (g_ss.onMap) return;
    g_ss.onMap = true;
    // The player looks at the screen himself: it runs its frames.
    InstallSocialWndDouble(nullptr);
    InstallInfoBrowseDouble(nullptr);
    if (g_ss.pulseScene) {
        SsQueueThePulse();
    } else if (g_ss.balloonScene) {
        SsQueueTheBalloon();
    } else {
        SsQueueTheScreen();
    }
}

void SsEveryFrame() {
    if (g_ss.done) return;
    if (tour::GetScriptedPlayer().Frames() > kSsFrameLimit) {
        SsFail("the scene did not come to its end");
        return;
    }
    SsStepScript();
}

class SocialScreenGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ss = SsScene{};
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        g_ss.pulseScene = name.find("Pulsing") != std::string::npos;
        g_ss.balloonScene = name.find("InformationBalloon") != std::string::npos;
        mapgl::MapGameOptions options;
        options.home = "social_screen_home";
        options.clockSpeed = 0;
        options.afterPass = &SsAfterPass;
        options.everyFrame = &SsEveryFrame;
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
    EXPECT_EQ(g_ss.outlineSides, 4) << "the overview map does not outline what the view sees";
    EXPECT_TRUE(g_ss.script.Finished()) << "the script stopped at step " << g_ss.script.step << " after\n"
                                        << g_ss.script.seen;
    ExpectMatchesGolden(g_ss.script.seen, kSocialScreenGolden);
    EXPECT_TRUE(g_ss.failure.empty()) << g_ss.failure;
}

// A node whose officer has newly become someone to act on pulses: four rings spread from its
// plate and fade, seen round the plate in the presented frame.
TEST_F(SocialScreenGlTest, APulsingPlateSendsOutItsRings) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_ss.opened) << g_ss.failure;
    EXPECT_TRUE(g_ss.failure.empty()) << g_ss.failure;
    EXPECT_GE(g_ss.pulsePhase, 20);
    EXPECT_EQ(g_ss.stillChanged, 0) << "the plate's surroundings move without a pulse";
    EXPECT_GT(g_ss.pulseChanged, 12) << "no ring round the pulsing plate (" << g_ss.pulseChanged
                                     << " points of the ring changed)";
}

// The information balloon over a hovered node: at its anchor, all of it on the screen and nothing
// of it beside or below its 196 x 398 (its timer marks are plates in it, not panels that hang out
// past the screen's right edge), each of its four timer marks a plate of its own.
TEST_F(SocialScreenGlTest, TheInformationBalloonKeepsItsTimerMarksInsideIt) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_ss.balloonShown) << g_ss.failure;
    EXPECT_TRUE(g_ss.failure.empty()) << g_ss.failure;
    EXPECT_EQ(g_ss.balloon.x, GetScreenWidth() - 212);
    EXPECT_EQ(g_ss.balloon.y, 74);
    EXPECT_LE(g_ss.balloon.x + g_ss.balloon.width, GetScreenWidth()) << "the balloon runs past the screen";
    EXPECT_GT(g_ss.besideRead, 100);
    EXPECT_EQ(g_ss.besideChanged, 0) << "the balloon draws beside or below itself (" << g_ss.besideChanged << " of "
                                     << g_ss.besideRead << " points changed)";
    EXPECT_EQ(g_ss.marksSeen, 4) << "a timer mark's plate does not stand out of the balloon";
}

}  // namespace
}  // namespace zorel::test::social_screen
