// The demo's opening scene as the player sees it, on SDL's offscreen driver at 1280 x 720: a
// plain new game is played from the title, and as play starts its opening scene runs as a story
// event: the map's header, clock, city panel and minimap go, the map still of the land is laid
// over the map, the player's city and the western ruler's seat are marked, and the player's
// officer speaks in the message window. The presented frame is probed then: the still's land and a
// mark's force colour where the marked city lies, the still's own pattern where the map's
// furniture stands, and a grid of the whole screen against the reference
// event_scene_opening.txt. A click reads the message on; the scene closes and the map comes back.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "events/story/event_scene.h"
#include "screens/strategy_screen.h"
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
// The still's land repeats itself 512 pixels right and 240 down (four cells of 128 across and two
// of 120 down, three bands of land colour across the diagonal): a point of the still shows what
// its twin there shows. Points this near the still's edge lie on its water.
constexpr int kEvgTwinX = 512;
constexpr int kEvgTwinY = 240;
constexpr int kEvgEdge = 28;
constexpr int kEvgFurnitureGrid = 9;
// The message plate's right end, inside its box, is read against the plate's middle at the same
// height, below the text lines and right of the page marker: points this far in from the right.
constexpr int kEvgPlateEndIn[] = {12, 24, 36, 48};
constexpr int kEvgPlateRows[] = {100, 108, 116};
constexpr int kEvgPlateMiddle = 150;
// Grid points of a window's place that may differ from their twins: the still's two marks and the
// message window may stand over a twin.
constexpr int kEvgFurnitureMisses = 6;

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
    // The map's windows whose place shows something other than the still's land.
    std::string furniture;
    // Points of the message plate's right end that differ from its middle, and points of the still
    // below the window's foot that show something else (the plate running out of its box).
    int plateEnd = 0;
    int belowMessage = 0;
    SViewRect messageBox{};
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

// The grid points of a window's place that show something other than the still's land: each point
// against its twin further on in the still (or further back, for a place in the still's lower
// half), points near the still's edge left out.
int EvgOffTheStill(const zorel::probes::SPictureProbe& probe, const SViewRect& r, int width, int height) {
    // The scene's own message window and faces stand over the still: points under them are left out.
    // The window's plate keeps to its box: nothing of it stands to its right or below it.
    const CMessageWin& win = GetMessageWin();
    const SViewRect box = win.GetAbsoluteRect();
    std::vector<SViewRect> over{box};
    for (int slot = 0; slot < kFaceSlots; ++slot) {
        if (win.faces.slots[static_cast<std::size_t>(slot)].officer < 0) continue;
        const SFaceRect f = win.faces.SlotRect(slot, win.faces.UsesTwoFaceLayout());
        over.push_back(SViewRect{f.x, f.y, f.width, f.height});
    }
    const auto covered = [&over](int px, int py) {
        for (const SViewRect& o : over)
            if (px >= o.x - 4 && py >= o.y - 4 && px < o.x + o.width + 4 && py < o.y + o.height + 4) return true;
        return false;
    };
    int off = 0;
    for (int i = 0; i < kEvgFurnitureGrid; ++i)
        for (int j = 0; j < kEvgFurnitureGrid; ++j) {
            const int x = r.x + (2 * i + 1) * r.width / (2 * kEvgFurnitureGrid);
            const int y = r.y + (2 * j + 1) * r.height / (2 * kEvgFurnitureGrid);
            const int dx = x + kEvgTwinX < width - kEvgEdge ? kEvgTwinX : -kEvgTwinX;
            const int dy = y + kEvgTwinY < height - kEvgEdge ? kEvgTwinY : -kEvgTwinY;
            const int tx = x + dx;
            const int ty = y + dy;
            const auto inside = [&](int px, int py) {
                return px >= kEvgEdge && py >= kEvgEdge && px < width - kEvgEdge && py < height - kEvgEdge;
            };
            if (!inside(x, y) || !inside(tx, ty) || covered(x, y) || covered(tx, ty)) continue;
            if (zorel::probes::SPictureProbe::Distance(probe.At(x, y), probe.At(tx, ty)) > kEvgTolerance) ++off;
        }
    return off;
}

