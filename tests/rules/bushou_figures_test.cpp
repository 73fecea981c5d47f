// Officer figure kinds, gear kinds and the markers of places and armies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "march/target_ref.h"
#include "rules/bushou_figures.h"
#include "rules/bushou_getters.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Adds to the world fixture the means to equip an officer: the gear getters read the items he
// owns, so a test gives him items with chosen gear bytes and clears them again between cases.
class BushouFiguresTest : public RulesWorldTest {
protected:
    // An item of the officer carrying the two gear bytes.
    void GiveItem(int itemId, int owner, int gearA, int gearB) {
        CItem& item = world.Game().items[static_cast<std::size_t>(itemId)];
        // The fields are set after Clear, which would otherwise wipe them. The item id is also its
        // index in the item table.
        item.Clear();
        item.id = static_cast<std::uint16_t>(itemId);
        item.ownerId = static_cast<std::uint16_t>(owner);
        item.gearA = static_cast<std::uint8_t>(gearA);
        item.gearB = static_cast<std::uint8_t>(gearB);
    }
    void ClearItems() {
        for (CItem& item : world.Game().items) item.Clear();
    }
};

TEST_F(BushouFiguresTest, FigureKinds) {
    // Birth years for an age, from Xun's.
    const int xunBorn = world.Officer(W::kXun).birthYear;
    // The age getter counts the birth year as year one, so birth year plus age is the current year
    // plus one, whatever that year is. In year 210 an age of 30 gives a birth year of 181.
    const int xunAge = GetBushouAge(&world.Officer(W::kXun));
    auto bornAt = [&](int age) { return static_cast<std::uint16_t>(xunBorn + xunAge - age); };
    world.AddServing(83, W::kWeiMain, W::kXuchang);
    struct Case {
        std::string name;
        int officer;
        int sex;
        int rank;
        int merit;
        int age;
        bool ageSwitch;
        int flag;
        bool inUnit;
        int profileF;
        int expected;
    };
    // Merit decides the class a row names: 20000 gives class 0, 15000 class 1, 7000 class 3, 5000
    // class 4 and 0 class 8. Rows that differ in one input pin a limit: with flag 1, class 8 gives
    // 32 at age 49 and 36 at 50, and the age switch brings 50 back to 32.
    const std::vector<Case> cases = {
        {"second sex, plain", W::kXun, 1, 5, 0, 30, false, 0, false, 0, 26},
        {"second sex, a ruler", W::kCao, 1, 5, 0, 30, false, 1, false, 0, 22},
        {"second sex, an officer", W::kXun, 1, 5, 0, 30, false, 1, false, 0, 33},
        {"rank 0, not plain", W::kXun, 0, 0, 20000, 60, false, 1, false, 0, 20},
        {"a ruler with a rank", W::kCao, 0, 5, 0, 60, false, 1, false, 0, 21},
        {"class 0, young", W::kXun, 0, 5, 20000, 30, false, 1, false, 0, 30},
        {"class 3, young", W::kXun, 0, 5, 7000, 30, false, 1, false, 0, 31},
        {"class 8, age 49", W::kXun, 0, 5, 0, 49, false, 1, false, 0, 32},
        {"class 8, age 50", W::kXun, 0, 5, 0, 50, false, 1, false, 0, 36},
        {"class 1, age 50", W::kXun, 0, 5, 15000, 50, false, 1, false, 0, 34},
        {"class 4, age 50", W::kXun, 0, 5, 5000, 50, false, 1, false, 0, 35},
        {"age 50 with the age switch", W::kXun, 0, 5, 0, 50, true, 1, false, 0, 32},
        {"age 70 with the age switch, plain", W::kXun, 0, 5, 0, 70, true, 0, false, 0, 25},
        {"in a unit, class 0, age 50", W::kXun, 0, 5, 20000, 50, false, 1, true, 0, 27},
        {"plain ruler, young", W::kCao, 0, 5, 0, 30, false, 0, false, 0, 23},
        {"plain, class 4, age 50", W::kXun, 0, 5, 5000, 50, false, 0, false, 0, 28},
        {"plain, class 8, young", W::kXun, 0, 5, 0, 30, false, 0, false, 0, 25},
        {"profile code F 1 is plain", W::kXun, 0, 5, 10000, 30, false, 1, false, 1, 24},
        {"profile code F 1 of a ruler is not", W::kCao, 0, 5, 0, 30, false, 1, false, 1, 21},
        {"officer 83 without the story flag", 83, 0, 5, 0, 30, false, 1, false, 0, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBushou& o = world.Officer(c.officer);
        // The reference points at the live record, so the copy is needed to undo a row. The
        // location is only written when inUnit is set; without the copy a man put in a unit would
        // stay there for the later rows.
        const CBushou saved = o;
        o.sex = static_cast<std::uint8_t>(c.sex);
        o.rankId = static_cast<std::uint8_t>(c.rank);
        o.merit = static_cast<std::uint16_t>(c.merit);
        o.birthYear = bornAt(c.age);
        o.profileCodeF = static_cast<std::uint8_t>(c.profileF);
        if (c.inUnit) o.locationKind = 4;
        // The switch belongs to the scenario and not to the officer, so restoring the copy does
        // not undo it and it has to be written for every row.
        world.Game().scenario.ageSwitch = c.ageSwitch ? 1 : 0;
        EXPECT_EQ(GetBushouFigureKind(&o, c.flag), c.expected);
        EXPECT_EQ(GetBushouFigureKindById(c.officer, c.flag), c.expected);
        o = saved;
    }
    world.Game().scenario.ageSwitch = 0;
    // Flag 39 is bit 7 of byte 4, from 39 % 8 and 39 / 8. Setting it turns officer 83 from 19, the
    // last row of the table, to 18.
    world.Game().state.scenarioFlagBits[39 / 8] |= 1 << (39 % 8);
    EXPECT_EQ(GetBushouFigureKind(&world.Officer(83), 1), 18);
    world.Officer(W::kXun).profileNumber = 40;
    EXPECT_EQ(GetBushouFigureKind(&world.Officer(W::kXun), 1), 40) << "his own code";
    world.Officer(W::kXun).profileNumber = 255;
    // Without an officer the flag alone decides. The two defaults are the kinds a class 8 man gets
    // in the table, 32 at age 49 with flag 1 and 25 at age 30 with flag 0.
    EXPECT_EQ(GetBushouFigureKind(nullptr, 1), 32);
    EXPECT_EQ(GetBushouFigureKind(nullptr, 0), 25);
    EXPECT_EQ(GetBushouFigureKindById(1300, 1), 32);
}

TEST_F(BushouFiguresTest, GearKinds) {
    CBushou& xun = world.Officer(W::kXun);
    xun.profileCodeB = 2;
    EXPECT_EQ(GetBushouFigureGearA(&xun, 0), 2) << "no items: his own";
    // Code 9 is returned as it stands with flag 0 but turns into 4 with flag 1. Code 12, tried
    // next, comes back as 1.
    xun.profileCodeB = 9;
    EXPECT_EQ(GetBushouFigureGearA(&xun, 1), 4);
    EXPECT_EQ(GetBushouFigureGearA(&xun, 0), 9);
    xun.profileCodeB = 12;
    EXPECT_EQ(GetBushouFigureGearA(&xun, 0), 1);
    struct Case {
        std::string name;
        std::vector<int> gearA;
        int own;
        int flag;
        int expected;
    };
    // The officer's own code is taken if one of his items has it, then 4, then 5, then the lowest
    // gear. So {1, 5, 3} with own code 0 gives 5 although 1 is lower.
    const std::vector<Case> cases = {
        {"one item", {7}, 2, 0, 7},
        {"his own code wins", {5, 3}, 3, 0, 3},
        {"4 and 5 beat the rest", {1, 5, 3}, 0, 0, 5},
        {"4 beats 5", {5, 4, 1}, 0, 0, 4},
        {"else the lowest", {8, 2, 6}, 0, 0, 2},
        {"gear 9 is left out with a flag", {9, 6}, 0, 2, 6},
        {"gear 10 is left out with flag 1", {10, 8}, 0, 1, 8},
        {"gear 10 counts with flag 2", {10}, 0, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearItems();
        // Items are numbered from 1, and 255 fills the gear byte that is not under test.
        for (std::size_t n = 0; n < c.gearA.size(); ++n) GiveItem(static_cast<int>(n) + 1, W::kXun, c.gearA[n], 255);
        xun.profileCodeB = static_cast<std::uint8_t>(c.own);
        EXPECT_EQ(GetBushouFigureGearA(&xun, c.flag), c.expected);
    }
    EXPECT_EQ(GetBushouFigureGearAById(380, 0), 4) << "officer 380";
    EXPECT_EQ(GetBushouFigureGearA(nullptr, 0), 0);

    struct CaseB {
        std::string name;
        int officer;
        std::vector<int> gearB;
        int expected;
    };
    // Here no code of his own takes part: 7 goes before 6, 6 before the others, then the lowest
    // wins, and no item gives 0. Officers 333 and 610 depart from this and keep 5 and 6 even while
    // carrying a 7.
    const std::vector<CaseB> casesB = {
        {"none", W::kXun, {}, 0},
        {"one", W::kXun, {3}, 3},
        {"7 beats all", W::kXun, {6, 7, 5}, 7},
        {"6 beats 5", W::kXun, {5, 6, 1}, 6},
        {"else the lowest", W::kXun, {4, 1, 3}, 1},
        {"officer 333 keeps 5", 333, {7, 5}, 5},
        {"officer 610 keeps 6", 610, {7, 6}, 6},
        {"officer 94 keeps 7", 94, {6, 7}, 7},
    };
    for (const CaseB& c : casesB) {
        SCOPED_TRACE(c.name);
        ClearItems();
        for (std::size_t n = 0; n < c.gearB.size(); ++n) GiveItem(static_cast<int>(n) + 1, c.officer, 255, c.gearB[n]);
        EXPECT_EQ(GetBushouFigureGearBById(c.officer), c.expected);
    }
    ClearItems();
}

TEST_F(BushouFiguresTest, PlaceAndArmyMarkers) {
    // Later calls name ids made by earlier ones, so the order matters: force, corps, city, an
    // officer serving in both, and last that officer as ruler.
    world.AddForce(2);
    world.AddForce(45);
    world.AddCorps(3, 2);
    world.AddCorps(4, 45);
    world.AddCity(10, 3);
    world.AddCity(11, 4);
    world.AddServing(50, 3, 10);
    world.AddServing(51, 4, 11);
    world.MakeRuler(2, 50);
    world.MakeRuler(45, 51);
    // Wei and force 2 are allied; Wei and Shu are hostile.
    world.Force(W::kWei).diploValue1[2] = 5;
    // The relation is written on both sides, so the alliance holds whichever force's values are
    // read.
    world.Force(2).diploValue1[W::kWei] = 5;
    // Army n is addressed as place 2500 + n, so these four are places 2501 to 2504 in the table
    // below.
    world.AddArmy(1, W::kDian);
    world.AddArmy(2, W::kZhang);
    world.AddArmy(3, 50);
    world.AddArmy(4, 51);
    // Town 7 is place 60 + 7 = 67.
    CTown& town = world.Game().towns[7];
    town.id = 7;
    struct Case {
        std::string name;
        int place;
        int marker;
        int cls;
    };
    const std::vector<Case> cases = {
        {"own city", W::kXuchang, 52, 1},
        {"a hostile city", W::kXinye, 51, 2},
        {"an unowned city", W::kLuoyang, 51, 2},
        {"an ownerless gate", 365, 51, 2},
        {"an unowned town", 60 + 7, 50, 1},
        {"another place", 400, 50, 1},
        {"own army", 2501, 56, 4},
        {"a hostile army", 2502, 53, 2},
        {"an allied army", 2503, -1, -1},
        {"an army of force 45", 2504, 54, 2},
        {"past the armies", 3500, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start at 0, which no row expects, so a call that left them unwritten would fail
        // even where the answer is -1.
        int marker = 0;
        int cls = 0;
        GetPlaceMarkerById(W::kXun, c.place, &marker, &cls);
        EXPECT_EQ(marker, c.marker);
        EXPECT_EQ(cls, c.cls);
    }
    // A town of one of the player's cities, then of a hostile one.
    town.scenarioCityId = {W::kXuchang, W::kXinye, 0xFF, 0xFF};
    // The town takes its side from its city. Under Xuchang it is marked 52 like the city itself,
    // but under hostile Xinye it gets 55 with class 3, where the city got 51 with class 2.
    town.cityId = W::kXuchang;
    int marker = 0;
    int cls = 0;
    GetPlaceMarkerById(W::kXun, 67, &marker, &cls);
    EXPECT_EQ(marker, 52);
    town.cityId = W::kXinye;
    GetPlaceMarkerById(W::kXun, 67, &marker, &cls);
    EXPECT_EQ(marker, 55);
    EXPECT_EQ(cls, 3);
    // A target reference to army 2 gives the same marker as place 2502, and an empty reference
    // gives -1.
    GetTargetMarker(STargetRef(TargetKind::Army, 2), &world.Officer(W::kXun), &marker, &cls);
    EXPECT_EQ(marker, 53);
    GetTargetMarker(STargetRef(), &world.Officer(W::kXun), &marker, &cls);
    EXPECT_EQ(marker, -1);
    town.cityId = 0xFF;
}

}  // namespace
}  // namespace zorel::test
