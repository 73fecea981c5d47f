// The story events' lasting state: the accessors' ranges, the daily advance of the counters and
// the record's place in a save.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/call_log.h"
#include "data/game.h"
#include "data/scenario_flow.h"
#include "events/story/event_state.h"

namespace {

// Checks the event accessors against the scenario flow record in the shared game data. The first
// four cases call the free functions and then look at the record's arrays, the getters or both, so
// a refused write shows up as an unchanged slot. Because that record is global, the game data is
// reset around every case. The last case works on local records and passes them through an
// in-memory archive.
class ScenarioFlowTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }
    static CScenarioFlow& Flow() { return GetGameData().scenarioFlow; }
};

TEST_F(ScenarioFlowTest, CountersAndValuesTakeOnlyWhatFitsTheirWidth) {
    struct Case {
        int index;
        int value;
        int counterAfter;  // from 5
        int valueAfter;    // from 5
    };
    // Counters hold 16 bits and values 8, so one number can fit the first and not the second: 256
    // is stored in counter 3 while value 3 stays 5. A number too large is refused whole, not cut
    // down: 70000 leaves 5, not 4464.
    const Case cases[] = {
        {0, 65535, 65535, 5}, {0, 70000, 5, 5}, {0, -1, 5, 5},  {3, 255, 255, 255},
        {3, 256, 256, 5},     {63, 0, 0, 5},    {64, 9, 5, 5},  {-1, 9, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.value);
        ResetGameData();
        for (int i = 0; i < CScenarioFlow::kCounters; ++i) Flow().counters[static_cast<std::size_t>(i)] = 5;
        for (int i = 0; i < CScenarioFlow::kValues; ++i) Flow().values[static_cast<std::size_t>(i)] = 5;
        SetEventCounter(c.index, c.value);
        SetEventValue(c.index, c.value);
        // An index outside the array has no slot of its own, so slot 0 is read instead; its 5
        // shows that the bad write did not land there.
        const int probe = c.index >= 0 && c.index < 64 ? c.index : 0;
        EXPECT_EQ(Flow().counters[static_cast<std::size_t>(probe)], c.counterAfter);
        if (c.index >= 0 && c.index < 32) {
            EXPECT_EQ(Flow().values[static_cast<std::size_t>(c.index)], c.valueAfter);
        }
    }
    // Out of range a read answers 0.
    Flow().values[0] = 9;
    // Slot 0 holds 9 so that a read which clamped its bad index to 0 would return 9 and fail.
    Flow().marks[0] = 9;
    EXPECT_EQ(GetEventCounter(64), 0);
    EXPECT_EQ(GetEventValue(32), 0);
    EXPECT_EQ(GetEventValue(-1), 0);
    EXPECT_EQ(GetEventMark(32), 0);
    EXPECT_EQ(GetEventMark(0), 9);
}

TEST_F(ScenarioFlowTest, AddingToAValueStopsAtZeroAndRefusesAboveTheByte) {
    struct Case {
        int start;
        int amount;
        int after;
    };
    // The two ends differ: 10 - 300 stops at 0, but 10 + 250 = 260 leaves the old 10 instead of
    // stopping at 255.
    const Case cases[] = {{10, -300, 0}, {10, 250, 10}, {10, 245, 255}, {10, -9, 1}, {10, -10, 0}, {0, 1, 1}, {200, 0, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.amount);
        Flow().values[7] = static_cast<std::uint8_t>(c.start);
        AddEventValue(7, c.amount);
        EXPECT_EQ(GetEventValue(7), c.after);
    }
    AddEventValue(32, 5);
    AddEventValue(-1, 5);
    EXPECT_EQ(Flow().values[0], 0);
}

