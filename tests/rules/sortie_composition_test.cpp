// The automatic composition of a sortie: how many units, leaders and deputies, soldiers,
// troop types, siege weapons, warships and provisions.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/butai.h"
#include "march/target_ref.h"
#include "rules/bushou_seniority.h"
#include "rules/sortie_composition.h"
#include "tests/rules/city_links.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// City 5 of Wei, with officers 50 and up of its own; no neighbour unless a test links one.
constexpr int kCity = 5;
// Ids run upward from 50, so nine officers made by the helper below take 50 to 58 and a test can
// add more from 59 on without a clash.
constexpr int kFirstOfficer = 50;

// Each test starts from one stocked city without officers and an array of empty units. Tests add
// the officers they need, call Compose and read the result back from entries.
class SortieCompositionTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        world.AddCity(kCity, W::kWeiMain);
        // The tests count an id of 0 or more as a filled place, so -1 has to stand for an empty
        // one.
        for (CButai& e : entries) e.bushouId.fill(-1);
        // The selectors' results are compared with positions in this table, so each type's id must
        // equal its index.
        for (std::size_t n = 0; n < CHeika::kCount; ++n) world.Game().heikas[n].id = static_cast<std::uint8_t>(n);
        Stock(20000, 100000, 100000);
    }
    void Stock(int soldiers, int food, int gold) {
        world.City(kCity).heiJinkou = soldiers;
        world.City(kCity).hyourou = food;
        world.City(kCity).kin = gold;
    }
    // Officers 50.. of the city; the earlier ones abler.
    void Officers(int count) {
        for (int i = 0; i < count; ++i) {
            CBushou& b = world.AddServing(kFirstOfficer + i, W::kWeiMain, kCity);
            // Abilities step down by ten, 90 for officer 50, 80 for 51 and so on, which gives the
            // tests a known order of leaders. Keep count at ten or less: the eleventh officer
            // would get -10, which does not fit an unsigned byte.
            b.ability.fill(static_cast<std::uint8_t>(90 - 10 * i));
        }
    }
    // Rewrites an entry of the shared type table. attr[5] is left alone, so a second call for the
    // same id changes kind and cost but keeps a class the test has set.
    static CHeika& Type(int id, int kind, int cost) {
        CHeika& h = GetGameData().heikas[static_cast<std::size_t>(id)];
        h.attr[0] = static_cast<std::uint8_t>(kind);
        h.codeA = 0;
        h.codeB = 0;
        h.valueD = static_cast<std::uint16_t>(cost);
        return h;
    }
    STargetRef CityTarget(int cityId) {
        STargetRef ref;
        ref.SetCity(&world.City(cityId));
        return ref;
    }
    // Entries are not cleared here. A test that composes twice and then checks the units has to
    // reset them to -1 itself.
    int Compose(int maxUnits, int mode = 0, int target = W::kXinye) {
        return ComposeSortieButai(&world.City(kCity), CityTarget(target), entries.data(), TestWorld::kNone, maxUnits, mode);
    }
    int Officer(int unit, int place) const { return entries[static_cast<std::size_t>(unit)].bushouId[static_cast<std::size_t>(place)]; }

    std::array<CButai, 10> entries{};
};

// With three units allowed, officers 50, 51 and 52 lead and the remaining two become deputies.
// Which units the two join is left open; the test checks their number and that all five are
// placed.
TEST_F(SortieCompositionTest, FiveCandidatesMakeThreeUnitsAndTwoDeputies) {
    Officers(5);
    ASSERT_EQ(Compose(3), 3);
    int deputies = 0;
    std::vector<int> placed;
    for (int u = 0; u < 3; ++u) {
        EXPECT_EQ(entries[u].cityId, kCity);
        EXPECT_EQ(Officer(u, 0), kFirstOfficer + u) << "the ablest lead";
        for (int p = 0; p < 3; ++p) {
            if (Officer(u, p) >= 0) placed.push_back(Officer(u, p));
        }
        // Each comparison adds 0 or 1, so a unit contributes between 0 and 2 deputies.
        deputies += (Officer(u, 1) >= 0) + (Officer(u, 2) >= 0);
    }
    EXPECT_EQ(deputies, 2);
    EXPECT_EQ(placed.size(), 5u);
    EXPECT_EQ(entries[3].bushouId[0], -1) << "nothing past the units";
    EXPECT_EQ(Compose(0), 0) << "no unit asked for";
}

