// A battle of the map: two sides of up to ten units each with their commanders, the place
// fought over and the state of its walls and gates, and what each side has brought and lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/data_object.h"

// What one unit slot of a side has counted during the battle.
struct BattleTally {
    std::int32_t total = 0;     // read as at least 0
    std::uint16_t countA = 0;
    std::uint16_t countB = 0;
    std::uint16_t countC = 0;
    std::uint8_t mark = 0;
    std::uint16_t amount = 0;
    // Kept while the game runs, never saved: the slot's music cue.
    std::uint8_t musicCue = 0;
};

class CBattleBase : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 500;
    static constexpr std::uint32_t kSaveBytes = 538;
    static constexpr std::size_t kSides = 2;
    static constexpr std::size_t kUnitSlots = 10;
    static constexpr std::size_t kKindSlots = 15;
    // Durability slots of the battle itself; slots from 8 on are the place's walls and gates.
    static constexpr unsigned kOwnTaikyuuSlots = 8;
    static constexpr int kTaikyuuMax = 5000;
    static constexpr std::int32_t kSideAmountMax = 1000000;

    CBattleBase();

    [[nodiscard]] RecordKind GetKind() const override;
    // Battle bases never count as in use through the base test.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 500 or more becomes none.
    void Clear() override;
    // The 538 bytes of the battle; the id does not travel.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    void SetValue(int v);
    [[nodiscard]] int GetSideButaiId(int side, unsigned n) const;
    [[nodiscard]] int GetCommanderId(int side) const;
    // Stores the officer, or none for an id of 1300 or more.
    void SetCommanderId(int side, int officer);
    [[nodiscard]] int GetCode(unsigned n) const;

    // Slots 0-7: the battle's own durability values. From slot 8 on: the walls and gates of the
    // city fought over (slot 8 is its first), or the gate's durability. A slot below 8 stores
    // only 0-5000.
    [[nodiscard]] int GetTaikyuu(unsigned n) const;
    void SetTaikyuu(unsigned n, int v);
    // Lowers by d, at most to 0; returns the new value.
    int SubTaikyuu(unsigned n, int d);

    // 255 reads as 255 (none); other values at most 100. The setters store 255 or 0-100 only.
    [[nodiscard]] int GetSideValue(int side) const;
    void SetSideValue(int side, int v);
    [[nodiscard]] int GetCommonValue() const;
    void SetCommonValue(int v);

    // The side's fifteen kind slots.
    [[nodiscard]] int GetKindId(int side, unsigned n) const;
    // Stores the kind, or none for 40 or more.
    void SetKindId(int side, unsigned n, int v);
    [[nodiscard]] int GetKindByte(int side, unsigned n) const;
    [[nodiscard]] int GetWordA(int side, unsigned n) const;
    void SetWordA(int side, unsigned n, int v);
    [[nodiscard]] int GetWordB(int side, unsigned n) const;
    void SetWordB(int side, unsigned n, int v);

    // Flags 3 and 4 (set only to 1) and flags 5 and 6, one per side.
    [[nodiscard]] int GetSideFlag(int side) const;
    void SetSideFlag(int side);
    [[nodiscard]] int GetSideFlag2(int side) const;

    // Within 0-1000000; the setter stores only values in that range.
    [[nodiscard]] int GetSideAmount(int side) const;
    void SetSideAmount(int side, int v);
    int AddSideAmount(int side, int d);

    // The tallies of the side's ten unit slots.
    [[nodiscard]] int GetTallyTotal(int side, unsigned n) const;
    // Ignores a negative total.
    void SetTallyTotal(int side, unsigned n, int v);
    // Adds d and stores the sum, at least 0; returns it.
    int AddTallyTotal(int side, unsigned n, int d);
    [[nodiscard]] int GetTallyCountA(int side, unsigned n) const;
    void SetTallyCountA(int side, unsigned n, int v);
    [[nodiscard]] int GetTallyCountB(int side, unsigned n) const;
    void SetTallyCountB(int side, unsigned n, int v);
    [[nodiscard]] int GetTallyCountC(int side, unsigned n) const;
    void SetTallyCountC(int side, unsigned n, int v);
    [[nodiscard]] int GetTallyMark(int side, unsigned n) const;
    // Within 0-65535; the subtracter takes at most the current value.
    [[nodiscard]] int GetTallyAmount(int side, unsigned n) const;
    void SetTallyAmount(int side, unsigned n, int v);
    int AddTallyAmount(int side, unsigned n, int d);
    int SubTallyAmount(int side, unsigned n, int d);
    // The sum of the side's non-negative totals.
    [[nodiscard]] std::int64_t SumTally(int side) const;
    // Zeroes unit slot n (0-9) of the side.
    void ClearTally(int side, unsigned n);

    // 0 when the unit is one of side 0's, 1 of side 1's, else 2.
    [[nodiscard]] int FindButaiSide(int butai) const;

    std::uint16_t id = kNoId16;
    std::uint16_t value = 0;
    std::array<std::array<std::int16_t, kUnitSlots>, kSides> butaiId{};
    std::array<std::int16_t, kSides> commanderId{};
    std::array<std::uint8_t, 12> code{};                 // codes 0-3
    std::array<std::uint16_t, kOwnTaikyuuSlots> taikyuu{};
    std::uint8_t byteA = 0xFF;
    std::int16_t placeId = -1;                           // cities 0-59, gates 360-379
    std::array<std::uint8_t, kSides> sideValue{};        // 0-100, 255 none
    std::uint8_t commonValue = 0xFF;                     // 0-100, 255 none
    std::array<std::array<std::uint8_t, kKindSlots>, kSides> kindId{};
    std::array<std::array<std::uint8_t, kKindSlots>, kSides> kindByte{};
    std::array<std::array<std::int16_t, kKindSlots>, kSides> wordA{};
    std::array<std::array<std::int16_t, kKindSlots>, kSides> wordB{};
    std::array<std::uint8_t, 7> flagByte{};              // 3, 4 and 5, 6: one per side
    std::array<std::int32_t, kSides> sideAmount{};
    std::uint16_t wordC = 0;
    std::uint8_t byteC = 0xFF;
    std::array<std::array<BattleTally, kUnitSlots>, kSides> tally{};

    // Kept while the game runs and never saved (the saved record has no place for them; a loaded
    // battle reads 0): the day and the low byte of the battle time of its last fight in battle
    // mode (day 0: never fought there), and the battle's two music cues.
    std::uint16_t lastFoughtDay = 0;
    std::uint8_t lastFoughtTime = 0;
    std::array<std::uint8_t, 2> musicCue{};

private:
    void SetDefaults();
    void ClearUnsaved();
};
