// The co-worker events of the city works: who takes part, the joint effort and its bonus, the
// friendship, and one event per city and work.
#include "turn/coworker_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "rules/city_values.h"
#include "rules/random.h"
#include "tests/rules/rules_message_fixture.h"
#include "turn/bushou_behavior.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kCoworkerToday = 300;

// Puts Li and Cao Ren to work on the same kind of work in Chenliu, collects them with
// CollectCoworkers and runs one sort of event on the market list, entry 0. An event shows in the
// city's value and in the mark it leaves on both records.
class CoworkerEventsTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        world.SetDay(kCoworkerToday);
        CCity& chenliu = world.City(W::kChenliu);
        chenliu.hanei = 0;
        chenliu.shougyou = 100;
    }
    // A market work led by the officer in Chenliu (his home), due in the days given.
    void Lead(int officer, int letter, int record, int dueIn, int kind = 0) {
        world.Officer(officer).cityId = W::kChenliu;
        world.Officer(officer).presentCityId = W::kChenliu;
        // Letters and records number the barracks differently, 11 and 4; for the other kinds used
        // here the two numbers agree.
        CNinmujou& l = world.GiveLetter(letter, kind == 4 ? 11 : kind, {officer});
        l.targetWord[1] = W::kChenliu;
        // Read from the game and not from the constant, because DayBelow may have moved the day.
        // The search must therefore come before Lead, or the work could already be overdue.
        const int today = world.Game().GetDayCount();
        CBushouBehavior& r = world.AddAction(record, kind, today - 5, today + dueIn, {officer});
        // Zero means that no event has touched this work yet; Mark reads this word back.
        r.paramWord[0] = 0;
    }
    // Acquaintance and intimacy are kept per direction, so both officers are set.
    void Befriend(int a, int b, int intimacy) {
        world.Officer(a).SetKnowsBushou(b, true);
        world.Officer(b).SetKnowsBushou(a, true);
        world.SetIntimacyMark(a, b, intimacy);
        world.SetIntimacyMark(b, a, intimacy);
    }
    int Mark(int record) { return world.Game().bushouBehaviors[static_cast<std::size_t>(record)].paramWord[0]; }
    // The day on which the officer's joint-effort draw falls below the chance.
    int DayBelow(int officer, int chance, int key2) {
        for (int day = kCoworkerToday; day < kCoworkerToday + 2000; ++day) {
            // The world is left on the day found, and the tests rely on that. If 2000 days bring
            // no such draw the result is -1, which they check.
            world.SetDay(day);
            if (SeededRandom(1000, 1, officer, key2, 0, 0, 0) < chance) return day;
        }
        return -1;
    }
};

TEST_F(CoworkerEventsTest, OnlyLeadersInTheirHomeCityInTheLastFifteenDaysTakePart) {
    struct Case {
        const char* name;
        int dueIn;
        bool leads;
        bool listed;
    };
    // The window runs from today to 15 days ahead, both ends included: 15 is in, 16 is not yet,
    // and a work due yesterday is out.
    for (const Case& c : {Case{"due in 15", 15, true, true}, Case{"due in 16", 16, true, false},
                          Case{"due yesterday", -1, true, false}, Case{"a helper", 5, false, false}}) {
        SCOPED_TRACE(c.name);
        Lead(W::kLi, 100, 1, c.dueIn);
        // Fills record 1 anew with Cao Ren in front, so Li keeps his letter but is only a helper
        // in the work.
        if (!c.leads) world.AddAction(1, 0, kCoworkerToday - 5, kCoworkerToday + c.dueIn, {W::kCaoRen, W::kLi}).paramWord[0] = 0;
        SCoworkerLists lists;
        CollectCoworkers(lists);
        const auto& market = lists.lists[0];
        const bool listed = std::find(market.begin(), market.end(), &world.Officer(W::kLi)) != market.end();
        EXPECT_EQ(listed, c.listed);
        EndBushouBehavior(1);
    }
}

TEST_F(CoworkerEventsTest, AJointEffortNeedsIntimacyFiftyAndStaysBelowTheCeiling) {
    struct Case {
        int intimacy;
        int roomBelow;
        int gain;  // -1: no event
    };
    // Intimacy 100 gives a chance of 80 in 1000; 49 never.
    for (const Case& c : {Case{49, 500, -1}, Case{100, 500, 10}, Case{100, 4, 4}, Case{100, 0, -1}}) {
        SCOPED_TRACE(c.intimacy * 1000 + c.roomBelow);
        // The pair draws once, under the lower of the two officer numbers; key 0 is the joint
        // effort and key 1 the friendship.
        ASSERT_GE(DayBelow(std::min(W::kCaoRen, W::kLi), 80, 0), 0);
        Lead(W::kLi, 100, 1, 10);
        Lead(W::kCaoRen, 101, 2, 10);
        Befriend(W::kLi, W::kCaoRen, c.intimacy);
        CCity& chenliu = world.City(W::kChenliu);
        chenliu.shougyou = static_cast<std::uint16_t>(GetCityShougyouLimit(&chenliu) - c.roomBelow);
        const int before = chenliu.shougyou;
        SCoworkerLists lists;
        CollectCoworkers(lists);
        RunCoworkerJointWork(lists.lists[0], 0);
        EXPECT_EQ(chenliu.shougyou - before, std::max(c.gain, 0));
        EXPECT_LE(chenliu.shougyou, GetCityShougyouLimit(&chenliu));
        EXPECT_EQ(Mark(1) != 0, c.gain > 0);
        EXPECT_EQ(Mark(1), Mark(2));
        EndBushouBehavior(1);
        EndBushouBehavior(2);
    }
}

TEST_F(CoworkerEventsTest, OneEventPerCityAndWork) {
    ASSERT_GE(DayBelow(std::min(W::kCaoRen, W::kLi), 80, 0), 0);
    Lead(W::kLi, 100, 1, 10);
    Lead(W::kCaoRen, 101, 2, 10);
    Befriend(W::kLi, W::kCaoRen, 100);
    RunCoworkerEvents();
    ASSERT_NE(Mark(1), 0);
    const int after = world.City(W::kChenliu).shougyou;
    // The works were due in 10 days, so after these 8 they are still inside the last fifteen. Only
    // the mark of the first event can keep the two officers out.
    for (int day = 0; day < 8; ++day) {
        world.SetDay(world.Game().GetDayCount() + 1);
        RunCoworkerEvents();
    }
    EXPECT_EQ(world.City(W::kChenliu).shougyou, after) << "the city had its event";
    SCoworkerLists lists;
    CollectCoworkers(lists);
    EXPECT_TRUE(lists.lists[0].empty());
}

TEST_F(CoworkerEventsTest, FriendsStopAtTheRelationFactor) {
    // Both rounds run on a day whose draw would succeed. At intimacy 10 the two become friends and
    // their records are marked; at 100 they are already past the limit and nothing happens.
    for (const int intimacy : {10, 100}) {
        SCOPED_TRACE(intimacy);
        ASSERT_GE(DayBelow(std::min(W::kCaoRen, W::kLi), 33, 1), 0);
        Lead(W::kLi, 100, 1, 10);
        Lead(W::kCaoRen, 101, 2, 10);
        Befriend(W::kLi, W::kCaoRen, intimacy);
        SCoworkerLists lists;
        CollectCoworkers(lists);
        RunCoworkerFriendship(lists.lists[0], 15);
        EXPECT_EQ(Mark(1) != 0, intimacy == 10);
        // Ending both records frees their places and the two officers for the next round.
        EndBushouBehavior(1);
        EndBushouBehavior(2);
    }
}

}  // namespace
}  // namespace zorel::test
