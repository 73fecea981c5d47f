// A battle formation of the master tables: thirty values read by the battle.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CFormation : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 10;
    static constexpr std::uint32_t kRowSize = 30;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 10 and the formation has a name.
    [[nodiscard]] bool IsValid() const override;
    // The values to 0; an id of 10 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 30 values. False when the archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The formation's name from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;

    std::uint8_t id = kNoId8;
    std::array<std::uint8_t, kRowSize> value{};
};
