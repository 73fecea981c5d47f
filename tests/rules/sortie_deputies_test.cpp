// The deputies of a sortie's units: which unit an officer joins, the order they are placed in,
// and whether a sortie's target is a hostile city.
#include <gtest/gtest.h>

#include <array>

#include "data/butai.h"
#include "march/target_ref.h"
#include "rules/sortie_deputies.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

// Units begin with all places at -1, so a test gives a unit its leader by writing place 0 before
// it asks about deputies.
class SortieDeputiesTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        for (CButai& u : units) u.bushouId.fill(-1);
    }
    void Abilities(int officerId, int value) {
        // Sets the first three abilities and leaves any others as the world made them.
        for (int n = 0; n < 3; ++n) world.Officer(officerId).ability[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value);
    }
    std::array<CButai, 3> units{};
};

TEST_F(SortieDeputiesTest, DeputyGoesToTheBestFitAndTiesToTheLowerLeader) {
    // kCao (id 10) and kXun (11) lead; kCaoRen may serve under either.
    units[0].bushouId[0] = W::kXun;
    // The lower leader id sits in the second unit on purpose. On a tie the answer is then 1, which
    // a search that kept the first unit found would miss.
    units[1].bushouId[0] = W::kCao;
    const CBushou* ren = &world.Officer(W::kCaoRen);
    ASSERT_TRUE(CanJoinButaiAsDeputy(ren, &units[0]));
    ASSERT_TRUE(CanJoinButaiAsDeputy(ren, &units[1]));
    ASSERT_GT(GetDeputyFitScore(ren, &units[0]), 0);
    const int s0 = GetDeputyFitScore(ren, &units[0]);
    const int s1 = GetDeputyFitScore(ren, &units[1]);
    const int expected = s0 > s1 ? 0 : 1;  // equal scores go to kCao, the lower id
    EXPECT_EQ(SelectButaiForDeputy(ren, units.data(), 2), expected);
    // The count limits the search: with 1 the second unit is not considered, however well it fits,
    // and with 0 there is nothing to choose.
    EXPECT_EQ(SelectButaiForDeputy(ren, units.data(), 1), 0);
    EXPECT_EQ(SelectButaiForDeputy(ren, units.data(), 0), -1);
    EXPECT_EQ(SelectButaiForDeputy(nullptr, units.data(), 2), -1);
    world.SetPlayer(W::kCaoRen);
    EXPECT_EQ(SelectButaiForDeputy(ren, units.data(), 2), -1) << "the player's officer places himself";
}

TEST_F(SortieDeputiesTest, AScoreOfZeroIsNotTakenOnItsOwn) {
    units[0].bushouId[0] = W::kCao;
    // Abilities of 1 bring the score down to 0 while the officer may still join, so the refusal
    // below is due to the score and not to eligibility.
    Abilities(W::kPi, 1);
    const CBushou* pi = &world.Officer(W::kPi);
    ASSERT_TRUE(CanJoinButaiAsDeputy(pi, &units[0]));
    ASSERT_EQ(GetDeputyFitScore(pi, &units[0]), 0);
    EXPECT_EQ(SelectButaiForDeputy(pi, units.data(), 1), -1);
}

TEST_F(SortieDeputiesTest, PlacesFillInOrderAndAFullOrLeaderlessUnitTakesNobody) {
    const CBushou* ren = &world.Officer(W::kCaoRen);
    EXPECT_FALSE(CanJoinButaiAsDeputy(ren, &units[0])) << "no leader";
    // A unit without a leader scores -1, distinct from the 0 of an allowed but worthless match.
    EXPECT_EQ(GetDeputyFitScore(ren, &units[0]), -1);
    units[0].bushouId[0] = W::kCao;
    AddButaiDeputy(W::kCaoRen, &units[0]);
    AddButaiDeputy(W::kLi, &units[0]);
    EXPECT_EQ(units[0].bushouId, (std::array<std::int16_t, 3>{W::kCao, W::kCaoRen, W::kLi}));
    EXPECT_FALSE(CanJoinButaiAsDeputy(&world.Officer(W::kPi), &units[0])) << "all three places taken";
    // A fourth officer is dropped without a sign to the caller, and place 2 keeps kLi. Callers
    // that need to know must ask CanJoinButaiAsDeputy first.
    AddButaiDeputy(W::kPi, &units[0]);
    EXPECT_EQ(units[0].bushouId[2], W::kLi);
    // An officer id of -1 leaves the empty unit without a leader.
    AddButaiDeputy(-1, &units[1]);
    EXPECT_EQ(units[1].bushouId[0], -1);
}

TEST_F(SortieDeputiesTest, OrderByScoreThenIdAndBondsToLeadersCount) {
    Abilities(W::kCaoRen, 50);
    Abilities(W::kLi, 50);
    // The order carries state: scores depend on its list of leaders, which is empty at first.
    // Adding a leader changes the ranking, so a list sorted earlier may no longer be in order.
    DeputyOrder order;
    EXPECT_EQ(order.Score(&world.Officer(W::kCaoRen)), order.Score(&world.Officer(W::kLi)));
    EXPECT_TRUE(order(&world.Officer(W::kCaoRen), &world.Officer(W::kLi))) << "equal scores: the lower id";
    EXPECT_FALSE(order(&world.Officer(W::kLi), &world.Officer(W::kCaoRen)));
    // A bond of level 2 to a chosen leader adds 12.
    constexpr int kKind = 40;
    world.Game().kizunas[kKind].id = kKind;
    world.Game().kizunas[kKind].bondGrade = 2;
    world.SetBond(W::kLi, 0, W::kCao, kKind);
    // Taken after the bond is set but before kCao is among the leaders, so the difference of 12
    // comes from choosing him and not from the bond's mere existence.
    const int before = order.Score(&world.Officer(W::kLi));
    order.leaders.push_back(&world.Officer(W::kCao));
    EXPECT_EQ(order.Score(&world.Officer(W::kLi)), before + 12);
    // kLi had lost the tie by his higher id; 12 points more now put him first.
    EXPECT_TRUE(order(&world.Officer(W::kLi), &world.Officer(W::kCaoRen)));
}

TEST_F(SortieDeputiesTest, HostileTargetIsAnEnemyOrUnownedCity) {
    auto cityRef = [this](int id) {
        STargetRef ref;
        ref.SetCity(&world.City(id));
        return ref;
    };
    const CCity* xuchang = &world.City(W::kXuchang);
    // Seen from Wei's Xuchang, Xinye belongs to Shu, Luoyang to nobody and Chenliu to Wei itself.
    // A reference without a city is not hostile either.
    EXPECT_TRUE(IsHostileTargetCity(xuchang, cityRef(W::kXinye)));
    EXPECT_TRUE(IsHostileTargetCity(xuchang, cityRef(W::kLuoyang)));
    EXPECT_FALSE(IsHostileTargetCity(xuchang, cityRef(W::kChenliu)));
    EXPECT_FALSE(IsHostileTargetCity(xuchang, STargetRef()));
}

TEST_F(SortieDeputiesTest, NoRoadNeedsNoWarships) {
    STargetRef xinye;
    xinye.SetCity(&world.City(W::kXinye));
    // This fixture loads no road graph, so no route is found and the answer is false, as it is for
    // a null source city.
    EXPECT_FALSE(SortieRouteUsesSpecialNodes(&world.City(W::kXuchang), xinye, 0));
    EXPECT_FALSE(SortieRouteUsesSpecialNodes(nullptr, xinye, 1));
}

}  // namespace
}  // namespace zorel::test
