// A troop branch (heika) of the master tables.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CHeika : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 40;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Index in the game's array; none until the scenario read gives it.
    std::uint16_t id = kNoId16;
};