TEST_F(ScenarioFlowTest, TheOccurredSetHoldsOneBitPerEvent) {
    MarkEventOccurred(1023);
    EXPECT_TRUE(IsEventOccurred(1023));
    // Event 1023 is 127 * 8 + 7, so it sits in the top bit of byte 127; event 9 is bit 1 of byte
    // 1.
    EXPECT_EQ(Flow().occurred[127], 0x80);
    for (std::size_t i = 0; i < 127; ++i) EXPECT_EQ(Flow().occurred[i], 0) << i;
    MarkEventOccurred(9);
    EXPECT_EQ(Flow().occurred[1], 0x02);
    EXPECT_FALSE(IsEventOccurred(8));
    EXPECT_FALSE(IsEventOccurred(1024));
    EXPECT_FALSE(IsEventOccurred(-1));
    MarkEventOccurred(1024);
    MarkEventOccurred(-1);
    ClearEventOccurred(1023);
    EXPECT_FALSE(IsEventOccurred(1023));
    EXPECT_TRUE(IsEventOccurred(9));
}

TEST_F(ScenarioFlowTest, SwitchedOnCountersCountTheDaysAndStopAtTheTop) {
    SetEventSwitch(0, 1);
    SetEventSwitch(1, 7);  // any nonzero byte runs it
    SetEventSwitch(2, 1);
    // One below the top: the first of three ticks reaches 65535 and the others must leave it
    // there, not wrap to 0.
    SetEventCounter(2, 65534);
    SetEventSwitch(64, 1);
    StartCallLog();
    for (int day = 0; day < 3; ++day) TickEventCounters();
    EXPECT_EQ(TakeCallLog(), (std::vector<std::string>{"TickEventCounters", "TickEventCounters", "TickEventCounters"}));
    StopCallLog();
    EXPECT_EQ(GetEventCounter(0), 3);
    EXPECT_EQ(GetEventCounter(1), 3);
    EXPECT_EQ(GetEventCounter(2), 65535);
    EXPECT_EQ(GetEventCounter(3), 0);
    EXPECT_EQ(GetEventSwitch(1), 7);
    // Switching off keeps the count at 3 and only stops it growing, while counter 1 goes on to 4.
    SetEventSwitch(0, 0);
    TickEventCounters();
    EXPECT_EQ(GetEventCounter(0), 3);
    EXPECT_EQ(GetEventCounter(1), 4);
}

TEST_F(ScenarioFlowTest, TheSaveHoldsTheFiveArraysInOrderAndReadsBackTheSame) {
    CScenarioFlow flow;
    flow.switches[0] = 0x11;
    flow.counters[0] = 0x2233;
    flow.counters[63] = 0x4455;
    flow.values[0] = 0x66;
    flow.marks[31] = 0x77;
    flow.occurred[127] = 0x88;
    std::vector<std::uint8_t> first(CScenarioFlow::kBodySize);
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, CScenarioFlow::kBodySize, first.data()));
    ASSERT_TRUE(flow.Serialize(out));
    EXPECT_EQ(out.Position(), CScenarioFlow::kBodySize);
    EXPECT_EQ(first[0], 0x11);
    EXPECT_EQ(first[64], 0x33);  // counters, least significant byte first
    EXPECT_EQ(first[65], 0x22);
    // Counter 63 starts 63 * 2 = 126 bytes into the counters, which follow the 64 switch bytes.
    EXPECT_EQ(first[64 + 126], 0x55);
    EXPECT_EQ(first[64 + 128], 0x66);
    EXPECT_EQ(first[64 + 128 + 32 + 31], 0x77);
    EXPECT_EQ(first[383], 0x88);

    CScenarioFlow back;
    CArchive in;
    ASSERT_TRUE(in.OpenReadOnly(ArchiveMode::Read, CScenarioFlow::kBodySize, first.data()));
    ASSERT_TRUE(back.Serialize(in));
    std::vector<std::uint8_t> second(CScenarioFlow::kBodySize);
    CArchive again;
    ASSERT_TRUE(again.Open(ArchiveMode::Write, CScenarioFlow::kBodySize, second.data()));
    ASSERT_TRUE(back.Serialize(again));
    // Comparing whole images also covers the bytes not checked one by one above.
    EXPECT_EQ(first, second);
    back.Clear();
    EXPECT_EQ(back.counters[63], 0);
    EXPECT_EQ(back.occurred[127], 0);
}

}  // namespace
