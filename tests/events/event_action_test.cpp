// The entry actions of the event scripts, each run as the action list of an entry that starts at
// a check, over the standard world (the player kXun of kWei in kXuchang).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/game.h"
#include "data/town.h"
#include "data/player.h"
#include "data/story_fields.h"
#include "events/story/event_conditions.h"
#include "events/story/event_manager.h"
#include "events/story/event_records.h"
#include "events/story/event_state.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "screens/strategy_screen.h"
#include "tests/events/event_desk.h"
#include "tools/databuild/command_pack_writer.h"
#include "turn/bushou_behavior.h"
#include "turn/quest_fields.h"

namespace zorel::test {
namespace {

// Runs entry actions of the event scripts through the real event check and looks at what they
// leave in the game data. A test writes its action lines as text; Act puts them behind two
// conditions in a script with one entry, loads it and requires the check to fire. The results are
// then read from the event variables, the world's records or the list of started command scripts.
// All of this state is global, so cases set their starting values first, and a test that fires the
// entry again calls ClearEventOccurred(0) before the next Act.
class EventActionTest : public EventWorldTest {
protected:
    // Runs the action lines as the list of an entry that starts at once.
    static void Act(const std::string& actions) {
        // The actions are appended as they are, so each line in them must bring its own newline or
        // two actions would run together into one.
        Load("set 1\nentry e\nif 1 1457 0 0\nif 2 679 1 0 0 0\n" + actions);
        // Many cases expect that nothing changes. Requiring the check to return true shows that
        // the entry did fire, so an unchanged value comes from the action and not from an entry
        // that never ran.
        EXPECT_TRUE(CheckEvents(0, false)) << actions;
    }
    static bool CommandBit(int n) { return TestStoryBit(GetGameData().state, kStoryCommandEnableSet, n); }
};

TEST_F(EventActionTest, TheStoryVariables) {
    struct Case {
        const char* actions;
        int counter;  // counter 2 afterwards
        int value;    // value 3 afterwards (it starts at 250)
        int mark;     // mark 4 afterwards
    };
    // Too large and too small are treated differently for values. With last operand 1 the amount
    // is added: 250 + 10 = 260 does not fit a byte and is dropped, leaving 250, while 250 - 300 is
    // held at 0. With last operand 0 the amount replaces the value, so 17 is stored and 256 is
    // not. A mark takes the low byte only, 0x1207 giving 7, and a write to mark 40 must not reach
    // mark 4.
    const Case cases[] = {
        {"do 0 2 2 500\n", 500, 250, 0},
        {"do 0 2 2 70000\n", 0, 250, 0},
        {"do 0 2 2 -1\n", 0, 250, 0},
        {"do 0 2 7 9\n", 0, 250, 0},
        {"do 10 3 10 1\n", 0, 250, 0},
        {"do 10 3 5 1\n", 0, 255, 0},
        {"do 10 3 -300 1\n", 0, 0, 0},
        {"do 10 3 17 0\n", 0, 17, 0},
        {"do 10 3 256 0\n", 0, 250, 0},
        {"do 10 3 17 2\n", 0, 250, 0},
        {"do 20 4 0x1207\n", 0, 250, 7},
        {"do 20 40 1\n", 0, 250, 0},
    };
    for (const Case& c : cases) {
        SetEventCounter(2, 0);
        SetEventValue(3, 250);
        SetEventMark(4, 0);
        ClearEventOccurred(0);
        Act(c.actions);
        EXPECT_EQ(GetEventCounter(2), c.counter) << c.actions;
        EXPECT_EQ(GetEventValue(3), c.value) << c.actions;
        EXPECT_EQ(GetEventMark(4), c.mark) << c.actions;
    }
    // Action 0 also serves the switches: with 0 as its third word it turns switch 9 on, with 1
    // off. The on case runs first so that the off case has something to undo.
    ClearEventOccurred(0);
    Act("do 0 9 0 0\n");
    EXPECT_NE(GetEventSwitch(9), 0);
    ClearEventOccurred(0);
    Act("do 0 9 1 0\n");
    EXPECT_EQ(GetEventSwitch(9), 0);
}

TEST_F(EventActionTest, TheReArmQueueHoldsThirtyThreeIds) {
    std::string actions;
    // Forty different ids are offered, 1 to 40, which is more than the queue takes, so the size
    // seen below is the limit itself and not the number of lines.
    for (int n = 0; n < 40; ++n) actions += "do 30 " + std::to_string(n + 1) + "\n";
    actions += "do 30 300\n";
    // The queue is served at the check's end; hold it by looking from inside the event.
    std::size_t queued = 0;
    // The observer runs when action 1600 starts a script. That action stands last in the list, so
    // by then all the re-arm lines have been carried out and the event's slot is still active.
    SetCommandScriptObserver([&](int) { queued = GetActiveEventSlot()->rearmQueue.size(); });
    Load("set 1\nentry e\nif 1 1457 0 0\nif 2 679 1 0 0 0\n" + actions + "do 1600 0\n");
    EXPECT_TRUE(CheckEvents(0, false));
    // The observer holds a reference to the local variable queued, so it has to be removed before
    // the test returns; a script started later would write through a dead reference.
    SetCommandScriptObserver(nullptr);
    EXPECT_EQ(queued, kRearmQueueLimit);
}

TEST_F(EventActionTest, ScriptsStartByTheirPacksNumbering) {
    // The packs are numbered one after another: A holds scripts 0 and 1, B holds 2 to 4 and the
    // scenario pack holds 5. Action 100 counts from the start of B, so 100 1 starts 2 + 1 = 3 and
    // 100 3 is past its end. Action 110 counts from the scenario pack, so 110 0 starts 5. Action
    // 1600 takes the overall number.
    databuild::CommandScriptSource empty;
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPack({empty, empty})));
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackB, databuild::WriteCommandPack({empty, empty, empty})));
    ASSERT_TRUE(AdoptCommandPack(EventManager::kScenarioPack, databuild::WriteCommandPack({empty})));
    const struct {
        const char* actions;
        std::vector<int> started;
    } cases[] = {
        {"do 100 1\n", {3}}, {"do 100 3\n", {}}, {"do 110 0\n", {5}},
        {"do 110 1\n", {}},  {"do 1600 4\n", {4}}, {"do 1600 600\n", {}},
    };
    for (const auto& c : cases) {
        // The entry must be free to fire again, and the scripts recorded so far are taken and
        // dropped, so that the list compared below belongs to this case alone.
        ClearEventOccurred(0);
        (void)TakeStartedCommandScripts();
        Act(c.actions);
        std::vector<int> started;
        for (const SStartedCommandScript& s : TakeStartedCommandScripts()) started.push_back(s.number);
        EXPECT_EQ(started, c.started) << c.actions;
    }
}

