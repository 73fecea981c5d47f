// The visit window as a player sees it, on SDL's offscreen driver at 1280 x 720: a new game is
// played onto the map; on the map's first pass the player's officer calls on an officer of his
// city: the room of the visit comes up behind the screen as the visit puts it up, and the visit
// window stands on the left with its actions, the visited officer's card on the right and the
// greeting in the message window, the map's command bar put away (none of its city buttons over
// the visited officer's portrait). The presented frame, sampled on a grid over the whole screen,
// matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the frame is written
// beside the test's output), the column and the card are drawn, not the map, and the room's
// picture fills the screen behind them (not squeezed into a corner over black). Then the room the
// visited officer would receive the player in, when he calls on him, comes up alone: its picture,
// not a white screen.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "command/main_screen_layers.h"
#include "command/visit_command.h"
#include "data/bushou.h"
#include "data/game.h"
#include "rules/player.h"
#include "rules/town_meetings.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "screens/commands/visit_window.h"
#include "screens/strategy_screen.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/still_bg_win_mgr.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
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
// The greeting of an officer who knows his visitor.
constexpr std::uint32_t kVwGreeting = 11936;
// A free stretch of the screen right of the centre, between the header and the message window,
// left of the card: the room's picture shows there.
constexpr SViewRect kVwRoomPatch{820, 140, 240, 300};
// Near black and near white: no channel above 12, or none below 236.
constexpr std::uint32_t kVwDark = 12;
constexpr std::uint32_t kVwLight = 236;

struct VwScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int visited = -1;
    int shownButtons = 0;
    mapgl::ReferenceCheck screen;
    mapgl::ReferenceCheck column;
    mapgl::ReferenceCheck card;
    // The shares of near-black pixels in the room's patch behind the visit, and of near-white ones
    // over the whole screen with the receiving room up alone; -1 until read.
    double roomDark = -1.0;
    int receivingRoom = -1;
    double receivingLight = -1.0;
    // The room of the visit up alone: what its foot shows besides the floor (a numbered plate).
    std::string roomFoot = "not read";
    // The bar's city buttons that stand over the visited officer's portrait, and those of them
    // drawn there.
    int buttonsOverPortrait = 0;
    std::string portraitCovered;
    std::string picture;
    std::string receivingPicture;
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

// The share of the rectangle's pixels whose channels all stand at or below `dark` (dark) or all
// at or above `light` (light).
double VwShare(const mapgl::MapFrame& frame, const SViewRect& r, bool dark) {
    const std::vector<std::uint32_t> pixels = mapgl::PixelsOf(frame, r);
    if (pixels.empty()) return 1.0;
    int n = 0;
    for (const std::uint32_t p : pixels) {
        const std::uint32_t c[3] = {p & 0xFFu, (p >> 8) & 0xFFu, (p >> 16) & 0xFFu};
        bool all = true;
        for (const std::uint32_t v : c) all = all && (dark ? v <= kVwDark : v >= kVwLight);
        n += all ? 1 : 0;
    }
    return static_cast<double>(n) / static_cast<double>(pixels.size());
}

// The room the visited officer receives the player in, put up alone as a visit to the player puts
// it up, read once it has faded in.
void VwReadTheReceivingRoom() {
    g_vw.receivingRoom = GetBushouMeetingBackground(GetPlayerBushouId(), g_vw.visited);
    SwitchStillBackground(g_vw.receivingRoom, nullptr);
    if (!still::RunFramesUntilStill(kVwSettleFrames) || !mapgl::ReadFrameAfter(0)) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    g_vw.receivingLight =
        VwShare(frame, SViewRect{0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height)}, false);
    if (g_vw.receivingLight > 0.2 || mapgl::WritingReferences())
        g_vw.receivingPicture = mapgl::KeepFrame(frame, "visit_window_receiving_room");
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
}

// The room of the visit, up alone behind the screen whose bar and panels are put away: a plain
// room, its foot (where a still of the other scenes carries its number on a plate, in the middle
// of the design's bottom) the floor of its row, read beside it.
void VwReadTheVisitsRoom() {
    if (!still::RunFramesUntilStill(kVwSettleFrames) || !mapgl::ReadFrameAfter(0)) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    const auto sx = [&](int x) { return x * static_cast<int>(frame.width) / 1280; };
    const auto sy = [&](int y) { return y * static_cast<int>(frame.height) / 720; };
    probes::SPictureProbe probe = frame.Probe();
    probe.ExpectBare("the room's foot", SViewRect{sx(440), sy(560), sx(400), sy(112)}, sx(300), 2);
    g_vw.roomFoot = probe.misses;
    if (!g_vw.roomFoot.empty() || mapgl::WritingReferences()) (void)mapgl::KeepFrame(frame, "visit_window_room");
}

