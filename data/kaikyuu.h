// A rank class (kaikyuu) of the master tables: the merit an officer needs for it. Class 0 is
// the highest.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CKaikyuu : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 9;
    static constexpr std::uint32_t kRowSize = 2;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 9.
    [[nodiscard]] bool IsValid() const override;
    // The threshold to 0; an id of 9 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 16-bit merit threshold. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    std::uint8_t id = kNoId8;
    std::uint16_t meritThreshold = 0;
};