TEST_F(EventActionTest, OfficersMoveAndChange) {
    using W = World;
    // The five actions share one list, so the refused year 400 in the third line also shows that a
    // refusal does not stop the lines after it: 630 and 874 still take effect.
    Act("do 600 30 20 3 0\ndo 650 12 240\ndo 660 12 400\ndo 630 33 2\ndo 874 13 300\n");
    EXPECT_EQ(world.Officer(W::kWander).gundanId, W::kShuMain);
    EXPECT_EQ(world.Officer(W::kWander).state, 3);
    EXPECT_EQ(world.Officer(W::kXiahou).thirdYear, 240);
    EXPECT_NE(world.Officer(W::kXiahou).secondYear, 400) << "a year past 350 is not stored";
    EXPECT_EQ(world.Officer(W::kYet).state, 2);
    EXPECT_EQ(world.Officer(W::kYet).cityId, W::kPuyang);
    EXPECT_GT(world.Officer(W::kDian).merit, 0);
    // 750: A and B not of one force: nothing.
    ClearEventOccurred(0);
    const auto before = world.Officer(W::kLu).gundanId;
    Act("do 750 31 20 10 3 0\n");
    EXPECT_EQ(world.Officer(W::kLu).gundanId, before);
    // 640 within his corps to its other city.
    ClearEventOccurred(0);
    Act("do 640 14 0\n");
    EXPECT_EQ(world.Officer(W::kCaoRen).cityId, W::kXuchang);
}

