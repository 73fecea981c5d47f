// The month step of the officers' health: falling ill from the life-end year on, dying of an
// illness, recovering by age, setting and facility.
#include "turn/monthly_health.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/game.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"
#include "tests/turn/named_world.h"
#include "ui/system/message_win.h"

namespace monthly_health_test {

using zorel::test::World;

// Runs ProcessMonthlyHealth over a crowd of officers and checks every percentage officer by
// officer instead of by an average. The expected result comes from the same SeededRandom draw,
// whose fourth argument is 1 for falling ill, 2 for recovering and 3 for dying. The draws change
// with the world's day, so a test sets the day before the step and compares while that day still
// holds. Condition 0 is well and 1 is ill, while state 2 is a living free officer and 5 a dead
// one.
constexpr int kFirst = 100;
// The crowd stops before this id, so it has 60 officers, 100 to 159, and 160 is left for a single
// extra officer.
constexpr int kLast = 160;

class MonthlyHealthTest : public zorel::test::NamedWorldTest {
protected:
    void SetUp() override {
        NamedWorldTest::SetUp();
        // This covers the scenario's own officers too, so age can touch just those whose end year
        // a test brings forward.
        for (CBushou& o : world.Game().bushous) o.thirdYear = 350;  // nobody near his end
        Setting(0);
    }

