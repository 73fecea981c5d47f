// The shared one-line helpers: id ranges taken unsigned, the additional content's numbers, the
// clamps of officer values.
#include "rules/shared_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(SharedHelpers, IdRangesAreUnsigned) {
    struct Case {
        bool (*test)(std::uint32_t);
        int last;
    };
    // Ids start at 0, so the last valid one is the count less one: 60 cities give 59.
    const Case cases[] = {
        {IsValidCityId, 59},    {IsValidGundanId, 119}, {IsValidTechId, 99},
        {IsValidGunzeiId, 999}, {IsValidBushouId, 1299}, {IsValidPlaceId, 2499},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.test(0));
        EXPECT_TRUE(c.test(static_cast<std::uint32_t>(c.last)));
        EXPECT_FALSE(c.test(static_cast<std::uint32_t>(c.last + 1)));
        // Taken unsigned, -1 becomes 4294967295, which lies above each of these limits, so the
        // upper bound alone rejects it.
        EXPECT_FALSE(c.test(static_cast<std::uint32_t>(-1))) << "none is never in range";
    }
}

TEST(SharedHelpers, AdditionalContentNumbers) {
    // The accepted numbers form separate blocks, so the lists probe block edges and the gaps
    // between them: 82 and 84 belong, 83 does not.
    for (int n : {30, 32, 60, 62, 68, 70, 80, 82, 84, 85, 87, 95}) EXPECT_TRUE(IsAdditionalScenarioId(n)) << n;
    for (int n : {0, 29, 33, 59, 63, 67, 71, 79, 83, 86, 96}) EXPECT_FALSE(IsAdditionalScenarioId(n)) << n;
    for (int id : {852, 860, 864, 867, 895, 899}) EXPECT_TRUE(IsAdditionalBushouSetId(id)) << id;
    for (int id : {850, 851, 853, 859, 865, 866, 896, 898, 900}) EXPECT_FALSE(IsAdditionalBushouSetId(id)) << id;
    // Movie 18 has row 0, and 23 to 32 follow from row 1, so 32 gives 32 - 22 = 10. Other numbers,
    // such as 22 and 33, give 11, one past the last row.
    EXPECT_EQ(GetAdditionalMovieRow(18), 0);
    EXPECT_EQ(GetAdditionalMovieRow(23), 1);
    EXPECT_EQ(GetAdditionalMovieRow(32), 10);
    EXPECT_EQ(GetAdditionalMovieRow(22), 11);
    EXPECT_EQ(GetAdditionalMovieRow(33), 11);
}

TEST(SharedHelpers, Clamps) {
    EXPECT_EQ(ReadAbilityByte(0), 1);
    EXPECT_EQ(ReadAbilityByte(57), 57);
    EXPECT_EQ(ReadAbilityByte(101), 100);
    EXPECT_EQ(ReadClassByte(4), 4);
    // A class above 4 is not clamped like an ability but reported as -1.
    EXPECT_EQ(ReadClassByte(5), -1);
    EXPECT_EQ(ClampPercent(-3), 0);
    EXPECT_EQ(ClampPercent(140), 100);
    // Ids 1300 to 1399 map to 0 to 99; an id on either side gives 100, which is no valid index.
    EXPECT_EQ(GetExtraKaoIndex(1300), 0);
    EXPECT_EQ(GetExtraKaoIndex(1399), 99);
    EXPECT_EQ(GetExtraKaoIndex(1299), 100);
    EXPECT_EQ(GetExtraKaoIndex(1400), 100);
    EXPECT_FLOAT_EQ(SqrtF(16.0f), 4.0f);
    EXPECT_FLOAT_EQ(PowF(2.0f, 10.0f), 1024.0f);
}

TEST(SharedHelpers, RecordAddresses) {
    CGame& game = GetGameData();
    // Only addresses are compared: the helpers must point into the game passed in, not at a copy,
    // so that writes through them reach it.
    EXPECT_EQ(GetBushouRecordAt(game, 750), &game.bushous[750]);
    EXPECT_EQ(GetNinmujouRecordAt(game, 3159), &game.ninmujous[3159]);
    EXPECT_EQ(GetPlayerRecord(game), &game.player);
}

}  // namespace