TEST_F(EventActionTest, CityStocksAndDiplomacy) {
    using W = World;
    CCity& a = world.City(W::kXuchang);
    CCity& b = world.City(W::kChenliu);
    a.kin = 999000;
    a.hyourou = 500;
    b.kin = 4000;
    b.hyourou = 100;
    a.shougyou = 9990;
    // The order matters. City 0 has 500 food, and 991 takes 900 and stops at 0; only then does 994
    // bring in the 100 of city 1, giving 100. The other way round the result would be 0. The money
    // goes from 999000 by 5000 to 1004000 and is held at 1000000.
    Act("do 990 0 5000\ndo 991 0 -900\ndo 993 1 1\ndo 994 1 0\ndo 986 0 500\ndo 1295 0 1 -20\ndo 1295 0 0 5\n");
    EXPECT_EQ(a.kin, 1000000);
    EXPECT_EQ(a.hyourou, 100) << "the food of Chenliu moved in after the cut to 0";
    EXPECT_EQ(b.kin, 4000) << "993 from a city to itself changes nothing";
    EXPECT_EQ(b.hyourou, 0);
    EXPECT_LE(a.shougyou, GetCityShougyouLimit(&a));
    EXPECT_EQ(world.Force(W::kWei).GetDiploValue3(W::kShu), 0);
}

// 986 adds to the city's own commerce together with its towns' share (at most 9999), and keeps
// the sum within the city's commerce ceiling and 0.
TEST_F(EventActionTest, CommerceGrowsWithTheTownsShareUnderItsCeiling) {
    using W = World;
    CGame& game = GetGameData();
    CCity& c = world.City(W::kXuchang);
    c.hanei = 3;
    CTown& town = GiveTheCityATownsCommerce(game, c, W::kXuchang);
    // The sums expected below count on a town share of exactly 200, and on a ceiling high enough
    // not to cut the 1500 of the first case, so both are required before the loop.
    ASSERT_EQ(GetCityTownShougyouBonus(&c), 200);
    const int ceiling = GetCityShougyouLimit(&c);
    ASSERT_GE(ceiling, 3000);
    struct Case {
        int own, amount, after;
    };
    // The share is added into the stored commerce: 1000 + 200 + 300 = 1500, and 2000 + 200 - 2500
    // = -300 becomes 0. An amount of 0 still applies the ceiling, so 9999 comes down to it.
    for (const Case& k : {Case{1000, 300, 1500}, Case{2000, -2500, 0}, Case{ceiling, 500, ceiling}, Case{9999, 0, ceiling}}) {
        c.shougyou = static_cast<std::uint16_t>(k.own);
        ClearEventOccurred(0);
        Act("do 986 0 " + std::to_string(k.amount) + "\n");
        EXPECT_EQ(c.shougyou, k.after) << k.own << " + " << k.amount << ", ceiling " << ceiling;
    }
    // Takes the town away from the city again. The ids are changed before the rebuild, because the
    // list has to be made from the new ones.
    town.scenarioCityId = {0xFF, 0xFF, 0xFF, 0xFF};
    RebuildCityNearTownList(&c);
}

