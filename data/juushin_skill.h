// A key-retainer skill of the master tables: one value byte.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CJuushinSkill : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 20;
    static constexpr std::uint32_t kRowSize = 1;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 20.
    [[nodiscard]] bool IsValid() const override;
    // The value to 0xFF; an id of 20 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its value byte. False when the archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    std::uint8_t id = kNoId8;
    std::uint8_t value = kNoId8;
};
