/*
 * Checks how the map's objects are looked up by index, how a place tests two of its flag bits, and
 * what the battlefield manager answers while there is no battlefield. Places and armies lie in
 * tables of different length, and an index past the end gives null.
 */
#include "march/battlefield.h"
#include "march/target_func.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// The cases sit on both sides of each limit: armies end at 999, places at 2499.
TEST(MapObjectsTest, EachObjectLiesAtItsIndex) {
    const struct {
        std::uint32_t index;
        bool place, army;
    } cases[] = {
        {0, true, true}, {999, true, true}, {1000, true, false}, {2499, true, false}, {2500, false, false},
        {UINT32_MAX, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CPlaceFunc* place = GetPlaceFunc(c.index);
        CGunzeiFunc* army = GetGunzeiFunc(c.index);
        ASSERT_EQ(place != nullptr, c.place);
        ASSERT_EQ(army != nullptr, c.army);
        if (place != nullptr) {
            EXPECT_EQ(place->GetIndex(), c.index);
        }
        if (army != nullptr) {
            EXPECT_EQ(army->GetIndex(), c.index);
        }
    }
    EXPECT_EQ(GetPlaceFunc(5), GetPlaceFunc(5));
    // An army built outside the table has no index of its own.
    EXPECT_EQ(CGunzeiFunc().GetIndex(), CTargetFunc::kNoIndex);
}

TEST(MapObjectsTest, HasFlag40Or80TestsBitsSixAndSeven) {
    const struct {
        std::uint32_t flags;
        bool expected;
    } cases[] = {
        {0, false},    {0x40, true},  {0x80, true},          {0xC0, true},
        {0x20, false}, {0x100, false}, {0xFFFFFF3F, false}, {0xFFFFFFFF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        CPlaceFunc place;
        // 0xFFFFFF3F has all bits but these two, so no other bit may count.
        place.flags = c.flags;
        EXPECT_EQ(place.HasFlag40Or80(), c.expected);
    }
}

TEST(BattlefieldManagerTest, OneManagerThatFindsNoBattlefieldYet) {
    CBattlefieldManager& manager = GetBattlefieldManager();
    EXPECT_EQ(&manager, &GetBattlefieldManager());
    EXPECT_EQ(manager.FindBattlefield(GetGunzeiFunc(0), false, false), nullptr);
    EXPECT_EQ(manager.FindBattlefield(GetPlaceFunc(0), true, true), nullptr);
    EXPECT_EQ(manager.FindBattlefield(nullptr, false, false), nullptr);
    manager.SetWarBattlefield(nullptr);
    EXPECT_EQ(manager.GetWarBattlefield(), nullptr);
}

}  // namespace
