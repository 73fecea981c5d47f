// The game reaching the map as a player starts it, on SDL's offscreen driver: the title passed,
// the start menu's new game on a scenario with the plain set-up's answers, then, once the map
// stands with its clock paused (as the game starts it) and the player has zoomed out to the whole
// land, the frame the game presents is read: the land must show its ground colours and its
// owners' tints, never only the clear colour. On a miss the frame is written beside the test's
// output and named.
//
// Then the cities: the player looks at two of them close up, and their walls and roofs must show.
//
// Each case runs the whole game once, so each wants a process of its own (as ctest runs them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <filesystem>
#include <string>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "data/environment.h"
#include "app/field_operate.h"
#include "data/game.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/model_resource.h"
#include "app/static_init.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "render/play_render.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "setup/start_menu.h"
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

// Each frame about to be presented: once the map has stood paused for a while, the player zooms
// out to the whole land (zoom level 4, over the middle of the map); once the camera stands there
// the frame is read on a grid over the screen and the game is asked to end.
void WatchMap() {
    // While the set-up job rewrites the records (its loading frames) they are not read.
    if (g_map.reached || game_data_detail::g_ownedByJob.load()) return;
    if (GetGameData().state.isPlaying == 0 || StrategyLoopMode != kLoopPaused) return;
    ++g_mapFrames;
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

int g_menuChoices = 0;
int NewGameOnce() { return g_menuChoices++ == 0 ? kStartChoiceNewGame : kStartChoiceEnded; }

class LandMapInGameTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        g_map = MapFrame{};
        g_menuChoices = 0;
        ASSERT_TRUE(SetSetupScenario(GetParam()));
        script_ = PlainNewGameScript();
        SetNewGameSetupScript(&script_);
        SetStartMenuScript(&NewGameOnce);
        g_mapFrames = 0;
        ASSERT_TRUE(platform::StartUp());
    }
    void TearDown() override {
        SetStartMenuScript(nullptr);
        SetNewGameSetupScript(nullptr);
        ResetNewGameSetup();
        platform::ShutDown();
        SetDataArchiveFolder(".");
    }
    NewGameSetupScript script_;
};

TEST_P(LandMapInGameTest, TheMapShowsTheLandWithItsOwnersColours) {
    {
        CStaticObjectsScope staticObjects;
        // No opening film: the game goes from the start to the (scripted) start menu.
        GetEnvironment().Screen().filmMode = 0;
        PresentWatch watch(&WatchMap);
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

void WatchCities() {
    if (g_cities.reached || game_data_detail::g_ownedByJob.load()) return;
    if (GetGameData().state.isPlaying == 0 || StrategyLoopMode != kLoopPaused) return;
    ++g_mapFrames;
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
    const vhgl::S_VECTOR4 middle = GetMainMapView().WorldToScreen(vhgl::S_VECTOR4{at.m[3][0], at.m[3][1], at.m[3][2], 1.0f});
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

using CitiesInGameTest = LandMapInGameTest;

TEST_P(CitiesInGameTest, TheObjectFilesCitiesStandOnTheLand) {
    g_cities = CitiesFrame{};
    g_citiesToSee = GetParam() == 0 ? std::vector<int>{0, 5} : std::vector<int>{0, 30};
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        PresentWatch watch(&WatchCities);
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

}  // namespace
}  // namespace zorel::test
