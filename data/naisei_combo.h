// A domestic combination (naisei combo) of the master tables.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CNaiseiCombo : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 30;
    static constexpr std::uint32_t kRowSize = 8;

    // Every field at its default, without an id.
    CNaiseiCombo() { CNaiseiCombo::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 30 and the combination has a name.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 30 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 8-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The combination's name from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;

    std::uint16_t id = kNoId16;
    std::uint8_t codeA = 0;
    std::uint8_t codeB = 0;
    std::uint16_t valueA = kNoId16;
    std::uint16_t valueB = 0;
    std::uint16_t valueC = kNoId16;
};
