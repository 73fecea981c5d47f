// The battle record's small tables read through their accessors: good indexes read the field,
// bad ones (negative or beyond the table) the fixed answers, and bad setters change nothing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "battle/order_queue.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

// There are three missions, 0 to 2, so 3 is the first bad index. A bad index answers -1 for the
// argument and the target, and a stored 0xFF argument reads the same, so -1 alone doesn't tell a
// caller which it was.
TEST(BattleRecordAccessors, MissionsReadTheirBytesSignedAndBadIndexesTheFixedAnswers) {
    CBattle battle;
    battle.timers[1].state = 2;
    battle.timers[1].next = 7;
    battle.timers[1].markA = 0xFF;
    battle.timers[1].markB = 5;
    battle.timers[1].values[1] = 412;
    EXPECT_EQ(battle.GetWarMissionState(1), 2);
    EXPECT_EQ(battle.GetWarMissionKind(1), 7);
    EXPECT_EQ(battle.GetWarMissionArg1(1), -1) << "the byte is sign-extended";
    EXPECT_EQ(battle.GetWarMissionTarget(1), 5);
    EXPECT_EQ(battle.GetWarMissionTimeLimit(1), 412);
    for (int bad : {3, -1, 1000}) {
        EXPECT_EQ(battle.GetWarMissionKind(bad), 11) << bad;
        EXPECT_EQ(battle.GetWarMissionState(bad), 4) << bad;
        EXPECT_EQ(battle.GetWarMissionArg1(bad), -1) << bad;
        EXPECT_EQ(battle.GetWarMissionTarget(bad), -1) << bad;
        EXPECT_EQ(battle.GetWarMissionTimeLimit(bad), 0) << bad;
    }
}

TEST(BattleRecordAccessors, ZoneLevelsAreSignedBytes) {
    CBattle battle;
    // The range runs to both ends of a signed byte.
    for (const int level : {-1, 0, 5, 127, -128}) {
        battle_field::SetZoneKind(battle, 2, level);
        EXPECT_EQ(battle_field::GetZoneKind(battle, 2), level);
    }
    battle_field::SetZoneKind(battle, 2, -1);
    // Read as unsigned, -1 would be 255 and would pass a test for level 5 or more.
    EXPECT_LT(battle_field::GetZoneKind(battle, 2), 5) << "a level below 0 is not an engine zone";
    EXPECT_EQ(battle_field::GetZoneKind(battle, 5), -1) << "zones 0-4 only";
}

TEST(BattleRecordAccessors, PlacementEntriesAndPointPairs) {
    CBattle battle;
    // 24 is the last placement entry; 25 is refused below.
    battle.SetWarGroupPosition(24, 1.0f, 2.0f, 3.0f);
    battle.SetWarGroupSide(24, 1);
    EXPECT_EQ(battle.entries[24].owner, 1);
    float p[4];
    battle.GetWarGroupPointA(3, p);
    EXPECT_EQ(p[3], 1.0f) << "a good pair has w 1";

    // Copied after the good writes, so the comparison at the end also shows that entry 24 kept its
    // values.
    const CBattle before = battle;
    // -1 turns into the largest unsigned value, so it is beyond the table just as 25 is.
    for (unsigned bad : {25u, static_cast<unsigned>(-1)}) {
        battle.SetWarGroupPosition(bad, 9.0f, 9.0f, 9.0f);
        battle.SetWarGroupSide(bad, 0);
        EXPECT_EQ(battle.GetWarGroupDirection(bad), 0.0f);
        for (auto get : {&CBattle::GetWarGroupPointA, &CBattle::GetWarGroupPointB}) {
            // Filled with 7 first, so the zeros prove that the getter writes all four floats on a
            // bad index and doesn't leave the caller's buffer as it was.
            std::array<float, 4> q{7.0f, 7.0f, 7.0f, 7.0f};
            (battle.*get)(bad, q.data());
            EXPECT_EQ(q, (std::array<float, 4>{0.0f, 0.0f, 0.0f, 0.0f})) << "a bad pair reads zeros, w too";
        }
    }
    for (std::size_t i = 0; i < CBattle::kEntryCount; ++i) {
        EXPECT_EQ(std::memcmp(&battle.entries[i], &before.entries[i], sizeof(BattleEntryRecord)), 0) << i;
    }
}

