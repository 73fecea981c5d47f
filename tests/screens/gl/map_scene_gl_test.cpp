// The game reaching the strategic map as a player starts it, on SDL's offscreen driver: the tour's
// scripted player passes the title (and the first start's notice) and takes the start menu's new
// game, the set-up gives the plain new game's answers, and the map's clock runs at its top speed.
// On the map's first pass no city's plate is drawn while the city the game opens on is in focus;
// the player leaves it and looks at the land at zoom levels 3 and 5; each presented
// frame, sampled on a grid, matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew), and a
// city's plate on the screen shows where the screen placed it. Then the
// armies of three forces are launched out of their rulers' cities as the driver's march script
// launches them, and the clock runs on until they have marched a few hours: near (zoom 0, the
// camera turned to the soldiers' fronts) the army's soldiers and flags show their force's colour
// where it stands, and far (zoom 4) its marker shows the force-tinted cloth, both against the
// same view with the map figures switched off. Last, back at zoom 3, the player clicks a city's
// plate and the city's information window opens. Scenario 0 and the full-size
// scenario 1. On a
// mismatch each frame is written beside the test's output and named.
//
// Each case runs the whole game once, so each wants a process of its own (as ctest runs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "app/ui_colors.h"
#include "data/environment.h"
#include "data/force_color.h"
#include "data/game.h"
#include "march/figures/formation_figures.h"
#include "march/figures/gunzei_formation.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "render/view_set.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/on_map_plates.h"
#include "screens/strategy_screen.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/png_file.h"
#include "tools/driver/march_script.h"
#include "tools/tour/scripted_player.h"
#include "ui/toolkit/window_layers.h"
#include "tools/tour/window_probes.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/help_once.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

namespace fs = std::filesystem;
using zorel::probes::SPictureProbe;

// The game's frames from its start to the end of the scene, at most.
constexpr int kMsFrameLimit = 20000;
// Frames the camera stands at a view before its frame is read.
constexpr int kMsSettleFrames = 30;
// The armies launched, how many roads out they march, and the hours they march before they are looked at.
constexpr int kMsArmies = 5;
constexpr int kMsRoads = 3;
constexpr int kMsMarchHours = 4;
// The armies on the map looked at, at most, for one whose formation shows.
constexpr int kMsArmiesTried = 8;
// Frames the city's windows are given to open after the click on its plate.
constexpr int kMsClickFrames = 60;
// The window round the army's point the figures are counted in, and how many more of its pixels
// than without the figures must show the force's lit colour.
constexpr int kMsFigureWindow = 160;
constexpr int kMsFigurePixels = 30;
constexpr int kMsFigureTolerance = 20;
constexpr double kMsHalfTurn = 3.14159265358979323846;
// The marker's cloth sprite (the force-tinted fill over the framed base) and its cloth's texel
// (demo/atlas/stations.txt), which the force's colour tints.
constexpr int kMsFillSprite = 869;
constexpr int kMsClothR = 0xF4;
constexpr int kMsClothG = 0xF0;
constexpr int kMsClothB = 0xE4;
constexpr int kMsMarkerTolerance = 16;
constexpr int kMsMarkerSearch = 8;
// How near (world units) another army stands for its marker to cover the army's.
constexpr float kMsMarkerReach = 1500.0f;
// The reference pictures: a grid of sampled colours, each channel within the tolerance.
constexpr int kMsGridColumns = 16;
constexpr int kMsGridRows = 9;
constexpr int kMsGridTolerance = 8;

struct Frame {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    [[nodiscard]] SPictureProbe Probe() const { return SPictureProbe{pixels, static_cast<int>(width), static_cast<int>(height), {}}; }
};

// A reference view: the grid seen, and the one the reference holds.
struct ReferenceLook {
    int level = 0;
    // The city plates placed and the misses of the probe of the first one in view.
    int cityPlates = 0;
    bool plateProbed = false;
    std::string plateMisses;
    std::string seen;
    std::string reference;
    int off = 0;
    std::string picture;
};

