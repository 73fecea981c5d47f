// The relief handler's tests over the standard world without a road graph: which army may turn
// to relieve a city and where an army's units come from.

#include <gtest/gtest.h>

#include "command/force_ai.h"
#include "command/force_ai_army_orders.h"
#include "command/force_ai_military_rules.h"
#include "command/sortie_exec.h"
#include "data/butai.h"
#include "data/gunzei.h"
#include "tests/command/force_ai_fixture.h"

namespace zorel::test {
namespace {

// The first two tests add army 5 with one unit and then change a field or two before each new
// question, so a changed answer can come from those fields alone. The last test adds no army and
// runs the sortie handler as a whole.
class ForceAiReliefTest : public ForceAiHandlerTest {
protected:
    // The level is stored in one byte, so it must lie in 0 to 255.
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
    // Set only for this last question; the answers above hold at the level the fixture starts
    // with.
    SetLevel(0);
    EXPECT_FALSE(ShouldDivertGunzei(&army, &world.Force(World::kWei), &puyang))
        << "at level 0 a computer force turns it only toward a city of level 4 or 5";
}

TEST_F(ForceAiReliefTest, AnArmyHoldsAUnitFromACityByTheUnitsHomeCity) {
    CGunzei& army = world.AddArmy(5, World::kXiahou, 3000);
    EXPECT_TRUE(HasGunzeiButaiFromCity(&army, &world.City(World::kPuyang)));
    EXPECT_FALSE(HasGunzeiButaiFromCity(&army, &world.City(World::kXuchang)));
    // Unit 5 is the one army 5 holds. With 0xFF as its home city it belongs to no city, so the
    // army stops matching Puyang although the army itself has not changed.
    world.Game().butais[5].cityId = 0xFF;
    EXPECT_FALSE(HasGunzeiButaiFromCity(&army, &world.City(World::kPuyang)));
    EXPECT_FALSE(HasGunzeiButaiFromCity(nullptr, &world.City(World::kPuyang)));
}

TEST_F(ForceAiReliefTest, NoThreatenedCityNoRelief) {
    Run(&CForceAi::PlanSortie);
    EXPECT_EQ(GetCurrentSortie(), nullptr);
    // A relief would show as a current sortie or as a filled army slot, so both are checked.
    for (const CGunzei& army : world.Game().gunzeis) EXPECT_FALSE(army.IsValid());
}

}  // namespace
}  // namespace zorel::test
