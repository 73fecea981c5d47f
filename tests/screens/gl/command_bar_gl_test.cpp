// The main command bar over the strategic map as a player sees it, on SDL's offscreen driver at the
// game's own 1280 x 720: the tour's scripted player starts a plain new game (the shared map-game
// run); on the map's first pass armies of three other forces are launched out of their rulers'
// cities, and once they have marched a few hours the player's city is put in focus close up with
// an offer in its market plate. The presented frame (land, cities, roads, armies, the header, the
// system buttons, the bar's city buttons and the plate), sampled on a grid over the whole screen,
// matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the frame is written
// beside the test's output). Then a click on a place button opens its menu, whose frame is read
// back with its entries standing out, and a right click closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "march/figures/gunzei_formation.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "stage/core/stage_position.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/main_command_bar.h"
#include "stage/camera/map_focus.h"
#include "text/message_manager.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"
#include "ui/toolkit/window_layers.h"


namespace zorel::test::command_bar_scene {
namespace {

using zorel::probes::SPictureProbe;

constexpr int kCbFrameLimit = 20000;
constexpr int kCbSettleFrames = 40;
constexpr int kCbMenuFrames = 120;
// The grid over the whole screen and its tolerance.
constexpr int kCbGridColumns = 32;
constexpr int kCbGridRows = 18;
constexpr int kCbGridTolerance = 8;
constexpr std::uint32_t kCbOfferMessage = 13378;
constexpr int kCbMenuGridColumns = 18;
constexpr int kCbMenuGridRows = 13;
constexpr int kCbWidth = 1280;
constexpr int kCbHeight = 720;
// The armies launched, the roads they march out and the hours they march before the look.
constexpr int kCbArmies = 3;
constexpr int kCbRoads = 2;
constexpr int kCbMarchHours = 1;

struct CbScene {
    bool onMap = false;
    bool done = false;
    bool capture = false;
    bool captured = false;
    mapgl::MapFrame frame;
    std::string seen;
    std::string reference;
    int off = -1;
    std::string picture;
    int cityButtons = 0;
    bool plateShown = false;
    std::string plateMiss;
    std::string facesSeen;
    std::string facesOver;
    int badges = 0;
    std::string badgesOver;
    int clickedId = -1;
    int frames = 0;
    bool menuRan = false;
    bool menuEnded = false;
    std::string menuPicture;
    std::string menuMiss;
    std::string menuSeen;
    int menuOff = -1;
    std::vector<MarchLaunch> launches;
    int hoursMarched = 0;
    int armiesInSight = 0;
    std::string armiesSeen;
    std::string failure;
};
CbScene g_cb;

// The launched armies whose figures stand on the screen.
void CbCountArmiesInSight() {
    for (const MarchLaunch& l : g_cb.launches) {
        const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(l.army));
        if (army == nullptr || !army->IsActive()) continue;
        SGridPoint p;
        army->GetPosition(&p.x, &p.z);
        if (army->figure != nullptr) {
            const SIntVector shown = army->figure->GetDisplayPosition();
            p = SGridPoint{shown.x, shown.z};
        }
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, p);
        world.y = GetStage().desc.GetTerrainHeightAt(world.x, world.z);
        const vhgl::S_VECTOR4 at = GetMainView().WorldToScreen(world);
        const bool inSight = at.w != 0.0f && at.x >= 0.0f && at.y >= 0.0f && at.x < static_cast<float>(g_cb.frame.width) &&
                             at.y < static_cast<float>(g_cb.frame.height);
        g_cb.armiesInSight += inSight ? 1 : 0;
        g_cb.armiesSeen += "army " + std::to_string(l.army) + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
                           std::to_string(static_cast<int>(at.y)) + "); ";
    }
}