// What the scene saw.
struct Scene {
    bool onMap = false;
    bool done = false;
    bool capture = false;
    bool captured = false;
    Frame frame;
    std::vector<ReferenceLook> references;
    std::vector<MarchLaunch> launches;
    int hoursMarched = -1;
    // The army looked at, its force's colour and where it stood on the screen.
    int army = -1;
    int colorId = -1;
    bool figureShown = false;
    int bareFigurePixels = 0;
    int figurePixels = 0;
    std::string figurePicture;
    int markerDistance = 255;
    int bareMarkerDistance = 255;
    std::string markerPicture;
    std::string markerSeen;
    // The city the game opens on, in focus: whether it was, and the city plates drawn then.
    bool openedOnCity = false;
    int platesWhileFocused = 0;
    std::string focusPicture;
    // The city plate clicked, and what the click opened.
    int clickedCity = -1;
    bool clickDone = false;
    bool cityInfoOpen = false;
    int cityInfoCity = -1;
    bool cityCommandOpen = false;
    std::string clickPicture;
    std::string failure;
};
Scene g_scene;

std::string KeepFrame(const Frame& frame, const std::string& name) {
    const std::string path = fs::absolute(name + ".png").string();
    return databuild::WritePng(path, frame.width, frame.height, frame.pixels) ? path : "(not written)";
}

// Just before a present: the frame the player sees, when one is asked for.
void BeforePresent() {
    if (!g_scene.capture) return;
    g_scene.capture = false;
    g_scene.captured = tour::ReadPresentedFrame(&g_scene.frame.pixels, &g_scene.frame.width, &g_scene.frame.height);
}

// Frames with the camera over the point at the zoom level, then the next presented frame read.
bool LookAt(float x, float z, int level, double yaw) {
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{x, 0.0f, z, 1.0f}, GetZoomLevelDistance(level), yaw);
    for (int i = 0; i < kMsSettleFrames; ++i)
        if (RunFrame() != 0) return false;
    g_scene.captured = false;
    g_scene.capture = true;
    tour::GetScriptedPlayer().DrawNextFrame();
    return RunFrame() == 0 && g_scene.captured;
}

std::string GridOf(const Frame& frame) {
    std::string text;
    char cell[8];
    const SPictureProbe probe = frame.Probe();
    for (int row = 0; row < kMsGridRows; ++row) {
        for (int column = 0; column < kMsGridColumns; ++column) {
            const int x = (2 * column + 1) * probe.width / (2 * kMsGridColumns);
            const int y = (2 * row + 1) * probe.height / (2 * kMsGridRows);
            std::snprintf(cell, sizeof cell, "%06x", probe.At(x, y) & 0xFFFFFFu);
            if (column > 0) text += ' ';
            text += cell;
        }
        text += '\n';
    }
    return text;
}

// The cells of two grids further apart than the tolerance (every cell when their sizes differ).
int CellsOff(const std::string& seen, const std::string& reference) {
    std::istringstream a(seen);
    std::istringstream b(reference);
    std::vector<std::uint32_t> x;
    std::vector<std::uint32_t> y;
    for (std::string word; a >> word;) x.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    for (std::string word; b >> word;) y.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
    if (x.size() != y.size()) return static_cast<int>(std::max(x.size(), y.size()));
    int off = 0;
    for (std::size_t i = 0; i < x.size(); ++i) off += SPictureProbe::Distance(x[i], y[i]) > kMsGridTolerance ? 1 : 0;
    return off;
}

// The first city plate wholly on the screen, or null.
const COnMapCityInfoWinBase* PlateOnScreen(const Frame& frame) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (int i = 0; i < screen.m_ShownCityCount; ++i) {
        const COnMapCityInfoWinBase* plate = screen.m_ShownCityWins[static_cast<std::size_t>(i)];
        const SViewRect r = plate != nullptr ? plate->GetAbsoluteRect() : SViewRect{};
        if (plate != nullptr && plate->IsVisible() && r.width > 0 && r.x >= 8 && r.y >= 0 &&
            r.x + r.width <= static_cast<int>(frame.width) && r.y + r.height <= static_cast<int>(frame.height))
            return plate;
    }
    return nullptr;
}