TEST_F(EventActionTest, TheOfficerSlotsOfTheEvent) {
    // The player's quest sends him to officer 12; its giver is none. The officer-action copy is
    // not what 1630 reads.
    CPlayer& player = GetGameData().player;
    quest_fields::QuestTargetOfficer(player) = 12;
    quest_fields::QuestGiver(player) = 0xFFFF;
    SOfficerActionCopy copy;
    copy.officer = 30;
    copy.secondOfficer = 31;
    SetOfficerActionCopy(GetGameData().state, copy);
    // Slots 3 and 4 get values of their own, so that an action which leaves a slot alone can be
    // told from one that writes -1 into it.
    SetEventContextSlot(3, 7);
    SetEventContextSlot(4, 8);
    // The closing 1600 starts a script, and the record of that start carries the slots as they
    // stood then; the checks below read them there.
    Act("do 1610 1000 0\ndo 1630 0 1\ndo 1630 1 2\ndo 1610 20 10\ndo 1610 1300 3\ndo 1630 2 4\ndo 1600 0\n");
    const std::vector<SStartedCommandScript> started = TakeStartedCommandScripts();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.back().slots[0], World::kXun);
    EXPECT_EQ(started.back().slots[1], 12) << "the quest's officer";
    EXPECT_EQ(started.back().slots[2], -1) << "the quest's giver, none";
    EXPECT_EQ(started.back().slots[3], 7) << "an officer that does not resolve leaves the slot";
    EXPECT_EQ(started.back().slots[4], 8) << "a selector past 1 does nothing";
    quest_fields::QuestGiver(player) = 15;
    ClearEventOccurred(0);
    Act("do 1630 1 2\ndo 1600 0\n");
    EXPECT_EQ(TakeStartedCommandScripts().back().slots[2], 15) << "the quest's giver";
}

TEST_F(EventActionTest, TheMapPauseRefreshesTheCityWindow) {
    StrategyLoopMode = kLoopRun;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Both fields start away from what the action should leave, 0 against 1 and 9 against 0, so
    // neither check can pass by chance.
    screen.cityInfoRefresh = 0;
    screen.cityInfoRefreshCounter = 9;
    Act("do 2020\n");
    EXPECT_EQ(StrategyLoopMode, kLoopPaused);
    EXPECT_EQ(screen.cityInfoRefresh, 1);
    EXPECT_EQ(screen.cityInfoRefreshCounter, 0);
    screen.cityInfoRefresh = 0;
    StrategyLoopMode = kLoopRun;
}

TEST_F(EventActionTest, MoneyIntoAValueOnlyBelow256) {
    // As with action 10, too much is dropped and too little is held: 300 leaves the old 9, while
    // -5 is stored as 0.
    for (const auto& [money, value] : {std::pair{300, 9}, std::pair{200, 200}, std::pair{-5, 0}}) {
        SetEventValue(1, 9);
        GetGameData().player.money = money;
        ClearEventOccurred(0);
        Act("do 2000 1\n");
        EXPECT_EQ(GetEventValue(1), value) << money;
    }
}

