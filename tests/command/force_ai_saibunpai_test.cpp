// The computer forces' redistribution: when it runs, how the gold and the food of an officer's
// cities are planned, and that the plan reaches the cities.
#include "command/force_ai_saibunpai.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/force_ai.h"
#include "rules/gundan_rules.h"
#include "screens/strategy_screen.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Runs the redistribution at two depths over Wei's three cities. The first two tests go through
// the shared force AI object, by the handler table or by a direct call, and read the gold left in
// the cities. The last two call the planners alone, which read amounts from one array and write
// the plan into another.
class ForceAiSaibunpaiTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Seventeen message ids get a short text each, "M11548" to "M11564".
        for (int id = 11548; id <= 11564; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        // The force must list its corps, and each corps its cities, before a ruler's cities can be
        // gathered; the rebuild in the next loop fills the city lists from the cities themselves.
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        for (const int corps : {W::kWeiMain, W::kWeiEast, W::kShuMain}) RebuildGundanCityList(&world.Corps(corps));
        for (const int city : {W::kXuchang, W::kChenliu, W::kPuyang}) {
            CCity& c = world.City(city);
            // No troops, no gold and the same ample food everywhere, so a test's own amounts are
            // the only differences between the three cities.
            c.heiJinkou = 0;
            c.fushouhei = 0;
            c.troopPool.fill(0);
            c.troopPool2.fill(0);
            c.kin = 0;
            c.hyourou = 100000;
        }
        // The force AI is one object shared by all tests, so it is reset on both sides of each
        // test.
        GetForceAi().Reset();
    }
    void TearDown() override {
        GetForceAi().Reset();
        CommandRulesTest::TearDown();
    }
    // The pointers lead into the test world and keep the order of the ids, which the expected
    // lists rely on.
    std::vector<CCity*> Cities(std::initializer_list<int> ids) {
        std::vector<CCity*> out;
        for (int id : ids) out.push_back(&world.City(id));
        return out;
    }
    std::vector<int> Gold(std::initializer_list<int> ids) {
        std::vector<int> out;
        for (int id : ids) out.push_back(world.City(id).kin);
        return out;
    }
};

TEST_F(ForceAiSaibunpaiTest, TheRulerEvensOutHisCitiesOnTheFirstThreeDaysOfAQuarter) {
    // The days that act lie 0 to 2 days after a multiple of 90: 90, 92 and 180 do, 93 is 3 days
    // after, and 122 is 32 days after, so the start of an ordinary month does not count. A direct
    // call skips the calendar, which is why day 93 appears twice with different outcomes.
    struct Case {
        int day;
        bool direct;
        bool acts;
    };
    // Day 90 is the first of April; day 2 is in January but before day 90.
    for (const Case c : {Case{92, false, true}, Case{93, false, false}, Case{90, false, true}, Case{2, false, false},
                         Case{122, false, false}, Case{180, false, true}, Case{93, true, true}}) {
        SCOPED_TRACE(testing::Message() << "day " << c.day << (c.direct ? " direct" : ""));
        // The gold is put back for each case, since a case that acts leaves the cities already
        // evened out.
        world.City(W::kXuchang).kin = 8000;
        world.City(W::kChenliu).kin = 0;
        world.City(W::kPuyang).kin = 0;
        world.Game().state.dayCount = static_cast<std::uint16_t>(c.day);
        if (c.direct) {
            GetForceAi().RunRedistribution(W::kWei, W::kCao, 0);
        } else {
            // Index 1 is the redistribution's place in the handler table; by this way the day
            // decides whether it acts.
            GetForceAi().RunHandler(W::kWei, 1, 0, 0, 0, 0);
        }
        // 8000 over three cities is 2666 each, cut to whole hundreds: 2600. The 200 left over goes
        // to the home city, which ends with 2800.
        const std::vector<int> expected = c.acts ? std::vector<int>{2800, 2600, 2600} : std::vector<int>{8000, 0, 0};
        EXPECT_EQ(Gold({W::kXuchang, W::kChenliu, W::kPuyang}), expected);
    }
}

TEST_F(ForceAiSaibunpaiTest, ADirectCallActsForItsOfficerOnly) {
    // Xiahou's corps holds Puyang alone, so a redistribution for him plans nothing; one for Cao
    // plans his force's three cities.
    world.Game().state.dayCount = 93;
    world.City(W::kXuchang).kin = 8000;
    GetForceAi().RunRedistribution(W::kWei, W::kXiahou, 0);
    EXPECT_EQ(Gold({W::kXuchang, W::kChenliu, W::kPuyang}), (std::vector<int>{8000, 0, 0}));
    // The player's officer never acts for the computer.
    world.Game().player.bushouId = W::kCao;
    // The day is the same as for the other calls here, so the player's officer id is the only
    // thing that stops this one.
    GetForceAi().RunRedistribution(W::kWei, W::kCao, 0);
    EXPECT_EQ(Gold({W::kXuchang, W::kChenliu, W::kPuyang}), (std::vector<int>{8000, 0, 0}));
    world.Game().player.bushouId = kNoId16;
    // Switched off by its bit.
    SetAiSwitchBit(33, true);
    // Bit 33 is the switch of handler 1, and it holds for a direct call too. The last call, with
    // the bit cleared, shows that none of the refusals above left anything behind that blocks a
    // later run.
    GetForceAi().RunRedistribution(W::kWei, W::kCao, 0);
    EXPECT_EQ(Gold({W::kXuchang, W::kChenliu, W::kPuyang}), (std::vector<int>{8000, 0, 0}));
    SetAiSwitchBit(33, false);
    GetForceAi().RunRedistribution(W::kWei, W::kCao, 0);
    EXPECT_EQ(Gold({W::kXuchang, W::kChenliu, W::kPuyang}), (std::vector<int>{2800, 2600, 2600}));
}

