// A computer force disposes of the officers it holds: its ruler's enemy and the fixed cases die,
// captives of strong forces and free officers it cannot win are let go, the rest stay held.

#include <gtest/gtest.h>

#include "rules/bonds.h"
#include "rules/bushou_identity.h"
#include "tests/command/force_personnel_fixture.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kThird = 2;
constexpr int kThirdCorps = 3;
constexpr int kThirdCity = 5;
constexpr int kThirdRuler = 50;
constexpr int kBond = 10;
constexpr int kFreed = -1;

class ForceDisposalTest : public ForcePersonnelTest {
protected:
    void SetUp() override {
        ForcePersonnelTest::SetUp();
        // A third force, so that the forces' standings count.
        world.AddForce(kThird);
        world.AddCorps(kThirdCorps, kThird);
        world.AddCity(kThirdCity, kThirdCorps);
        world.AddServing(kThirdRuler, kThirdCorps, kThirdCity);
        world.MakeRuler(kThird, kThirdRuler);
        world.MakeGundanLeader(kThirdCorps, kThirdRuler);
        world.MakeTaishu(kThirdCity, kThirdRuler);
        (void)world.Force(kThird).gundanList.Add(kThirdCorps);
        RebuildGundanCityList(&world.Corps(kThirdCorps));
        for (const int ruler : {W::kCao, W::kLiu, kThirdRuler}) world.Officer(ruler).profileCodeE = 1;
    }
    // Lu, held in Xuchang, still counts to the corps he was taken from (none: a free officer).
    void HoldLuOf(int corps) { world.Officer(W::kLu).gundanId = static_cast<std::uint8_t>(corps); }
    int LuState() { return world.Officer(W::kLu).GetState(); }
    void Dispose() {
        PlanForceShobatsu(Turn(W::kWei));
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
};

TEST_F(ForceDisposalTest, TheRulersEnemyDiesAndOneBondedToHimStaysHeld) {
    // Of a strong force he would go free, but he is bonded to the ruler.
    HoldLuOf(W::kShuMain);
    world.Officer(W::kLiu).profileCodeE = 3;
    world.SetBond(W::kCao, 0, W::kLu, kBond);
    world.SetBond(W::kLu, 0, W::kCao, kBond);
    Dispose();
    EXPECT_EQ(LuState(), kBushouCaptive);

    world.SetBond(W::kCao, 0, -1, -1);
    world.SetBond(W::kLu, 0, -1, -1);
    world.Officer(W::kLiu).profileCodeE = 1;
    world.Officer(W::kCao).linkedId4 = W::kLu;
    Dispose();
    EXPECT_EQ(LuState(), kBushouDead);
}

TEST_F(ForceDisposalTest, CaptivesOfOtherForcesGoFreeByTheirForcesStanding) {
    struct Case {
        const char* name;
        int standing;
        int player;
        int state;
    };
    const Case cases[] = {
        {"a weak force's officer stays held", 1, -1, kBushouCaptive},
        {"a strong force's officer goes free", 2, -1, kFreed},
        {"the holders are the player's force", 3, W::kXun, kBushouCaptive},
        {"he is of the player's force", 3, W::kGuan, kBushouCaptive},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.SetPlayer(c.player);
        HoldLuOf(W::kShuMain);
        world.Officer(W::kLiu).profileCodeE = static_cast<std::uint8_t>(c.standing);
        Dispose();
        EXPECT_EQ(LuState() == kBushouCaptive, c.state == kBushouCaptive);
        if (LuState() != kBushouCaptive) return;
    }
}

TEST_F(ForceDisposalTest, AnOfficerBondedToAPatronDiesOnlyByTheLevelsDraw) {
    // Liu, ruler of Shu, is the player's officer; Lu of Shu is bonded to him.
    world.SetPlayer(W::kLiu);
    HoldLuOf(W::kShuMain);
    SetAbilities(W::kLu, 100, 100, 100, 100);
    world.SetBond(W::kLu, 0, W::kLiu, kBond);
    world.SetBond(W::kLiu, 0, W::kLu, kBond);
    world.Game().state.option[0] = 0;
    Dispose();
    EXPECT_EQ(LuState(), kBushouCaptive);
    world.Game().state.option[0] = 2;
    Dispose();
    EXPECT_EQ(LuState(), kBushouDead);
}

TEST_F(ForceDisposalTest, FixedCasesDieByTheHoldingForce) {
    constexpr int kFixed = 388;
    world.AddInState(kFixed, kBushouCaptive, W::kXuchang);
    world.Officer(kFixed).gundanId = W::kShuMain;
    world.Officer(W::kLiu).profileCodeE = 1;
    Dispose();
    EXPECT_EQ(world.Officer(kFixed).GetState(), kBushouDead);
}

TEST_F(ForceDisposalTest, NothingOutsideTheSlotOrForThePlayersRuler) {
    HoldLuOf(W::kShuMain);
    world.Officer(W::kLiu).profileCodeE = 3;
    world.SetDay(PersonnelDay(W::kWei, 10) + 3);
    PlanForceShobatsu(Turn(W::kWei, false));
    EXPECT_EQ(LuState(), kBushouCaptive);
    world.SetPlayer(W::kCao);
    PlanForceShobatsu(Turn(W::kWei));
    EXPECT_EQ(LuState(), kBushouCaptive);
    world.SetPlayer(-1);
    world.SetDay(PersonnelDay(W::kWei, 10));
    PlanForceShobatsu(Turn(W::kWei, false));
    EXPECT_NE(LuState(), kBushouCaptive);
}

}  // namespace
}  // namespace zorel::test
