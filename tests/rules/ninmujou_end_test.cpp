// The end of an officer's mission letter: fund, reward, council groups, slots and units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_rules.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::WorldIsConsistent;
using W = zorel::test::World;

// Checks what EndBushouNinmujou changes when an officer's letter ends, along with the goal test
// and the rule for joining a running work. After the officer the call takes three flags: the first
// is set in the council test, the second pays the reward and the third leaves the officer's unit
// alone. Tables rebuild the standard world before each row where ending a letter alters purse,
// merit or city. The fixture loads the two closing messages and drops earlier log lines, so the
// council test can compare the whole log.
class NinmujouEndTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{13001, "ENDED"}, {13002, "GROUP{b0}"}});
        (void)TakeMessageLog();
    }
    CGame& Game() { return world.Game(); }
    CBushou& O(int id) { return world.Officer(id); }
};

// Kinds 0, 12 and 25 compare progress with the goal: 99 of 100 fails, 5 of 5 passes. For kinds 23
// and 30 progress equal to the goal is not enough, and kinds 40 and 52 fail even with progress
// 500.
TEST_F(NinmujouEndTest, TheGoalTestByKind) {
    struct Case {
        int kind, result, progress, goal;
        bool achieved;
    };
    const Case cases[] = {
        {0, -1, 100, 100, true}, {12, -1, 99, 100, false}, {25, -1, 5, 5, true},
        {20, 0, 0, 0, true},     {23, -1, 0, 0, false},    {30, 0, 0, 0, false},
        {35, 1, 0, 0, true},     {40, 5, 500, 0, false},   {52, 5, 500, 0, false},
    };
    for (const Case& c : cases) {
        CNinmujou& letter = world.GiveLetter(5, c.kind, {W::kXun});
        letter.goalWord[0] = static_cast<std::int16_t>(c.goal);
        // Result and progress belong to the officer while the goal belongs to the letter. The test
        // gets just the letter, so it has to reach these values through the letter's member.
        O(W::kXun).missionValue[0] = static_cast<std::int16_t>(c.result);
        O(W::kXun).missionValue[1] = static_cast<std::int16_t>(c.progress);
        EXPECT_EQ(IsNinmujouAchieved(&letter), c.achieved) << c.kind;
        EXPECT_EQ(IsNinmujouAchievedById(5), c.achieved) << c.kind;
    }
    EXPECT_FALSE(IsNinmujouAchieved(nullptr));
    EXPECT_FALSE(IsNinmujouAchievedById(3160));
}

// The fund of 1200 goes from the purse to the home city as far as the money reaches. A purse of
// 700 pays 700, and the missing 500 comes off the officer's renown.
TEST_F(NinmujouEndTest, TheFundComesBackOutOfThePlayersPurse) {
    struct Case {
        const char* what;
        int money;
        bool homeValid;
        int cityGain, moneyLeft, renownChange;
    };
    const Case cases[] = {
        {"purse covers the fund", 5000, true, 1200, 3800, 0},
        {"purse short: all of it goes, the rest costs renown", 700, true, 700, 0, -500},
        // Mended: without a home city nothing is credited, so nothing leaves the purse.
        {"no home city", 700, false, 0, 700, -500},
    };
    for (const Case& c : cases) {
        world.BuildStandardScenario();
        world.SetPlayer(W::kXun);
        CBushou& xun = O(W::kXun);
        xun.repute[0] = 0;
        Game().player.money = c.money;
        // 255 means no home city. The shortfall is still 1200 - 700 = 500, so renown drops
        // although the purse keeps its 700.
        if (!c.homeValid) xun.cityId = 255;
        const int before = world.City(W::kXuchang).kin;
        // City letters are numbered nine to a city, so this is the second letter of Xuchang. Word
        // 2 carries the fund.
        world.GiveLetter(W::kXuchang * 9 + 1, 1, {W::kXun}).SetTargetWord(2, 1200);
        EndBushouNinmujou(&xun, false, false, false);
        EXPECT_EQ(world.City(W::kXuchang).kin - before, c.cityGain) << c.what;
        EXPECT_EQ(Game().player.money, c.moneyLeft) << c.what;
        EXPECT_EQ(xun.repute[0], c.renownChange) << c.what;
        EXPECT_EQ(xun.GetNinmujouId(), -1) << c.what;
        if (c.homeValid) {
            EXPECT_TRUE(WorldIsConsistent(Game())) << c.what;
        }
        // The last row leaves the officer without a home, so it is put back before the test ends.
        xun.cityId = W::kXuchang;
    }
}

