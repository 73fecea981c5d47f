// Coalitions over the standard world: Shu and the wanderers' force band against Wei. Forming
// one, the battle honour, the victory over the target, the end, and the victory flags that a
// load does not keep.
#include "rules/coalition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/archive.h"
#include "data/force.h"
#include "rules/diplomacy_records.h"
#include "rules/gunzei_rules.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// A force of its own, a member with Shu.
constexpr int kThird = 2;
constexpr int kThirdCorps = 5;
constexpr int kThirdCity = 9;
constexpr int kThirdRuler = 60;

// Each test starts with a coalition already formed: Shu leads, the third force is its other member
// and Wei is the target. The third force gets its own corps, city and ruler, because the
// concluding victory does nothing while a member lacks a ruler.
class CoalitionTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        Load({{13265, "o0"}, {13277, "o0"}});
        world.AddForce(kThird);
        world.AddCorps(kThirdCorps, kThird);
        world.AddCity(kThirdCity, kThirdCorps);
        world.AddServing(kThirdRuler, kThirdCorps, kThirdCity);
        world.MakeRuler(kThird, kThirdRuler);
        world.MakeGundanLeader(kThirdCorps, kThirdRuler);
        Form(-1);
        (void)TakeMessageLog();
    }

    // A length of -1 asks for the default of 25 months. Shu is passed both as a member and as the
    // leader.
    void Form(int months) {
        FormCoalition({&world.Force(W::kShu), &world.Force(kThird)}, W::kShu, W::kWei, months, false);
    }
    // An army of the force led by the officer, whose winning the battle is reported.
    void Win(int army, int leader) {
        world.AddArmy(army, leader);
        RewardCoalitionBattleVictory(army);
    }
    int Repute(int officer, int n) { return world.Officer(officer).repute[static_cast<std::size_t>(n)]; }
};

TEST_F(CoalitionTest, FormingSetsTheMembersAndTheirTruces) {
    const CGame& game = world.Game();
    EXPECT_EQ(game.state.coalitionCounter, 25) << "the default";
    EXPECT_EQ(game.state.coalitionTargetForce, W::kWei);
    EXPECT_EQ(game.state.coalitionLeaderForce, W::kShu);
    EXPECT_TRUE(IsCoalitionMember(world.Force(W::kShu)));
    EXPECT_FALSE(IsCoalitionMember(world.Force(W::kWei)));
    // The truce between the members is as long as the coalition, while Shu's truce value towards
    // the target is 0.
    EXPECT_EQ(world.Force(W::kShu).diploValue2[kThird], 25);
    EXPECT_EQ(world.Force(W::kShu).diploValue3[W::kWei], 0);

    Form(100);
    EXPECT_EQ(game.state.coalitionCounter, 25) << "above 60 is not stored";
    EXPECT_EQ(world.Force(kThird).diploValue2[W::kShu], 100) << "yet the truces run that long";
    // Both calls must be refused, or the counter would drop to 5: the first has no members, the
    // second names as leader the target, which is not among the members.
    FormCoalition({}, W::kShu, W::kWei, 5, false);
    FormCoalition({&world.Force(W::kShu)}, W::kWei, W::kWei, 5, false);
    EXPECT_EQ(game.state.coalitionCounter, 25);
}

TEST_F(CoalitionTest, TheFirstWinnerGainsMostAndEachMemberOnce) {
    // The officers may start with renown of their own, so only the differences are compared.
    const int liu = Repute(W::kLiu, 0);
    const int lu = Repute(kThirdRuler, 0);
    // The army is led by Guan, but the renown goes to the ruler of his force, Liu.
    Win(5, W::kGuan);
    EXPECT_EQ(Repute(W::kLiu, 0) - liu, 1000) << "the first member to win";
    EXPECT_TRUE(HasCoalitionVictory(world.Force(W::kShu)));
    Win(6, W::kZhang);
    EXPECT_EQ(Repute(W::kLiu, 0) - liu, 1000) << "a member's second win earns nothing";
    Win(7, kThirdRuler);
    EXPECT_EQ(Repute(kThirdRuler, 0) - lu, 500) << "a later member";
    // Neither number is an army, so both calls must return without touching anything.
    RewardCoalitionBattleVictory(1000);
    RewardCoalitionBattleVictory(-1);
    (void)TakeMessageLog();
}

