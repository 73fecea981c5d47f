#include "data/map_side.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "data/game.h"

namespace {

TEST(MapSideTest, GunzeiFuncToGunzeiTakesTheRecordAtTheSameIndex) {
    CGame& game = GetGameData();
    for (std::uint32_t index : {0u, 1u, 998u, 999u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(GunzeiFuncToGunzei(GetGunzeiFunc(index)), &game.gunzeis[index]);
    }
    const CGunzeiFunc outsideTheArray;
    EXPECT_EQ(GunzeiFuncToGunzei(&outsideTheArray), nullptr);
    EXPECT_EQ(GunzeiFuncToGunzei(nullptr), nullptr);
}

TEST(MapSideTest, PlaceKindsOfAPlaceObject) {
    const struct {
        std::uint32_t index;
        bool city, town, gate, extra;
    } cases[] = {
        {0, true, false, false, false},    {59, true, false, false, false},  {60, false, true, false, false},
        {359, false, true, false, false},  {360, false, false, true, false}, {379, false, false, true, false},
        {380, false, false, false, true},  {459, false, false, false, true}, {460, false, false, false, false},
        {2499, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const CPlaceFunc& place = *GetPlaceFunc(c.index);
        EXPECT_EQ(IsCityPlace(place), c.city);
        EXPECT_EQ(IsTownPlace(place), c.town);
        EXPECT_EQ(IsGatePlace(place), c.gate);
        EXPECT_EQ(IsExtraPlace(place), c.extra);
    }
    const CPlaceFunc outsideTheArray;
    EXPECT_FALSE(IsCityPlace(outsideTheArray));
    EXPECT_FALSE(IsExtraPlace(outsideTheArray));
}

}  // namespace
