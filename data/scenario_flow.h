// The progress of the scenario's story flow.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CScenarioFlow : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 1;
    static constexpr std::uint32_t kBodySize = 384;

    [[nodiscard]] RecordKind GetKind() const override;
    // Always in use.
    [[nodiscard]] bool IsValid() const override;
    // Every value to 0.
    void Clear() override;
    // The save body: the five arrays in order (384 bytes).
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    std::uint16_t id = kNoId16;  // unused: the game holds one flow record
    std::array<std::uint8_t, 64> flowBytes{};
    std::array<std::uint16_t, 64> flowValues{};
    std::array<std::uint8_t, 32> flowBytes2{};
    std::array<std::uint8_t, 32> flowBytes3{};
    std::array<std::uint8_t, 128> flowBytes4{};
};
