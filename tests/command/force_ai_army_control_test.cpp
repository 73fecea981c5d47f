// The recall and guard-return handlers over the standard world, with armies formed but not on the
// map: which armies they keep, which they send home and which guards they bring back.

#include <gtest/gtest.h>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "data/butai.h"
#include "data/gunzei.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

class ForceAiArmyControlTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        GetForceAi().Reset();
    }
    void TearDown() override {
        GetForceAi().Reset();
        CommandRulesTest::TearDown();
    }
    CGunzei& Army(int armyId, int leaderId, int mission, int days) {
        CGunzei& army = world.AddArmy(armyId, leaderId, 4000);
        army.stateCode = static_cast<std::uint8_t>(mission);
        world.Game().butais[static_cast<std::size_t>(armyId)].counter = static_cast<std::uint8_t>(days);
        return army;
    }
    void Run(void (CForceAi::*handler)()) {
        CForceAi& ai = GetForceAi();
        ai.SelectForce(World::kWei, 1);
        (ai.*handler)();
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
        EXPECT_EQ(!army.IsValid() || army.GetLeaderId() < 0, c.recalled);
        world.Game().gunzeis[5].Clear();
        world.Game().butais[5].Clear();
        world.Officer(World::kXiahou).gunzeiOrButaiId = -1;
        world.Officer(World::kXiahou).presentCityId = world.Officer(World::kXiahou).cityId;
    }
}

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
        army.target.Clear();
        Run(&CForceAi::PlanGuardReturn);
        EXPECT_EQ(army.stateCode, c.mission);
    }
}

TEST_F(ForceAiArmyControlTest, SwitchedOffHandlersLeaveTheArmiesAlone) {
    CGunzei& army = Army(6, World::kDian, kGunzeiMissionGuard, 10);
    army.target.Clear();
    SetAiSwitchBit(86, true);
    Run(&CForceAi::PlanGuardReturn);
    SetAiSwitchBit(86, false);
    EXPECT_EQ(army.stateCode, kGunzeiMissionGuard);
}

}  // namespace
}  // namespace zorel::test
