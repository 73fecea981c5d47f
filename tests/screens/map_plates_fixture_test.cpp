// The map fixture as the plates read it: every place object and army figure projects to the pixel
// the fixture names, and the zoom level reads back.
#include <gtest/gtest.h>

#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "tests/screens/map_fixture.h"

namespace zorel::test {
namespace {

using MapPlatesFixtureTest = MapFixture;

TEST_F(MapPlatesFixtureTest, PlacesAndArmiesStandOnTheirPixels) {
    for (int place : {0, 1, 2, 3, 4, Map::kFriendlyTownPlace, Map::kHostileTownPlace, Map::kGatePlace}) {
        CArtificialObject* object = PlaceObject(place);
        ASSERT_NE(object, nullptr) << place;
        const vhgl::S_MATRIX& m = object->GetMatrix(0);
        const vhgl::S_VECTOR4 q = Project({m.m[3][0], m.m[3][1], m.m[3][2], 1.0f});
        EXPECT_NEAR(q.x, MapPlacePixel(place).x, 0.01f) << place;
        EXPECT_NEAR(q.y, MapPlacePixel(place).y, 0.01f) << place;
        // The place's map object stands on the same grid point as its stage object.
        std::int32_t x = 0;
        std::int32_t z = 0;
        GetPlaceFunc(static_cast<std::uint32_t>(place))->GetPosition(&x, &z);
        EXPECT_EQ(x, GridOf(MapPlacePixel(place).x)) << place;
        EXPECT_EQ(z, GridOf(MapPlacePixel(place).y)) << place;
    }
    for (int a = 0; a < Map::kArmyCount; ++a) {
        std::int32_t x = 0;
        std::int32_t z = 0;
        Army(a)->GetPosition(&x, &z);
        vhgl::S_VECTOR4 w{};
        GridToWorldPosition(&w, SGridPoint{x, z});
        const vhgl::S_VECTOR4 q = Project(w);
        EXPECT_NEAR(q.x, MapArmyPixel(a).x, 0.01f) << a;
        EXPECT_NEAR(q.y, MapArmyPixel(a).y, 0.01f) << a;
        EXPECT_TRUE(Army(a)->IsActive()) << a;
        EXPECT_NE(Army(a)->figure, nullptr) << a;
    }
    EXPECT_EQ(ArmyRecord(Map::kTravellingParty).mode, 1);
    EXPECT_TRUE(Army(Map::kHoldingArmy)->IsCurrentState10());
    for (int z = 0; z <= 5; ++z) {
        SetZoom(z);
        EXPECT_EQ(GetStage().cameraCtrl.ZoomLevel(), z);
    }
}

}  // namespace
}  // namespace zorel::test
