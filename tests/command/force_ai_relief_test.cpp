// The relief handler's tests over the standard world without a road graph: which army may turn
// to relieve a city, where an army's units come from, and the march limit it must keep.

#include <gtest/gtest.h>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "command/sortie_exec.h"
#include "data/butai.h"
#include "data/gunzei.h"
#include "rules/city_lists.h"
#include "rules/provisional_military_rules.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

class ForceAiReliefTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        GetForceAi().Reset();
    }
    void TearDown() override {
        GetForceAi().Reset();
        CommandRulesTest::TearDown();
    }
    void SetLevel(int level) { world.Game().state.option[0] = static_cast<std::uint8_t>(level); }
};

TEST_F(ForceAiReliefTest, OnlyAnArmyMovingToAnotherCityWeighsTheDangerOfBoth) {
    CGunzei& army = world.AddArmy(5, World::kXiahou, 3000);  // its unit comes from kPuyang
    CCity& puyang = world.City(World::kPuyang);
    CCity& chenliu = world.City(World::kChenliu);
    EXPECT_FALSE(ShouldDivertGunzei(nullptr, &world.Force(World::kWei), &puyang));
    army.stateCode = kGunzeiMissionGuard;
    EXPECT_TRUE(ShouldDivertGunzei(&army, &world.Force(World::kWei), &puyang)) << "not moving to a city";
    army.stateCode = kGunzeiMissionMove;
    army.target.Clear();
    EXPECT_TRUE(ShouldDivertGunzei(&army, &world.Force(World::kWei), &puyang)) << "moving nowhere";
    army.target.SetCity(&puyang);
    EXPECT_FALSE(ShouldDivertGunzei(&army, &world.Force(World::kWei), &puyang)) << "already on its way";
    army.target.SetCity(&chenliu);
    SetLevel(0);
    EXPECT_FALSE(ShouldDivertGunzei(&army, &world.Force(World::kWei), &puyang))
        << "at level 0 a computer force turns it only toward a city of level 4 or 5";
}

TEST_F(ForceAiReliefTest, AnArmyHoldsAUnitFromACityByTheUnitsHomeCity) {
    CGunzei& army = world.AddArmy(5, World::kXiahou, 3000);
    EXPECT_TRUE(HasGunzeiButaiFromCity(&army, &world.City(World::kPuyang)));
    EXPECT_FALSE(HasGunzeiButaiFromCity(&army, &world.City(World::kXuchang)));
    world.Game().butais[5].cityId = 0xFF;
    EXPECT_FALSE(HasGunzeiButaiFromCity(&army, &world.City(World::kPuyang)));
    EXPECT_FALSE(HasGunzeiButaiFromCity(nullptr, &world.City(World::kPuyang)));
}

TEST_F(ForceAiReliefTest, TheMarchLimitFollowsLevelAndStandingWithItsFloorAndCap) {
    // Two forces have rulers in the standard world: both stand at 3.
    struct Case {
        const char* name;
        int level;
        int target;
        int source;
        int days;
    };
    const Case cases[] = {
        {"level 0, own city", 0, World::kChenliu, TestWorld::kNone, 15},
        {"level 2, own city", 2, World::kChenliu, TestWorld::kNone, 60},
        {"a city of another force takes at least 60", 0, World::kXinye, TestWorld::kNone, 60},
        {"a source beside a hostile city caps at 35", 2, World::kXinye, World::kXuchang, 35},
    };
    CCity& front = world.City(World::kXuchang);
    front.neighbourCityId.fill(0xFF);
    front.neighbourCityId[0] = World::kXinye;
    RebuildCityRinsetsuList(&front);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLevel(c.level);
        const CCity* source = c.source == TestWorld::kNone ? nullptr : &world.City(c.source);
        EXPECT_EQ(GetMarchDayLimit(&world.Force(World::kWei), &world.City(c.target), source), c.days);
    }
    EXPECT_EQ(GetMarchDayLimit(nullptr, &world.City(World::kXinye), nullptr), 0);
}

TEST_F(ForceAiReliefTest, NoThreatenedCityNoRelief) {
    CForceAi& ai = GetForceAi();
    ai.SelectForce(World::kWei, 1);
    ai.PlanSortie();
    EXPECT_EQ(GetCurrentSortie(), nullptr);
    for (const CGunzei& army : world.Game().gunzeis) EXPECT_FALSE(army.IsValid());
}

}  // namespace
}  // namespace zorel::test
