// An acquaintance date (menshiki): from that year and month on, two officers know each other.
#pragma once

#include <cstdint>

#include "data/data_object.h"

class CMenshiki : public CDataObject {
public:
    // Records of this kind that the game holds.
    static constexpr std::uint16_t kCount = 512;
    static constexpr std::uint32_t kRowSize = 8;
    static constexpr int kYearMax = 360;
    static constexpr int kMonthMax = 11;

    [[nodiscard]] RecordKind GetKind() const override;
    // In use when the id is below 512.
    [[nodiscard]] bool IsValid() const override;
    // Date and officers to none; an id of 512 or more becomes none.
    void Clear() override;
    // A master table: its save section holds the tag alone, so nothing travels.
    [[nodiscard]] bool Serialize(CArchive& archive) override;
    // Clears the record (keeping its id) and reads year, month and the two officers. False when
    // the archive fails.
    [[nodiscard]] bool ReadScenarioRow(CArchive& archive);

    // The date is not after the given start: an earlier year, or the same year and a month not
    // later. The year is taken within -1..360 and the month within -1..11.
    [[nodiscard]] bool IsDatedBy(int startYear, int startMonth) const;

    std::uint16_t id = kNoId16;
    std::int16_t year = -1;
    std::int16_t month = -1;
    std::uint16_t officerA = kNoId16;
    std::uint16_t officerB = kNoId16;
};
