// The demo's opening scene as the player sees it, on SDL's offscreen driver at 1280 x 720: a
// plain new game is played from the title; on the first pass on the map the scene's script runs
// and lays the map still of the land over the map, marks the player's city and the western ruler's seat, and the player's
// officer speaks in the message window. The presented frame is probed then: the still's land and a
// mark's force colour where the marked city lies, and a grid of the whole screen against the
// reference event_scene_opening.txt. A click reads the message on; the scene closes and the map
// comes back.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/app_main.h"
#include "events/story/event_manager.h"
#include "events/story/event_scene.h"
#include "rules/player.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"

namespace zorel::test::event_scene_gl {
namespace {

constexpr int kEvgFrameLimit = 20000;
constexpr int kEvgWidth = 1280;
constexpr int kEvgHeight = 720;
constexpr int kEvgColumns = 16;
constexpr int kEvgRows = 9;
constexpr int kEvgTolerance = 40;
constexpr int kEvgCellsAllowed = 8;
// The western ruler's seat, city 6: the mark's cell of the still's 10 x 6 grid.
constexpr int kEvgSeatCity = 6;
constexpr int kEvgSettleFrames = 60;
// The demo scenario's opening scene (demo/events/scenario_0.txt).
constexpr int kEvgOpeningScript = 543;

enum class EvgPhase { Waiting, Reading, Reading2, Closing, Done };

struct EvgScene {
    EvgPhase phase = EvgPhase::Waiting;
    bool started = false;
    int shownFrames = 0;
    bool sawScene = false;
    bool sawSpeaker = false;
    std::uint32_t seatColour = 0;
    std::uint32_t landColour = 0;
    mapgl::ReferenceCheck screen;
    std::string picture;
    bool closed = false;
    std::string failure;
};
EvgScene g_evg;

bool EvgSceneShown() {
    if (!IsEventSceneOpen()) return false;
    const SEventScene& scene = GetEventScene();
    const CMessageWin& win = GetMessageWin();
    return scene.still.fade.state == 2 && scene.marks[kEvgSeatCity].fade.state == 2 && win.IsVisible() && win.speaker >= 0;
}

void EvgLook() {
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    const int cellW = static_cast<int>(frame.width) / 10;
    const int cellH = static_cast<int>(frame.height) / 6;
    g_evg.seatColour = probe.At((kEvgSeatCity % 10) * cellW + cellW / 2, (kEvgSeatCity / 10) * cellH + cellH / 2) & 0xFFFFFFu;
    g_evg.landColour = probe.At(3 * cellW / 4 + 2 * cellW, cellH / 4 + 2 * cellH) & 0xFFFFFFu;
    const SViewRect whole{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)};
    g_evg.screen = mapgl::CheckAgainstReference("event_scene_opening", mapgl::GridOf(frame, whole, kEvgColumns, kEvgRows),
                                                kEvgTolerance);
    g_evg.picture = mapgl::KeepFrame(frame, "event_scene_opening");
}

void EvgEveryFrame() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    switch (g_evg.phase) {
    case EvgPhase::Waiting:
        if (!EvgSceneShown()) break;
        // The speaker's face slides in first; the picture is read at the start of his breath.
        if (++g_evg.shownFrames < kEvgSettleFrames || !mapgl::AtBreathStart()) break;
        g_evg.sawScene = true;
        g_evg.sawSpeaker = GetMessageWin().speaker >= 0;
        mapgl::AskForFrame();
        g_evg.phase = EvgPhase::Reading;
        break;
    case EvgPhase::Reading:
        if (!mapgl::FrameRead()) break;
        EvgLook();
        // The player reads on with a click in the middle of the screen.
        player.QueueFrames(4);
        player.QueueClickAt(kEvgWidth / 2, kEvgHeight / 3, 1);
        g_evg.phase = EvgPhase::Closing;
        break;
    case EvgPhase::Closing:
        if (IsEventSceneOpen()) break;
        g_evg.closed = true;
        g_evg.phase = EvgPhase::Done;
        RequestQuit();
        break;
    default: break;
    }
    if (player.Frames() > kEvgFrameLimit && g_evg.phase != EvgPhase::Done) {
        g_evg.failure = "the opening scene did not come to its end";
        g_evg.phase = EvgPhase::Done;
        RequestQuit();
    }
}

// The first pass on the map: the opening scene's script runs, the player's officer in slot 0.
void EvgAfterPass() {
    if (g_evg.started || g_evg.phase == EvgPhase::Done) return;
    g_evg.started = true;
    SetEventContextSlot(0, GetPlayerBushouId());
    if (!StartCommandScript(kEvgOpeningScript) && g_evg.phase != EvgPhase::Done) {
        g_evg.failure = "the opening scene's script did not run";
        g_evg.phase = EvgPhase::Done;
        RequestQuit();
    }
}

class EventSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_evg = EvgScene{};
        mapgl::MapGameOptions options;
        options.home = "event_scene_home";
        options.answersYes = false;
        options.afterPass = &EvgAfterPass;
        options.everyFrame = &EvgEveryFrame;
        options.desktopWidth = kEvgWidth;
        options.desktopHeight = kEvgHeight;
        // The one-time help stays shut; the message window and its questions are the real ones.
        InstallHelpOnceDouble([](int) {});
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override {
        run_.Stop();
        InstallHelpOnceDouble(nullptr);
    }
    mapgl::MapGameRun run_;
};

TEST_F(EventSceneGlTest, TheOpeningShowsTheSpeakerOverTheMapStillWithItsMarks) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_evg.failure.empty()) << g_evg.failure;
    ASSERT_TRUE(g_evg.sawScene) << "the opening never showed its scene";
    EXPECT_TRUE(g_evg.sawSpeaker);
    EXPECT_NE(g_evg.seatColour, g_evg.landColour) << "the seat's mark over the land in " << g_evg.picture;
    // The map's own panels above the scene's layer may be sliding at that moment: a few cells.
    EXPECT_LE(g_evg.screen.off, kEvgCellsAllowed) << "against event_scene_opening.txt in " << g_evg.picture << "\n"
                                                  << g_evg.screen.seen;
    EXPECT_TRUE(g_evg.closed) << "the scene closes after the message";
}

}  // namespace
}  // namespace zorel::test::event_scene_gl