TEST(BattleRecordAccessors, SlotBytesAndBitSets) {
    CBattle battle;
    battle.headerBytes2[4] = 0xFE;
    EXPECT_EQ(battle.GetWarSlotByte(4), -2);
    EXPECT_EQ(battle.GetWarSlotByte(5), -1);
    EXPECT_EQ(battle.GetWarSlotByte(-1), -1);

    // Every set is filled with ones, so a read that strayed into a neighbouring record would give
    // a nonzero answer and fail the checks below.
    for (auto& plan : battle.plans) plan.bytes.fill(0xFF);
    EXPECT_NE(battle.TestWarEntryBit(7, 287), 0);
    // Bit 287 is byte 35, bit 7, hence the mask 0x80. The result is that masked byte and not 1, so
    // callers should compare it with 0.
    EXPECT_EQ(battle.TestWarEntryBit(7, 287), 0x80) << "the masked byte";
    // Bit 10 is byte 1, bit 2, which is 0x04; bit 9 has the mask 0x02 in the same byte and reads
    // 0.
    battle.plans[2].bytes[1] = 0x04;
    EXPECT_NE(battle.TestWarEntryBit(2, 10), 0);
    EXPECT_EQ(battle.TestWarEntryBit(2, 9), 0);
    for (int n : {0, 100, 287}) EXPECT_EQ(battle.TestWarEntryBit(8, n), 0) << "set 8 is outside";
    // A bit beyond the set would read the next record's bytes: it reads nothing.
    for (int n : {288, 300, -1}) EXPECT_EQ(battle.TestWarEntryBit(0, n), 0) << n;
}

TEST(BattleRecordAccessors, PlayerPointsStopAt65535AndIgnoreNegativeAmounts) {
    struct Case {
        int start;
        int amount;
        int expected;
    };
    // The points are kept in 16 bits, so the sum has to be limited before it is stored: 65530 + 10
    // = 65540 would wrap to 4, and 70000 to 4464. 65524 + 10 = 65534 still fits and is kept
    // exactly.
    for (const Case& c : {Case{65530, 10, 65535}, Case{65524, 10, 65534}, Case{100, -5, 100}, Case{0, 70000, 65535}}) {
        CBattle battle;
        battle.headerWords[0] = static_cast<std::uint16_t>(c.start);
        battle.AddWarPlayerPoints(c.amount);
        EXPECT_EQ(battle.GetWarPlayerPoints(), c.expected) << c.start << " + " << c.amount;
    }
}

// Clearing a unit's orders empties each of the twelve slots field by field and leaves the
// record's bytes around the slots as they were.
TEST(BattleRecordAccessors, ClearingAUnitsOrdersEmptiesEverySlotAndNothingElse) {
    CBattleButai record;
    // Every field of a slot gets a value unlike its empty one, so a field the clearing missed
    // would show.
    for (BattleButaiTrack& t : record.tracks) {
        t.state = {7, 9};
        t.valueA = 12;
        t.valueB = 34;
        t.marks = {1, 2, 3, 4, 5, 6};
        t.weight = 2.5f;
        t.tail = 8;
    }
    // Bytes outside the slots get values of their own, to catch a clearing that runs too wide.
    record.trackByte = 42;
    record.counterBytes = {5, 6, 7};
    record.slotWords[0] = 77;
    ClearWarUnitOrders(&record);
    for (int n = 0; n < 12; ++n) {
        const BattleButaiTrack& t = record.tracks[static_cast<std::size_t>(n)];
        // An empty slot is not one repeated byte: the state is 0, both values and the weight are
        // -1, and the marks and tail are 255. Filling the slot with zeros or with 0xFF would
        // therefore be wrong.
        EXPECT_EQ(battle_order_field::GetKind(t), 0) << n;
        EXPECT_EQ(t.state[1], 0) << n;
        EXPECT_EQ(t.valueA, -1) << n;
        EXPECT_EQ(t.valueB, -1) << n;
        EXPECT_EQ(t.marks, (std::array<std::uint8_t, 6>{255, 255, 255, 255, 255, 255})) << n;
        EXPECT_FLOAT_EQ(t.weight, -1.0f) << n;
        EXPECT_EQ(t.tail, 255) << n;
    }
    EXPECT_EQ(record.trackByte, 42);
    EXPECT_EQ(record.counterBytes, (std::array<std::uint8_t, 3>{5, 6, 7}));
    EXPECT_EQ(record.slotWords[0], 77);
    // A null record is accepted and does nothing; coming back from the call is the whole check.
    ClearWarUnitOrders(nullptr);
}

}  // namespace