// The visit puts the map's command bar away: where the bar's city buttons stood over the city, the
// visited officer's portrait shows its own ground or flesh (read at its top-left and on its head),
// not a button's face.
void VwLookAtThePortrait(const mapgl::MapFrame& frame) {
    constexpr int kTolerance = 24;
    constexpr int kLeastShare = 70;  // percent of a button's box
    const SMessageFaceSlot* speaker = nullptr;
    for (const SMessageFaceSlot& slot : GetMessageWin().faces.slots)
        if (slot.officer == g_vw.visited && !slot.sprites[0].IsHidden()) speaker = &slot;
    if (speaker == nullptr) {
        g_vw.portraitCovered = "the visited officer's portrait is not shown";
        return;
    }
    const CPrimSprt& face = speaker->sprites[0];
    const float w = face.right - face.left;
    const float h = face.bottom - face.top;
    const probes::SPictureProbe probe = frame.Probe();
    const std::uint32_t ground = probe.At(static_cast<int>(face.left + w * 0.08f), static_cast<int>(face.top + h * 0.08f));
    const std::uint32_t flesh = probe.At(static_cast<int>(face.left + w * 0.5f), static_cast<int>(face.top + h * 0.26f));
    CBtnMainCmdBase& bar = GetStrategyWinMgr().m_MainCmdWin;
    for (int id = cmdid::kCityButtonFirst; id < cmdid::kCityButtonFirst + kMainBarCityButtons; ++id) {
        const SViewRect r = bar.CityButton(id).GetAbsoluteRect();
        if (r.width <= 0 || r.x < face.left || r.y < face.top || r.x + r.width > face.right || r.y + r.height > face.bottom)
            continue;
        ++g_vw.buttonsOverPortrait;
        const int share = probes::ShareOfPixels(probe, r, [&](std::uint32_t p) {
            return probes::SPictureProbe::Distance(p, ground) <= kTolerance ||
                   probes::SPictureProbe::Distance(p, flesh) <= kTolerance;
        });
        if (share < kLeastShare)
            g_vw.portraitCovered += "city button " + std::to_string(id) + " at " + std::to_string(r.x) + ", " +
                                    std::to_string(r.y) + " (" + std::to_string(share) + "% of its box the portrait's); ";
    }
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
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetBushouArg(g_vw.visited, 0);
    messages.SetBushouArg(GetPlayerBushouId(), 1);
    (void)CopyBig5Text(window.record.greeting.data(), window.record.greeting.size(), GetMessage(kVwGreeting),
                       window.record.greeting.size() - 1);
    // The map's bar and panels go away and the room of the visit goes up behind the screen first,
    // as the visit's entry does.
    HideMapPanelsForVisit(window.record.visitor);
    SwitchStillBackground(window.record.scene, nullptr);
    VwReadTheVisitsRoom();
    window.Open();
    window.ShowGreeting();
    for (const CMainCmdButton& button : window.buttons) g_vw.shownButtons += button.visible != 0 ? 1 : 0;
    if (!still::RunFramesUntilStill(kVwSettleFrames)) return;
    // The greeting's speaker slides and fades in: the picture is read once he stands still.
    for (int i = 0; i < kVwStillFrames && tour::MessageFacesMoving(); ++i)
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
        g_vw.roomDark = VwShare(frame, kVwRoomPatch, true);
        VwLookAtThePortrait(frame);
        if (g_vw.screen.off != 0 || g_vw.column.off != 0 || g_vw.card.off != 0 || g_vw.roomDark > 0.1 ||
            !g_vw.portraitCovered.empty() || mapgl::WritingReferences())
            g_vw.picture = mapgl::KeepFrame(frame, "visit_window_scene");
    }
    window.Close();
    if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    RestoreMapPanelsAfterVisit(false);
    VwReadTheReceivingRoom();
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
    EXPECT_GT(g_vw.buttonsOverPortrait, 0) << "no city button of the bar stood where the portrait shows";
    EXPECT_EQ(g_vw.portraitCovered, "") << "in " << g_vw.picture;
    EXPECT_GE(g_vw.roomDark, 0.0) << "the room's patch was not read";
    EXPECT_LE(g_vw.roomDark, 0.1) << g_vw.roomDark * 100.0
                                  << "% of the patch right of the centre is black, not the room's picture, in "
                                  << g_vw.picture;
    EXPECT_EQ(g_vw.roomFoot, "") << "the room of the visit, up alone (visit_window_room.png)";
    EXPECT_GE(g_vw.receivingRoom, 0) << "the visited officer has a room to receive the player in";
    EXPECT_GE(g_vw.receivingLight, 0.0) << "the receiving room's frame was not read";
    EXPECT_LE(g_vw.receivingLight, 0.2) << g_vw.receivingLight * 100.0 << "% of the screen is white with room "
                                        << g_vw.receivingRoom << " up, in " << g_vw.receivingPicture;
    EXPECT_EQ(g_vw.screen.off, 0) << g_vw.screen.off << " cells of the screen off the reference in " << g_vw.picture
                                  << "; the grid seen:\n"
                                  << g_vw.screen.seen;
}

}  // namespace
}  // namespace zorel::test::visit_window_scene