TEST_F(SortieCompositionTest, OfficersHeldBackBesideAHostileCity) {
    // Cities 6-9 of Wei, each beside Shu's Xinye, each with its own officers.
    const struct {
        // Three quarters are taken in whole numbers: 2 x 75 / 100 = 1 and 4 x 75 / 100 = 3, while
        // 1 x 75 / 100 = 0 is raised to one unit.
        int officers, mode, units;
    } cases[] = {
        {2, 0, 1},  // min(2 x 75 / 100, 1) = 1: one unit, no deputy
        {1, 0, 1},  // none left, yet one unit
        {2, 2, 2},  // mode 2 holds nobody back
        {4, 1, 3},  // min(3, 3)
    };
    int cityId = 6;
    int officerId = 60;
    for (const auto& c : cases) {
        world.AddCity(cityId, W::kWeiMain);
        world.City(cityId).heiJinkou = 20000;
        world.City(cityId).hyourou = 100000;
        // Linked after the city is added, because adding a city rebuilds the city lists.
        LinkCities(world.City(cityId), world.City(W::kXinye));
        // The id counter runs on across the cases, 60 to 68 in all, so no officer is added to two
        // cities.
        for (int i = 0; i < c.officers; ++i) world.AddServing(officerId++, W::kWeiMain, cityId);
        entries = {};
        for (CButai& e : entries) e.bushouId.fill(-1);
        // The limit of ten is above every case's number of officers, so the count comes from the
        // officers held back and not from the limit.
        EXPECT_EQ(ComposeSortieButai(&world.City(cityId), CityTarget(W::kXinye), entries.data(), TestWorld::kNone, 10,
                                     c.mode),
                  c.units)
            << c.officers << " mode " << c.mode;
        // An officer who is held back must not reappear as a deputy. Units that were not used pass
        // as well, since their places are still -1.
        for (const CButai& e : entries) {
            EXPECT_EQ(e.bushouId[1], -1) << "every officer sent leads a unit";
        }
        ++cityId;
    }
}

TEST_F(SortieCompositionTest, NoMoreUnitsThanAnArmyHolds) {
    // maxUnits is compared as unsigned: -1 asks for as many as there are officers, yet the
    // caller's array holds ten.
    Officers(9);
    // Added directly, since the helper's falling abilities would drop below zero by the eleventh
    // officer. With 50 to 58 this makes twelve officers for ten units.
    for (int id = 59; id < 62; ++id) world.AddServing(id, W::kWeiMain, kCity);
    // Ample soldiers, food and gold, so that the number of units is not held down by supplies.
    Stock(100000, 1000000, 1000000);
    EXPECT_EQ(Compose(-1, 2), 10);
    int placed = 0;
    for (const CButai& e : entries) {
        EXPECT_GE(e.bushouId[0], 0);
        for (const std::int16_t id : e.bushouId) placed += id >= 0;
    }
    // Ten leaders and two deputies make twelve: the limit applies to units, and officers beyond it
    // are still used.
    EXPECT_EQ(placed, 12) << "the two left over serve as deputies";
}

// The city has no officers until a test adds some. A null city also gives 0 units.
TEST_F(SortieCompositionTest, NoOfficerNoUnit) {
    EXPECT_EQ(Compose(3), 0);
    EXPECT_EQ(ComposeSortieButai(nullptr, CityTarget(W::kXinye), entries.data(), -1, 3, 0), 0);
}

TEST_F(SortieCompositionTest, SoldiersInHundredsAndNeverBelowAThousand) {
    Officers(3);
    Stock(30000, 100000, 100000);
    ASSERT_EQ(Compose(3), 3);
    for (int u = 0; u < 3; ++u) {
        EXPECT_EQ(entries[u].troops % 100, 0);
        EXPECT_GE(entries[u].troops, 1000);
        // The leader's rank score bounds his unit, with 1000 on top as the allowance the test
        // grants.
        EXPECT_LE(entries[u].troops, GetBushouRankScoreById(static_cast<std::uint32_t>(Officer(u, 0))) + 1000);
    }
    // A computer sortie of fewer than 3000 soldiers brings none, yet each unit takes 1000.
    for (CButai& e : entries) e = CButai{}, e.bushouId.fill(-1);
    // The floor holds for each unit by itself: three units of 1000 make 3000, although the city
    // has 2000.
    Stock(2000, 100000, 100000);
    ASSERT_EQ(Compose(3), 3);
    for (int u = 0; u < 3; ++u) EXPECT_EQ(entries[u].troops, 1000) << u;
}

