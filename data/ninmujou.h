// A mission letter (ninmujou): a task handed to an officer, with its kind, targets and goal,
// the officer who carries it (slot 0) and up to sixty officer slots.
//
// Letter ids come in blocks of nine: 0-539 the cities', 540-1079 the forces', 1080-2159 the
// corps' blocks, 2160-3159 the free letters. A letter's position in its block fixes its grade.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CNinmujou : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 3160;
    static constexpr std::uint32_t kBodySize = 143;
    static constexpr int kSlotCount = 60;
    // The first letter of the free block.
    static constexpr int kFreeBlockStart = 2160;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override { return id < kCount; }
    void Clear() override;
    // 143 bytes; the id does not travel.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    [[nodiscard]] int GetTargetWord(int i) const;
    // Clamps to -1..32767; slots other than 0-3 are ignored.
    void SetTargetWord(int i, int value);
    [[nodiscard]] int GetLetterValue() const;
    void SetLetterValue(int value);        // -1..65535, else ignored
    void SetLetterWordA(int value);        // -1..32767, else ignored
    void SetGoalWord(int i, int value);    // -1..32767, else ignored
    void SetLetterByte(int value);         // -1..127, else ignored
    // The officer in slot 0-59 when below 1300, else -1.
    [[nodiscard]] int GetBushouId(int i) const;
    // Grade 0-4 of the letter's place in its block; -1 for the free block or an id out of range.
    [[nodiscard]] int GetGrade() const;

    std::uint16_t id = kNoId16;
    std::uint8_t letterKind = 0xFF;        // 0-59
    std::array<std::int16_t, 4> targetWord{-1, -1, -1, -1};
    std::int32_t letterValue = -1;
    std::int16_t letterWordA = -1;
    std::array<std::int16_t, 2> goalWord{-1, -1};  // entry 0: the goal amount
    std::int8_t letterByte = -1;
    std::int16_t letterWordB = -1;
    std::uint8_t letterFlag = 0;
    std::array<std::int16_t, kSlotCount> bushouId{};
};
