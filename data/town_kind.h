// A town kind of the master tables.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CTownKind : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 30;
    static constexpr std::uint32_t kRowSize = 11;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 30.
    [[nodiscard]] bool IsValid() const override;
    // Every field to its default; an id of 30 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 11-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    std::uint8_t id = kNoId8;
    std::uint8_t codeA = kNoId8;
    std::uint8_t codeB = kNoId8;
    std::uint32_t valueA = 0;
    std::uint32_t valueB = 0;
    std::uint8_t codeC = kNoId8;
};