void EvgLook() {
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const zorel::probes::SPictureProbe probe = frame.Probe();
    const int cellW = static_cast<int>(frame.width) / 10;
    const int cellH = static_cast<int>(frame.height) / 6;
    g_evg.seatColour = probe.At((kEvgSeatCity % 10) * cellW + cellW / 2, (kEvgSeatCity / 10) * cellH + cellH / 2) & 0xFFFFFFu;
    g_evg.landColour = probe.At(3 * cellW / 4 + 2 * cellW, cellH / 4 + 2 * cellH) & 0xFFFFFFu;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const struct {
        const char* name;
        const CCmnControl& window;
    } furniture[] = {{"header", screen.m_HeaderWin},
                     {"clock and system buttons", screen.m_SystemButtonWin},
                     {"city panel", screen.m_CityInfoWin},
                     {"minimap", screen.m_MinimapWin}};
    for (const auto& f : furniture) {
        const int off = EvgOffTheStill(probe, f.window.GetAbsoluteRect(), static_cast<int>(frame.width),
                                       static_cast<int>(frame.height));
        if (off > kEvgFurnitureMisses) g_evg.furniture += std::string(f.name) + " (" + std::to_string(off) + ") ";
    }
    const SViewRect box = GetMessageWin().GetAbsoluteRect();
    g_evg.messageBox = box;
    for (const int row : kEvgPlateRows)
        for (const int in : kEvgPlateEndIn) {
            const std::uint32_t end = probe.At(box.x + box.width - in, box.y + row);
            const std::uint32_t middle = probe.At(box.x + box.width / 2 + kEvgPlateMiddle, box.y + row);
            if (zorel::probes::SPictureProbe::Distance(end, middle) > kEvgTolerance) ++g_evg.plateEnd;
        }
    const int foot = box.y + box.height + 4;
    g_evg.belowMessage = EvgOffTheStill(probe, SViewRect{box.x, foot, box.width, static_cast<int>(frame.height) - foot},
                                        static_cast<int>(frame.width), static_cast<int>(frame.height));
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
        // The map's opening goes undrawn up to the first pass of play, and the scene comes before it.
        player.DrawFromHere();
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

// The first pass on the map comes after the opening: the scene has been seen by then.
void EvgAfterPass() {
    if (g_evg.started || g_evg.phase == EvgPhase::Done) return;
    g_evg.started = true;
    if (!g_evg.sawScene) {
        g_evg.failure = "play started on the map without the opening scene";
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
        // The scene is this case's to look at and to read on.
        tour::GetScriptedPlayer().readsOpeningScene = false;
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
    EXPECT_TRUE(g_evg.furniture.empty()) << "the map's furniture over the still: " << g_evg.furniture << "in "
                                         << g_evg.picture;
    const SViewRect& box = g_evg.messageBox;
    EXPECT_LE(box.y + box.height, kEvgHeight) << "the message window runs past the screen's foot";
    EXPECT_EQ(g_evg.plateEnd, 0) << "the message plate's right end (to " << box.x + box.width
                                 << ") is not the plate of its middle in " << g_evg.picture;
    EXPECT_LE(g_evg.belowMessage, kEvgFurnitureMisses) << "the message plate runs below its window ("
                                                       << box.y + box.height << ") in " << g_evg.picture;
    EXPECT_LE(g_evg.screen.off, kEvgCellsAllowed) << "against event_scene_opening.txt in " << g_evg.picture << "\n"
                                                  << g_evg.screen.seen;
    EXPECT_TRUE(g_evg.closed) << "the scene closes after the message";
}

}  // namespace
}  // namespace zorel::test::event_scene_gl