// The game opens on the player's city: its panel stands over the map and no city's plate is
// drawn while it is in focus. The player leaves it, as his right click over it does.
void LeaveTheOpeningCity() {
    if (!GetStrategyWinMgr().m_CityFocusOn) return;
    g_scene.openedOnCity = true;
    if (!LookAt(CCameraCtrl::kOverviewCentreX, CCameraCtrl::kOverviewCentreZ, 3, 0.0)) return;
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (int i = 0; i < screen.m_ShownCityCount; ++i) {
        const COnMapCityInfoWinBase* plate = screen.m_ShownCityWins[static_cast<std::size_t>(i)];
        if (plate != nullptr && plate->IsVisible()) ++g_scene.platesWhileFocused;
    }
    if (PlateOnScreen(g_scene.frame) != nullptr) ++g_scene.platesWhileFocused;
    if (g_scene.platesWhileFocused != 0)
        g_scene.focusPicture = KeepFrame(g_scene.frame, "map_scene_scenario" + std::to_string(GetSetupScenario()) + "_focused");
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    while (camera.step != camera.steps && RunFrame() == 0) {
    }
    (void)GetMapFocus().FocusPlace(nullptr, 0);
}

// The land at zoom levels 3 and 5 over the middle of the map, against the references, with no
// city in focus.
void LookAtReferences() {
    const int scenario = GetSetupScenario();
    LeaveTheOpeningCity();
    for (const int level : {3, 5}) {
        ReferenceLook look;
        look.level = level;
        if (!LookAt(CCameraCtrl::kOverviewCentreX, CCameraCtrl::kOverviewCentreZ, level, 0.0)) return;
        look.seen = GridOf(g_scene.frame);
        // The cities' plates over the land, the first on the screen drawn where it stands.
        const CStrategyWinMgr& screen = GetStrategyWinMgr();
        look.cityPlates = screen.m_ShownCityCount;
        SPictureProbe probe = g_scene.frame.Probe();
        if (const COnMapCityInfoWinBase* plate = PlateOnScreen(g_scene.frame)) {
            probe.Expect("plate of city " + std::to_string(plate->CityId()), plate->GetAbsoluteRect());
            look.plateMisses = probe.misses;
            look.plateProbed = true;
        }
        const std::string name = "map_scene_scenario" + std::to_string(scenario) + "_zoom" + std::to_string(level);
        const std::string path = DemoFolder() + "/../tests/screens/gl/" + name + ".txt";
        if (const char* write = std::getenv("ZOREL_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1")
            std::ofstream(path) << look.seen;
        std::stringstream reference;
        reference << std::ifstream(path).rdbuf();
        look.reference = reference.str();
        look.off = CellsOff(look.seen, look.reference);
        if (look.off != 0 || !look.plateMisses.empty() || !look.plateProbed || GetStage().cameraCtrl.ZoomLevel() != level)
            look.picture = KeepFrame(g_scene.frame, name);
        g_scene.references.push_back(look);
    }
    // Back near, where the clock runs.
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f},
                                    GetZoomLevelDistance(1), 0.0);
}

// The world point of an army on the map: where its formation stands, once it has one (a marching
// army's figures follow the part of the road it is on).
vhgl::S_VECTOR4 WorldOf(const CGunzeiFunc& army) {
    SGridPoint p;
    army.GetPosition(&p.x, &p.z);
    if (army.figure != nullptr) {
        const SIntVector shown = army.figure->GetDisplayPosition();
        p = SGridPoint{shown.x, shown.z};
    }
    vhgl::S_VECTOR4 world{};
    GridToWorldPosition(&world, p);
    world.y = GetStage().desc.GetTerrainHeightAt(world.x, world.z);
    return world;
}

bool ScreenOf(const vhgl::S_VECTOR4& p, const Frame& frame, int* px, int* py) {
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(p);
    *px = static_cast<int>(std::lround(s.x));
    *py = static_cast<int>(std::lround(s.y));
    return s.w != 0.0f && *px >= 0 && *py >= 0 && *px < static_cast<int>(frame.width) && *py < static_cast<int>(frame.height);
}

