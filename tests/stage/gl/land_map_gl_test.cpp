// The land map as a player sees it: the real stage on the OpenGL device with the demo archive,
// the map camera at a zoom level and the stage's own frame (stage_gl_fixture.h). A probe reads
// fixed places of the map where they land on the screen (the sea, the coast, a city's land with
// its owner's tint, the border between two owners) and compares them with the colours the demo's
// textures give; on a mismatch the picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/device/texture.h"
#include "stage/core/stage.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The demo's ground colours (tools/databuild/ground_textures.cpp): the far map shows them as
// they are where the ground lies level.
constexpr Rgb kEarth{150, 112, 72};
constexpr Rgb kSea{44, 92, 168};
constexpr Rgb kSand{222, 204, 150};
constexpr std::uint8_t kSandType = 2;
// How far the near and far terrain lay an owner's colour over the ground: half the territory
// map's alpha (demo/shaders/terrain.frag).
constexpr double kTintShare = 0.5;

// A place of the demo map (demo/stage/node.txt), in node units.
struct MapPlace {
    int node;
    float x, z;
};
// The demo's cities 0, in the east, and 9, in the west.
constexpr int kEastCity = 0;
constexpr int kWestCity = 9;

class LandMapGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "land_map_gl"; }

    // The owner's colour of a node as the territory map holds it (bytes blue, green, red, alpha),
    // and how the terrain lays it over a ground colour.
    [[nodiscard]] Rgb Tinted(Rgb ground, int node) {
        vhgl::CDX9Texture* map = GetStage().resources.territoryMap;
        EXPECT_NE(map, nullptr);
        if (map == nullptr) return ground;
        void* bits = nullptr;
        const std::int32_t pitch = map->LockRect(&bits, 0, vhgl::kTextureLockReadOnly);
        EXPECT_NE(bits, nullptr);
        if (bits == nullptr) return ground;
        const auto* texel = static_cast<const std::uint8_t*>(bits) +
                            static_cast<std::size_t>(pitch) * static_cast<std::size_t>((node / 50) * 5 + 2) +
                            static_cast<std::size_t>((node % 50) * 5 + 2) * 4;
        const Rgb owner{texel[2], texel[1], texel[0]};
        const double a = texel[3] / 255.0 * kTintShare;
        map->UnlockRect(0);
        // The owner's bytes are brought to linear light by squaring them.
        const auto mix = [&](int g, int o) { return Encoded(Linear(g) * (1 - a) + (o / 255.0) * (o / 255.0) * a); };
        return {mix(ground.r, owner.r), mix(ground.g, owner.g), mix(ground.b, owner.b)};
    }

    // The city where the land's road graph puts it.
    [[nodiscard]] static MapPlace City(int node) {
        MapPlace place{node, 0.0f, 0.0f};
        EXPECT_TRUE(NodeAt(static_cast<std::uint32_t>(node), &place.x, &place.z)) << "no node of city " << node;
        return place;
    }

    // One probe: the pixel at a place of the map near the colour wanted.
    void Probe(const char* what, const MapPlace& place, Rgb wanted, int tolerance, const std::string& picture) {
        int x = 0;
        int y = 0;
        if (!ScreenOf(place.x, place.z, &x, &y)) {
            ADD_FAILURE() << what << " is off the screen";
            return;
        }
        const Rgb got = Pixel(x, y);
        if (Distance(got, wanted) > tolerance) {
            ADD_FAILURE() << what << " at pixel " << x << ", " << y << ": " << got << ", wanted " << wanted;
            KeepPicture(picture);
        }
    }

};