TEST_F(SortieCompositionTest, ProvisionsByTheFoodLeft) {
    // 1000 soldiers eat (1000 + 89) / 90 = 12 a day, 9 with key-retainer skill 8.
    Officers(1);
    const struct {
        // At 12 a day, 90 days need 1080 food and 60 days need 720, so one less in either case
        // drops to the next step. Mode 1 adds a step of 150 days, which starts at 150 x 12 = 1800.
        int food, mode, days;
    } cases[] = {{100000, 1, 150}, {100000, 0, 90}, {1080, 0, 90}, {1079, 0, 60}, {720, 0, 60}, {719, 0, 30},
                 {1799, 1, 90}, {1800, 1, 150}};
    for (const auto& c : cases) {
        entries[0] = CButai{};
        entries[0].bushouId.fill(-1);
        // With 2000 soldiers the unit stays at the 1000 minimum, which fixes the daily ration, so
        // food and mode alone decide the days.
        Stock(2000, c.food, 100000);
        ASSERT_EQ(Compose(1, c.mode), 1);
        EXPECT_EQ(entries[0].troops, 1000) << c.food;
        EXPECT_EQ(entries[0].counter, c.days) << c.food << " mode " << c.mode;
    }
}

TEST_F(SortieCompositionTest, EquipmentByTargetRouteAndGold) {
    Officers(2);
    Type(0, 0, 10);
    Type(18, 3, 500);
    Type(19, 3, 500);
    // Warships 22 to 25 cost 100, 200, 300 and 400.
    for (int id = 22; id <= 25; ++id) Type(id, 4, 100 * (id - 21));
    Stock(20000, 100000, 100000);
    ASSERT_EQ(Compose(2), 2);
    EXPECT_EQ(entries[0].heikaId, 0);
    EXPECT_EQ(entries[0].heikaId2, 18) << "against a hostile city";
    // The first unit's choice counts as a use of 18, so the second unit turns to 19.
    EXPECT_EQ(entries[1].heikaId2, 19) << "the weapon fewer units took";
    EXPECT_EQ(entries[0].kindId3, 22) << "the road needs no ships";
    EXPECT_EQ(entries[1].kindId3, 22);

    for (CButai& e : entries) e = CButai{}, e.bushouId.fill(-1);
    // Chenliu belongs to Wei like the source city. The same gold and types are on hand, so the
    // missing siege weapon comes from the target.
    ASSERT_EQ(Compose(2, 0, W::kChenliu), 2);
    EXPECT_EQ(entries[0].heikaId2, 0xFF) << "no siege weapon against a friendly city";
    EXPECT_EQ(entries[1].heikaId2, 0xFF);
}

