// The sortie plan over the standard world: a planned army's totals, compaction, commander, march
// speed and availability; the candidate's refresh, its accessors and the current-sortie pointer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/sortie_plan.h"
#include "rules/sortie_target_kind.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

constexpr int kTypeA = 3;      // 10 gold per hundred, speed 40
constexpr int kTypeB = 4;      // 7 gold, speed 20
constexpr int kTypeNone = 22;  // the cleared third byte, priced so that a wrong sum shows

// Fixture with plenty of food and gold in Xuchang, so that neither limits a plan until a test
// lowers it.
class SortiePlanTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        SetHeika(kTypeA, 10, 40);
        SetHeika(kTypeB, 7, 20);
        SetHeika(kTypeNone, 1000, 90);
        CCity& city = world.City(World::kXuchang);
        city.hyourou = 100000;
        city.kin = 100000;
    }
    void SetHeika(int id, int cost, int speed) {
        CHeika& h = world.Game().heikas[static_cast<std::size_t>(id)];
        h.id = static_cast<std::uint8_t>(id);
        h.attr[0] = 9;  // a kind the city's discount leaves alone
        h.valueD = static_cast<std::uint16_t>(cost);
        h.codeC = static_cast<std::uint8_t>(speed);
    }
    void SetFacility(int cityId, int kind) {
        CCity& city = world.City(cityId);
        // Writes the first place and so replaces what stood there; tests take the facility away
        // again by setting the id to 0xFF.
        city.extraHouseId[0] = static_cast<std::uint8_t>(kind);
        city.extraHouseLevel[0] = 1;
    }
    // A unit led by the officer, of the soldiers and troop types (255: none).
    static void PutUnit(CCmdShutsujinArmy& army, int slot, int leader, int troops, int type = kTypeA,
                        int type2 = 255, int type3 = 255, int city = World::kXuchang) {
        // Writes straight into the slot, and gaps are allowed. The army's totals are stale until
        // Recalc is called.
        CButai& u = army.units[static_cast<std::size_t>(slot)];
        u.bushouId[0] = static_cast<std::int16_t>(leader);
        u.troops = static_cast<std::uint16_t>(troops);
        u.heikaId = static_cast<std::uint8_t>(type);
        u.heikaId2 = static_cast<std::uint8_t>(type2);
        u.kindId3 = static_cast<std::uint8_t>(type3);
        u.cityId = static_cast<std::uint8_t>(city);
    }
};

struct TotalsCase {
    const char* name;
    std::vector<int> troops;  // one unit of type A per entry, slot order
    int days;
    bool stores;  // the base city has the facility that spares a fifth of the food
    int soldiers;
    int gold;
    int food;
};

// Gold is paid per hundred begun: 101 soldiers pay for two, 20. Food is counted per 90 begun and
// then by days: 1000 soldiers eat 12 a day, 360 in 30 days. The stores lower the day's food to a
// whole 9, which gives 270 and not 288.
TEST_F(SortiePlanTest, RecalcTotalsFollowTheUsedUnits) {
    const TotalsCase cases[] = {
        {"1000 soldiers for 30 days", {1000}, 30, false, 1000, 100, 360},
        {"the stores spare a fifth", {1000}, 30, true, 1000, 100, 270},
        {"101 soldiers pay twice", {101}, 30, false, 101, 20, 60},
        {"40000 count 30000", {40000}, 10, false, 30000, 3000, 3340},
        {"two units add up", {500, 250}, 90, false, 750, 80, 810},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stores) SetFacility(World::kXuchang, 8);
        CCmdShutsujinArmy army;
        army.baseCity = World::kXuchang;
        army.provisionsDays = c.days;
        int slot = 0;
        for (const int troops : c.troops) {
            // Leaders get consecutive officer numbers, so no two units of an army share one.
            PutUnit(army, slot, World::kCao + slot, troops);
            ++slot;
        }
        army.Recalc();
        EXPECT_EQ(army.soldiers, c.soldiers);
        EXPECT_EQ(army.goldCost, c.gold);
        EXPECT_EQ(army.provisionsNeed, c.food);
        EXPECT_EQ(army.unitCount, c.troops.size());
        // The facility is part of the world and not of the plan, so it is cleared before the next
        // case.
        world.City(World::kXuchang).extraHouseId[0] = 0xFF;
    }
}

TEST_F(SortiePlanTest, FurtherTroopTypesPayOnceAndEmptySlotsPayNothing) {
    CCmdShutsujinArmy army;
    army.baseCity = World::kXuchang;
    // No soldiers: the first type costs nothing, the second and third once each.
    PutUnit(army, 0, World::kCao, 0, kTypeA, kTypeB, kTypeNone);
    army.Recalc();
    EXPECT_EQ(army.goldCost, 7 + 1000);
    // Nine cleared slots carry the third byte 22 and still add nothing.
    PutUnit(army, 0, World::kCao, 0, kTypeA, kTypeB, 255);
    army.Recalc();
    // A cleared slot holds a type number that has a price, so the sum must go by whether the slot
    // is in use and not by the type byte.
    EXPECT_EQ(army.units[5].kindId3, 22);
    EXPECT_EQ(army.goldCost, 7);
}