// Each zoom level over a place of the map, on both scenarios. From the whole map's height (level 5)
// every block is far: the far mesh draws the map's picture with the owners' tint, the sea plain
// blue and the coast's sand; nearer (levels 3 and 1) the blocks round the camera are the near
// ground's, the atlas with its detail, and the sky shows above the land.
TEST_F(LandMapGlTest, EachZoomLevelShowsLandSeaAndOwners) {
    for (int scenario : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "scenario " << scenario);
        CStage::ResetForTests();
        ResetGameData();
        StartScenario(scenario);
        ASSERT_FALSE(HasFatalFailure());
        const MapPlace city0 = City(kEastCity);
        const MapPlace city9 = City(kWestCity);
        for (int level : {5, 3, 1}) {
            SCOPED_TRACE(testing::Message() << "zoom level " << level);
            kept_ = false;
            const std::string picture =
                "land_map_zoom" + std::to_string(level) + "_scenario" + std::to_string(scenario);
            if (level == 5) {
                DrawFrameAt(5, 200000.0f, 70000.0f);
            } else {
                DrawFrameAt(level, city0.x * kNodeUnit, city0.z * kNodeUnit);
            }
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(GetStage().cameraCtrl.ZoomLevel(), level);
            // The city on its level earth in its owner's colour (near, the detail's swell adds a
            // few steps).
            const Rgb own0 = Tinted(kEarth, city0.node);
            Probe("city 0's land", city0, own0, level == 5 ? 10 : 16, picture);
            if (level == 5) {
                // The sea of the north-east, which no place owns.
                Probe("the sea", {-1, 1350 * 512.0f, 60 * 512.0f}, kSea, 10, picture);
                // From the east to the west of the demo's land the owners differ: a border lies
                // between cities 0 and 9.
                const Rgb own9 = Tinted(kEarth, city9.node);
                Probe("city 9's land", city9, own9, 10, picture);
                EXPECT_GT(Distance(own0, own9), 10) << "cities 0 and 9 show one owner";
                // The sand of the coast south of the sea, in the middle of its run along a column
                // of cells. Scenario 0 owns only the demo map's cities in the north-east: the
                // coast's western end is untinted.
                if (scenario == 0) {
                    const CStageDesc& desc = GetStage().desc;
                    constexpr std::uint32_t kColumn = 640;
                    std::uint32_t first = 0;
                    while (first < 400 && desc.Cell(kColumn, first)->textureType != kSandType) ++first;
                    std::uint32_t last = first;
                    while (last < 400 && desc.Cell(kColumn, last + 1)->textureType == kSandType) ++last;
                    ASSERT_LT(first, 400u) << "no coast along column " << kColumn;
                    const float middle = (static_cast<float>(first + last) * 0.5f + 0.5f) * 512.0f;
                    Probe("the coast", {-1, (kColumn + 0.5f) * 512.0f, middle}, kSand, 16, picture);
                }
            }
            // Above the land the sky: beyond the map's north edge at level 5 (the land around the
            // map is left out there), over the horizon nearer when the view reaches above it. Its
            // blue is the dome's or the background's (sky_gl_test.cpp probes them).
            const CView& view = GetMainView();
            const bool skyInView = level == 5 || -view.pitch + view.fieldOfView * 0.5f > 0.05f;
            const Rgb sky = Pixel(kWidth / 2, 8);
            if (skyInView && !(sky.b >= sky.r + 20 && sky.b >= sky.g)) {
                ADD_FAILURE() << "the sky at the top is not blue: " << sky;
                KeepPicture(picture);
            }
        }
        GetStage().Release();
    }
}

// The game opens close over the player's city, where the camera's near clip is its close-up's.
// Taken from there to the whole map's height at once, the camera leaves that near clip behind:
// with it the ground, pushed back by its depth bias, would lie behind the sky's background, and
// the land would show the background's blue.
TEST_F(LandMapGlTest, FromTheWholeMapsHeightTheCloseUpsNearClipStillShowsTheLand) {
    CStage::ResetForTests();
    ResetGameData();
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    kept_ = false;
    const MapPlace city0 = City(kEastCity);
    GetStage().cameraCtrl.closeUp = true;
    DrawFrameAt(5, 200000.0f, 70000.0f);
    GetStage().cameraCtrl.closeUp = false;
    ASSERT_FALSE(HasFatalFailure());
    const std::string picture = "land_map_zoom5_close_up";
    Probe("city 0's land", city0, Tinted(kEarth, city0.node), 10, picture);
    Probe("the sea", {-1, 1350 * 512.0f, 60 * 512.0f}, kSea, 10, picture);
    GetStage().Release();
}

}  // namespace
}  // namespace zorel::test
