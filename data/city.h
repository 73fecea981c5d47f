// A city record.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CCity : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 60;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // Index in the game's array; none until the scenario read gives it.
    std::uint8_t id = kNoId8;
};
