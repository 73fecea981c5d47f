// A terrain kind (chikei): five values of the kind from the scenario. A master record, not
// saved; the save stream holds only its section tag.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CChikei : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 40;
    static constexpr std::uint32_t kScenarioRowBytes = 5;

    CChikei();

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 40.
    [[nodiscard]] bool IsValid() const override;
    // The values to their defaults; an id of 40 or more becomes none.
    void Clear() override;
    // Nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // The record's in-use test: the save stream's tag-only section and the scenario read both
    // fail for a terrain kind without its id.
    [[nodiscard]] bool SerializeExtra(CArchive& archive) override;

    std::uint8_t id = kNoId8;
    std::array<std::uint8_t, 5> terrainValue{};
};

// The terrain kind's scenario row (5 bytes). False when the archive failed or the id is not
// one of the 40.
[[nodiscard]] bool ReadChikeiScenarioRecord(CArchive& archive, int id, CChikei& record);
