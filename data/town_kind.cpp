/*
 * Holds one town kind, filled from a scenario row after a Clear that keeps an id below 30.
 */
#include "data/town_kind.h"

#include "app/archive.h"

RecordKind CTownKind::GetKind() const { return RecordKind::TownKind; }

bool CTownKind::IsValid() const { return id < kCount; }

void CTownKind::Clear() {
    if (id >= kCount) id = kNoId8;
    codeA = codeB = kNoId8;
    valueA = valueB = 0;
    codeC = kNoId8;
}

bool CTownKind::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CTownKind::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // Row order: 1 + 1 + 4 + 4 + 1 = 11 bytes, which is kRowSize.
    archive.Transfer8(codeA);
    archive.Transfer8(codeB);
    archive.Transfer32(valueA);
    archive.Transfer32(valueB);
    archive.Transfer8(codeC);
    return SerializeExtra(archive) && !archive.Failed();
}
