// A battle stage: the field of a city's battles, with the number of its walls and gates. A
// master record from the scenario, not saved; the save stream holds only its section tag.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CBattleStage : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 90;
    static constexpr std::uint32_t kScenarioRowBytes = 39;

    CBattleStage();

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 90.
    [[nodiscard]] bool IsValid() const override;
    // The values to their defaults; an id of 90 or more becomes none.
    void Clear() override;
    // Nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    std::uint8_t id = kNoId8;
    // Entry 0 is the number of the stage's walls and gates.
    std::array<std::uint8_t, 12> stageByte{};
    std::array<std::int32_t, 5> stageValue{};
    std::array<std::uint8_t, 3> stageFlag{};
    std::array<std::uint16_t, 2> stageWord{};
};

// The stage's scenario row (39 bytes). False when the archive failed.
[[nodiscard]] bool ReadBattleStageScenarioRecord(CArchive& archive, int id, CBattleStage& record);