    void Setting(int g) { world.Game().state.option[1] = static_cast<std::uint8_t>(g); }
    // Free officers kFirst..kLast in Luoyang, born in the given year, dying (of age) in another.
    void AddCrowd(int birthYear, int deathYear, int condition) {
        // Calling this again for the same ids sets their end year and condition anew, which is how
        // one test runs several cases on one crowd.
        for (int id = kFirst; id < kLast; ++id) {
            CBushou& o = world.AddFree(id, World::kLuoyang, birthYear);
            o.thirdYear = static_cast<std::uint16_t>(deathYear);
            o.condition = static_cast<std::uint8_t>(condition);
        }
    }
    int Year() { return world.Game().GetYear(); }
};

TEST_F(MonthlyHealthTest, NobodyFallsIllInTheFirstYearButTheIllRecover) {
    Setting(1);
    AddCrowd(World::kStartYear, World::kStartYear - 100, 0);
    world.Officer(kFirst).condition = 1;  // age 1: 25 + 99 is sure
    // A year has 360 days, so day 330 opens the last month of the first year and day 360 the
    // second year.
    world.SetDay(330);
    ProcessMonthlyHealth();
    for (int id = kFirst + 1; id < kLast; ++id) EXPECT_EQ(world.Officer(id).condition, 0) << id;
    EXPECT_EQ(world.Officer(kFirst).condition, 0);
    // A year on, a hundred years past his end, everybody falls ill; none of them dies this month.
    world.SetDay(360);
    ProcessMonthlyHealth();
    for (int id = kFirst + 1; id < kLast; ++id) {
        EXPECT_EQ(world.Officer(id).condition, 1) << id;
        // Falling ill and dying of it do not happen in the same step, even this far past the end
        // year.
        EXPECT_EQ(world.Officer(id).state, 2) << id;
    }
}

TEST_F(MonthlyHealthTest, TheChanceToFallIllGrowsFromFivePercentToCertainty) {
    world.SetDay(720);
    struct Case {
        int yearsPast;
        int chance;
    };
    // The chance is 5 percent in the end year and 5 more for each year past it: 19 years past
    // gives 5 + 95 = 100. At 5 percent a draw of 4 falls ill and a draw of 5 does not.
    for (const Case c : {Case{0, 5}, Case{1, 10}, Case{19, 100}}) {
        AddCrowd(World::kStartYear - 60, Year() - c.yearsPast, 0);
        ProcessMonthlyHealth();
        for (int id = kFirst; id < kLast; ++id)
            EXPECT_EQ(world.Officer(id).condition == 1, SeededRandom(100, 1, id, 1, 0, 0, 0) < c.chance) << id;
    }
    // An item of long life (type 5) held moves his end on by its value.
    AddCrowd(World::kStartYear - 60, Year() - 19, 0);
    CItem& item = world.Game().items[7];
    item.id = 7;
    item.itemType = 5;
    // The end lies 19 years back, and 30 more years put it 11 years ahead, so the holder stays
    // well while his neighbour, with the same years but no item, is certain to fall ill.
    item.itemValue = 30;
    item.ownerId = kFirst;
    item.holdState = 1;
    ProcessMonthlyHealth();
    EXPECT_EQ(world.Officer(kFirst).condition, 0);
    EXPECT_EQ(world.Officer(kFirst + 1).condition, 1);
}

TEST_F(MonthlyHealthTest, SettingTwoStopsAgeAndRecoversAtFiftyOrEightyWithTheFacility) {
    Setting(2);
    world.SetDay(720);
    // Fifty years past the end would mean certain illness and a risk of death under the other
    // settings, so age has every chance to show if setting 2 let it through.
    AddCrowd(World::kStartYear - 90, Year() - 50, 1);
    // The crowd is ill from the start, so one healthy officer is needed to show that nobody falls
    // ill.
    CBushou& well = world.AddFree(kLast, World::kLuoyang, World::kStartYear - 90);
    well.thirdYear = static_cast<std::uint16_t>(Year() - 50);
    well.condition = 0;
    ProcessMonthlyHealth();
    EXPECT_EQ(well.condition, 0) << "nobody falls ill";
    for (int id = kFirst; id < kLast; ++id) {
        EXPECT_EQ(world.Officer(id).state, 2) << "nobody dies";
        EXPECT_EQ(world.Officer(id).condition == 0, SeededRandom(100, 1, id, 2, 0, 0, 0) < 50) << id;
    }
    CCity& luoyang = world.City(World::kLuoyang);
    luoyang.extraHouseId[2] = 18;
    luoyang.extraHouseLevel[2] = 1;
    // About half the crowd has recovered by now, so all are made ill again. The day is unchanged
    // and so are the draws: an officer who drew 65 stayed ill before and recovers now.
    AddCrowd(World::kStartYear - 90, Year() - 50, 1);
    ProcessMonthlyHealth();
    for (int id = kFirst; id < kLast; ++id)
        EXPECT_EQ(world.Officer(id).condition == 0, SeededRandom(100, 1, id, 2, 0, 0, 0) < 80) << id;
}

TEST_F(MonthlyHealthTest, RecoveryFallsWithAgeAndNeverComesWithAnArmy) {
    world.SetDay(720);
    // The birth year itself counts as age 1, so a birth 119 years ago makes an age of 120.
    AddCrowd(Year() - 119, 350, 1);  // age 120 with setting 0: no chance at all
    ProcessMonthlyHealth();
    for (int id = kFirst; id < kLast; ++id) EXPECT_EQ(world.Officer(id).condition, 1) << id;
    Setting(1);
    AddCrowd(Year(), 350, 1);  // age 1 with setting 1: certain
    // The first ten are put with an army, and their otherwise certain recovery must not happen.
    for (int id = kFirst; id < kFirst + 10; ++id) world.Officer(id).locationKind = 4;
    ProcessMonthlyHealth();
    for (int id = kFirst; id < kLast; ++id) EXPECT_EQ(world.Officer(id).condition, id < kFirst + 10 ? 1 : 0) << id;
    // No army was made for these ten, and TearDown checks the world for consistency, so they go
    // back to their place first.
    for (int id = kFirst; id < kFirst + 10; ++id) world.Officer(id).locationKind = 0;
}

TEST_F(MonthlyHealthTest, TheDeadGoByPostThePlayerAfterHisEquals) {
    world.SetDay(720);
    world.SetPlayer(World::kQing);
    // Find a day on which all three of them draw death.
    const int ids[] = {World::kLi, World::kPi, World::kQing};
    // The search has to move the world's day along with this counter, because the draws follow the
    // world. Three draws below 35 fall together on about one day in 23.
    int day = 720;
    auto allDraw = [&ids](int) {
        for (int id : ids)
            if (SeededRandom(100, 1, id, 3, 0, 0, 0) >= 35) return false;
        return true;
    };
    while (!allDraw(day)) world.SetDay(++day);
    // The year is read after the search, so the end lies ten years back even if the search ran
    // into a later year.
    for (int id : ids) {
        world.Officer(id).condition = 1;
        world.Officer(id).thirdYear = static_cast<std::uint16_t>(Year() - 10);
    }
    StartMessageLog();
    ProcessMonthlyHealth();
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    for (int id : ids) EXPECT_EQ(world.Officer(id).state, 5) << id;
    // Holds the three ids in the order of their first line in the log; later lines by the same
    // speaker are skipped.
    std::vector<int> order;
    for (const std::string& line : log)
        for (int id : ids)
            if (line.rfind("Speaker " + std::to_string(id) + " ", 0) == 0 &&
                std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(id);
    // The result differs from the order of the ids array, so it cannot come from the way the test
    // lists them. Qing is the player and follows Pi.
    EXPECT_EQ(order, (std::vector<int>{World::kPi, World::kQing, World::kLi}));
}

// An ill officer past his end dies on a draw below 35: 34 dies, 35 lives.
TEST_F(MonthlyHealthTest, AnIllOfficerDiesOnADrawBelowThirtyFive) {
    const struct {
        int id;
        int draw;
    } cases[] = {{World::kLi, 34}, {World::kPi, 35}};
    // The day is carried over from one case to the next, so the second search goes on from where
    // the first one stopped.
    int day = 720;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.draw);
        world.SetDay(day);
        while (SeededRandom(100, 1, c.id, 3, 0, 0, 0) != c.draw) world.SetDay(++day);
        CBushou& officer = world.Officer(c.id);
        officer.condition = 1;
        officer.thirdYear = static_cast<std::uint16_t>(Year() - 10);
        ProcessMonthlyHealth();
        EXPECT_EQ(officer.state == 5, c.draw < 35);
        officer.condition = 0;
    }
}
}  // namespace monthly_health_test