TEST_F(ForceAiSaibunpaiTest, GoldIsPlannedByTheRulesOfTheShares) {
    struct Case {
        const char* what;
        std::vector<int> present;  // Xuchang (the home city), Chenliu, Puyang
        // Distance 0 marks a city at the front; 3 stands here for the rear.
        std::vector<int> fronts;   // their front distances
        bool planned;
        std::vector<int> result;
    };
    // The base is 3000 a city and the front's extra share stops at 100000. With 20000 in all, 9000
    // covers the bases and the front city adds the other 11000 to its own: 14000. With 290000, the
    // front city gets 3000 + 100000 = 103000 and the two rear cities halve the remaining 187000:
    // 93500 each. With 16050 and a front, 7050 lies over the bases; the front adds 7000 and the
    // odd 50 goes home.
    const Case cases[] = {
        {"every city rich", {150000, 200000, 100000}, {3, 3, 3}, false, {150000, 200000, 100000}},
        {"too poor for the base: even shares, the rest home", {8000, 0, 0}, {3, 3, 3}, true, {2800, 2600, 2600}},
        {"rich on the whole: even shares", {300000, 50000, 0}, {3, 3, 3}, true, {116800, 116600, 116600}},
        {"the front takes what is over the base", {20000, 0, 0}, {3, 0, 3}, true, {3000, 14000, 3000}},
        {"the front's odd hundreds go home", {10050, 3000, 3000}, {3, 3, 0}, true, {3050, 3000, 10000}},
        {"no front: the rear shares, the rest home", {10050, 3000, 3000}, {3, 3, 3}, true, {5450, 5300, 5300}},
        {"a capped front share leaves the rest to the rear", {250000, 40000, 0}, {0, 3, 3}, true, {103000, 93500, 93500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CCity*> cities = Cities({W::kXuchang, W::kChenliu, W::kPuyang});
        SaibunpaiAmounts present{};
        SaibunpaiAmounts planned{};
        // Indexed by city id like the amounts, so it needs a place for each of the 60 cities, not
        // just the three in play.
        std::vector<int> fronts(60, 3);
        std::int32_t total = 0;
        for (std::size_t i = 0; i < cities.size(); ++i) {
            present[cities[i]->id] = c.present[i];
            fronts[cities[i]->id] = c.fronts[i];
            total += c.present[i];
        }
        EXPECT_EQ(PlanGoldRedistribution(W::kCao, cities, present, planned, total, fronts), c.planned);
        std::vector<int> got;
        std::int64_t sum = 0;
        for (const CCity* city : cities) {
            // The plan is read even when the planner returns false: it must then hold the present
            // amounts unchanged, not zeros.
            got.push_back(planned[city->id]);
            sum += planned[city->id];
        }
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(sum, total) << "no gold is made or lost";
    }
}

TEST_F(ForceAiSaibunpaiTest, FoodFollowsTheTroopsLargestFirstUpToTheCeiling) {
    struct Case {
        const char* what;
        std::vector<int> food;    // Xuchang (the home city), Chenliu, Puyang
        std::vector<int> troops;
        bool planned;
        std::vector<int> result;
    };
    // Shares follow the troops: 3000 food for 6000 troops gives 1000 x 3000 / 6000 = 500, then
    // 1500 and 1000. The ceiling is 1000000 a city. Shares are cut to whole hundreds, so 600050
    // over three equal garrisons gives 200000 each and the last 50 stays in the home city.
    const Case cases[] = {
        {"fed: nothing", {10000, 10000, 10000}, {3000, 2000, 1000}, false, {10000, 10000, 10000}},
        {"in proportion to the troops", {1000, 1000, 1000}, {1000, 3000, 2000}, true, {500, 1500, 1000}},
        // Puyang's share is the ceiling, the home city fills up, and the rest reaches Chenliu in
        // two passes while the full cities take nothing.
        {"the rest in passes", {1000000, 1000000, 150000}, {0, 0, 100000}, true, {1000000, 150000, 1000000}},
        {"the home city takes the odd hundreds", {600050, 0, 0}, {1, 1, 1}, true, {200050, 200000, 200000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CCity*> cities = Cities({W::kXuchang, W::kChenliu, W::kPuyang});
        SaibunpaiAmounts present{};
        SaibunpaiAmounts planned{};
        std::int32_t total = 0;
        for (std::size_t i = 0; i < cities.size(); ++i) {
            present[cities[i]->id] = c.food[i];
            // The food is handed over in an array, but the troops are read from the city itself,
            // so they are written into the world and set anew for each case.
            cities[i]->heiJinkou = c.troops[i];
            total += c.food[i];
        }
        EXPECT_EQ(PlanFoodRedistribution(W::kCao, cities, present, planned, total), c.planned);
        std::vector<int> got;
        for (const CCity* city : cities) got.push_back(planned[city->id]);
        EXPECT_EQ(got, c.result);
    }
}

}  // namespace
}  // namespace zorel::test
