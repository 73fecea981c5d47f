// The player's record (the game holds one).
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CPlayer : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Index in the game's array; none until the scenario read gives it.
    std::uint16_t id = kNoId16;

    // The two values of the save stream's "Patch1" block, after the record's own body.
    std::uint16_t patchWordA = 0;
    std::uint16_t patchWordB = 0;
};
