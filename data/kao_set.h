// A face set (kao set) of the master tables: the two portraits of an officer, one for each
// picture variant (0 in a unit, 1 elsewhere). Officers name their face set by id; registered
// officer N uses face set N + 300.
#pragma once

#include <array>
#include <cstdint>

#include "data/data_object.h"

class CKaoSet : public CDataObject {
public:
    static constexpr std::uint16_t kCount = 1200;
    // Portrait ids lie below this.
    static constexpr int kPortraitCount = 1400;
    // Bytes of one face set in the scenario's face-set table.
    static constexpr std::uint32_t kScenarioRowSize = 4;

    [[nodiscard]] RecordKind GetKind() const override;
    [[nodiscard]] bool IsValid() const override;
    // Both portraits to none; an id of 1200 or more becomes none.
    void Clear() override;
    // A master table: its save section carries only the tag, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;

    // The portrait of variant 0 or 1 when below 1400, else -1.
    [[nodiscard]] int GetPortraitId(int variant) const;

    std::uint16_t id = kNoId16;
    std::array<std::int16_t, 2> portraitId{-1, -1};
};

// Clears the record with the id and reads its two portrait ids. False when the archive fails.
[[nodiscard]] bool ReadKaoSetScenarioRecord(CArchive& archive, int id, CKaoSet& record);
