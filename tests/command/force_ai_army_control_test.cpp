// The recall and guard-return handlers over the standard world, with armies formed but not on the
// map: which armies they keep, which they send home and which guards they bring back.

#include <gtest/gtest.h>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "data/butai.h"
#include "data/gunzei.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "tests/command/force_ai_fixture.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

// Gives an army a chosen mission and food supply, runs one planning handler of the computer force
// and reads the army's record back. The tables set cases just either side of a limit, so a moved
// limit fails a named case. The attack fixture further down builds on this one and adds a road,
// neighbours, food stocks and an army launched onto the map. The cases of a table share one world,
// so a loop body has to clear or rewrite whatever the case before it left.
class ForceAiArmyControlTest : public ForceAiHandlerTest {
protected:
    // The returned reference is the world's own record, so a test sees what the handler did to it
    // without looking it up again.
    CGunzei& Army(int armyId, int leaderId, int mission, int days) {
        CGunzei& army = world.AddArmy(armyId, leaderId, 4000);
        army.stateCode = static_cast<std::uint8_t>(mission);
        // The days of food sit in the unit record with the army's own number, in an 8-bit counter,
        // so a case can't ask for more than 255.
        world.Game().butais[static_cast<std::size_t>(armyId)].counter = static_cast<std::uint8_t>(days);
        return army;
    }
};

TEST_F(ForceAiArmyControlTest, TheRecallKeepsAnArmyOnItsMissionUntilItsLeadersFoodRunsOut) {
    struct Case {
        const char* name;
        int mission;
        int days;
        bool recalled;
    };
    const Case cases[] = {
        {"mission 5 with food stays", 5, 40, false},
        {"mission 7 with food stays", 7, 40, false},
        {"mission 5 without food goes home", 5, 0, true},
        {"no mission goes home", kGunzeiMissionNone, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzei& army = Army(5, World::kXiahou, c.mission, c.days);
        ASSERT_TRUE(army.IsValid());
        Run(&CForceAi::PlanArmyRecall);
        // An emptied record and one that has merely lost its leader both count as sent home.
        EXPECT_EQ(!army.IsValid() || army.GetLeaderId() < 0, c.recalled);
        // Undone by hand because the next case forms army 5 under the same officer again. His link
        // to the army and his present city have to go back too, or he would start the next case
        // still tied to this one.
        world.Game().gunzeis[5].Clear();
        world.Game().butais[5].Clear();
        world.Officer(World::kXiahou).gunzeiOrButaiId = -1;
        world.Officer(World::kXiahou).presentCityId = world.Officer(World::kXiahou).cityId;
    }
}

// The limit itself still stays: 30 days keep the guard mission, 29 turn it into a move.
TEST_F(ForceAiArmyControlTest, AGuardAwayFromACityComesBackBelowThirtyDaysOfFood) {
    struct Case {
        const char* name;
        int days;
        int mission;
    };
    const Case cases[] = {
        {"30 days stay", 30, kGunzeiMissionGuard},
        {"29 days come back", 29, kGunzeiMissionMove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzei& army = Army(6, World::kDian, kGunzeiMissionGuard, c.days);
        // Without a target the guard belongs to no city, which is the situation this test is
        // about.
        army.target.Clear();
        Run(&CForceAi::PlanGuardReturn);
        EXPECT_EQ(army.stateCode, c.mission);
    }
}

TEST_F(ForceAiArmyControlTest, SwitchedOffHandlersLeaveTheArmiesAlone) {
    // Ten days is well under the limit of 30, so with the handler running this guard would come
    // back. Only the switch can explain that it stays.
    CGunzei& army = Army(6, World::kDian, kGunzeiMissionGuard, 10);
    army.target.Clear();
    // A set bit means off. It is cleared straight after the run, so that it covers this one call.
    SetAiSwitchBit(86, true);
    Run(&CForceAi::PlanGuardReturn);
    SetAiSwitchBit(86, false);
    EXPECT_EQ(army.stateCode, kGunzeiMissionGuard);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Xuchang (0) of Wei and Xinye (3) of Shu, neighbours on one road.
class ForceAiArmyAttackTest : public ForceAiArmyControlTest {
protected:
    void SetUp() override {
        ForceAiArmyControlTest::SetUp();
        // Xuchang lies at the origin and Xinye 20000 along x, with one point halfway between them.
        ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 3 20000 0\npoint s 10000 0\nroad 0 s 3\ncity 0 0\ncity 3 3\n"));
        world.Game().state.option[0] = 2;
        CCity& xuchang = world.City(World::kXuchang);
        // Overwriting every slot first drops the neighbours of the standard world, so Xinye in
        // slot 0 is the only one left. The list is rebuilt after the ids are in place.
        xuchang.neighbourCityId.fill(0xFF);
        xuchang.neighbourCityId[0] = World::kXinye;
        RebuildCityRinsetsuList(&xuchang);
        // Xinye knows Xuchang as its neighbour too: a force marches only on cities next to it.
        CCity& xinye = world.City(World::kXinye);
        xinye.neighbourCityId.fill(0xFF);
        xinye.neighbourCityId[0] = World::kXuchang;
        RebuildCityRinsetsuList(&xinye);
        // With no soldiers in it, Xinye is the weak neighbour that an army of 3000 can take on.
        world.City(World::kXinye).heiJinkou = 0;
        for (const int c : {World::kXuchang, World::kChenliu, World::kPuyang}) world.City(c).hyourou = 1000000;
        // The force's and the corps' runtime lists, which the food totals read.
        for (CGundan& corps : world.Game().gundans) RebuildGundanCityList(&corps);
        RebuildForceGundanList(&world.Force(World::kWei));
    }
    void TearDown() override {
        // The road graph is loaded separately from the world, so it is cleared here, in the
        // reverse order of the setup.
        ClearRoadGraph();
        ForceAiArmyControlTest::TearDown();
    }
    // A computer army of Wei standing at Xuchang, moving there.
    CGunzei& Spare(int troops) {
        CGunzei& army = world.AddArmy(5, World::kDian, troops);
        // Below the 150 days expected after an attack order, so the top-up shows.
        world.Game().butais[5].counter = 100;
        // The position 0, 0 is Xuchang's place on the road graph.
        EXPECT_NE(world.LaunchArmy(5, 0, 0), nullptr);
        army.stateCode = kGunzeiMissionMove;
        army.target.SetCity(&world.City(World::kXuchang));
        return army;
    }
};

TEST_F(ForceAiArmyAttackTest, ASpareArmyOfThreeThousandAttacksTheWeakNeighbour) {
    struct Case {
        const char* name;
        int troops;
        int mission;
    };
    const Case cases[] = {
        {"2999 soldiers are never spare", 2999, kGunzeiMissionMove},
        {"3000 attack", 3000, kGunzeiMissionAttack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGunzei& army = Spare(c.troops);
        Run(&CForceAi::PlanArmyAttack);
        EXPECT_EQ(army.stateCode, c.mission);
        // Only the attacking case has a new target and fresh food to check; the army of 2999 just
        // keeps its move.
        if (c.mission == kGunzeiMissionAttack) {
            EXPECT_EQ(army.target.GetCity(), &world.City(World::kXinye));
            EXPECT_EQ(world.Game().butais[5].counter, 150) << "topped up to 150 days at the staging city";
        }
    }
}

}  // namespace
}  // namespace zorel::test
