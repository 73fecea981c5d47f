// A bond (kizuna) between two officers: its state and grade. Bonds are taken and filled during
// play by the bond rules.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CKizuna : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 100;
    static constexpr std::uint32_t kRowSize = 2;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 100.
    [[nodiscard]] bool IsValid() const override;
    // State and grade to none; an id of 100 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its state and grade bytes. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The bond's name from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;

    std::uint8_t id = kNoId8;
    std::uint8_t bondState = kNoId8;  // 0-2
    std::uint8_t bondGrade = kNoId8;  // 0-4
};