TEST_F(SortieCompositionTest, TroopTypeByLeaderCostClassAndTarget) {
    Officers(1);
    CBushou& leader = world.Officer(kFirstOfficer);
    const CCity* city = &world.City(kCity);
    Type(0, 0, 10);
    Type(1, 1, 10);
    Type(2, 2, 10);
    leader.aptitude = {1, 1, 1};
    // Cost and aptitude are equal for all three types here, which leaves the id to decide.
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, city, CityTarget(W::kXinye), &leader), 2) << "the higher id";
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, city, CityTarget(W::kChenliu), &leader), 2);
    GetGameData().heikas[2].attr[5] = 3;  // not a preferred class
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, city, CityTarget(W::kXinye), &leader), 1);
    GetGameData().heikas[1].attr[5] = 3;
    GetGameData().heikas[0].attr[5] = 3;
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, city, CityTarget(W::kChenliu), &leader), 2) << "bows toward a friend";
    Type(0, 0, 20);
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, city, CityTarget(W::kXinye), &leader), 0) << "the dearer";
    // The cost is per hundred soldiers: 1000 soldiers at 20 need 200 gold, one more than there is,
    // while at 10 they need 100. Types 1 and 2 remain, and the higher id wins.
    EXPECT_EQ(SelectSortieTroopType(199, 1000, city, CityTarget(W::kXinye), &leader), 2) << "what the gold pays for";
    Type(2, 2, 0xFFFF);  // a cost of -1 ranks above every other
    EXPECT_EQ(SelectSortieTroopType(199, 1000, city, CityTarget(W::kXinye), &leader), 2);
    // Aptitude is indexed by kind and outranks cost: type 1 wins with 3, although type 0 is dearer
    // and type 2 has the cost of -1.
    leader.aptitude = {1, 3, 1};
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, city, CityTarget(W::kXinye), &leader), 1) << "the best aptitude";
    EXPECT_EQ(SelectSortieTroopType(0, 1000, city, CityTarget(W::kXinye), nullptr), -1);
    EXPECT_EQ(SelectSortieTroopType(9, 1000, city, CityTarget(W::kXinye), &leader), 2) << "only the one of cost -1";
    // A kind outside the leader's three aptitudes removes type 2, the last one that 9 gold
    // allowed, so the result is -1.
    GetGameData().heikas[2].attr[0] = 5;
    EXPECT_EQ(SelectSortieTroopType(9, 1000, city, CityTarget(W::kXinye), &leader), -1);
}

TEST_F(SortieCompositionTest, OfficerThreeThreeThreePrefersCavalry) {
    world.AddServing(333, W::kWeiMain, kCity);
    CBushou& leader = world.Officer(333);
    // By aptitude and by cost type 0 would win, 3 against 0 and 50 against 10. The choice of type
    // 1 therefore shows the exception for this officer id.
    leader.aptitude = {3, 0, 3};
    Type(0, 0, 50);
    Type(1, 1, 10);
    EXPECT_EQ(SelectSortieTroopType(100000, 1000, &world.City(kCity), CityTarget(W::kXinye), &leader), 1);
}

TEST_F(SortieCompositionTest, SiegeWeaponOrderAndWarships) {
    // Earlier units' uses of types 18, 19 and 20, and two types of which the first goes first.
    const struct {
        // The three counters belong to 18, 19 and 20 in that order; 21 has none. On equal counts
        // the order is 21, 18, 20, 19, and otherwise a less used weapon passes a more used one, as
        // 19 passes 18 after one use.
        std::array<int, 3> used;
        int first, second;
    } cases[] = {
        {{0, 0, 0}, 21, 18}, {{0, 0, 0}, 18, 20}, {{0, 0, 0}, 20, 19}, {{5, 5, 5}, 21, 18},
        {{1, 0, 0}, 19, 18}, {{1, 0, 0}, 21, 19}, {{1, 1, 0}, 20, 18}, {{0, 2, 1}, 18, 20},
    };
    const CHeika* h = GetGameData().heikas.data();
    for (const auto& c : cases) {
        const SiegeWeaponOrder order{c.used};
        EXPECT_TRUE(order(&h[c.first], &h[c.second])) << c.first << " before " << c.second;
        // Both directions are checked because a sort needs a strict order: if both were true,
        // sorting by it would be undefined.
        EXPECT_FALSE(order(&h[c.second], &h[c.first])) << c.first << " before " << c.second;
    }

    const CCity* city = &world.City(kCity);
    EXPECT_EQ(SelectSortieWarship(100000, city), 22) << "no warship types";
    for (int id = 22; id <= 25; ++id) Type(id, 4, 100 * (id - 21));
    EXPECT_EQ(SelectSortieWarship(100000, city), 23) << "24 and 25 need shipbuilding";
    world.Game().cityTechs[60].effectKind = 27;
    world.Game().cityTechs[60].effectValue = 1;
    world.City(kCity).techId[0] = 60;
    // The effect reaches the city through its own slot, which must name tech 60 and be marked as
    // done.
    world.City(kCity).techDone[0] = 1;
    EXPECT_EQ(SelectSortieWarship(100000, city), 25);
    // A warship's price does not depend on the soldiers: 399 gold misses type 25 at 400 and pays
    // for 24 at 300.
    EXPECT_EQ(SelectSortieWarship(399, city), 24);
    EXPECT_EQ(SelectSortieWarship(99, city), 22) << "none affordable";
}

}  // namespace
}  // namespace zorel::test