// Each shown city button's face fills its own 72 x 72 box and no more: its colour, read inside the
// box by its left edge, covers at most a few points of the bands right of the box and below it
// (a face drawn at its sprite's size, larger than the button, spills its colour into them).
void CbLookAtTheCityFaces(CBtnMainCmdBase& bar) {
    constexpr int kBand = 32;
    constexpr int kGap = 4;
    constexpr int kTolerance = 10;
    constexpr int kMostInBand = 20;  // points of the band's 128 that may match by chance
    const SPictureProbe probe = g_cb.frame.Probe();
    for (int id = cmdid::kCityButtonFirst; id < cmdid::kCityButtonFirst + kMainBarCityButtons; ++id) {
        const CCityCmdButton& button = bar.CityButton(id);
        if (!button.IsVisible()) continue;
        const SViewRect r = button.GetAbsoluteRect();
        const std::uint32_t face = probe.At(r.x + 7, r.y + r.height / 2);
        const auto count = [&](int x0, int y0, int w, int h) {
            int same = 0;
            for (int j = 0; j < 8; ++j) {
                for (int i = 0; i < 16; ++i) {
                    const int x = x0 + (w * i) / 16;
                    const int y = y0 + (h * j) / 8;
                    if (x >= 0 && y >= 0 && x < probe.width && y < probe.height && SPictureProbe::Distance(probe.At(x, y), face) <= kTolerance) {
                        ++same;
                    }
                }
            }
            return same;
        };
        const int right = count(r.x + r.width + kGap, r.y + kGap, kBand, r.height - 2 * kGap);
        const int below = count(r.x + kGap, r.y + r.height + kGap, r.width - 2 * kGap, kBand);
        const std::string seen = "button " + std::to_string(id) + " at (" + std::to_string(r.x) + ", " +
                                 std::to_string(r.y) + ") " + std::to_string(r.width) + " x " + std::to_string(r.height) +
                                 ": its face's colour on " + std::to_string(right) + " points right of it, " +
                                 std::to_string(below) + " below; ";
        g_cb.facesSeen += seen;
        if (right > kMostInBand || below > kMostInBand) g_cb.facesOver += seen;
    }
}

// A city button's mission badge is a mark in its corner: its colour, read on the badge left of its
// middle, covers at most a little of the middle of the button's face, where the caption stands (a
// badge as large as the face hid the caption).
void CbLookAtTheBadges(CBtnMainCmdBase& bar) {
    constexpr int kTolerance = 12;  // the badge's soft red lies near the face's warm grey
    constexpr int kMostShare = 15;  // percent of the caption's box
    const SPictureProbe probe = g_cb.frame.Probe();
    for (int id = cmdid::kCityButtonFirst; id < cmdid::kCityButtonFirst + kMainBarCityButtons; ++id) {
        const CCityCmdButton& button = bar.CityButton(id);
        const CPrimSprt& badge = button.prims.badge;
        if (!button.IsVisible() || badge.IsHidden()) continue;
        ++g_cb.badges;
        const auto bw = badge.right - badge.left;
        const auto bh = badge.bottom - badge.top;
        const std::uint32_t mark = probe.At(static_cast<int>(badge.left + bw * 0.25f), static_cast<int>(badge.top + bh * 0.5f));
        const SViewRect r = button.GetAbsoluteRect();
        const SViewRect caption{r.x + r.width / 3, r.y + r.height / 3, r.width / 2, r.height / 2};
        const int share = probes::ShareOfPixels(
            probe, caption, [mark](std::uint32_t p) { return SPictureProbe::Distance(p, mark) <= kTolerance; });
        if (share > kMostShare)
            g_cb.badgesOver += "button " + std::to_string(id) + "'s badge (" + std::to_string(static_cast<int>(bw)) + " x " +
                               std::to_string(static_cast<int>(bh)) + ") on " + std::to_string(share) +
                               "% of its caption's box; ";
    }
}

// The player's city in focus, close up, with an officer's offer in the market's plate.
bool CbLookAtTheBar() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return false;
    const int city = player->GetPresentCityId();
    (void)GetMapFocus().FocusCity(city, 0);
    screen.SetFocusCity(city);
    // Close enough for the city's buildings, far enough for the land, roads and armies around it.
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(city))) place->GetWorldPosition(&cx, &cy, &cz);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(2), 0.0);
    CBtnMainCmdBase& bar = screen.m_MainCmdWin;
    SNinmujouSerifuInfo& plate = bar.records[0];
    plate.active = 1;
    plate.officer = GetPlayerBushouId();
    plate.startDay = GetGameData().GetDayCount();
    plate.endDay = plate.startDay + 30;
    GetMessageManager().ClearArgs();
    GetMessageManager().SetBushouArgs(plate.officer, -1, -1, -1, -1);
    const char* text = GetMessage(kCbOfferMessage);
    plate.text.fill('\0');
    if (text != nullptr) std::snprintf(plate.text.data(), plate.text.size(), "%s", text);
    if (!mapgl::ReadFrameAfter(kCbSettleFrames)) return false;
    g_cb.frame = mapgl::ShownFrame();
    g_cb.cityButtons = bar.CountVisibleCityButtons();
    CbCountArmiesInSight();
    CbLookAtTheCityFaces(bar);
    CbLookAtTheBadges(bar);
    const CMainNinmujouSerifuPlate& shown = bar.plates[0];
    g_cb.plateShown = shown.IsVisible();
    if (g_cb.plateShown) {
        SPictureProbe probe{g_cb.frame.pixels, static_cast<int>(g_cb.frame.width), static_cast<int>(g_cb.frame.height), {}};
        const SViewRect r = shown.GetAbsoluteRect();
        probe.ExpectMarks("speech plate text", SViewRect{r.x + 64, r.y + 10, 200, 40}, r.x + 272, 4);
        g_cb.plateMiss = probe.misses;
    }
    const SViewRect whole{0, 0, static_cast<int>(g_cb.frame.width), static_cast<int>(g_cb.frame.height)};
    const mapgl::ReferenceCheck check = mapgl::CheckAgainstReference(
        "command_bar_scene", mapgl::GridOf(g_cb.frame, whole, kCbGridColumns, kCbGridRows), kCbGridTolerance);
    g_cb.seen = check.seen;
    g_cb.reference = check.reference;
    g_cb.off = check.off;
    if (g_cb.off != 0 || !g_cb.plateMiss.empty() || !g_cb.facesOver.empty() || !g_cb.badgesOver.empty() || mapgl::WritingReferences())
        g_cb.picture = mapgl::KeepFrame(g_cb.frame, "command_bar_scene");
    return true;
}

