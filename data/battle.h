// The state of the field battle as a whole (the game holds one record): a header of values, a
// table of one byte per battlefield cell, the records of the two sides and of their groups,
// and the further tables of the battle's planning. The field battle and its computer side give
// the values their meaning; the record keeps them between frames and across a save, so that a
// battle in progress survives one. Plain fields only: the record lives inside the game data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/data_object.h"

struct BattleSideRecord {
    std::array<std::uint8_t, 4> marks{};
    std::uint16_t wordA = 0;
    std::array<std::uint8_t, 6> bytes{};
    std::uint16_t wordB = 0;
    std::array<std::uint8_t, 2> runtime{};   // not saved
};

// A group of one side: its number 0-49 (side 0 first) and its members and marks.
struct BattleGroupRecord {
    std::uint8_t number = 0;
    std::array<std::uint8_t, 14> members{};
    std::uint16_t wordA = 0;
    std::array<std::uint8_t, 7> bytes{};
    std::uint16_t wordB = 0;
    std::array<std::uint8_t, 8> marks{};
    std::array<std::int32_t, 2> values{};
};

// One of the eight plan records; its second 32-bit value travels twice.
struct BattlePlanRecord {
    std::uint8_t head = 0xFF;
    std::uint8_t kind = 0;
    std::uint16_t word = 0;
    std::int32_t valueA = 0;
    std::int32_t valueB = 0;
    std::array<std::uint8_t, 36> bytes{};
};

// One of the twenty-five placement records: 0-9 for side 0, 10-19 for side 1; `owner` 255
// marks a free one.
struct BattleEntryRecord {
    std::array<std::int32_t, 4> values{};
    std::uint8_t target = 0;
    std::uint8_t owner = 0xFF;
    std::uint16_t word = 0;
};

// One of the twenty-five task records: its number 0-24 and its values.
struct BattleTaskRecord {
    std::array<std::uint8_t, 4> head{};
    std::array<std::int32_t, 7> values{};
};

// One of the three timer records; state 4 is idle.
struct BattleTimerRecord {
    std::int16_t id = -1;
    std::uint8_t state = 4;
    std::uint8_t next = 11;
    std::uint8_t markA = 0xFF;
    std::uint16_t word = 0;
    std::uint8_t markB = 0xFF;
    std::array<std::int32_t, 2> values{};
    std::array<std::uint8_t, 4> tail{};
};

class CBattle : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;
    static constexpr std::uint32_t kSaveBytes = 69584;
    static constexpr std::size_t kCellCount = 65536;
    static constexpr std::size_t kGroupsPerSide = 25;
    static constexpr std::size_t kEntryCount = 25;
    static constexpr std::size_t kEntriesPerSide = 10;
    static constexpr std::size_t kTaskCount = 25;
    static constexpr std::size_t kTimerCount = 3;
    static constexpr std::uint8_t kTimerIdle = 4;

    CBattle();

    [[nodiscard]] RecordKind GetKind() const override;
    // The battle record never counts as in use through the base test.
    [[nodiscard]] bool IsValid() const override;
    // Everything to its default; the id stays (none unless 0).
    void Clear() override;
    // The 69584 bytes of the battle.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // A further operation of the battle records; it answers 0.
    [[nodiscard]] virtual int ExtraOperation() const;

    // Group n (0-24) of a side back to no members and marks; its number, its two 32-bit values
    // and its other bytes stay.
    void ClearGroup(int side, unsigned n);
    // Placement record n (0-24) zeroed and free.
    void ClearEntry(unsigned n);
    // The first free placement record of the side (0-9 for side 0, 10-19 for side 1), or -1.
    [[nodiscard]] int FindFreeSlot(int side) const;
    // Timer n (0-2) back to idle; its second value and last three bytes stay.
    void ClearTimer(unsigned n);
    [[nodiscard]] int CountTimersNotIn4() const;
    // Task n (0-24) back to its number and empty values; its third and fourth bytes stay.
    void ClearTask(unsigned n);

    // The small tables of the battle that its core, computer side and screen read each frame.
    // Each accessor checks its index (negative counts as beyond the table) and answers a fixed
    // value for a bad one; a setter with a bad index does nothing.
    // Mission n (0-2): state (4 for a bad n), kind (11), argument and target (-1), each its byte
    // sign-extended, and the day its time is up (0).
    static constexpr std::size_t kWarBitSets = 8;
    static constexpr int kWarBitsPerSet = 288;
    static constexpr std::size_t kWarSlotBytes = 5;
    [[nodiscard]] int GetWarMissionState(int mission) const;
    [[nodiscard]] int GetWarMissionKind(int mission) const;
    [[nodiscard]] int GetWarMissionArg1(int mission) const;
    [[nodiscard]] int GetWarMissionTarget(int mission) const;
    [[nodiscard]] int GetWarMissionTimeLimit(int mission) const;
    // Placement entry n (0-24): a siege weapon's position, facing and side. The point pair n
    // holds a shot's origin (A) and target (B): (x, y, z, 1), or (0, 0, 0, 0) for a bad n.
    void SetWarGroupPosition(unsigned row, float x, float y, float z);
    void SetWarGroupSide(unsigned row, int side);
    [[nodiscard]] float GetWarGroupDirection(unsigned row) const;
    void GetWarGroupPointA(unsigned row, float out[4]) const;
    void GetWarGroupPointB(unsigned row, float out[4]) const;
    // Slot byte n (0-4), sign-extended; -1 for a bad n.
    [[nodiscard]] int GetWarSlotByte(int slot) const;
    // Bit n of set s (0-7, 0-287): nonzero when set; 0 for a set or a bit outside, which reads
    // nothing.
    [[nodiscard]] int TestWarEntryBit(int set, int bit) const;
    // The player's point total grows by a non-negative amount up to 65535; a negative one is
    // dropped.
    void AddWarPlayerPoints(int amount);
    [[nodiscard]] int GetWarPlayerPoints() const { return headerWords[0]; }

    std::uint16_t id = kNoId16;
    std::int16_t headerValue1 = -1;
    std::array<std::uint8_t, 6> headerBytes{};
    std::int32_t headerValue2 = 0;
    std::array<std::uint16_t, 2> headerWords{};
    std::array<std::int32_t, 8> headerValues{};
    std::array<std::uint16_t, 3> headerWords2{};
    std::int32_t headerValue3 = 0;
    std::array<std::uint8_t, 6> headerBytes2{};
    std::array<std::int32_t, 20> headerValues2{};
    std::array<std::uint8_t, kCellCount> cells{};
    std::array<BattleSideRecord, 2> sides{};
    std::array<BattleGroupRecord, 2 * kGroupsPerSide> groups{};
    std::array<BattlePlanRecord, 8> plans{};
    std::array<BattleEntryRecord, kEntryCount> entries{};
    std::array<BattleTaskRecord, kTaskCount> tasks{};
    std::array<BattleTimerRecord, kTimerCount> timers{};
    // Not saved.
    std::uint8_t writing = 0;              // set only while the record is written to a save

private:
    void SetDefaults();
};

// The position of placement entry 0-24 of the game's battle record (x, y, z, 1); (0, 0, 0, 1)
// for another entry.
void GetWarGroupPosition(unsigned row, float out[4]);