TEST_F(NinmujouEndTest, TheRewardByKindDeadlineAndGoal) {
    struct Case {
        const char* what;
        int kind, result, deadline, achieved, progress, goal, goalGrade, merit;
    };
    // 1000 points of factor 60: ((1000 x 60 x 2000) / 100) / 100 = 12000, x 11 / 100 = 1320.
    const Case cases[] = {
        {"in time", 0, 0, 50, 0, 0, 100, 0, 1320},
        {"late, not achieved: 60 %", 0, 0, 5, 0, 0, 100, 0, 792},
        {"late but achieved", 0, 0, 5, 1, 0, 100, 0, 1320},
        {"no deadline is never late (mended)", 0, 0, -1, 0, 0, 100, 0, 1320},
        {"goal reached at grade 4: +40 %", 0, 0, 50, 0, 100, 100, 4, 1848},
        {"goal reached, grade 2: +20 %", 11, 0, 50, 0, 200, 100, 2, 1584},
        {"kind 20 with code 0: factor -30, nothing", 20, 0, 50, 0, 0, 0, 0, 0},
        {"kind 21 succeeded: factor 300", 21, 1, 50, 0, 0, 0, 0, 6600},
        {"no row for the result", 21, 5, 50, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        world.BuildStandardScenario();
        // Day 10 lies past the deadline of 5 and before that of 50.
        world.SetDay(10);
        CBushou& xun = O(W::kXun);
        xun.merit = 9000;
        CNinmujou& letter = world.GiveLetter(W::kXuchang * 9, c.kind, {W::kXun});
        letter.letterValue = c.deadline;
        letter.goalWord = {static_cast<std::int16_t>(c.goal), static_cast<std::int16_t>(c.goalGrade)};
        xun.missionValue[0] = static_cast<std::int16_t>(c.result);
        xun.missionValue[1] = static_cast<std::int16_t>(c.progress);
        // These are the points the reward is worked out from; the progress in missionValue[1]
        // serves the goal test alone.
        xun.missionProgress = 1000;
        SetBushouAchievedFlag(xun, c.achieved);
        EndBushouNinmujou(&xun, false, true, false);
        EXPECT_EQ(xun.merit - 9000, c.merit) << c.what;
        EXPECT_EQ(xun.missionProgress, 0) << c.what;
        EXPECT_EQ(xun.missionValue[0], -1) << c.what;
        EXPECT_EQ(GetBushouAchievedFlag(xun), c.achieved) << c.what << ": the flag stays";
    }
    // Without the reward flag nothing is earned.
    world.BuildStandardScenario();
    O(W::kXun).merit = 9000;
    O(W::kXun).missionProgress = 1000;
    // With points earned and no deadline to miss, the flag is the one thing left that can hold the
    // merit back.
    world.GiveLetter(1, 0, {W::kXun}).letterValue = -1;
    EndBushouNinmujou(&O(W::kXun), false, false, false);
    EXPECT_EQ(O(W::kXun).merit, 9000);
}

TEST_F(NinmujouEndTest, TheGroupLeaderTakesTheWholeGroupWithHim) {
    world.SetPlayer(W::kDian);
    const int id = 1080 + W::kWeiMain * 9 + 3;
    // The corps' slot has to name the same letter that the id is computed from, since the end of
    // the letter is expected to clear it.
    world.Corps(W::kWeiMain).ninmujouId[3] = static_cast<std::uint16_t>(id);
    CNinmujou& letter = world.GiveLetter(id, 41, {W::kXun, W::kCao, W::kDian, W::kXiahou});
    // The leader is named by this word and not by position: Xun holds the first place, Cao leads.
    letter.letterWordB = W::kCao;

    // A member who does not lead leaves alone; the rest stay packed.
    EndBushouNinmujou(&O(W::kXiahou), true, false, false);
    EXPECT_EQ(letter.GetBushouId(2), W::kDian);
    EXPECT_EQ(letter.GetBushouId(3), -1);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(WorldIsConsistent(Game()));

    // The leader's end also ends the letter for the members still in it, the player's officer Dian
    // among them, which is why messages appear now.
    EndBushouNinmujou(&O(W::kCao), true, false, false);
    for (int officer : {W::kXun, W::kCao, W::kDian}) EXPECT_EQ(O(officer).GetNinmujouId(), -1) << officer;
    EXPECT_EQ(letter.letterKind, 0xFF) << "the letter is free after the last member";
    EXPECT_EQ(world.Corps(W::kWeiMain).ninmujouId[3], kNoId16) << "and so is the corps' slot";
    // 13002 once for the group, then 13001 when the player's own letter ends.
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message GROUP", "Close", "Message ENDED", "Close"}));
    EXPECT_TRUE(WorldIsConsistent(Game()));
}

TEST_F(NinmujouEndTest, AnArmyOrderTakesTheOfficerOutOfHisUnit) {
    // A sole officer's unit is disbanded.
    world.AddArmy(5, W::kXiahou);
    // Letters of units start at 2160 and add the unit's number, so unit 5 has letter 2165.
    world.GiveLetter(2160 + 5, 52, {W::kXiahou});
    O(W::kXiahou).locationKind = 3;
    EndBushouNinmujou(&O(W::kXiahou), false, false, false);
    EXPECT_EQ(Game().butais[5].gunzeiId, -1);

    // With keepUnit the unit is not touched.
    world.BuildStandardScenario();
    world.AddArmy(6, W::kCao);
    world.GiveLetter(2160 + 6, 52, {W::kCao});
    O(W::kCao).locationKind = 3;
    EndBushouNinmujou(&O(W::kCao), false, false, true);
    EXPECT_EQ(Game().butais[6].gunzeiId, 6);
    EXPECT_EQ(Game().butais[6].bushouId[0], W::kCao);

    // A leader with deputies: the deputies stay and the best of them leads unit and army.
    world.BuildStandardScenario();
    world.AddArmy(7, W::kCao);
    // Unit and letter must list the same three officers, as the end takes the leaver out of both.
    Game().butais[7].bushouId = {W::kCao, W::kXun, W::kDian};
    world.GiveLetter(2160 + 7, 52, {W::kCao, W::kXun, W::kDian});
    O(W::kCao).locationKind = 3;
    EndBushouNinmujou(&O(W::kCao), false, false, false);
    const CButai& unit = Game().butais[7];
    EXPECT_EQ(unit.gunzeiId, 7);
    // Which deputy takes over depends on their abilities, so the test asks that it is not Cao and
    // that unit and army agree. The letter keeps its own order, with Xun moving up to first.
    EXPECT_NE(unit.bushouId[0], W::kCao);
    EXPECT_EQ(unit.bushouId[2], -1);
    EXPECT_EQ(Game().gunzeis[7].leaderId, unit.bushouId[0]);
    EXPECT_EQ(Game().ninmujous[2160 + 7].GetBushouId(0), W::kXun) << "the letter stays with the others";
}

TEST_F(NinmujouEndTest, ThePlayerMayJoinACityWorkOnlyWellInsideItsDays) {
    struct Case {
        int start, due, today;
        bool may;
    };
    // The rows fit two limits: at least 3 days since the start and at least 10 left. Day 5 of 0 to
    // 15 has exactly 10 left and passes, 0 to 14 has 9 and fails, and a start on day 3 is just 2
    // days back.
    const Case cases[] = {{0, 20, 5, true}, {0, 14, 5, false}, {3, 30, 5, false}, {0, 15, 5, true}, {0, 30, 3, true}};
    world.SetPlayer(W::kXun);
    for (const Case& c : cases) {
        world.SetDay(c.today);
        CBushouBehavior& action = Game().bushouBehaviors[4];
        action.id = 4;
        action.kind = 0;
        action.startDay = static_cast<std::uint16_t>(c.start);
        action.dueDay = static_cast<std::uint16_t>(c.due);
        action.bushouId = {W::kCao, -1, -1};
        // The letter leads to the action through its member, whose behaviorId must match the
        // action's id.
        O(W::kCao).behaviorId = 4;
        const CNinmujou& letter = world.GiveLetter(1, 0, {W::kCao});
        EXPECT_EQ(CanPlayerJoinNinmujouAction(&letter), c.may) << c.start << ".." << c.due << " at " << c.today;
    }
    // Already assisted: no.
    world.SetDay(5);
    // Start 0, due 20 and day 5 passed in the table, so the refusal below comes from workKind
    // alone.
    Game().bushouBehaviors[4].dueDay = 20;
    O(W::kCao).workKind = 1;
    EXPECT_FALSE(CanPlayerJoinNinmujouAction(&Game().ninmujous[1]));
    O(W::kCao).workKind = 0;
    // The officer's link and the action are cleared together, so neither is left pointing at the
    // other.
    O(W::kCao).behaviorId = -1;
    Game().bushouBehaviors[4].Clear();
    EXPECT_FALSE(CanPlayerJoinNinmujouAction(nullptr));
}

}  // namespace