TEST_F(SortiePlanTest, RecalcCompactsTheSlots) {
    CCmdShutsujinArmy army;
    army.baseCity = World::kXuchang;
    PutUnit(army, 0, World::kCao, 100);
    // Slot 1 is left empty on purpose. Recalc must move Xun down into it with his soldiers, keep
    // the order and clear the slot he left.
    PutUnit(army, 2, World::kXun, 200);
    army.Recalc();
    EXPECT_EQ(army.unitCount, 2u);
    EXPECT_EQ(army.units[0].bushouId[0], World::kCao);
    EXPECT_EQ(army.units[1].bushouId[0], World::kXun);
    EXPECT_EQ(army.units[1].troops, 200);
    EXPECT_EQ(army.units[2].bushouId[0], -1);
    EXPECT_EQ(army.units[2].troops, 0);
    // Ids follow the slots after the move, so Xun's unit ends with id 1 and not 2.
    for (int i = 0; i < kSortiePlanSlots; ++i) EXPECT_EQ(army.units[static_cast<std::size_t>(i)].id, i);
}

// A base city out of range resets the whole plan and not just the city: the unit goes too, and the
// days return to their starting value of 90.
TEST_F(SortiePlanTest, RecalcWithoutBaseCityResets) {
    CCmdShutsujinArmy army;
    army.baseCity = 60;
    army.provisionsDays = 30;
    PutUnit(army, 0, World::kCao, 100);
    army.Recalc();
    EXPECT_EQ(army.baseCity, -1);
    EXPECT_EQ(army.provisionsDays, 90);
    EXPECT_EQ(army.units[0].bushouId[0], -1);
    EXPECT_EQ(army.unitCount, 0u);
}

TEST_F(SortiePlanTest, CommanderStaysWhileInTheTopRank) {
    CCmdShutsujinArmy army;
    army.baseCity = World::kPuyang;
    // Two officers without posts share the top rank; an officer who leads no unit is not in it.
    PutUnit(army, 0, World::kPi, 100);
    PutUnit(army, 1, World::kRui, 100);
    army.Recalc();
    const int chosen = army.commander;
    // Either officer is accepted, since both rank alike; the test is about keeping a choice and
    // not about which is made first.
    ASSERT_TRUE(chosen == World::kPi || chosen == World::kRui);
    const int other = chosen == World::kPi ? World::kRui : World::kPi;
    army.commander = other;
    army.Recalc();
    // A commander set by hand survives Recalc as long as he is among the highest of the unit
    // leaders.
    EXPECT_EQ(army.commander, other);
    // Cao leads no unit of this army, so Recalc drops him and falls back to its own first choice.
    army.commander = World::kCao;
    army.Recalc();
    EXPECT_EQ(army.commander, chosen);
}

