// A force colour of the master tables: the base colour and the colour in which a force is
// drawn, both as sRGB red, green and blue.
#pragma once

#include <array>
#include <cstdint>

#include "app/ui_colors.h"
#include "data/data_object.h"

class CForceColor : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 70;
    static constexpr std::uint32_t kRowSize = 6;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 70.
    [[nodiscard]] bool IsValid() const override;
    // Both colours to black; an id of 70 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its row: the base colour's red, green and
    // blue, then the colour's. False when the archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    std::uint8_t id = kNoId8;
    std::array<std::uint8_t, 3> baseColor{};
    std::array<std::uint8_t, 3> color{};
};

// The base colour and the colour of force colour min(colorId, 69), converted to linear, with
// the alpha given.
[[nodiscard]] UiColor GetForceBaseColor(unsigned colorId, std::uint8_t alpha);
[[nodiscard]] UiColor GetForceColor(unsigned colorId, std::uint8_t alpha);
