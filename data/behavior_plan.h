// A behaviour plan of the scenario's master data. Plans change only with the scenario read and
// do not travel in a save.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CBehaviorPlan : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 50;
    // Bytes of one plan in the scenario's plan table.
    static constexpr std::uint32_t kScenarioRowSize = 6;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    // Nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    std::int16_t id = -1;
    std::uint8_t planKind = 255;
    std::uint16_t planValue = 0;
    std::array<std::uint8_t, 2> planByte{};
    std::uint8_t planCode = 255;
};

// Clears the record with the id and reads its 6-byte scenario image. False when the archive
// fails.
[[nodiscard]] bool ReadBehaviorPlanScenarioRecord(CArchive& archive, int id, CBehaviorPlan& record);
