// A troop type (heika) of the master tables.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CHeika : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 40;
    static constexpr std::uint32_t kRowSize = 26;

    // Every field at its default, without an id.
    CHeika() { CHeika::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 40 and the troop type has a name.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 40 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 26-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The troop type's texts from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] const char* GetText2() const;
    [[nodiscard]] const char* GetText3() const;

    std::uint8_t id = kNoId8;
    std::array<std::uint8_t, 10> attr{};
    std::uint16_t valueA = 0;
    std::uint16_t valueB = 0;
    std::uint16_t valueC = 0;
    std::uint8_t codeA = kNoId8;
    std::uint8_t codeB = kNoId8;
    std::uint16_t valueD = 0;
    std::uint8_t codeC = 0;
    std::uint8_t codeD = 0;
    std::uint16_t valueE = 0;
    std::uint16_t valueF = 0;
};
