// A building kind (house) of the master tables: five attribute bytes.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CHouse : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 40;
    static constexpr std::uint32_t kRowSize = 5;

    // Every field at its default, without an id.
    CHouse() { CHouse::Clear(); }

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 40 and the building kind has a name.
    [[nodiscard]] bool IsValid() const override;
    // The attributes to their defaults; an id of 40 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its five attribute bytes. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The building kind's name from the game text table; empty for an id out of range.
    [[nodiscard]] const char* GetName() const;

    std::uint8_t id = kNoId8;
    std::array<std::uint8_t, kRowSize> attr{};
};