// The camera's turn that puts its eye in front of figures facing the yaw.
double YawFacing(const vhgl::S_VECTOR4& at, float figureYaw) {
    for (const double yaw : {static_cast<double>(figureYaw), static_cast<double>(figureYaw) + kMsHalfTurn}) {
        CView& view = GetMainView();
        GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{at.x, 0.0f, at.z, 1.0f}, GetZoomLevelDistance(0), yaw);
        (void)GetStage().cameraCtrl.Update(view);
        view.UpdateMatrices();
        const float front = (view.eye.x - at.x) * std::sin(figureYaw) + (view.eye.z - at.z) * std::cos(figureYaw);
        if (front > 0.0f) return yaw;
    }
    return 0.0;
}

// The armies on the map, those launched first (then those the computer's forces sent out), each
// group the one farthest from every other army first (another army's figures or marker would
// stand over its own).
std::vector<const CGunzeiFunc*> MarchingArmies() {
    std::vector<std::pair<double, const CGunzeiFunc*>> found;
    std::vector<std::uint32_t> candidates;
    for (const MarchLaunch& launch : g_scene.launches) candidates.push_back(static_cast<std::uint32_t>(launch.army));
    for (std::uint32_t i = 0; i < CGunzei::kCount; ++i)
        if (std::find(candidates.begin(), candidates.end(), i) == candidates.end()) candidates.push_back(i);
    for (const std::uint32_t index : candidates) {
        const CGunzeiFunc* army = GetGunzeiFunc(index);
        if (army == nullptr || !army->IsActive()) continue;
        const bool launched = std::any_of(g_scene.launches.begin(), g_scene.launches.end(),
                                          [index](const MarchLaunch& l) { return l.army == static_cast<int>(index); });
        const vhgl::S_VECTOR4 at = WorldOf(*army);
        double nearest = 1e30;
        for (std::uint32_t i = 0; i < CGunzei::kCount; ++i) {
            const CGunzeiFunc* other = GetGunzeiFunc(i);
            if (other == nullptr || other == army || !other->IsActive()) continue;
            const vhgl::S_VECTOR4 p = WorldOf(*other);
            nearest = std::min(nearest, static_cast<double>((p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z)));
        }
        found.emplace_back((launched ? -2e30 : 0.0) - std::min(nearest, 1e29), army);
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const CGunzeiFunc*> armies;
    for (const auto& [apart, army] : found) armies.push_back(army);
    return armies;
}

// The army's force's colour, or false when its leader has no force.
bool TakeArmy(const CGunzeiFunc& army) {
    const CGame& game = GetGameData();
    const int force = GetGunzeiForceId(&game.gunzeis[army.GetIndex()]);
    if (force < 0 || force >= CForce::kCount) return false;
    g_scene.army = static_cast<int>(army.GetIndex());
    g_scene.colorId = game.forces[static_cast<std::size_t>(force)].colorId;
    return true;
}

// Near: the soldiers and flags round the army's point, with the map figures off and on.
void LookAtFigures(const CGunzeiFunc& army) {
    const vhgl::S_VECTOR4 at = WorldOf(army);
    const UiColor colour = GetForceColor(static_cast<unsigned>(g_scene.colorId), 255);
    const double yaw = YawFacing(at, GetHeadingYaw(army.figure->displayHeading));
    for (const bool shown : {false, true}) {
        ArmyMarkersShown = shown ? 1 : 0;
        if (!LookAt(at.x, at.z, 0, yaw)) return;
        int cx = 0;
        int cy = 0;
        if (!ScreenOf(at, g_scene.frame, &cx, &cy)) {
            g_scene.failure = "the army's point is off the screen at zoom 0";
            return;
        }
        const int count = zorel::probes::CountLitPixels(g_scene.frame.Probe(), cx, cy, kMsFigureWindow, colour.r, colour.g,
                                                        colour.b, kMsFigureTolerance);
        (shown ? g_scene.figurePixels : g_scene.bareFigurePixels) = count;
    }
    g_scene.figureShown = IsFormationShown(army.figure);
    if (g_scene.figurePixels - g_scene.bareFigurePixels < kMsFigurePixels)
        g_scene.figurePicture = KeepFrame(g_scene.frame, "map_scene_scenario" + std::to_string(GetSetupScenario()) + "_figures");
}

// Far: the marker's cloth (the fill sprite is centred on the army's point, its cloth right of the
// pole and above the sprite's middle), with the map figures off and on.
void LookAtMarker(const CGunzeiFunc& army) {
    const vhgl::S_VECTOR4 at = WorldOf(army);
    const SPrimPoint size = GetSpriteSize(kMsFillSprite);
    const auto encoded = [](double v) {
        v = std::clamp(v, 0.0, 1.0);
        return static_cast<int>(std::lround(255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
    };
    const auto linear = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The cloth's texel tinted by a force's colour word, in linear light, as the display shows it.
    const auto clothOf = [&](int colorId) {
        const std::uint32_t tint = GetFlagColour(colorId, 255);
        return 0xFF000000u | static_cast<std::uint32_t>(encoded(linear(kMsClothR) * (tint & 0xFF) / 255.0)) << 16 |
               static_cast<std::uint32_t>(encoded(linear(kMsClothG) * (tint >> 8 & 0xFF) / 255.0)) << 8 |
               static_cast<std::uint32_t>(encoded(linear(kMsClothB) * (tint >> 16 & 0xFF) / 255.0));
    };
    // The army's marker, or the marker of another army standing on the same point over it: the
    // cloths of every army within a marker's reach of it.
    std::vector<std::uint32_t> cloths;
    const CGame& game = GetGameData();
    for (std::uint32_t i = 0; i < CGunzei::kCount; ++i) {
        const CGunzeiFunc* other = GetGunzeiFunc(i);
        if (other == nullptr || !other->IsActive()) continue;
        const vhgl::S_VECTOR4 p = WorldOf(*other);
        const int force = GetGunzeiForceId(&game.gunzeis[i]);
        if (force < 0 || force >= CForce::kCount ||
            (p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z) > kMsMarkerReach * kMsMarkerReach)
            continue;
        cloths.push_back(clothOf(game.forces[static_cast<std::size_t>(force)].colorId));
    }
    const std::uint32_t cloth = clothOf(g_scene.colorId);
    if (cloths.empty()) cloths.push_back(cloth);
    Frame bare;
    for (const bool shown : {false, true}) {
        ArmyMarkersShown = shown ? 1 : 0;
        if (!LookAt(at.x, at.z, 4, 0.0)) return;
        int cx = 0;
        int cy = 0;
        if (!ScreenOf(at, g_scene.frame, &cx, &cy)) {
            g_scene.failure = "the army's point is off the screen at zoom 4";
            return;
        }
        // The pixel nearest the tinted cloth round the cloth's middle (the sprite stands on the
        // army's ground point, a few pixels from its point at height 0).
        const SPictureProbe probe = g_scene.frame.Probe();
        const int x = cx + static_cast<int>(std::lround(size.x * 0.08f));
        const int y = cy + static_cast<int>(std::lround(size.y * (0.43f - 0.5f)));
        if (!shown) {
            bare = g_scene.frame;
            continue;
        }
        int best = 255;
        for (int dy = -kMsMarkerSearch; dy <= kMsMarkerSearch; ++dy) {
            for (int dx = -kMsMarkerSearch; dx <= kMsMarkerSearch; ++dx) {
                for (const std::uint32_t c : cloths) {
                    const int d = SPictureProbe::Distance(probe.At(x + dx, y + dy), c);
                    if (d >= best) continue;
                    // The same pixel without the figures, against the same cloth.
                    best = d;
                    g_scene.bareMarkerDistance = SPictureProbe::Distance(bare.Probe().At(x + dx, y + dy), c);
                }
            }
        }
        g_scene.markerDistance = best;
        if (shown) {
            char seen[96];
            std::snprintf(seen, sizeof seen, "cloth %06x wanted near %d, %d (the army at %d, %d); there %06x", cloth & 0xFFFFFFu, x, y,
                          cx, cy, probe.At(x, y) & 0xFFFFFFu);
            g_scene.markerSeen = seen;
        }
    }
    if (g_scene.markerDistance > kMsMarkerTolerance)
        g_scene.markerPicture = KeepFrame(g_scene.frame, "map_scene_scenario" + std::to_string(GetSetupScenario()) + "_marker");
}

// At zoom 3 over the middle of the map the player clicks a city's plate (the mouse as the window
// system reports it): the city's information window and its command window open. He leaves the
// city the game opened on first, as his right click over it does: while a city is focused the
// map takes no plate clicks.
void ClickCityPlate() {
    if (GetStrategyWinMgr().m_CityFocusOn) {
        const CCameraCtrl& camera = GetStage().cameraCtrl;
        while (camera.step != camera.steps && RunFrame() == 0) {
        }
        (void)GetMapFocus().FocusPlace(nullptr, 0);
    }
    if (!LookAt(CCameraCtrl::kOverviewCentreX, CCameraCtrl::kOverviewCentreZ, 3, 0.0)) return;
    const COnMapCityInfoWinBase* plate = PlateOnScreen(g_scene.frame);
    if (plate == nullptr) {
        g_scene.failure = "no city plate on the screen to click";
        return;
    }
    const SViewRect r = plate->GetAbsoluteRect();
    g_scene.clickedCity = plate->CityId();
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
    int waited = 0;
    player.Queue([&waited] {
        const CStrategyWinMgr& screen = GetStrategyWinMgr();
        if (!screen.m_CityCmdWin.IsVisible() && ++waited <= kMsClickFrames) return false;
        g_scene.cityInfoOpen = screen.m_CityInfoWin.IsVisible();
        g_scene.cityInfoCity = screen.m_CityInfoWin.city;
        g_scene.cityCommandOpen = screen.m_CityCmdWin.IsVisible();
        g_scene.clickDone = true;
        g_scene.captured = false;
        g_scene.capture = true;
        tour::GetScriptedPlayer().DrawNextFrame();
        return true;
    });
    // A right click on the map beside the windows then ends the hold the click started: in the
    // bottom band between the mission letters and the minimap (a right click over a window does
    // not end it).
    const SViewRect minimap = GetStrategyWinMgr().m_MinimapWin.GetAbsoluteRect();
    player.QueueClickAt(minimap.x - 40, GetScreenHeight() - 60, 1);
    // The loop's passes: the pointer dispatched to the window layers (the screen's input among
    // them), then the frame; the click's info hold runs the frames from the click on.
    while (!g_scene.clickDone) {
        GetWindowLayers().UpdateMouse();
        if (RunFrame() != 0) break;
    }
    for (int i = 0; i < 2 && !g_scene.captured && RunFrame() == 0; ++i) {
    }
    if (!g_scene.cityInfoOpen || !g_scene.cityCommandOpen || g_scene.cityInfoCity != g_scene.clickedCity)
        g_scene.clickPicture = KeepFrame(g_scene.frame, "map_scene_scenario" + std::to_string(GetSetupScenario()) + "_plate_click");
}

// After every new hour: the launches of the hour, and the hours the armies have marched.
void OnHour(int hour) {
    if (g_scene.launches.empty()) return;
    RunMarchScriptHour(g_scene.launches, static_cast<int>(GetGameData().GetDayCount()), hour);
    ++g_scene.hoursMarched;
}

// At the end of each pass of the running clock.
void AfterPass() {
    if (g_scene.done) return;
    if (!g_scene.onMap) {
        // The first pass on the map: the references, then the launches for the next hour.
        g_scene.onMap = true;
        LookAtReferences();
        const CGame& game = GetGameData();
        const int hour = (game.state.hour + 1) % 24;
        const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
        g_scene.launches = LaunchesOutOfRulersCities(day, hour, kMsArmies, GetPlayerForceId(), kMsRoads);
        if (g_scene.launches.empty()) {
            g_scene.failure = "no army to launch";
            g_scene.done = true;
            RequestQuit();
        }
        return;
    }
    if (g_scene.hoursMarched < kMsMarchHours) return;
    g_scene.done = true;
    // The first of them whose formation shows with the camera over it.
    bool looked = false;
    int tried = 0;
    for (const CGunzeiFunc* army : MarchingArmies()) {
        if (tried == kMsArmiesTried) break;
        if (!TakeArmy(*army)) continue;
        ++tried;
        const vhgl::S_VECTOR4 at = WorldOf(*army);
        if (!LookAt(at.x, at.z, 0, 0.0)) break;
        if (army->figure == nullptr || !IsFormationShown(army->figure)) continue;
        LookAtFigures(*army);
        LookAtMarker(*army);

        looked = true;
        break;
    }
    if (!looked && g_scene.failure.empty())
        g_scene.failure = "none of the " + std::to_string(tried) + " armies looked at shows its formation";
    ArmyMarkersShown = 1;
    if (g_scene.failure.empty()) ClickCityPlate();
    RequestQuit();
}

// Every frame: a scene that does not come to its end stops.
void CheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kMsFrameLimit || g_scene.done) return;
    g_scene.failure = "the scene did not come to its end";
    g_scene.done = true;
    RequestQuit();
}

class MapSceneGlTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        g_scene = Scene{};
        mapgl::MapGameOptions options;
        // A first start in folders of the scene's own.
        options.home = "map_scene_home_" + std::to_string(GetParam());
        options.scenario = GetParam();
        options.clockSpeed = 2;
        options.resumePausedClock = true;
        options.afterPass = &AfterPass;
        options.onHour = &OnHour;
        options.everyFrame = &CheckFrameLimit;
        options.beforePresent = &BeforePresent;
        started_ = run_.Start(options);
        ASSERT_TRUE(started_);
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
    bool started_ = false;
};