// The open menu's entries stand at its button's right (the menu's own place): each shown entry of
// the menu's layer shows marks of its caption, and the menu's part of the frame matches its
// reference.
void CbLookAtTheMenu(const CCityCmdButton& button) {
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    SPictureProbe probe = frame.Probe();
    int entries = 0;
    for (CCmnControl* control : GetWindowLayers().Layer(button.layer)) {
        const int id = control->GetId();
        if (id < cmdid::kPlaceEntryFirst || id > cmdid::kPlaceEntryLast || !control->IsVisible()) continue;
        const SViewRect r = control->GetAbsoluteRect();
        probe.ExpectMarks("menu entry " + std::to_string(id), r, r.x + r.width, 2);
        ++entries;
    }
    if (entries == 0) probe.misses += "no entry of the menu is shown; ";
    g_cb.menuMiss = probe.misses;
    const SViewRect b = button.GetAbsoluteRect();
    const SViewRect around{std::max(0, b.x - 16), std::max(0, b.y - 16), 360, 260};
    const mapgl::ReferenceCheck check = mapgl::CheckAgainstReference(
        "command_bar_menu", mapgl::GridOf(frame, around, kCbMenuGridColumns, kCbMenuGridRows), kCbGridTolerance);
    g_cb.menuOff = check.off;
    g_cb.menuSeen = check.seen;
    if (check.off != 0 || !g_cb.menuMiss.empty() || mapgl::WritingReferences())
        g_cb.menuPicture = mapgl::KeepFrame(frame, "command_bar_menu");
}

// A click on the first shown place button opens its menu (its button is highlighted while the
// menu runs); a right click closes it again.
void CbQueueTheClick() {
    CBtnMainCmdBase& bar = GetStrategyWinMgr().m_MainCmdWin;
    const CCityCmdButton* button = nullptr;
    for (int id : {cmdid::kCityStreets, cmdid::kCityGate, cmdid::kCityOffice}) {
        if (bar.CityButton(id).IsVisible() && bar.CityButton(id).IsEnabled()) {
            button = &bar.CityButton(id);
            break;
        }
    }
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    if (button == nullptr) {
        g_cb.failure = "no place button is shown";
        g_cb.done = true;
        RequestQuit();
        return;
    }
    g_cb.clickedId = button->GetId();
    const SViewRect r = button->GetAbsoluteRect();
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
    player.Queue([button] {
        if (button->forcedHover == 0 && ++g_cb.frames <= kCbMenuFrames) return false;
        g_cb.frames = 0;
        g_cb.menuRan = button->forcedHover != 0;
        return true;
    });
    // The menu stands open (its slide is over) and its frame is read back.
    player.QueueFrames(kCbSettleFrames);
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([button] {
        if (!mapgl::FrameRead() && ++g_cb.frames <= kCbMenuFrames) return false;
        g_cb.frames = 0;
        CbLookAtTheMenu(*button);
        return true;
    });
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2 + 200, 1);
    player.Queue([button] {
        if (button->forcedHover != 0 && ++g_cb.frames <= kCbMenuFrames) return false;
        g_cb.menuEnded = button->forcedHover == 0;
        g_cb.done = true;
        RequestQuit();
        return true;
    });
}

