// A city technology: what completing it does for a city. A master record filled only from the
// scenario; a city records its completed technologies itself.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CCityTech : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 100;
    static constexpr std::uint32_t kScenarioRowBytes = 3;
    static constexpr int kEffectValueMax = 10000;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 100 and the technology has a name.
    [[nodiscard]] bool IsValid() const override;
    void Clear() override;
    // Nothing travels: the records come from the scenario.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // The size of the effect, at most 10000.
    [[nodiscard]] int GetEffectValue() const;

    std::uint8_t id = kNoId8;
    // Kind of the effect; kind 14 raises each wall and gate of the city that completes it.
    std::uint8_t effectKind = 0xFF;
    std::uint16_t effectValue = 0;
};

// The technology's scenario row (3 bytes). False when the archive failed.
[[nodiscard]] bool ReadCityTechScenarioRecord(CArchive& archive, int id, CCityTech& record);