TEST_F(EventActionTest, TheCommandBitGroupsSetAndClearTheirOwnBits) {
    struct Case {
        int group;
        std::vector<int> set;      // bits on after setting
        std::vector<int> cleared;  // bits still on after clearing (from all on)
    };
    // Clearing is not always the reverse of setting: group 110 turns bit 66 on but leaves it on
    // when clearing, and group 114 does the same with bit 86.
    const Case cases[] = {
        {102, {6, 7, 8, 9, 10, 11}, {}},
        {110, {49, 58, 66}, {66}},
        {111, {59, 65}, {}},
        {114, {80, 86}, {86}},
        {116, {6, 7}, {}},
        {117, {8, 11}, {}},
    };
    for (const Case& c : cases) {
        GetGameData().state.turnCounterA.fill(0);
        ClearEventOccurred(0);
        Act("do 1710 " + std::to_string(c.group) + "\n");
        for (const int bit : c.set) EXPECT_TRUE(CommandBit(bit)) << c.group << " bit " << bit;
        // The bit just below the first one listed must stay off, for example bit 48 for group 110,
        // so a group that begins too low is caught.
        EXPECT_FALSE(CommandBit(c.set.front() - 1)) << c.group;
        GetGameData().state.turnCounterA.fill(0xFF);
        ClearEventOccurred(0);
        Act("do 1720 " + std::to_string(c.group) + "\n");
        for (const int bit : c.set) {
            const bool kept = std::find(c.cleared.begin(), c.cleared.end(), bit) != c.cleared.end();
            EXPECT_EQ(CommandBit(bit), kept) << c.group << " bit " << bit;
        }
    }
    // Group 111 clears bit 66 too; 110 sets it.
    GetGameData().state.turnCounterA.fill(0xFF);
    ClearEventOccurred(0);
    Act("do 1720 111\n");
    EXPECT_FALSE(CommandBit(66));
    GetGameData().state.turnCounterA.fill(0);
    ClearEventOccurred(0);
    // Of 0x105 only the low byte reaches switch 0, which therefore holds 5. Actions 1780, 1790 and
    // 1800 write game switches 0, 1 and 2 in that order.
    Act("do 1710 5\ndo 1710 118\ndo 1760 99\ndo 1700 3 1\ndo 1780 0x105\ndo 1790 2\ndo 1800 3\n");
    EXPECT_TRUE(CommandBit(5));
    EXPECT_TRUE(TestStoryBit(GetGameData().state, kStoryForceSet, 99));
    EXPECT_TRUE(TestScenarioSwitch(GetGameData().state, 3));
    EXPECT_EQ(GetGameSwitch(GetGameData().state, 0), 5);
    EXPECT_EQ(GetGameSwitch(GetGameData().state, 1), 2);
    EXPECT_EQ(GetGameSwitch(GetGameData().state, 2), 3);
}

TEST_F(EventActionTest, TheRequestFlagEndsWithThePlayersScheduledAction) {
    using W = World;
    CBushouBehavior& action = world.AddAction(7, 3, 0, 30, {W::kXun});
    action.paramWord[0] = 900;
    // Action 1610 puts the player's officer into slot 0 first, since 1620 names its officer by
    // that slot.
    Act("do 1610 1000 0\ndo 1620 4 0\n");
    EXPECT_EQ(GetGameData().player.requestFlag, 4);
    EXPECT_EQ(action.paramWord[0], 0) << "a target of 600 or more is cleared";
    EndBushouBehavior(7);
    EXPECT_EQ(GetGameData().player.requestFlag, 0);
    ClearEventOccurred(0);
    GetGameData().player.requestFlag = 3;
    Act("do 1620 0 0\n");
    EXPECT_EQ(GetGameData().player.requestFlag, 0);
}

TEST_F(EventActionTest, ThePauseAndTheHeroEndingsOutsideAHeroStory) {
    StrategyLoopMode = kLoopRun;
    GetGameData().state.scenarioNo = 0;
    // The mark is set by the last line of the list, so it shows that none of the three actions
    // before it ended the list.
    Act("do 1730\ndo 1740\ndo 1750\ndo 20 0 1\n");
    EXPECT_EQ(GetEventMark(0), 1) << "the list went on";
    StrategyLoopMode = kLoopRun;
}

TEST_F(EventActionTest, TheSteppersTableKeepsItsOrder) {
    // The array type fixes the number of steppers at 39, so a table of another length does not
    // compile. Code 991 stands twice in a row, and both places belong to the order kept.
    const std::array<std::int32_t, 39> codes = EventEntryActionStepperCodes();
    EXPECT_EQ(codes[16], 991);
    EXPECT_EQ(codes[17], 991);
    EXPECT_EQ(codes[18], 993);
    EXPECT_EQ(codes[38], 1750);
    for (const EventRecordSize& e : kEventActionSizes) {
        EXPECT_GE(e.bytes, 4) << e.code;
        EXPECT_LE(e.bytes, 24) << e.code;
    }
}

}  // namespace
}  // namespace zorel::test
