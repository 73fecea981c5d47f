// The scenario being played: its number, mode byte, option bytes and the other settings of
// the scenario header.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CScenario : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;
    // Scenario numbers.
    static constexpr std::uint8_t kIdLimit = 100;
    static constexpr std::uint32_t kRowSize = 165;

    // Every field at its default, without an id.
    CScenario() { CScenario::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the number is below 100.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; a number of 100 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record and reads its 165-byte row, the scenario number first. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The scenario number; -1 when 100 or more.
    [[nodiscard]] int GetId() const;
    // The date the scenario starts on, as its row gives it (the callers take the year within
    // -400 to 350 and the month within 0-11), and the special officer it names (-1 none).
    [[nodiscard]] int GetStartYear() const { return static_cast<std::int16_t>(valueA); }
    [[nodiscard]] int GetStartMonth() const { return codeE; }
    [[nodiscard]] int GetSpecialOfficerId() const { return static_cast<std::int16_t>(valueB); }

    std::uint8_t id = kNoId8;
    std::uint8_t codeA = kNoId8;  // the scenario's mode byte
    std::uint8_t codeB = kNoId8;
    std::uint8_t ageSwitch = 0;   // 0: faces change with age
    std::uint8_t codeC = kNoId8;
    std::uint8_t codeD = kNoId8;
    std::uint16_t valueA = 0;     // the start year, signed
    std::uint8_t codeE = 0;       // the start month 0-11
    std::array<std::uint8_t, 60> bytesA{};
    std::uint16_t valueB = kNoId16;  // the special officer, 940-942 or none
    std::uint16_t valueC = kNoId16;
    std::uint16_t valueD = kNoId16;
    std::uint8_t codeF = kNoId8;
    std::uint8_t codeG = kNoId8;
    std::uint8_t codeH = kNoId8;
    std::array<std::uint16_t, 13> valuesA{};
    std::array<std::uint16_t, 27> valuesB{};
    std::array<std::uint8_t, 7> bytesB{};  // the seven game options
};
