// The lapse of an agreement while armies stand at the other party's places: the breach is
// charged to each side whose armies stand within one distance unit and one road link of a place
// of the other, and the player's officer who ordered such an army carries the blame.
#include <gtest/gtest.h>

#include "data/game.h"
#include "march/army_launch.h"
#include "rules/force_relations.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

class ForceLapseTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        // City 1 is force 1's; the place of the unit length: the nodes stand 10000 apart.
        GetGameData().state.dayCount = 100;
    }
    static CForce& Force(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }
};

TEST_F(ForceLapseTest, ArmiesOneUnitAndOneLinkFromTheOthersPlacesChargeBothSides) {
    // Force 0's army one link and one unit from city 1; force 1's army at city 0 itself.
    (void)Launch(1, 0, 2, STargetRef::Node(GetNode(2)));
    (void)Launch(2, 1, 0, STargetRef::Node(GetNode(0)));
    std::vector<CGunzei*> threatening;
    ListGunzeiThreateningForce(0, 1, &threatening);
    ASSERT_EQ(threatening.size(), 1u);
    EXPECT_EQ(threatening[0]->id, 1);
    EXPECT_TRUE(CheckLapsedForceAgreementById(0, 1, true));
    for (int f : {0, 1}) {
        EXPECT_EQ(Force(f).diploValue1[static_cast<std::size_t>(1 - f)], 1) << "force " << f << " runs one more month";
        EXPECT_EQ(GetForceBrokeFaithUntilDay(Force(f)), 280) << "force " << f << " is marked";
    }
}

TEST_F(ForceLapseTest, ALapseWithoutArmiesNearChargesNothing) {
    (void)Launch(1, 0, 0, STargetRef::Node(GetNode(0)));
    GetGameData().cities[2].gundanId = 1;  // force 1 holds city 2, two units from force 0's army
    GetGameData().cities[1].gundanId = 0;
    EXPECT_FALSE(CheckLapsedForceAgreementById(0, 1, true));
    EXPECT_EQ(Force(0).diploValue1[1], 0);
    EXPECT_EQ(Force(1).diploValue1[0], 0);
    EXPECT_EQ(GetForceBrokeFaithUntilDay(Force(0)), 0);
}

TEST_F(ForceLapseTest, ThePlayerWhoOrderedTheArmyCarriesTheBlame) {
    // The player's officer (not a ruler) leads force 1's army at force 0's city.
    (void)Launch(2, 1, 0, STargetRef::Node(GetNode(0)));
    CBushou& me = GetGameData().bushous[102];
    me.state = 3;
    me.merit = 10000;
    me.repute[0] = 0;
    GetGameData().player.bushouId = 102;
    EXPECT_TRUE(CheckLapsedForceAgreementById(0, 1, false));
    EXPECT_EQ(me.repute[0], -500);
    EXPECT_EQ(me.merit, 5000);
    EXPECT_EQ(Force(1).diploValue2[0], 1) << "his force broke the truce";
    EXPECT_EQ(GetForceBrokeFaithUntilDay(Force(1)), 280);
    EXPECT_EQ(GetForceBrokeFaithUntilDay(Force(0)), 0);
}

}  // namespace
}  // namespace zorel::test
