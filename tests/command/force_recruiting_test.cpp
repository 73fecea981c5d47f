// A computer force sends its officers out to recruit and to investigate: the money it must have,
// the targets already named, the actors tried from the most local post upward, the envoy's
// score, the investigation of cities short of money, and the notice to the player instead of an
// order given under him.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/algo_type.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/ninmujou_posts.h"
#include "rules/ninmujou_targets.h"
#include "tests/command/force_personnel_fixture.h"
#include "tests/rules/city_links.h"
#include "text/columns/force_columns.h"

namespace zorel::test {
namespace {

using W = World;

class ForceRecruitingTest : public ForcePersonnelTest {
protected:
    void SetUp() override {
        ForcePersonnelTest::SetUp();
        // Every draw of the force passes: the highest level and an algorithm type without the
        // city draw.
        world.Game().state.option[0] = 2;
        world.Game().algoTypes[0].id = 0;
        world.Game().algoTypes[0].valueB = 2;
        SetForceAlgoType(world.Force(W::kWei), 0);
        LinkCities(world.City(W::kLuoyang), world.City(W::kChenliu));
        for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 50000;
        world.SetDay(400);
    }
    // The officers of Wei who carry a letter of the kind, with its first target word.
    std::vector<std::pair<int, int>> Letters(int kind) {
        std::vector<std::pair<int, int>> out;
        for (int id = 0; id < CBushou::kCount; ++id) {
            const CBushou& o = world.Officer(id);
            const int n = o.GetNinmujouId();
            if (n < 0 || GetBushouForceId(&o) != W::kWei) continue;
            const CNinmujou& letter = world.Game().ninmujous[static_cast<std::size_t>(n)];
            if (letter.letterKind == kind && letter.GetBushouId(0) == id) out.emplace_back(id, letter.targetWord[0]);
        }
        return out;
    }
};

TEST_F(ForceRecruitingTest, RecruitingNeedsMoneyAboveTheTargetsCosts) {
    // Three letters already out to recruit officers of Shu, each costing his seniority.
    int pending = 0;
    int letter = 1;
    for (const auto& [officer, target] : {std::pair{W::kRui, W::kGuan}, std::pair{W::kQing, W::kZhang}, std::pair{W::kPi, W::kLiu}}) {
        world.Officer(target).merit = 20000;
        world.GiveLetter(letter++, 21, {officer}).targetWord[0] = static_cast<std::int16_t>(target);
        pending += GetBushouSeniorityScore(&world.Officer(target));
    }
    // Balance plus gold less those costs: 999 is too little, 1000 enough.
    int balance = 0;
    (void)GetForceColumnValue(29, &world.Force(W::kWei), &balance, -1);
    for (const int c : {W::kChenliu, W::kPuyang}) world.City(c).kin = 0;
    ASSERT_GE(999 - balance + pending, 0);
    world.City(W::kXuchang).kin = 999 - balance + pending;
    PlanForceTouyou(Turn(W::kWei));
    EXPECT_EQ(Letters(21).size(), 3u);
    world.City(W::kXuchang).kin = 1000 - balance + pending;
    PlanForceTouyou(Turn(W::kWei));
    EXPECT_GT(Letters(21).size(), 3u);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(ForceRecruitingTest, ATargetAlreadyNamedIsNotTargetedAgain) {
    PlanForceTouyou(Turn(W::kWei));
    const auto first = Letters(21);
    ASSERT_EQ(first.size(), 2u);
    PlanForceTouyou(Turn(W::kWei));
    EXPECT_EQ(Letters(21), first);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(ForceRecruitingTest, AGiverUnderThePlayersOfficerRaisesTheNoticeInstead) {
    // Cao is the player's officer; the seats of Chenliu, Puyang and Xiahou's corps have no free
    // letter, so that every order would be given by an officer under him.
    for (const int first : {9, 18, 1089})
        for (int n = 0; n < 9; ++n) UseLetter(first + n);
    // Xun, the one officer left to give the order, always takes the task on.
    SetAbilities(W::kXun, 100, 100, 100, 100);
    world.SetPlayer(W::kCao);
    ClearPlayerOrderNotices();

    PlanForceTouyou(Turn(W::kWei));
    EXPECT_TRUE(Letters(21).empty());
    EXPECT_TRUE(IsAnyPlayerNoticeFlagSet());
    // The letter the player handed to the computer is carried out.
    SForceAiTurn turn = Turn(W::kWei);
    turn.letterArg = FindBushouNinmujou(W::kXun);
    PlanForceTouyou(turn);
    EXPECT_FALSE(Letters(21).empty());
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(ForceRecruitingTest, CitiesShortOfMoneyAreInvestigatedEvenWhenNamed) {
    // An officer waiting in Puyang makes it a target; a second investigation waits for the first.
    world.AddInState(45, kBushouWaiting, W::kPuyang);
    PlanForceChousa(Turn(W::kWei));
    ASSERT_EQ(Letters(20).size(), 1u);
    EXPECT_EQ(Letters(20)[0].second, W::kPuyang);
    PlanForceChousa(Turn(W::kWei));
    EXPECT_EQ(Letters(20).size(), 1u);
    // Chenliu short of money: every candidate city again, Puyang too.
    world.City(W::kChenliu).kin = 0;
    PlanForceChousa(Turn(W::kWei));
    std::vector<int> targets;
    for (const auto& [officer, city] : Letters(20)) targets.push_back(city);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), W::kPuyang), 2);
    EXPECT_EQ(std::count(targets.begin(), targets.end(), W::kChenliu), 1);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// Only Lu of Xuchang is in reach. The most local heads give the order first; with Chenliu and
// Puyang threatened their officers go nowhere but to their own city, so those heads find no
// envoy, their post groups drop out and Xun, of the force, gives it.
struct SLocalCase {
    const char* name;
    bool threatened;
    std::vector<int> issuers;
};
class ForceRecruitingActorTest : public ForceRecruitingTest, public ::testing::WithParamInterface<SLocalCase> {};

TEST_P(ForceRecruitingActorTest, AnActorWithoutAnEnvoyGivesWayToTheNextHigherPost) {
    world.City(W::kLuoyang).neighbourCityId.fill(255);
    RebuildAllCityLists();
    SetAbilities(W::kXun, 100, 100, 100, 100);
    (void)Turn(W::kWei);
    if (GetParam().threatened) {
        threat[W::kChenliu] = 1;
        threat[W::kPuyang] = 1;
    }
    PlanForceTouyou(Turn(W::kWei));
    const auto letters = Letters(21);
    ASSERT_EQ(letters.size(), 1u);
    const CNinmujou& letter = world.Game().ninmujous[static_cast<std::size_t>(world.Officer(letters[0].first).GetNinmujouId())];
    const std::vector<int>& issuers = GetParam().issuers;
    EXPECT_NE(std::find(issuers.begin(), issuers.end(), letter.letterWordB), issuers.end()) << letter.letterWordB;
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

INSTANTIATE_TEST_SUITE_P(Posts, ForceRecruitingActorTest,
                         ::testing::Values(SLocalCase{"Local", false, {W::kCaoRen, W::kLi}},
                                           SLocalCase{"LocalThreatened", true, {W::kXun}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ForceRecruitingTest, ActorsDropByPostGroup) {
    struct Case {
        int group;
        std::vector<int> left;
    };
    // Posts: Cao 0, Xun 1, Xiahou 4, Dian 5, CaoRen 8, Li 9, Pi 12.
    const Case cases[] = {
        {0, {}},
        {1, {W::kCao}},
        {4, {W::kCao, W::kXun}},
        {8, {W::kCao, W::kXun, W::kXiahou, W::kDian}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        std::vector<CBushou*> actors;
        for (const int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kPi}) actors.push_back(&world.Officer(id));
        DropPostGroup(actors, c.group);
        std::vector<int> left;
        for (const CBushou* o : actors) left.push_back(o->id);
        EXPECT_EQ(left, c.left);
    }
    EXPECT_EQ(GetPostGroup(0), 0);
    EXPECT_EQ(GetPostGroup(3), 1);
    EXPECT_EQ(GetPostGroup(-1), 1);
    EXPECT_EQ(GetPostGroup(7), 4);
    EXPECT_EQ(GetPostGroup(12), 8);
}

TEST_F(ForceRecruitingTest, TheEnvoysRouteAndWhatSparesItsExtraDays) {
    CBushou& envoy = world.Officer(W::kLi);
    const CBushou& target = world.Officer(W::kWander);
    const auto score = [&](int route) { return GetTouyouEnvoyScore(envoy, target, route); };
    // A stranger without skill 8 is charged 30 more days: 100 days score as 130.
    const long long stranger = score(100);
    envoy.SetKnowsBushou(W::kWander, true);
    const long long known = score(130);
    EXPECT_EQ(stranger, known);
    EXPECT_GT(score(100), stranger);
    // Beyond 360 days the route gives nothing, however long.
    EXPECT_EQ(score(361), score(1000));
    EXPECT_LT(score(361), score(359));
}

}  // namespace
}  // namespace zorel::test