// After every new hour: the launches of the hour, and the hours the armies have marched.
void CbOnHour(int hour) {
    if (g_cb.launches.empty()) return;
    RunMarchScriptHour(g_cb.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
    ++g_cb.hoursMarched;
}

// Armies of other forces, led by their rulers, set off from the player's city along the road his
// own force's ruler would take out of it, so that they march in sight of the bar's city; the
// player's own ruler stays at home.
std::vector<MarchLaunch> CbLaunchesOutOfThePlayersCity(int day, int hour) {
    std::vector<MarchLaunch> all = LaunchesOutOfRulersCities(day, hour, CForce::kCount, -1, kCbRoads);
    const CBushou* player = GetPlayerBushou();
    const int playerForce = GetPlayerForceId();
    const CGame& game = GetGameData();
    const MarchLaunch* home = nullptr;
    for (const MarchLaunch& l : all) {
        const CBushou& ruler = game.bushous[static_cast<std::size_t>(l.officer)];
        if (player != nullptr && GetBushouForceId(&ruler) == playerForce && ruler.cityId == player->GetPresentCityId()) home = &l;
    }
    const CNode* cityNode = player != nullptr ? GetTargetNode(GetPlaceFunc(player->GetPresentCityId())) : nullptr;
    std::vector<MarchLaunch> launches;
    for (const MarchLaunch& l : all) {
        if (home == nullptr || cityNode == nullptr || &l == home || static_cast<int>(launches.size()) == kCbArmies) continue;
        MarchLaunch out = l;
        out.node = static_cast<int>(cityNode->id);
        out.target = home->target;
        launches.push_back(out);
    }
    return launches;
}

void CbAfterPass() {
    if (g_cb.done || g_cb.capture) return;
    if (!g_cb.onMap) {
        // The first pass on the map: the launches for the next hour.
        g_cb.onMap = true;
        const CGame& game = GetGameData();
        const int hour = (game.state.hour + 1) % 24;
        const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
        g_cb.launches = CbLaunchesOutOfThePlayersCity(day, hour);
        if (g_cb.launches.empty()) {
            g_cb.failure = "no army to launch";
            g_cb.done = true;
            RequestQuit();
        }
        return;
    }
    if (g_cb.hoursMarched < kCbMarchHours) return;
    // The look and the click run once (the click's own passes come back here).
    g_cb.capture = true;
    if (!CbLookAtTheBar()) {
        g_cb.failure = "the bar's frame was not read";
        g_cb.done = true;
        RequestQuit();
        return;
    }
    CbQueueTheClick();
}

void CbCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kCbFrameLimit || g_cb.done) return;
    g_cb.failure = "the scene did not come to its end";
    g_cb.done = true;
    RequestQuit();
}

class CommandBarGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_cb = CbScene{};
        mapgl::MapGameOptions options;
        options.home = "command_bar_home";
        options.clockSpeed = 2;
        options.afterPass = &CbAfterPass;
        options.onHour = &CbOnHour;
        options.everyFrame = &CbCheckFrameLimit;
        options.desktopWidth = kCbWidth;
        options.desktopHeight = kCbHeight;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_F(CommandBarGlTest, TheBarFloatsOverThePlayersCityAndAClickOpensAPlaceMenu) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_cb.onMap) << "the new game never reached the map";
    ASSERT_GE(g_cb.hoursMarched, kCbMarchHours) << "the armies did not march";
    EXPECT_EQ(g_cb.frame.width, static_cast<std::uint32_t>(kCbWidth));
    EXPECT_EQ(g_cb.frame.height, static_cast<std::uint32_t>(kCbHeight));
    ASSERT_TRUE(g_cb.failure.empty()) << g_cb.failure << " (frame in " << g_cb.picture << ")";
    EXPECT_GT(g_cb.cityButtons, 0) << "no city button floats over the city";
    EXPECT_GT(g_cb.armiesInSight, 0) << "no launched army stands on the screen: " << g_cb.armiesSeen;
    EXPECT_TRUE(g_cb.plateShown) << "the speech plate is not shown";
    EXPECT_EQ(g_cb.facesOver, "") << "city buttons' faces drawn past their boxes in " << g_cb.picture << "; all: " << g_cb.facesSeen;
    EXPECT_GT(g_cb.badges, 0) << "no city button carries its mission badge";
    EXPECT_EQ(g_cb.badgesOver, "") << "in " << g_cb.picture;
    EXPECT_EQ(g_cb.plateMiss, "") << "the frame in " << g_cb.picture;
    EXPECT_EQ(g_cb.off, 0) << g_cb.off << " cells of the screen off the reference in " << g_cb.picture
                           << "; the grid seen:\n"
                           << g_cb.seen;
    EXPECT_TRUE(g_cb.menuRan) << "the click on " << g_cb.clickedId << " opened no menu";
    EXPECT_EQ(g_cb.menuMiss, "") << "the open menu in " << g_cb.menuPicture;
    EXPECT_EQ(g_cb.menuOff, 0) << g_cb.menuOff << " cells round the open menu off the reference in " << g_cb.menuPicture
                               << "; the grid seen:\n"
                               << g_cb.menuSeen;
    EXPECT_TRUE(g_cb.menuEnded) << "the right click did not close the menu";
}

}  // namespace
}  // namespace zorel::test::command_bar_scene