TEST_F(CoalitionTest, ALoadClearsTheVictoryFlags) {
    CForce& shu = world.Force(W::kShu);
    SetCoalitionVictory(shu, true);
    std::vector<std::uint8_t> image(4096);
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(image.size()), image.data()));
    ASSERT_TRUE(shu.Serialize(out));
    CArchive in;
    ASSERT_TRUE(in.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data()));
    // Reading goes back into the same record, whose flag is still set at this point. A cleared
    // flag afterwards can therefore only come from the load.
    ASSERT_TRUE(shu.Serialize(in));
    EXPECT_FALSE(HasCoalitionVictory(shu));
    EXPECT_TRUE(IsCoalitionMember(shu)) << "membership is saved";
}

TEST_F(CoalitionTest, TheVictoryNeedsEveryRuler) {
    // One member without a ruler is enough to stop the whole conclusion, although the victor's own
    // force has one.
    world.Force(W::kShu).rulerId = kNoId16;
    ConcludeCoalitionVictory(kThirdRuler);
    EXPECT_EQ(world.Game().state.coalitionTargetForce, W::kWei) << "not even dissolved";
    EXPECT_TRUE(History().empty());
}

TEST_F(CoalitionTest, TheVictoryHonoursTheWinnersAndEnds) {
    // The flag is set first so that its clearing at the end can be seen.
    SetCoalitionVictory(world.Force(W::kShu), true);
    // The final victory pays into renown 1, whereas the battle honours above pay into renown 0.
    const int liu = Repute(W::kLiu, 1);
    const int lu = Repute(kThirdRuler, 1);
    const int merit = world.Officer(kThirdRuler).GetMerit();
    ConcludeCoalitionVictory(kThirdRuler);
    EXPECT_EQ(History(), (std::vector<std::string>{"13277 10"}));
    EXPECT_EQ(Repute(W::kLiu, 1) - liu, 2000) << "the leader";
    // The two rewards add up, because the third ruler is a member and also the one who beat the
    // target.
    EXPECT_EQ(Repute(kThirdRuler, 1) - lu, 1000 + 500) << "a member and the victor";
    EXPECT_EQ(world.Officer(kThirdRuler).GetMerit() - merit, 1000);
    EXPECT_EQ(world.Game().state.coalitionTargetForce, 0xFF);
    EXPECT_FALSE(IsCoalitionMember(world.Force(W::kShu)));
    EXPECT_FALSE(HasCoalitionVictory(world.Force(W::kShu)));
}

TEST_F(CoalitionTest, DissolvingWithRecallSendsTheArmiesHome) {
    world.AddArmy(5, W::kGuan);
    DissolveCoalition(false);
    // The fixture gives army 5 a unit of the same number, so a first unit of 5 means that the army
    // is unchanged.
    EXPECT_EQ(world.Game().gunzeis[5].GetButaiId(0), 5) << "without recall every army stays";
    EXPECT_EQ(GetGunzeiForceIdById(5), W::kShu);
    // The first call ended the coalition, so it is formed again while army 5 is still in the
    // field; only the recall flag differs in the second call.
    Form(-1);
    DissolveCoalition(true);
    EXPECT_EQ(world.Game().butais[5].gunzeiId, -1) << "the army went into a city";
    EXPECT_EQ(world.Game().gunzeis[5].GetButaiId(0), -1);
    EXPECT_EQ(world.Game().state.coalitionCounter, 0);
}

}  // namespace
}  // namespace zorel::test
