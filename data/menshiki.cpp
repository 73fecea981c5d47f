/*
 * Keeps one acquaintance record, which is loaded from a scenario row and then compared with a
 * game's start date.
 */
#include "data/menshiki.h"

#include <algorithm>

#include "app/archive.h"

RecordKind CMenshiki::GetKind() const { return RecordKind::Menshiki; }

bool CMenshiki::IsValid() const { return id < kCount; }

void CMenshiki::Clear() {
    if (id >= kCount) id = kNoId16;
    year = -1;
    month = -1;
    officerA = kNoId16;
    officerB = kNoId16;
}

bool CMenshiki::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CMenshiki::ReadScenarioRow(CArchive& archive) {
    // A writing archive is refused before Clear, so the record keeps its data.
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer16(year);
    archive.Transfer16(month);
    archive.Transfer16(officerA);
    archive.Transfer16(officerB);
    return SerializeExtra(archive) && !archive.Failed();
}

bool CMenshiki::IsDatedBy(int startYear, int startMonth) const {
    const int y = std::clamp<int>(year, -1, kYearMax);
    const int m = std::clamp<int>(month, -1, kMonthMax);
    // With a start of year 190, month 2, a record of 190/3 fails and 189/11 passes; year -1
    // precedes any start year from 0 up.
    return y < startYear || (y == startYear && m <= startMonth);
}
