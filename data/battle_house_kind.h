// A kind of building on the battlefield. The one master record whose saved body carries its
// own id.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CBattleHouseKind : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 20;
    static constexpr std::uint32_t kSaveBytes = 4;
    static constexpr std::uint32_t kScenarioRowBytes = 3;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 20 and the kind has a name.
    [[nodiscard]] bool IsValid() const override;
    // The value to 0 and the level to 1; an id of 20 or more becomes none.
    void Clear() override;
    // The id, the value and the level.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    std::uint8_t id = kNoId8;
    std::uint16_t value = 0;
    std::uint8_t level = 1;
};

// The kind's scenario row (3 bytes): the value and the level. False when the archive failed.
[[nodiscard]] bool ReadBattleHouseKindScenarioRecord(CArchive& archive, int id, CBattleHouseKind& record);
