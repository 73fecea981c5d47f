// A computer force founds new corps under its scripted leaders or the player's officer, and
// hands its ranks to its officers.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/rank.h"
#include "rules/bushou_identity.h"
#include "tests/command/force_personnel_fixture.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kForce = 7;
constexpr int kCorps = 7;
// Enough merit for rank class 0. In the tests below 15000 gives class 1, which may still lead a
// corps, and 10000 gives class 2, which may not.
constexpr int kLeadingMerit = 20000;

// Builds force 7 from nothing with its ruler as the only corps leader, runs the founding once or
// more and reads the outcome from the officers' posts and the corps' city lists. Corps 7 is the
// ruler's, so a founded corps shows by another id.
class ForceCorpsTest : public ForcePersonnelTest {
protected:
    // A force of its ruler's corps alone over the cities (the first the capital), with the
    // officers serving in turn in its cities, all of the first rank class.
    void BuildForce(int ruler, const std::vector<int>& cityIds, const std::vector<int>& officers, int province = 0) {
        world.AddForce(kForce);
        world.AddCorps(kCorps, kForce);
        for (const int c : cityIds) {
            world.AddCity(c, kCorps);
            world.City(c).province = static_cast<std::uint8_t>(province);
        }
        world.AddServing(ruler, kCorps, cityIds[0]);
        world.MakeRuler(kForce, ruler);
        world.MakeGundanLeader(kCorps, ruler);
        world.MakeTaishu(cityIds[0], ruler);
        for (std::size_t i = 0; i < officers.size(); ++i) {
            // The first officer goes to the second city, and the count wraps back to the capital
            // after the last city.
            world.AddServing(officers[i], kCorps, cityIds[(i + 1) % cityIds.size()]);
            world.Officer(officers[i]).merit = kLeadingMerit;
        }
        (void)world.Force(kForce).gundanList.Add(kCorps);
        // The cities were added one by one, so the corps' list is built here, after the last of
        // them; the founding works on a corps that knows its cities.
        RebuildGundanCityList(&world.Corps(kCorps));
    }
    // The corps the officer now leads, -1 when none; its cities in id order.
    int LedCorps(int officer) {
        const CBushou& o = world.Officer(officer);
        // Looks at the post first, because an officer who merely serves has a corps id as well.
        return o.GetPost() == kPostGundanLeader ? o.GetGundanId() : -1;
    }
    std::vector<int> CitiesOf(int corps) {
        std::vector<int> ids;
        for (const auto id : world.Corps(corps).cityList) ids.push_back(id);
        // Sorted so that the comparison does not depend on the order in which the corps stores its
        // cities.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    void Found() {
        PlanForceGundanShinsetsu(Turn(kForce));
        // Checked after each run, also when nothing was founded, since moving cities and officers
        // to another corps changes links on both sides.
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
};

// Under ruler 356: officer 241 (4) before 636 (3) before 584 (2); the corps takes every city but
// 52, 53 and 54, and 55 is taken.
struct SLeaderCase {
    const char* name;
    std::vector<int> officers;
    int leader;
};
class ForceCorpsLeaderTest : public ForceCorpsTest, public ::testing::WithParamInterface<SLeaderCase> {};

TEST_P(ForceCorpsLeaderTest, TheRulersScriptedLeaderByPreference) {
    const SLeaderCase& c = GetParam();
    // City 53 comes first and is the capital. It stays with the ruler along with 52 and 54, so
    // three of the six cities are left for the new corps.
    BuildForce(356, {53, 50, 51, 52, 54, 55}, c.officers);
    Found();
    const int corps = LedCorps(c.leader);
    ASSERT_GE(corps, 0);
    EXPECT_NE(corps, kCorps);
    EXPECT_EQ(CitiesOf(corps), (std::vector<int>{50, 51, 55}));
    // Only one corps is founded in a run: the candidates passed over must not lead one of their
    // own.
    for (const int other : c.officers) {
        if (other != c.leader) {
            EXPECT_EQ(LedCorps(other), -1);
        }
    }
}

// The tests are named by the leader's number, since the case names contain spaces, which
// GoogleTest does not allow in a parameter name. In the first case 636 is listed before 241, so
// the choice cannot come from the order of the officers.
INSTANTIATE_TEST_SUITE_P(Rulers, ForceCorpsLeaderTest,
                         ::testing::Values(SLeaderCase{"241 before 636", {636, 241}, 241},
                                           SLeaderCase{"636 without 241", {636, 584}, 636},
                                           SLeaderCase{"584 alone", {584}, 584}),
                         [](const auto& info) { return std::to_string(info.param.leader); });

TEST_F(ForceCorpsTest, ALeaderOfTheRankClassesAboveOneIsPassedOver) {
    BuildForce(356, {53, 50, 51, 52, 54, 55}, {241});
    // Replaces the merit BuildForce gave him. He is the only candidate, so no other leader can
    // take his place.
    world.Officer(241).merit = 10000;
    Found();
    EXPECT_EQ(LedCorps(241), -1);
}

TEST_F(ForceCorpsTest, Leader94NeedsThreeCitiesOfProvince11) {
    BuildForce(610, {30, 31, 32, 33, 34, 35}, {94});
    // BuildForce put all six cities in province 0. Two in province 11 are not enough; the third
    // makes the same call succeed on the same world, and the corps gets just those three.
    world.City(31).province = 11;
    world.City(32).province = 11;
    Found();
    EXPECT_EQ(LedCorps(94), -1);
    world.City(33).province = 11;
    Found();
    const int corps = LedCorps(94);
    ASSERT_GE(corps, 0);
    EXPECT_EQ(CitiesOf(corps), (std::vector<int>{31, 32, 33}));
}

// The player's officer in a computer force: a corps of every city under the ruler but the
// capital, for a force of six cities or more at the front and a rank class of 0 or 1.
struct SPlayerCase {
    const char* name;
    int cities;
    int merit;
    bool front;
    bool founds;
};
class ForceCorpsPlayerTest : public ForceCorpsTest, public ::testing::WithParamInterface<SPlayerCase> {};

TEST_P(ForceCorpsPlayerTest, ThePlayersOfficerAtTheFrontGetsEveryCityButTheCapital) {
    const SPlayerCase& c = GetParam();
    constexpr int kPlayer = 60;
    std::vector<int> ids;
    for (int i = 0; i < c.cities; ++i) ids.push_back(20 + i);
    BuildForce(70, ids, {kPlayer});
    // Comes after BuildForce, which gives each officer the leading merit.
    world.Officer(kPlayer).merit = static_cast<std::uint16_t>(c.merit);
    world.SetPlayer(kPlayer);
    // A link to a city outside the force puts the force at the front. City 22 exists for five
    // cities as well as for six, so the first case fails by its number of cities alone.
    if (c.front) LinkCities(world.City(22), world.City(W::kXinye));
    Found();
    const int corps = LedCorps(kPlayer);
    EXPECT_EQ(corps >= 0, c.founds);
    if (corps >= 0) {
        // The first id is the capital, which stays with the ruler; the rest already stand in id
        // order, as CitiesOf returns them.
        ids.erase(ids.begin());
        EXPECT_EQ(CitiesOf(corps), ids);
    }
}

// The second row meets all the conditions, and each refused row breaks one: the number of cities,
// the rank class or the front. RankClass1 shows the lowest class that still passes.
INSTANTIATE_TEST_SUITE_P(Player, ForceCorpsPlayerTest,
                         ::testing::Values(SPlayerCase{"FiveCities", 5, kLeadingMerit, true, false},
                                           SPlayerCase{"SixCitiesAtTheFront", 6, kLeadingMerit, true, true},
                                           SPlayerCase{"RankClass1", 6, 15000, true, true},
                                           SPlayerCase{"RankClass2", 6, 10000, true, false},
                                           SPlayerCase{"NoFront", 6, kLeadingMerit, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class ForceRanksTest : public ForceCorpsTest {
protected:
    void SetUp() override {
        ForceCorpsTest::SetUp();
        // Grades 10 (ranks 0-7) down to 1 (72-79) and 0 (80, 81).
        for (int i = 0; i < CRank::kCount; ++i) {
            CRank& r = world.Game().ranks[static_cast<std::size_t>(i)];
            r.id = static_cast<std::uint8_t>(i);
            r.rankLevel2 = static_cast<std::uint8_t>(i < 80 ? 10 - i / 8 : 0);
            r.rankKind = 0;
            r.codeA = 0;
        }
        // Reaches only the officers of the standard world; those a test adds later with BuildForce
        // do not get this value.
        for (int id = 0; id < CBushou::kCount; ++id)
            if (world.Officer(id).IsValid()) world.Officer(id).gauge = 80;
    }
    // Counts over the whole world, not one force, so a rank handed out in the wrong force would
    // show too.
    int Ranked() {
        int n = 0;
        for (int id = 0; id < CBushou::kCount; ++id)
            if (world.Officer(id).IsValid() && world.Officer(id).GetRankId() >= 0) ++n;
        return n;
    }
};

TEST_F(ForceRanksTest, TheRulerHandsOutRanksOnlyWithOfficersInHisCities) {
    // Both rulers get a rank beforehand, so the count starts at 2 and any rise comes from the
    // planner.
    world.Officer(W::kCao).rankId = 0;
    BuildForce(70, {20, 21}, {});
    world.Officer(70).rankId = 1;
    // The result is true here although nobody was ranked, so it does not tell whether ranks were
    // given; the count does.
    EXPECT_TRUE(PlanForceKanshaku(Turn(kForce)));
    EXPECT_EQ(Ranked(), 2) << "nobody to rank in force 7";

    world.SetDay(PersonnelDay(W::kWei, 200) + 3);
    // Same force, but with the day left three past its personnel day. The next call, with the
    // turn's default, does hand out ranks, so the day alone held it back.
    EXPECT_TRUE(PlanForceKanshaku(Turn(W::kWei, false)));
    EXPECT_EQ(Ranked(), 2) << "outside Wei's slot";
    EXPECT_TRUE(PlanForceKanshaku(Turn(W::kWei)));
    EXPECT_GT(Ranked(), 2);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
