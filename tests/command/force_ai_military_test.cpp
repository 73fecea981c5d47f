// The computer forces' sortie steps and army orders over the standard world: the arguments each
// sortie step gives the sortie candidate, the refit and resupply of an army sent to hold a road
// node, who hands out the city's supplies before it leaves, and what each order writes into the
// army record.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_sortie_steps.h"
#include "command/sortie_exec.h"
#include "data/butai.h"
#include "data/heika.h"
#include "march/gunzei_fields.h"
#include "tests/command/force_ai_fixture.h"

namespace zorel::test {
namespace {

// Follows a sortie from its description to the army record. The Make functions turn cities,
// officers and nodes into a step, FillSortieCandidate copies a step into the candidate, and the
// Launch functions attempt the sortie and must leave no current sortie behind when it fails. The
// later tests take armies already in the field: a refit is planned from the city's gold and food,
// and the order functions write mission, target and route mode into the army. Armies are built by
// the fixture's helper, with unit types and days of provisions that each test can rely on.
class ForceAiMilitaryTest : public ForceAiHandlerTest {
protected:
    void SetUp() override {
        ForceAiHandlerTest::SetUp();
        // Each type record carries its own index as id, so a record found by type number also
        // reports that number.
        for (std::size_t n = 0; n < CHeika::kCount; ++n) world.Game().heikas[n].id = static_cast<std::uint8_t>(n);
        // The warships 22-25 at rising costs; 24 and 25 need a shipyard the cities lack.
        const int costs[] = {100, 300, 600, 1000};
        // Type 22 costs 100, 23 costs 300, 24 costs 600 and 25 costs 1000, so a higher type number
        // is also the dearer one.
        for (int t = 22; t <= 25; ++t) {
            CHeika& h = world.Game().heikas[static_cast<std::size_t>(t)];
            h.attr[0] = 4;
            h.attr[4] = 0xFF;
            h.valueD = costs[t - 22];
        }
    }
    // Army a of the officer with one unit per entry of troops (slot order), all of third type 22
    // and the days of provisions.
    CGunzei& Army(int armyId, int leaderId, std::vector<int> troops, int days) {
        // Slot 0 gets its unit from AddArmy, under the army's own id; an empty troops list still
        // gives one unit of 1000.
        CGunzei& army = world.AddArmy(armyId, leaderId, troops.empty() ? 1000 : troops[0]);
        for (std::size_t k = 1; k < troops.size(); ++k) {
            // Further units take ids 100 apart: for army 5, slot 1 is unit 105 and slot 2 is unit
            // 205. Armies whose ids differ by a multiple of 100 would share units.
            const auto unitId = static_cast<std::uint16_t>(armyId + 100 * static_cast<int>(k));
            CButai& unit = world.Game().butais[unitId];
            // The copy brings along the first unit's id, officers and soldiers, so these three are
            // overwritten right after it. Without that, two units would claim the same officers.
            unit = world.Game().butais[static_cast<std::size_t>(armyId)];
            unit.id = unitId;
            unit.bushouId = {-1, -1, -1};
            unit.troops = static_cast<std::uint16_t>(troops[k]);
            army.butaiId[k] = unitId;
        }
        // Runs over all ten slots because the days are kept per unit; empty slots give null and
        // are skipped. The day count is stored in a byte, so it must stay at 255 or below.
        for (int k = 0; k < 10; ++k)
            if (CButai* unit = Unit(army, k)) unit->counter = static_cast<std::uint8_t>(days);
        return army;
    }
    // Null for an empty slot, whose unit id reads negative.
    CButai* Unit(const CGunzei& army, int slot) {
        const int id = army.GetButaiId(static_cast<unsigned>(slot));
        return id >= 0 ? &world.Game().butais[static_cast<std::size_t>(id)] : nullptr;
    }
    STargetRef Place(int cityId) {
        STargetRef ref;
        ref.SetCity(&world.City(cityId));
        return ref;
    }
};

TEST_F(ForceAiMilitaryTest, EachSortieStepGivesTheCandidateItsOfficerPlansPurposeAndReference) {
    // Chenliu comes first on purpose: neither the leader nor the order of base cities may come
    // from the map, which is sorted by city id.
    std::vector<CCity*> sources = {&world.City(World::kChenliu), &world.City(World::kXuchang),
                                   &world.City(World::kPuyang)};
    const std::map<int, int> officers = {
        {World::kXuchang, World::kCao}, {World::kChenliu, World::kCaoRen}, {World::kPuyang, World::kXiahou}};
    const SSortieStep campaign = MakeCampaignStep(sources, Place(World::kXinye), officers);
    EXPECT_EQ(campaign.officer, World::kCaoRen) << "the first source city's officer leads";
    EXPECT_EQ(campaign.baseCities, (std::vector<int>{World::kChenliu, World::kXuchang, World::kPuyang}));
    EXPECT_EQ(campaign.purpose, kSortiePurposeCampaign);
    EXPECT_EQ(campaign.reference.GetCity(), &world.City(World::kXinye));

    SSortieStep relief;
    EXPECT_FALSE(MakeReliefStep(&world.City(World::kXuchang), nullptr, World::kCao, &relief));
    // An officer id of 1300 is refused in the same way as a missing target city.
    EXPECT_FALSE(MakeReliefStep(&world.City(World::kXuchang), &world.City(World::kPuyang), 1300, &relief));
    // An assertion and not an expectation, since the lines below read the step that the call fills
    // in.
    ASSERT_TRUE(MakeReliefStep(&world.City(World::kXuchang), &world.City(World::kPuyang), World::kCao, &relief));
    EXPECT_EQ(relief.baseCities, (std::vector<int>{World::kXuchang}));
    EXPECT_EQ(relief.purpose, kSortiePurposeRelief);
    EXPECT_EQ(relief.target.GetCity(), &world.City(World::kPuyang));
    // For a relief the city to be helped is both target and reference; a guard step below has no
    // target and keeps its home city as reference.
    EXPECT_EQ(relief.reference.GetCity(), &world.City(World::kPuyang));

    SSortieStep guard;
    // 2500 is the first node index refused and 2499 the last one accepted, the same bound that the
    // node threat has.
    EXPECT_FALSE(MakeGuardStep(&world.City(World::kXuchang), &world.Force(World::kWei), World::kCao, 2500, &guard));
    EXPECT_FALSE(MakeGuardStep(&world.City(World::kXuchang), nullptr, World::kCao, 400, &guard));
    ASSERT_TRUE(MakeGuardStep(&world.City(World::kXuchang), &world.Force(World::kWei), World::kCao, 2499, &guard))
        << "a node index that no node has still sorties";
    EXPECT_TRUE(guard.target.IsNone());
    EXPECT_EQ(guard.purpose, kSortiePurposeGuard);
    EXPECT_EQ(guard.reference.GetCity(), &world.City(World::kXuchang));

    const SSortieStep sally = MakeSallyStep(world.City(World::kPuyang), World::kXiahou);
    EXPECT_EQ(sally.target.GetCity(), &world.City(World::kPuyang));
    // A sally stays at home: its own city is the target and also the assigned place.
    EXPECT_EQ(sally.assignedPlace, World::kPuyang);
    EXPECT_EQ(sally.purpose, kSortiePurposeSally);
}

TEST_F(ForceAiMilitaryTest, TheFilledCandidateTakesSourceCityKForPlanK) {
    std::vector<CCity*> sources = {&world.City(World::kPuyang), &world.City(World::kXuchang)};
    // Officers are given for Puyang only. Xuchang has none, yet still becomes the base city of the
    // second plan.
    const SSortieStep step = MakeCampaignStep(sources, Place(World::kXinye), {{World::kPuyang, World::kXiahou}});
    CCmdShutsujinParam candidate;
    candidate.Init(step.officer, -1);
    FillSortieCandidate(candidate, step);
    EXPECT_EQ(candidate.actingOfficer, World::kXiahou);
    EXPECT_EQ(candidate.armies[0].baseCity, World::kPuyang);
    EXPECT_EQ(candidate.armies[1].baseCity, World::kXuchang);
    // Two sources fill plans 0 and 1; a plan without a source city keeps -1.
    EXPECT_EQ(candidate.armies[2].baseCity, -1);
    EXPECT_EQ(candidate.armyMode, kSortiePurposeCampaign);
    // The candidate's origin is Xinye, the city that the step holds as its reference.
    EXPECT_EQ(candidate.origin.GetCity(), &world.City(World::kXinye));
    EXPECT_EQ(candidate.assignedPlace, -1);
    candidate.Reset();
    EXPECT_EQ(candidate.assignedPlace, -1);
}

TEST_F(ForceAiMilitaryTest, ARefusedOrImpossibleSortieSendsNothingAndLeavesNoCurrentSortie) {
    // No city of Wei has soldiers left, so the calls with valid arguments fail as well.
    for (const int c : {World::kXuchang, World::kChenliu, World::kPuyang}) world.City(c).heiJinkou = 0;
    // Refused for its node index alone; the next call has a valid node and fails because nobody
    // can march.
    EXPECT_EQ(LaunchGuardSortie(&world.City(World::kXuchang), &world.Force(World::kWei), World::kCao, 2500), 0);
    EXPECT_EQ(LaunchGuardSortie(&world.City(World::kXuchang), &world.Force(World::kWei), World::kCao, 400), 0);
    EXPECT_EQ(LaunchReliefSortie(&world.City(World::kXuchang), &world.City(World::kPuyang), World::kCao), 0);
    EXPECT_FALSE(LaunchSallySortie(&world.City(World::kXuchang), World::kCao)) << "the check refuses without soldiers";
    // Checked once after all four attempts: a sortie left current by any of them would show here.
    EXPECT_EQ(GetCurrentSortie(), nullptr);
}

TEST_F(ForceAiMilitaryTest, AGuardArmyIsReequippedAndResuppliedAsTheCityAffords) {
    constexpr int kHold = 400;      // a place of the fourth kind
    constexpr int kRoad = 1200;     // any other node
    struct Case {
        const char* name;
        int node;
        std::vector<int> thirdTypes;  // slot order
        int days;
        int gold;
        int food;
        std::vector<int> expectTypes;
        int expectDays;
    };
    // Two units of 1000 soldiers: 100 x ((1000 + 89) / 90) / 100 x (90 - 60) = 12 x 30 = 360
    // food each, 720 in all.
    const Case cases[] = {
        {"full provisions and nothing affordable change nothing", kHold, {22, 22}, 90, 0, 0, {22, 22}, 90},
        {"lower type first takes the best the gold pays", kHold, {23, 22}, 90, 250, 0, {23, 23}, 90},
        {"the budget is taken once per unit", kHold, {22, 22}, 90, 400, 0, {23, 23}, 90},
        {"a road node keeps the types", kRoad, {22, 22}, 90, 100000, 0, {22, 22}, 90},
        {"type 25 is never re-equipped", kHold, {25, 22}, 90, 100000, 0, {25, 23}, 90},
        {"food for the need tops up to 90 days", kRoad, {22, 22}, 60, 0, 720, {22, 22}, 90},
        {"one food short keeps the days", kRoad, {22, 22}, 60, 0, 719, {22, 22}, 60},
    };
    // The army is built anew for each case, so a type or day count from the case before can't leak
    // into the next. With 100000 gold a type 22 unit still stops at 23, because the dearer
    // warships need the shipyard.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzei& army = Army(5, World::kCao, {1000, 1000}, c.days);
        for (std::size_t k = 0; k < c.thirdTypes.size(); ++k)
            Unit(army, static_cast<int>(k))->kindId3 = static_cast<std::uint8_t>(c.thirdTypes[k]);
        CCity& city = world.City(World::kXuchang);
        city.kin = c.gold;
        city.hyourou = c.food;
        // The top-up is all or nothing: 720 food lifts both units from 60 to 90 days, while 719
        // leaves both at 60 and not one of them at 90.
        const SGuardRefit refit = PlanGuardRefit(army, city, c.node);
        for (std::size_t k = 0; k < c.expectTypes.size(); ++k) EXPECT_EQ(refit.newTypes[k], c.expectTypes[k]) << k;
        EXPECT_EQ(refit.newTypes[2], 22) << "an empty slot keeps 22";
        EXPECT_EQ(refit.targetDays, c.expectDays);
        // Changes() has to be true as soon as either the types or the days differ, and false when
        // neither does.
        EXPECT_EQ(refit.Changes(), refit.newTypes != refit.oldTypes || c.expectDays != c.days);
    }
    const Case& none = cases[0];
    // The city still holds the 0 gold and 719 food of the last case. An army that already has 90
    // days needs none of that food, so the plan stays without changes.
    CGunzei& army = Army(5, World::kCao, {1000, 1000}, none.days);
    EXPECT_FALSE(PlanGuardRefit(army, world.City(World::kXuchang), kHold).Changes());
}

TEST_F(ForceAiMilitaryTest, TheRedistributionBeforeAGuardOrderFallsToTheCorpsLeaderWhenThePlayerRules) {
    struct Case {
        const char* name;
        int player;
        int city;
        int expect;
    };
    // The order of the cases counts: kNone leaves the player as the case before set it, so the
    // case without a player must come before those that name Cao.
    const Case cases[] = {
        {"no player: the ruler", TestWorld::kNone, World::kPuyang, World::kCao},
        {"the player is the ruler only: the corps leader", World::kCao, World::kPuyang, World::kXiahou},
        {"the player is ruler and corps leader: nobody", World::kCao, World::kXuchang, -1},
        {"a city of another force: nobody", TestWorld::kNone, World::kXinye, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.player != TestWorld::kNone) world.SetPlayer(c.player);
        EXPECT_EQ(GetGuardRedistributionOfficer(world.City(c.city), world.Force(World::kWei)), c.expect);
    }
}

TEST_F(ForceAiMilitaryTest, TheOrdersWriteMissionTargetAndRouteMode) {
    CForce* wei = &world.Force(World::kWei);
    CGunzei& army = Army(7, World::kXiahou, {1200, 800}, 120);
    // Place index and flag start at values other than the reset ones, so the checks below can tell
    // that the order wrote them.
    army.placeIndex = 33;
    army.flagB = 5;
    // The result is the army's soldiers, 1200 + 800 = 2000; without a target city it is 0.
    EXPECT_EQ(DivertGunzeiToCity(&army, &world.City(World::kChenliu), wei), 2000);
    EXPECT_EQ(army.stateCode, kGunzeiMissionMove);
    EXPECT_EQ(army.target.GetCity(), &world.City(World::kChenliu));
    EXPECT_EQ(GunzeiRouteOption(army), 1);
    EXPECT_EQ(army.flagB, 0);
    EXPECT_EQ(army.placeIndex, 0xFFFF);
    EXPECT_EQ(DivertGunzeiToCity(&army, nullptr, wei), 0);

    // The army still has the move mission from the diversion, which shows that the refused attack
    // order wrote nothing.
    SendGunzeiToAttackCity(&army, &world.City(World::kXinye), nullptr);
    EXPECT_EQ(army.stateCode, kGunzeiMissionMove) << "no force, no order";
    SendGunzeiToAttackCity(&army, &world.City(World::kXinye), wei);
    EXPECT_EQ(army.stateCode, kGunzeiMissionAttack);
    EXPECT_EQ(army.target.GetCity(), &world.City(World::kXinye));
    EXPECT_EQ(GunzeiRouteOption(army), 2);

    // The return order gets no city: it reads the destination from the army's own target, so that
    // must be set beforehand.
    army.target = Place(World::kPuyang);
    ReturnGunzeiToMissionCity(&army, wei);
    EXPECT_EQ(army.stateCode, kGunzeiMissionMove);
    EXPECT_EQ(army.target.GetCity(), &world.City(World::kPuyang));
    EXPECT_EQ(GunzeiRouteOption(army), 1);

    EXPECT_EQ(SendGunzeiToGuardNode(&army, &world.City(World::kPuyang), wei, 2500), 0);
    EXPECT_EQ(army.stateCode, kGunzeiMissionMove) << "node 2500 changes nothing";
    // The city has no food to give, and the army's 120 days are already above the 90 that a refit
    // tops up to.
    world.City(World::kPuyang).hyourou = 0;
    EXPECT_EQ(SendGunzeiToGuardNode(&army, &world.City(World::kPuyang), wei, 1200), 2000);
    EXPECT_EQ(army.stateCode, kGunzeiMissionGuard);
    EXPECT_EQ(army.target.GetCity(), &world.City(World::kPuyang)) << "a guard's mission target is its home city";
    EXPECT_EQ(GunzeiRouteOption(army), 1);
    EXPECT_EQ(army.placeIndex, 0xFFFF);
}

TEST_F(ForceAiMilitaryTest, AGuardOrderRunsTheRedistributionOnlyForAnOfficerOtherThanThePlayer) {
    struct Case {
        const char* name;
        int city;
        bool runs;
    };
    const Case cases[] = {
        {"the player is the ruler only", World::kPuyang, true},
        {"the player is ruler and corps leader", World::kXuchang, false},
    };
    // Cao rules Wei and leads the corps of Xuchang but not that of Puyang, so one player covers
    // both outcomes.
    world.SetPlayer(World::kCao);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzei& army = Army(8, World::kDian, {1000}, 120);
        // The trace is started anew for each case and taken before it is stopped, so each case
        // judges its own steps.
        GetForceAi().StartTrace();
        (void)SendGunzeiToGuardNode(&army, &world.City(c.city), &world.Force(World::kWei), 1200);
        const std::vector<SForceAiStep> trace = GetForceAi().TakeTrace();
        GetForceAi().StopTrace();
        // A recorded step of handler 1 for Wei counts as the redistribution having run.
        const bool ran = std::any_of(trace.begin(), trace.end(), [](const SForceAiStep& s) {
            return s.force == World::kWei && s.handler == 1;
        });
        EXPECT_EQ(ran, c.runs);
    }
}

}  // namespace
}  // namespace zorel::test
