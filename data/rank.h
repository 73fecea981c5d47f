// A court rank of the master tables: its kind (civil, military or both) and its levels.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CRank : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint8_t kCount = 82;
    static constexpr std::uint32_t kRowSize = 8;
    static constexpr std::uint8_t kLevelMax = 10;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 82.
    [[nodiscard]] bool IsValid() const override;
    // Every field to 0; an id of 82 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads its 8-byte scenario row. False when the
    // archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The two levels, each at most 10.
    [[nodiscard]] int GetLevel() const;
    [[nodiscard]] int GetLevel2() const;

    std::uint8_t id = kNoId8;
    std::uint16_t valueA = 0;
    std::uint8_t rankKind = 0;   // 1 civil, 2 military, 3 both, 0 none
    std::uint8_t rankLevel = 0;
    std::uint8_t rankLevel2 = 0;
    std::uint8_t codeA = 0;
    std::uint16_t valueB = 0;
};
