// The game reaching the map as a player starts it, on SDL's offscreen driver: the title passed,
// the start menu's new game on a scenario with the plain set-up's answers, then, once the map
// stands with its clock paused (as the game starts it, after the opening zoom onto the player's
// city) and the player has zoomed out to the whole land, the frame the game presents is read: the
// land must show its ground colours and its owners' tints, never only the clear colour. On a miss the frame is written beside the test's
// output and named.
//
// Then the cities: the player looks at two of them close up, and their walls and roofs must show.
// Then the scenery: the player looks at a road between two cities and at the great river, and the
// road's dirt and the river's water must show where they run.
//
// Each case runs the whole game once, so each wants a process of its own (as ctest runs them).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/static_init.h"
#include "data/environment.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "march/road_graph.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "render/view_set.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/objects/model_resource.h"
#include "tests/screens/battle/new_game_start.h"
#include "tests/ui/gl/presented_frame.h"

namespace zorel::test {
namespace {

struct MapFrame {
    bool reached = false;
    int landPixels = 0;    // near a ground colour (green, earth, rock, sand)
    int tintedPixels = 0;  // of a colour no bare ground has (an owner's tint)
    int seaPixels = 0;
    std::string picture;
};
MapFrame g_map;

// A colour the demo's ground takes, lit or not: more green than blue, or an earth or sand brown.
bool IsGround(std::uint32_t argb) {
    const int r = static_cast<int>(argb >> 16 & 0xFF);
    const int g = static_cast<int>(argb >> 8 & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    return (g > b + 20 && g >= r - 10) || (r > b + 30 && g > b + 10);
}
bool IsSea(std::uint32_t argb) {
    const int r = static_cast<int>(argb >> 16 & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    return b > r + 80;
}

// Frames of the paused map before the player zooms out (the map's opening fades are over by then),
// and frames of the move out before the picture is read.
constexpr int kSettleFrames = 60;
constexpr int kZoomFrames = 60;
int g_mapFrames = 0;

// The map stands once the opening zoom onto the player's city is over; the player then zooms out
// of that city's close-up, as the map view's wheel does, before looking elsewhere. The opening is
// the glide down to the city and, before it, the story scene that a new game opens with.
bool IsOpeningZoomRunning() { return GetMapFocus().waiting || IsStoryEventRunning(); }
void LeaveOpeningCloseUp() {
    if (g_mapFrames == kSettleFrames) (void)GetMapFocus().FocusCity(-1, 0);
}

// Each frame about to be presented: once the map has stood paused for a while, the player zooms
// out to the whole land (zoom level 4, over the middle of the map); once the camera stands there
// the frame is read on a grid over the screen and the game is asked to end.
void WatchMap() {
    // While the set-up job rewrites the records (its loading frames) they are not read.
    if (g_map.reached || game_data_detail::g_ownedByJob.load()) return;
    if (GetGameData().state.isPlaying == 0 || StrategyLoopMode != kLoopPaused || IsOpeningZoomRunning()) return;
    ++g_mapFrames;
    LeaveOpeningCloseUp();
    if (g_mapFrames == kSettleFrames) {
        const vhgl::S_VECTOR4 middle{CCameraCtrl::kOverviewCentreX, 0.0f, CCameraCtrl::kOverviewCentreZ, 1.0f};
        GetStage().cameraCtrl.JumpToZoomLevel(4, middle);
    }
    if (g_mapFrames < kSettleFrames + kZoomFrames) return;
    g_map.reached = true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    const int w = static_cast<int>(device->DisplayParams().width);
    const int h = static_cast<int>(device->DisplayParams().height);
    for (int y = h / 8; y < h; y += h / 16) {
        for (int x = w / 16; x < w; x += w / 32) {
            const std::uint32_t p = PresentedPixel(x, y);
            if (IsSea(p)) {
                ++g_map.seaPixels;
            } else if (IsGround(p)) {
                ++g_map.landPixels;
            } else if (p != kClearBlack) {
                ++g_map.tintedPixels;
            }
        }
    }
    const std::string name = "land_map_in_game_scenario" + std::to_string(GetSetupScenario()) + ".png";
    g_map.picture = std::filesystem::absolute(name).string();
    if (!WritePresentedFrame(g_map.picture)) g_map.picture = "(not written)";
    RequestQuit();
}

// The next present is read when the paused map's next frame is the one after the move out.
bool MapReadsNext() { return !g_map.reached && g_mapFrames + 1 >= kSettleFrames + kZoomFrames; }

int g_menuChoices = 0;
int NewGameOnce() { return g_menuChoices++ == 0 ? kStartChoiceNewGame : kStartChoiceEnded; }

class LandMapInGameTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        g_map = MapFrame{};
        g_menuChoices = 0;
        g_mapFrames = 0;
        // The map's clock stays paused, as the game starts it.
        NewGameStartOptions options;
        options.home = "land_map_home_" + std::to_string(GetParam());
        options.scenario = GetParam();
        options.clockSpeed = -1;
        options.startMenu = &NewGameOnce;
        ASSERT_TRUE(start_.Begin(options));
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
    }
    void TearDown() override {
        start_.End();
        if (started_) platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        // The quit the scene asked for would stop the next case's reads of the archive.
        frame_services::ClearQuitRequest();
    }
    NewGameStart start_;
    bool started_ = false;
};

TEST_P(LandMapInGameTest, TheMapShowsTheLandWithItsOwnersColours) {
    {
        CStaticObjectsScope staticObjects;
        // No opening film: the game goes from the start to the (scripted) start menu.
        GetEnvironment().Screen().filmMode = 0;
        // The screen is shaded only for the frames the watch reads.
        PresentWatch watch(&WatchMap, &MapReadsNext);
        (void)AppMain();
    }
    ASSERT_TRUE(g_map.reached) << "the new game never reached the map";
    EXPECT_GT(g_map.landPixels, 100) << "no land in " << g_map.picture;
    EXPECT_GT(g_map.tintedPixels, 20) << "no owner's colour in " << g_map.picture;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, LandMapInGameTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scenario" + std::to_string(info.param); });

// The cities the object file placed, seen close: once the map stands paused, the player looks at
// two cities in turn at zoom level 1, and each frame's middle must show the city's stone and tile,
// colours no bare ground has. Every picture is written beside the test's output.
struct CityLook {
    int city = 0;
    int screenX = 0;
    int screenY = 0;
    int cityPixels = 0;
    std::string picture;
};
struct CitiesFrame {
    bool reached = false;
    int citiesInUse = 0;
    int citiesDrawn = 0;
    std::vector<CityLook> looks;
};
CitiesFrame g_cities;
std::vector<int> g_citiesToSee;

// A wall's stone or a roof's tile, lit or not: a grey or a blue-grey, neither dark nor ground.
bool IsCityColour(std::uint32_t argb) {
    const int r = static_cast<int>(argb >> 16 & 0xFF);
    const int g = static_cast<int>(argb >> 8 & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    return r + g + b > 120 && std::abs(r - g) <= 20 && std::abs(g - b) <= 35 && !IsGround(argb) && !IsSea(argb);
}

constexpr int kLookFrames = 45;

// Whether the paused map's next frame is the last of a look, the one read.
bool IsLookReadFrame(int mapFrame) {
    return mapFrame >= kSettleFrames && (mapFrame - kSettleFrames) % kLookFrames == kLookFrames - 1;
}

void WatchCities() {
    if (g_cities.reached || game_data_detail::g_ownedByJob.load()) return;
    if (GetGameData().state.isPlaying == 0 || StrategyLoopMode != kLoopPaused || IsOpeningZoomRunning()) return;
    ++g_mapFrames;
    LeaveOpeningCloseUp();
    const int look = (g_mapFrames - kSettleFrames) / kLookFrames;
    const int step = (g_mapFrames - kSettleFrames) % kLookFrames;
    if (g_mapFrames < kSettleFrames) return;
    CStage& stage = GetStage();
    if (look >= static_cast<int>(g_citiesToSee.size())) {
        g_cities.reached = true;
        for (std::uint32_t c = 0; c < 60; ++c) {
            const CCityObject& city = stage.cityObjects.pool[c];
            if ((city.flags & CArtificialObject::kInUse) != 0) ++g_cities.citiesInUse;
            if ((city.flags & CArtificialObject::kInUse) != 0 && city.GetKindModelId() >= 0 &&
                GetModelResource() != nullptr && GetModelResource()->models[static_cast<std::size_t>(city.GetKindModelId())] != nullptr) {
                ++g_cities.citiesDrawn;
            }
        }
        RequestQuit();
        return;
    }
    const CCityObject& city = stage.cityObjects.pool[static_cast<std::size_t>(g_citiesToSee[static_cast<std::size_t>(look)])];
    if (step == 0) {
        const vhgl::S_MATRIX& at = city.GetMatrix(0);
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{at.m[3][0], 0.0f, at.m[3][2], 1.0f}, GetZoomLevelDistance(1), 0.0);
        return;
    }
    if (step != kLookFrames - 1) return;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    const int w = static_cast<int>(device->DisplayParams().width);
    const int h = static_cast<int>(device->DisplayParams().height);
    CityLook seen;
    seen.city = g_citiesToSee[static_cast<std::size_t>(look)];
    // Round the city's place on the screen.
    const vhgl::S_MATRIX& at = city.GetMatrix(0);
    const vhgl::S_VECTOR4 middle = GetMainView().WorldToScreen(vhgl::S_VECTOR4{at.m[3][0], at.m[3][1], at.m[3][2], 1.0f});
    seen.screenX = static_cast<int>(middle.x);
    seen.screenY = static_cast<int>(middle.y);
    for (int y = seen.screenY - h / 6; y < seen.screenY + h / 6; y += 3) {
        for (int x = seen.screenX - w / 6; x < seen.screenX + w / 6; x += 3) {
            if (x >= 0 && y >= 0 && x < w && y < h && IsCityColour(PresentedPixel(x, y))) ++seen.cityPixels;
        }
    }
    const std::string name = "cities_in_game_scenario" + std::to_string(GetSetupScenario()) + "_city" +
                             std::to_string(seen.city) + ".png";
    seen.picture = std::filesystem::absolute(name).string();
    if (!WritePresentedFrame(seen.picture)) seen.picture = "(not written)";
    g_cities.looks.push_back(seen);
}

bool CitiesReadsNext() { return !g_cities.reached && IsLookReadFrame(g_mapFrames + 1); }

using CitiesInGameTest = LandMapInGameTest;

TEST_P(CitiesInGameTest, TheObjectFilesCitiesStandOnTheLand) {
    g_cities = CitiesFrame{};
    g_citiesToSee = GetParam() == 0 ? std::vector<int>{0, 5} : std::vector<int>{0, 30};
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        PresentWatch watch(&WatchCities, &CitiesReadsNext);
        (void)AppMain();
    }
    ASSERT_TRUE(g_cities.reached) << "the new game never reached the map";
    EXPECT_EQ(g_cities.citiesInUse, 60) << "the object file places every city of the map";
    EXPECT_EQ(g_cities.citiesDrawn, 60) << "each with its layout's model";
    ASSERT_EQ(g_cities.looks.size(), g_citiesToSee.size());
    for (const CityLook& look : g_cities.looks) {
        EXPECT_GT(look.cityPixels, 40) << "city " << look.city << " shows no wall or roof round " << look.screenX << ", "
                                       << look.screenY << " in " << look.picture;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, CitiesInGameTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scenario" + std::to_string(info.param); });

// The scenery, seen at zoom level 3 as a player looks at it: once the map stands paused, the
// player looks at the road from city 0 towards the crossing of city 11 (it runs straight between
// them in the demo's node file) and then at the great river (demo/stage/ground.txt). The road's
// middle must show its dirt, unlike the ground beside it; the river's middle water blue, the land
// beside it none. Each picture is written beside the test's output.
struct SceneryRgb {
    int r = 0, g = 0, b = 0;
};
std::ostream& operator<<(std::ostream& out, SceneryRgb c) { return out << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

struct SceneryLook {
    std::string what;
    SceneryRgb middle;
    SceneryRgb beside;
    bool onScreen = false;
    std::string picture;
};
struct SceneryFrame {
    bool reached = false;
    bool roadsBuilt = false;
    std::vector<SceneryLook> looks;
};
SceneryFrame g_scenery;

// A node unit is 1/512 of a 250-unit cell; the road runs from city 0 to city 1 straight through
// the road point midway (demo/stage/node.txt); the river's point and the way across it in world
// units.
constexpr float kSceneryNodeUnit = 0.48828125f;
constexpr std::uint32_t kRoadFromCity = 0;
constexpr std::uint32_t kRoadToCity = 1;
constexpr float kRiverX = 1255.0f * 250.0f, kRiverZ = 350.0f * 250.0f;

struct SceneryPoint {
    float x, z;          // the middle
    float sideX, sideZ;  // the point beside it
    float lift;          // how far the drawing lies above the ground
};

// Two fifths of the way from the road's first city to its second, where the land's road graph
// puts them.
SceneryPoint RoadPoint() {
    const CNode* from = GetNode(kRoadFromCity);
    const CNode* to = GetNode(kRoadToCity);
    if (from == nullptr || to == nullptr) return {};
    const auto fromX = static_cast<float>(from->x), fromZ = static_cast<float>(from->z);
    const auto toX = static_cast<float>(to->x), toZ = static_cast<float>(to->z);
    const float x = (fromX + (toX - fromX) * 0.4f) * kSceneryNodeUnit;
    const float z = (fromZ + (toZ - fromZ) * 0.4f) * kSceneryNodeUnit;
    const float length = std::hypot(toX - fromX, toZ - fromZ);
    // 1200 units to the side: the ribbon is 450 wide at this level.
    return {x, z, x - (toZ - fromZ) / length * 1200.0f, z + (toX - fromX) / length * 1200.0f, 10.0f};
}

SceneryPoint RiverPoint() {
    // Midway between the great river's points (1260, 400) and (1250, 300) in cells
    // (demo/stage/ground.txt); it is 3 cells wide.
    const float across = std::hypot(100.0f, 10.0f);
    return {kRiverX, kRiverZ, kRiverX - 100.0f / across * 1500.0f, kRiverZ + 10.0f / across * 1500.0f, 30.0f};
}

void WatchScenery() {
    if (g_scenery.reached || game_data_detail::g_ownedByJob.load()) return;
    if (GetGameData().state.isPlaying == 0 || StrategyLoopMode != kLoopPaused || IsOpeningZoomRunning()) return;
    ++g_mapFrames;
    LeaveOpeningCloseUp();
    if (g_mapFrames < kSettleFrames) return;
    const int look = (g_mapFrames - kSettleFrames) / kLookFrames;
    const int step = (g_mapFrames - kSettleFrames) % kLookFrames;
    CStage& stage = GetStage();
    if (look >= 2) {
        g_scenery.reached = true;
        RequestQuit();
        return;
    }
    const SceneryPoint at = look == 0 ? RoadPoint() : RiverPoint();
    if (step == 0) {
        stage.cameraCtrl.MoveToNow(vhgl::S_VECTOR4{at.x, 0.0f, at.z, 1.0f}, GetZoomLevelDistance(3), 0.0);
        return;
    }
    if (step != kLookFrames - 1) return;
    if (look == 0) g_scenery.roadsBuilt = stage.roadRender.HasDrawMeshes();
    SceneryLook seen;
    seen.what = look == 0 ? "the road" : "the river";
    const auto screenOf = [&](float x, float z, SceneryRgb* out) {
        const float y = stage.desc.GetTerrainHeightAt(x, z) + at.lift;
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{x, y, z, 1.0f});
        const int px = static_cast<int>(std::lround(s.x));
        const int py = static_cast<int>(std::lround(s.y));
        vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
        if (device == nullptr || s.w == 0.0f || px < 0 || py < 0 || px >= static_cast<int>(device->DisplayParams().width) ||
            py >= static_cast<int>(device->DisplayParams().height)) {
            return false;
        }
        const std::uint32_t p = PresentedPixel(px, py);
        *out = SceneryRgb{static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF), static_cast<int>(p & 0xFF)};
        return true;
    };
    seen.onScreen = screenOf(at.x, at.z, &seen.middle) && screenOf(at.sideX, at.sideZ, &seen.beside);
    const std::string name = "scenery_in_game_scenario" + std::to_string(GetSetupScenario()) + "_" +
                             (look == 0 ? "road" : "river") + ".png";
    seen.picture = std::filesystem::absolute(name).string();
    if (!WritePresentedFrame(seen.picture)) seen.picture = "(not written)";
    g_scenery.looks.push_back(seen);
}

bool SceneryReadsNext() { return !g_scenery.reached && IsLookReadFrame(g_mapFrames + 1); }

using SceneryInGameTest = LandMapInGameTest;

TEST_P(SceneryInGameTest, TheRoadsBetweenTheCitiesAndTheRiversShowOnTheMap) {
    g_scenery = SceneryFrame{};
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        PresentWatch watch(&WatchScenery, &SceneryReadsNext);
        (void)AppMain();
    }
    ASSERT_TRUE(g_scenery.reached) << "the new game never reached the map";
    EXPECT_TRUE(g_scenery.roadsBuilt) << "the roads' build is shown";
    ASSERT_EQ(g_scenery.looks.size(), 2u);
    const SceneryLook& road = g_scenery.looks[0];
    const SceneryLook& river = g_scenery.looks[1];
    ASSERT_TRUE(road.onScreen) << "the road is off the screen in " << road.picture;
    ASSERT_TRUE(river.onScreen) << "the river is off the screen in " << river.picture;
    // The road's dirt: a tan brown, red above green above blue, and not the ground beside it.
    const auto isDirt = [](SceneryRgb c) { return c.r >= c.g && c.g > c.b + 20 && c.r > c.b + 40; };
    const auto distance = [](SceneryRgb a, SceneryRgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    EXPECT_TRUE(isDirt(road.middle)) << "the road shows " << road.middle << " in " << road.picture;
    EXPECT_GT(distance(road.middle, road.beside), 40)
        << "the road " << road.middle << " looks as the ground beside it " << road.beside << " in " << road.picture;
    // The river's water: blue well above red and green; the land beside it no water.
    const auto isWater = [](SceneryRgb c) { return c.b > c.r + 60 && c.b > c.g + 30; };
    EXPECT_TRUE(isWater(river.middle)) << "the river shows " << river.middle << " in " << river.picture;
    EXPECT_FALSE(isWater(river.beside)) << "beside the river " << river.beside << " in " << river.picture;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SceneryInGameTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Scenario" + std::to_string(info.param); });

}  // namespace
}  // namespace zorel::test