TEST_P(MapSceneGlTest, TheMapShowsItsLandAndTheMarchingArmies) {
    {
        CStaticObjectsScope staticObjects;
        // No opening film: the title comes first.
        GetEnvironment().Screen().filmMode = 0;
        (void)AppMain();
    }
    ASSERT_TRUE(g_scene.onMap) << "the new game never reached the map";
    ASSERT_EQ(g_scene.references.size(), 2u) << "the land was not seen at zoom 3 and 5";
    EXPECT_TRUE(g_scene.openedOnCity) << "the game opens on the player's city";
    EXPECT_EQ(g_scene.platesWhileFocused, 0) << "city plates drawn while the opening city is in focus, in "
                                             << g_scene.focusPicture;
    for (const ReferenceLook& look : g_scene.references) {
        EXPECT_TRUE(look.plateProbed) << "no city plate stands on the screen at zoom " << look.level << " ("
                                      << look.cityPlates << " placed) in " << look.picture;
        EXPECT_EQ(look.plateMisses, "") << "at zoom " << look.level << " in " << look.picture;
        EXPECT_EQ(look.off, 0) << look.off << " cells off the reference at zoom " << look.level << " in " << look.picture
                               << "; the grid seen:\n"
                               << look.seen;
    }
    ASSERT_TRUE(g_scene.failure.empty()) << g_scene.failure;
    ASSERT_GE(g_scene.hoursMarched, kMsMarchHours);
    EXPECT_TRUE(g_scene.figureShown) << "army " << g_scene.army << "'s formation is shown";
    EXPECT_GE(g_scene.figurePixels - g_scene.bareFigurePixels, kMsFigurePixels)
        << g_scene.figurePixels << " pixels round army " << g_scene.army << " show its force's colour, "
        << g_scene.bareFigurePixels << " without the figures, in " << g_scene.figurePicture;
    EXPECT_LE(g_scene.markerDistance, kMsMarkerTolerance)
        << "army " << g_scene.army << "'s marker: " << g_scene.markerSeen << " in " << g_scene.markerPicture;
    EXPECT_TRUE(g_scene.clickDone) << "the click on city " << g_scene.clickedCity << "'s plate was not played";
    EXPECT_TRUE(g_scene.cityInfoOpen) << "the click on city " << g_scene.clickedCity << "'s plate opens no information window ("
                                      << g_scene.clickPicture << ")";
    EXPECT_EQ(g_scene.cityInfoCity, g_scene.clickedCity) << "the information window shows the clicked city";
    EXPECT_TRUE(g_scene.cityCommandOpen) << "the click on city " << g_scene.clickedCity << "'s plate opens no command window ("
                                         << g_scene.clickPicture << ")";
    EXPECT_GT(g_scene.bareMarkerDistance, 2 * kMsMarkerTolerance)
        << "the map under the marker already shows its cloth: the probe proves nothing (" << g_scene.markerPicture << ")";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, MapSceneGlTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scenario" + std::to_string(info.param); });

}  // namespace
}  // namespace zorel::test