// The reason is written on success too, as 0. The two units have 2000 soldiers, who need 200 gold
// and 690 food for 30 days, so 199 and 689 are each one short.
TEST_F(SortiePlanTest, CanSortieReasons) {
    struct Case {
        const char* name;
        int reason;
    };
    const Case cases[] = {{"fit", 0},       {"no base city", 1}, {"no days", 2}, {"no food", 3},
                          {"no gold", 4},   {"no unit", 5},      {"empty unit", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases lower the city's stocks, so they are filled up again before each.
        CCity& city = world.City(World::kXuchang);
        city.hyourou = 100000;
        city.kin = 100000;
        CCmdShutsujinArmy army;
        army.baseCity = World::kXuchang;
        army.provisionsDays = 30;
        PutUnit(army, 0, World::kCao, 1000);
        PutUnit(army, 1, World::kXun, 1000);
        const std::string name = c.name;
        if (name == "no base city") army.baseCity = -1;
        if (name == "no days") army.provisionsDays = 0;
        if (name == "no food") city.hyourou = 689;
        if (name == "no gold") city.kin = 199;
        if (name == "no unit") army.units[0].bushouId[0] = army.units[1].bushouId[0] = -1;
        if (name == "empty unit") army.units[1].troops = 0;
        // Recalc would reset a plan without a base city and take its units away; skipping it
        // leaves the missing city as the one difference from the fit plan.
        if (name != "no base city") army.Recalc();
        int reason = -1;
        EXPECT_EQ(army.CanSortie(&reason), c.reason == 0);
        EXPECT_EQ(reason, c.reason);
    }
    // Exactly the food and gold needed is enough; no soldiers and no days pass the day test.
    CCmdShutsujinArmy army;
    army.baseCity = World::kXuchang;
    army.provisionsDays = 30;
    PutUnit(army, 0, World::kCao, 1000);
    army.Recalc();
    // Here the exact need is enough, while the driver's availability check asks for more than 360.
    world.City(World::kXuchang).hyourou = 360;
    world.City(World::kXuchang).kin = 100;
    // The reason is optional, and a caller who wants just the answer may pass null.
    EXPECT_TRUE(army.CanSortie(nullptr));
    army.units[0].troops = 0;
    army.provisionsDays = 0;
    army.Recalc();
    int reason = -1;
    EXPECT_FALSE(army.CanSortie(&reason));
    EXPECT_EQ(reason, 6);
}

TEST_F(SortiePlanTest, SlowestUnitDecidesTheMarchSpeed) {
    CCmdShutsujinArmy army;
    army.baseCity = World::kXuchang;
    // An army without units answers the plain 100.
    EXPECT_EQ(army.GetMarchSpeed(), 100);
    SetFacility(World::kXuchang, 15);
    PutUnit(army, 0, World::kCao, 100, kTypeA);
    PutUnit(army, 1, World::kXun, 100, kTypeB, 255, 255, World::kChenliu);
    // The result is the slowest speed times a percentage: 40 and 20 give 20, and facility 15 makes
    // the factor 95, so 1900. Facility 16 gives 110, and without either it is 100.
    army.Recalc();
    // The first unit's city sets the factor; the slower unit behind it still counts.
    EXPECT_EQ(army.GetMarchSpeed(), 20 * 95);
    // No Recalc follows the change, so the speed has to be worked out from the city at the time of
    // the call.
    SetFacility(World::kXuchang, 16);
    EXPECT_EQ(army.GetMarchSpeed(), 20 * 110);
    world.City(World::kXuchang).extraHouseId[0] = 0xFF;
    EXPECT_EQ(army.GetMarchSpeed(), 20 * 100);
}

TEST_F(SortiePlanTest, ListUnitsStopsAtTheFirstEmptySlot) {
    CCmdShutsujinArmy army;
    PutUnit(army, 0, World::kCao, 100);
    // The gap at slot 1 ends the plain listing after one unit. With the second argument true,
    // Xun's unit is first moved down into slot 1, so both are found.
    PutUnit(army, 2, World::kXun, 100);
    std::vector<CButai*> list;
    EXPECT_EQ(army.ListUnits(&list, false), 1);
    EXPECT_EQ(army.ListUnits(&list, true), 2);
    // The list is started afresh in each call; if it were added to, its second entry would be unit
    // 0 again. The pointers lead into the army's own slots.
    EXPECT_EQ(list[1], &army.units[1]);
}

TEST_F(SortiePlanTest, InitAndRefreshFillTheCandidate) {
    CCmdShutsujinParam plan;
    plan.Init(World::kXiahou, -1);
    EXPECT_EQ(plan.actingOfficer, World::kXiahou);
    EXPECT_EQ(plan.callerValue, -1);
    EXPECT_EQ(plan.sortieKind, -1);
    // The target has to be set before Refresh, which derives the sortie's kind and order from it
    // and hands it on to the armies.
    plan.target.SetCity(&world.City(World::kXinye));
    // A reference into the candidate, so what is written here is what Refresh works on, and its
    // results can be read back through it.
    CCmdShutsujinArmy& a0 = *plan.GetArmy(0);
    a0.baseCity = World::kPuyang;
    PutUnit(a0, 0, World::kXiahou, 1000, kTypeA, 255, 255, World::kPuyang);
    CCmdShutsujinArmy& a1 = *plan.GetArmy(1);
    a1.baseCity = World::kXuchang;
    PutUnit(a1, 0, World::kCao, 500);
    PutUnit(a1, 1, World::kXun, 500);
    plan.Refresh();
    EXPECT_EQ(plan.sortieKind, 51);
    EXPECT_EQ(plan.orderType, 2);
    // The supreme commander is chosen across the armies: Cao leads in plan 1 and still goes before
    // Xiahou of plan 0.
    EXPECT_EQ(plan.supremeCommander, World::kCao);
    EXPECT_TRUE(a1.target == plan.target);
    EXPECT_EQ(plan.GetTotalSoldiers(), 2000);
    EXPECT_EQ(plan.CountArmyUnits(kSortieAllArmies), 3);
    EXPECT_EQ(plan.CountArmyUnits(1), 2);
    // Without a list the officers are just counted.
    EXPECT_EQ(plan.ListArmyBushou(kSortieAllArmies, nullptr), 3);
    // A plan number out of range gives null, so callers have to check before using the army.
    EXPECT_EQ(plan.GetArmy(60), nullptr);
    EXPECT_EQ(plan.GetArmyCommander(60), -1);
    // Puyang's stocks are not set by the fixture, so the expected answer is worked out from what
    // the city has. Xuchang has more than plan 1 can need.
    EXPECT_TRUE(plan.CanAllArmiesSortie() == (world.City(World::kPuyang).hyourou >= a0.provisionsNeed &&
                                              world.City(World::kPuyang).kin >= a0.goldCost));
    // Plan 0's city named, with the number of base cities through the data's format.
    EXPECT_EQ(std::string(plan.GetArmyBaseCityText(0)), world.City(World::kPuyang).GetName());
    EXPECT_EQ(std::string(plan.GetArmyBaseCityText(60)), "g947");
    plan.SetArmyDays(1, 10);
    // Changing the days renews the need at once: 1089 / 90 gives 12 a day, 120 for 10 days.
    EXPECT_EQ(a1.provisionsNeed, (1000 + 89) / 90 * 10);
    // An acting officer out of range resets the whole candidate.
    plan.actingOfficer = 1300;
    plan.Refresh();
    EXPECT_EQ(plan.GetArmy(0)->baseCity, -1);
    EXPECT_TRUE(plan.target.IsNone());
    EXPECT_FALSE(plan.CanAllArmiesSortie());
}

// The kind depends on who holds the target, seen from the officer given. An unowned city counts
// like a hostile one, a place outside the cities has its own kind, and an empty target gives -1
// for both values.
TEST_F(SortiePlanTest, SortieKinds) {
    struct Case {
        const char* name;
        STargetRef target;
        int kind;
        int order;
    };
    STargetRef hostile;
    hostile.SetCity(&world.City(World::kXinye));
    STargetRef own;
    own.SetCity(&world.City(World::kChenliu));
    STargetRef unowned;
    unowned.SetCity(&world.City(World::kLuoyang));
    const Case cases[] = {
        {"hostile city", hostile, 51, 2},
        {"own city", own, 52, 1},
        {"unowned city", unowned, 51, 2},
        {"open place", STargetRef(TargetKind::Place, 400), 50, 1},
        {"nothing", STargetRef(), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 0, which no case expects, shows that both results are written even for an
        // empty target.
        int kind = 0;
        int order = 0;
        ClassifySortieTarget(c.target, &world.Officer(World::kCao), &kind, &order);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(SortiePlanTest, ScratchCandidateKeepsTheCurrentSortie) {
    // A sortie left over from elsewhere would make the checks below meaningless, so the test stops
    // here if there is one.
    ASSERT_EQ(GetCurrentSortie(), nullptr);
    {
        CCmdShutsujinParam live;
        live.MakeCurrent();
        EXPECT_EQ(GetCurrentSortie(), &live);
        {
            CCmdShutsujinParam scratch;
            // Init alone must not make a candidate current, so a scratch one can be filled and
            // dropped while a sortie is under way.
            scratch.Init(World::kCao, -1);
        }
        EXPECT_EQ(GetCurrentSortie(), &live);
        {
            CCmdShutsujinParam nested;
            nested.MakeCurrent();
            // Copying a current candidate does not make the copy current.
            const CCmdShutsujinParam copy = nested;
            EXPECT_EQ(GetCurrentSortie(), &nested);
        }
        // The candidates nest like a stack: when the inner one ends, the pointer returns to the
        // one before it, and after the outermost to null.
        EXPECT_EQ(GetCurrentSortie(), &live);
    }
    EXPECT_EQ(GetCurrentSortie(), nullptr);
}

// The target's names and soldiers: a city's own name, the soldiers of a city only when a force
// holds it, and the filler text without a target.
TEST_F(SortiePlanTest, TargetTexts) {
    CCmdShutsujinParam plan;
    EXPECT_STREQ(plan.GetTargetName(), "g648");
    EXPECT_STREQ(plan.GetTargetMessageName(), "g648");
    EXPECT_STREQ(plan.GetTargetSoldiersText(), "g648");
    // Above what the text shows: the soldiers of 123456 are written as 100000.
    world.City(World::kXinye).heiJinkou = 123456;
    plan.target.SetCity(&world.City(World::kXinye));
    EXPECT_STREQ(plan.GetTargetName(), world.City(World::kXinye).GetName());
    EXPECT_STREQ(plan.GetTargetMessageName(), world.City(World::kXinye).GetName());
    EXPECT_STREQ(plan.GetTargetSoldiersText(), "100000");
    // No force holds Luoyang, so its soldiers are not told and the filler appears, although there
    // is a target.
    plan.target.SetCity(&world.City(World::kLuoyang));
    EXPECT_STREQ(plan.GetTargetSoldiersText(), "g648");
}

}  // namespace
}  // namespace zorel::test
