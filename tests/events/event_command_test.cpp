// The command records and their dispatcher: the one table of codes and sizes, a walk over every
// code, the tests that choose a block, and the commands on variables, flags and the story state.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/item.h"
#include "data/story_fields.h"
#include "events/commands/command_families.h"
#include "events/commands/event_command.h"
#include "events/story/event_manager.h"
#include "events/story/event_result.h"
#include "events/story/event_state.h"
#include "tests/events/command_desk.h"
#include "tests/rules/test_world.h"
#include "turn/quest_fields.h"

namespace zorel::test {
namespace {

TEST(EventCommandTableTest, HoldsEveryCodeOnceWithItsSize) {
    // The expected codes are built in ascending order and compared by index, so the table has to
    // be sorted as well as complete. That makes 251 codes up to 2560 (257 steps of ten less the
    // six gaps), 11 from 10000 on, and 99999: 263 in all.
    std::vector<std::int32_t> want;
    for (std::int32_t c = 0; c <= 2560; c += 10)
        if (c != 480 && c != 490 && c != 500 && c != 1370 && c != 1530 && c != 2550) want.push_back(c);
    for (std::int32_t c = 10000; c <= 10100; c += 10) want.push_back(c);
    want.push_back(99999);
    ASSERT_EQ(want.size(), kEventCommandCount);
    for (std::size_t i = 0; i < kEventCommandCount; ++i) {
        SCOPED_TRACE(want[i]);
        EXPECT_EQ(kEventCommandSizes[i].code, want[i]);
        // A size counts the code word too, so 4 bytes is a record without operands and 48 bytes is
        // a code with eleven.
        EXPECT_GE(kEventCommandSizes[i].bytes, 4);
        EXPECT_LE(kEventCommandSizes[i].bytes, 48);
        EXPECT_EQ(kEventCommandSizes[i].bytes % 4, 0);
    }
    // A few sizes the scripts of every pack depend on.
    const std::pair<std::int32_t, int> sizes[] = {{0, 4},     {10, 8},    {30, 24},   {570, 36},   {1040, 44},
                                                  {2320, 48}, {2490, 40}, {10020, 16}, {10060, 28}, {99999, 4}};
    for (const auto& [code, bytes] : sizes) EXPECT_EQ(EventCommandBytes(code), bytes) << code;
    // A size of 0 is how the table says that a number is no command. The list takes the gaps, a
    // number between two codes, and the neighbours of each range.
    for (const std::int32_t no : {-1, 5, 480, 1370, 2570, 9990, 10110, 99998}) EXPECT_EQ(EventCommandBytes(no), 0) << no;
}

TEST(EventCommandTableTest, EveryFamilyListsCodesOfTheTableOnce) {
    // One set serves all six families, so a code listed by two of them fails just like one listed
    // twice in the same family.
    std::set<std::int32_t> seen;
    for (const auto family : {FlowCommandHandlers(), StoryStateCommandHandlers(), OfficerCommandHandlers(),
                              WorldCommandHandlers(), PurseCommandHandlers(), ContestCommandHandlers()})
        for (const EventCommandHandlerEntry& e : family) {
            EXPECT_GT(EventCommandBytes(e.code), 0) << e.code;
            EXPECT_NE(e.run, nullptr) << e.code;
            EXPECT_TRUE(seen.insert(e.code).second) << e.code << " listed twice";
        }
    // The aliases run the handler of the code they stand for.
    const std::pair<std::int32_t, std::int32_t> aliases[] = {{10000, 70},  {10020, 90},   {10070, 830},
                                                             {10090, 1120}, {10100, 1130}};
    for (const auto& [alias, code] : aliases) EXPECT_EQ(FindEventCommandHandler(alias), FindEventCommandHandler(code));
}

// Every code once, operands all none: each record hands on the one after it (99999 itself, a
// value that is no command nothing), and none is written.
// The result dialog is read at once.
class EventCommandWalkTest : public CommandWorldTest {
protected:
    void SetUp() override {
        CommandWorldTest::SetUp();
        InstallEventResultDouble([](const std::string&) {});
    }
    // The double is set outside the fixture, so it is taken out again here and does not reach the
    // tests that follow.
    void TearDown() override { InstallEventResultDouble(nullptr); }
};

TEST_F(EventCommandWalkTest, EveryCodeHandsOnTheRecordAfterIt) {
    std::vector<std::uint8_t> script;
    std::vector<std::size_t> starts;
    // Lays all records end to end as little-endian words, the code first and -1 in every operand.
    // Code 30, for example, takes 24 bytes: 1E 00 00 00 and then twenty bytes of FF.
    for (const EventCommandSize& e : kEventCommandSizes) {
        // Offsets are kept and not pointers, because the vector may move its bytes while it grows.
        starts.push_back(script.size());
        for (int w = 0; w < e.bytes / 4; ++w) {
            const auto v = static_cast<std::uint32_t>(w == 0 ? e.code : -1);
            for (int b = 0; b < 4; ++b) script.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
        }
    }
    const std::vector<std::uint8_t> before = script;
    for (std::size_t i = 0; i < kEventCommandCount; ++i) {
        const EventCommandSize& e = kEventCommandSizes[i];
        SCOPED_TRACE(e.code);
        // Each code gets a new runner, so a block chosen by one record, or a script ended by it,
        // has no effect on the next.
        desk.runner = CommandRunner{};
        desk.runner.blockCount = 3;
        EventCommandScope scope{desk.context, desk.runner};
        const std::uint8_t* at = script.data() + starts[i];
        // The record is handed over with everything that follows it up to the end of the script,
        // so the step to the next record has to come from the table's size and not from the length
        // given.
        const std::uint8_t* next = DispatchEventCommand(EventCommand(at, script.size() - starts[i]), scope);
        EXPECT_EQ(next, e.code == kEventCommandEndBlock ? at : at + e.bytes);
    }
    EXPECT_EQ(script, before);
    desk.runner = CommandRunner{};
    desk.runner.blockCount = 3;
    EventCommandScope scope{desk.context, desk.runner};
    const std::array<std::uint8_t, 4> no{0x5A, 0x05, 0, 0};  // 1370
    EXPECT_EQ(DispatchEventCommand(EventCommand(no.data(), no.size()), scope), nullptr);
    // The end of a script is expressed as a current block equal to the block count, one past the
    // last block. With three blocks that is 3.
    EXPECT_EQ(desk.runner.currentBlock, 3u) << "the script ends";
}

// The tests that choose a block: T is block 1, F block 2, no jump leaves block 0.
class EventCommandFlowTest : public CommandWorldTest {
protected:
    // The block the record leaves the runner at, from block 0 of ten.
    int Branch(const std::vector<std::int32_t>& words) {
        // The record gets the full size the table gives, filled with zeros, so operands left out
        // of a case read 0. Words beyond that size fail the expectation and are not written.
        std::vector<std::uint8_t> record(static_cast<std::size_t>(EventCommandBytes(words[0])), 0);
        EXPECT_LE(words.size() * 4, record.size()) << words[0];
        for (std::size_t i = 0; i < words.size() && i * 4 < record.size(); ++i)
            for (std::size_t b = 0; b < 4; ++b)
                record[i * 4 + b] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(words[i]) >> (8 * b));
        // Ten blocks leave room for the jump targets used below, and they make the end of the
        // script visible as 10, which no jump to a real block can give.
        desk.runner.blockCount = 10;
        desk.runner.currentBlock = 0;
        // The scope uses the desk's own context, so the tests see what earlier desk.Run calls and
        // direct writes left there.
        EventCommandScope scope{desk.context, desk.runner};
        (void)DispatchEventCommand(EventCommand(record.data(), record.size()), scope);
        // The choice is read from the runner; the pointer the dispatcher returns doesn't tell
        // which block was chosen.
        return static_cast<int>(desk.runner.currentBlock);
    }
};

constexpr int kT = 1;
constexpr int kF = 2;
// Differs from both targets, so a record that simply goes on can't pass for one that answered
// false.
constexpr int kStay = 0;

TEST_F(EventCommandFlowTest, JumpsAndTestsOnTheRunningEvent) {
    desk.context.flags = 1u << 31;
    // Variable 63 is the last one. The cases read it and then 64, which reads 0 and so still
    // passes a comparison with 0.
    desk.context.variables[5] = 3;
    desk.context.variables[63] = 8;
    struct Case {
        const char* what;
        std::vector<std::int32_t> words;
        int block;
    };
    // The operand after the variable's number is the comparison: 2 is equal and 0 is less than, so
    // 3 < 3 is false, and an unknown one such as 5 is false whatever the values.
    const std::vector<Case> cases = {
        {"jump", {10, 7}, 7},
        {"end", {0}, 10},
        {"flag 31 set", {20, 31, kT, kF}, kT},
        {"flag 30 clear", {20, 30, kT, kF}, kF},
        {"flag 32 is no flag", {20, 32, kT, kF}, kF},
        {"variable 5 == 3", {30, 5, 2, 3, kT, kF}, kT},
        {"variable 5 < 3", {30, 5, 0, 3, kT, kF}, kF},
        {"an operator of 5 is false", {30, 5, 5, 3, kT, kF}, kF},
        {"variable 63 is read", {30, 63, 2, 8, kT, kF}, kT},
        {"variable 64 reads 0", {30, 64, 2, 0, kT, kF}, kT},
        {"three ways on 3 goes on", {890, 5, 4, 5, 6}, kStay},
        {"the skip jump in a played event goes on", {1280, 4}, kStay},
        {"no quest in progress", {1910, kT, kF}, kF},
        {"no quest: not paid", {2520, kT, kF}, kF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Branch(c.words), c.block);
    }
    desk.context.flags2 = EventContext::kSkipBit;
    EXPECT_EQ(Branch({1280, 4}), 4) << "a skipped event jumps";
    // With the variable at 1 the three-way jump takes the second of its targets 4, 5 and 6. At 3,
    // as in the table above, there is no target left and the script goes on.
    desk.context.variables[5] = 1;
    EXPECT_EQ(Branch({890, 5, 4, 5, 6}), 5);
}

TEST_F(EventCommandFlowTest, TheDateTestCountsMonthsFromOne) {
    world.SetYear(200);
    struct Case {
        int day;
        std::vector<std::int32_t> words;
        int block;
    };
    // Thirty days make a month: day 120 has index 4 and is month 5, while day 90 is month 4 and
    // too early. Day 360, twelve months on, still passes. The last number before the targets is
    // the mode. Mode 1 looks at the year alone, so month 0 does no harm; mode 2 looks at the month
    // alone, so year 0 does none. Mode 3 is false even though year 200 and month 1 both fit.
    const std::vector<Case> cases = {
        // Mode 0 from the fifth month of year 200 on (month index 4).
        {4 * 30, {910, 3, 200, 5, 0, kT, kF}, kT},
        {3 * 30, {910, 3, 200, 5, 0, kT, kF}, kF},
        {360 + 0, {910, 3, 200, 5, 0, kT, kF}, kT},
        {0, {910, 2, 200, 0, 1, kT, kF}, kT},
        {11 * 30, {910, 2, 0, 12, 2, kT, kF}, kT},
        {0, {910, 2, 200, 1, 3, kT, kF}, kF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        world.SetDay(c.day);
        EXPECT_EQ(Branch(c.words), c.block);
    }
}

TEST_F(EventCommandFlowTest, TestsOnTheWorldsOfficersCitiesAndForces) {
    desk.context.officerSlots[0] = World::kCao;
    desk.context.officerSlots[1] = World::kWander;
    // 2330 compares an officer's class. This merit brings Li to class 0, while Wander, who is
    // free, and Cao, who rules, read 9 instead of a class earned by merit.
    GetGameData().bushous[World::kLi].merit = 20000;
    // Operands from 1300 on name a slot of the running event in place of an officer, so 1300
    // stands for Cao and 1301 for Wander here.
    constexpr int kSlot0 = 1300;
    constexpr int kSlot1 = 1301;
    constexpr int kNone = -1;
    struct Case {
        const char* what;
        std::vector<std::int32_t> words;
        int block;
    };
    // In 570, 580 and 590 the operand after the subject is the mode: 0 needs all criteria, 1 needs
    // any. A criterion out of range, such as 99 or 999, is left out. With nothing left, "all"
    // therefore holds and "any" fails. An invalid subject is false in either mode. 2540 takes two
    // forces and then two excluded officers: Xun serves Wei, the second force, and passes until he
    // is named as excluded.
    const std::vector<Case> cases = {
        {"slot 0 holds Cao", {270, 0, World::kCao, kT, kF}, kT},
        {"slot 0 is not Xun", {270, 0, World::kXun, kT, kF}, kF},
        {"an empty slot equals none", {270, 5, kNone, kT, kF}, kT},
        {"all: every criterion out of range", {570, World::kXun, 0, 99, 999, 999, 99, kT, kF}, kT},
        {"all: force Wei and city Xuchang", {570, World::kCao, 0, 99, World::kWei, World::kXuchang, 99, kT, kF}, kT},
        {"all: force Shu fails", {570, World::kCao, 0, 99, World::kShu, World::kXuchang, 99, kT, kF}, kF},
        {"any: force Shu or city Xuchang", {570, World::kCao, 1, 99, World::kShu, World::kXuchang, 99, kT, kF}, kT},
        {"any: nothing given", {570, World::kCao, 1, 99, 999, 999, 99, kT, kF}, kF},
        {"an officer of none", {570, kNone, 0, 99, 999, 999, 99, kT, kF}, kF},
        {"Xuchang owned by Wei", {580, World::kXuchang, 1, World::kWei, 9, kT, kF}, kT},
        {"all: Xuchang owned, not by Shu", {580, World::kXuchang, 0, World::kShu, 9, kT, kF}, kF},
        {"all: Luoyang has no owner", {580, World::kLuoyang, 0, 999, 1, kT, kF}, kT},
        {"any: Luoyang owned", {580, World::kLuoyang, 1, 999, 0, kT, kF}, kF},
        {"an invalid city", {580, 999, 1, 999, 1, kT, kF}, kF},
        {"Wei has a ruler", {590, World::kWei, 1, 0, 999, kNone, kT, kF}, kT},
        {"all: Wei, Xuchang and Cao", {590, World::kWei, 0, 9, World::kXuchang, World::kCao, kT, kF}, kT},
        {"all: Wei's ruler is not Liu", {590, World::kWei, 0, 9, 999, World::kLiu, kT, kF}, kF},
        {"all: Wei does not own Xinye", {590, World::kWei, 0, 9, World::kXinye, kNone, kT, kF}, kF},
        {"Xuchang's level 2 exists", {740, World::kXuchang, 12, 2, 0, kT, kF}, kF},
        {"Liu and Guan are sworn", {920, World::kLiu, World::kGuan, 0, kT, kF}, kT},
        {"Cao and Bian are spouses", {920, World::kCao, World::kBian, 1, kT, kF}, kT},
        {"Cao and Pi: parent and child", {920, World::kCao, World::kPi, 2, kT, kF}, kT},
        {"one officer of none", {920, World::kCao, kNone, 2, kT, kF}, kF},
        {"a relation of 5", {920, World::kLiu, World::kGuan, 5, kT, kF}, kF},
        {"the free Wander's class reads 9", {2330, 2, kSlot1, 9, kT, kF}, kT},
        {"Cao the ruler's class reads 9", {2330, 2, kSlot0, 9, kT, kF}, kT},
        {"Li's merit reaches class 0", {2330, 2, World::kLi, 0, kT, kF}, kT},
        {"Xun serves Wei", {2540, World::kXun, World::kShu, World::kWei, kNone, kNone, kT, kF}, kT},
        {"Xun excluded", {2540, World::kXun, World::kShu, World::kWei, World::kXun, kNone, kT, kF}, kF},
        {"Wander serves nobody", {2540, kSlot1, World::kShu, World::kWei, kNone, kNone, kT, kF}, kF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Branch(c.words), c.block);
    }
}

// The item test: mode 0 needs the holder officer and the holder force both, mode 1 either, any
// other mode none.
TEST_F(EventCommandFlowTest, TheItemHolderTestsModesNeedBothOrEither) {
    CItem& item = world.Game().items[3];
    item.id = 3;
    // Both holders are filled so that each can match or miss on its own: Cao with Shu passes mode
    // 1 through the officer alone, and Liu with Wei through the force alone.
    item.ownerId = static_cast<std::uint16_t>(World::kCao);
    item.holderPlace = static_cast<std::uint8_t>(World::kWei);
    struct Case {
        int mode;
        int officer;
        int force;
        int block;
    };
    for (const Case c : {Case{0, World::kCao, World::kWei, kT}, Case{0, World::kCao, World::kShu, kF},
                         Case{0, World::kLiu, World::kWei, kF}, Case{1, World::kCao, World::kShu, kT},
                         Case{1, World::kLiu, World::kWei, kT}, Case{1, World::kLiu, World::kShu, kF},
                         Case{2, World::kCao, World::kWei, kF}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " officer " << c.officer << " force " << c.force);
        EXPECT_EQ(Branch({2360, 3, c.mode, c.officer, c.force, kT, kF}), c.block);
    }
    // Officer and force are those of item 3, so only the item number can make this false.
    EXPECT_EQ(Branch({2360, 400, 0, World::kCao, World::kWei, kT, kF}), kF) << "no such item";
}

// The quest's payment test: a quest in progress and a purse of at least its amount, the purse read
// within 0..500000 and the amount within 0..5000000.
TEST_F(EventCommandFlowTest, TheQuestIsPaidWhenThePurseHoldsItsAmount) {
    CPlayer& p = world.Game().player;
    struct Case {
        int purse;
        std::uint32_t amount;
        int block;
    };
    // The purse is written directly and may exceed its limit. 700000 reads as 500000, which pays
    // an amount of 500000 but not 500001.
    for (const Case c : {Case{300, 300, kT}, Case{299, 300, kF}, Case{0, 0, kT}, Case{500000, 600000, kF},
                         Case{700000, 500000, kT}, Case{700000, 500001, kF}}) {
        SCOPED_TRACE(testing::Message() << c.purse << " " << c.amount);
        quest_fields::QuestId(p) = 4;
        quest_fields::QuestAmount(p) = c.amount;
        p.money = c.purse;
        EXPECT_EQ(Branch({2520, kT, kF}), c.block);
        // 1910 asks only whether a quest is in progress, so it stays true in the rows where the
        // payment test fails.
        EXPECT_EQ(Branch({1910, kT, kF}), kT) << "a quest in progress";
    }
    quest_fields::QuestId(p) = 255;
}

TEST_F(EventCommandFlowTest, TestsOnTheLastingStateReadWhatTheCommandsStored) {
    // Each value is stored by a command and read back by the test command that belongs to it: 2260
    // with 2300, 2250 with 2280, 2270 with 2290, and 2240 with 2220. The pairs must agree on the
    // index and on where the value is kept.
    desk.Run({2260, 4, 200, 0});
    EXPECT_EQ(Branch({2300, 4, 2, 200, kT, kF}), kT);
    // An index past the end is false here, unlike variable 64 in test 30, which reads as 0 and can
    // pass.
    EXPECT_EQ(Branch({2300, 32, 1, 0, kT, kF}), kF) << "value 32 is no value";
    desk.Run({2250, 7, 30});
    EXPECT_EQ(Branch({2280, 7, 3, 30, kT, kF}), kT);
    EXPECT_EQ(Branch({2280, 64, 1, 0, kT, kF}), kF);
    EXPECT_EQ(Branch({2290, 2, kT, kF}), kF);
    desk.Run({2270, 2, 0x101});
    EXPECT_EQ(GetEventMark(2), 1) << "the low byte";
    EXPECT_EQ(Branch({2290, 2, kT, kF}), kT);
    EXPECT_EQ(Branch({2220, 99, kT, kF}), kF);
    desk.Run({2240, 99, 1});
    EXPECT_EQ(Branch({2220, 99, kT, kF}), kT);
    EXPECT_EQ(Branch({2220, 100, kT, kF}), kF);
}

using EventCommandStoryStateTest = EventCommandFlowTest;

TEST_F(EventCommandStoryStateTest, VariablesNeverGoBelowZeroAndIndexesPast63AreLeftAlone) {
    struct Case {
        std::int32_t start;
        std::int32_t value;
        std::int32_t mode;
        std::int32_t after;
    };
    // Mode 1 adds and the other modes set: 3 - 5 is held at 0, 3 + 4 gives 7, and mode 2 with 9
    // gives 9. Adding 1 to the largest value leaves it there, so the sum must not be allowed to
    // wrap.
    const Case cases[] = {{3, -5, 1, 0}, {3, 4, 1, 7}, {3, -5, 0, 0}, {3, 9, 2, 9}, {INT32_MAX, 1, 1, INT32_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        desk.context.variables[10] = c.start;
        desk.Run({40, 10, c.value, c.mode});
        EXPECT_EQ(desk.context.variables[10], c.after);
    }
    // The whole array is compared, so a write that lands in another variable is found too, not
    // just one at the index given.
    const auto before = desk.context.variables;
    desk.Run({40, 64, 5, 0});
    desk.Run({50, 64, 10, 1, 2, 3, 4, 5});
    desk.Run({40, -1, 5, 0});
    EXPECT_EQ(desk.context.variables, before);
}

TEST_F(EventCommandStoryStateTest, TheDaysDrawStaysTheSameForTheSameKeys) {
    // The day is fixed first because the draw depends on it as well as on the five keys at the end
    // of the record. The target variable is not part of the draw: 1 and 2 receive the same number.
    // The operand after it is the range, so 10 gives 0..9 and 1 can only give 0.
    world.SetDay(40);
    desk.Run({50, 1, 10, 1, 2, 3, 4, 5});
    const std::int32_t first = desk.context.variables[1];
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 10);
    desk.Run({50, 2, 10, 1, 2, 3, 4, 5});
    EXPECT_EQ(desk.context.variables[2], first);
    desk.Run({50, 3, 1, 1, 2, 3, 4, 5});
    EXPECT_EQ(desk.context.variables[3], 0);
}

TEST_F(EventCommandStoryStateTest, FlagsCountersValuesAndStoryFields) {
    // Setting a flag wraps its number at 32, so 33 becomes 1 and the word reads 2. Test 20 doesn't
    // wrap: for it flag 32 is no flag.
    desk.Run({60, 33, 1});
    EXPECT_EQ(desk.context.flags, 2u) << "bit 33 is bit 1";
    desk.Run({60, 1, 0});
    EXPECT_EQ(desk.context.flags, 0u);
    desk.Run({2440, World::kCao, 4, 1});
    EXPECT_EQ(desk.context.flags, 0u) << "Cao is not the player's officer";
    // The player plays Xun, so this record takes effect and sets bit 4, which is 16.
    desk.Run({2440, World::kXun, 4, 1});
    EXPECT_EQ(desk.context.flags, 16u);

    desk.Run({2250, 3, 500});
    // A counter value out of range is refused and not cut down, so the 500 stored before stays.
    desk.Run({2250, 3, 70000});
    EXPECT_EQ(GetEventCounter(3), 500);
    desk.Run({2310, 3, 2});
    TickEventCounters();
    EXPECT_EQ(GetEventCounter(3), 500) << "state 2 changes nothing";
    // State 0 lets the counter run, one up for each tick, so two ticks take 500 to 502. State 1
    // stops it again and keeps the count.
    desk.Run({2310, 3, 0});
    TickEventCounters();
    TickEventCounters();
    EXPECT_EQ(GetEventCounter(3), 502);
    desk.Run({2310, 3, 1});
    TickEventCounters();
    EXPECT_EQ(GetEventCounter(3), 502);

    struct Case {
        std::int32_t start;
        std::int32_t amount;
        std::int32_t mode;
        int after;
    };
    // Unlike the counters, values are held within 0..255: 250 + 10 gives 255 and 250 - 300 gives
    // 0. Mode 0 sets and has the same limits, so 300 becomes 255 and -3 becomes 0.
    const Case cases[] = {{250, 10, 1, 255}, {250, -300, 1, 0}, {10, -4, 1, 6}, {10, 300, 0, 255}, {10, -3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        SetEventValue(6, c.start);
        desk.Run({2260, 6, c.amount, c.mode});
        EXPECT_EQ(GetEventValue(6), c.after);
    }

    // The three commands write separate groups of story bits: 2060 group 0, 2380 group 1 and 2240
    // group 2. 2060 has no value operand and can only set, while 2380 also clears.
    GameStateBlock& s = GetGameData().state;
    desk.Run({2060, 99});
    desk.Run({2060, 100});
    desk.Run({2380, 5, 1});
    desk.Run({2240, 0, 1});
    EXPECT_TRUE(TestStoryBit(s, 0, 99));
    EXPECT_TRUE(TestStoryBit(s, 1, 5));
    EXPECT_TRUE(TestStoryBit(s, 2, 0));
    desk.Run({2380, 5, 0});
    EXPECT_FALSE(TestStoryBit(s, 1, 5));
    desk.Run({1110, 65535});
    // One past the 16-bit range is ignored, so the value stays 65535 and does not wrap to 0.
    desk.Run({1110, 65536});
    EXPECT_EQ(GetStoryValue(s), 65535);
    // Any value other than 0 turns the switch on.
    desk.Run({2210, 7});
    EXPECT_TRUE(GetStorySwitch(s));
    desk.Run({2210, 0});
    EXPECT_FALSE(GetStorySwitch(s));
}

}  // namespace
}  // namespace zorel::test
