/*
 * Keeps a rank class record, whose merit threshold arrives through the scenario row and not
 * through Serialize.
 */
#include "data/kaikyuu.h"

#include "app/archive.h"

RecordKind CKaikyuu::GetKind() const { return RecordKind::Kaikyuu; }

bool CKaikyuu::IsValid() const { return id < kCount; }

void CKaikyuu::Clear() {
    if (id >= kCount) id = kNoId8;
    meritThreshold = 0;
}

bool CKaikyuu::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CKaikyuu::ReadScenarioRow(CArchive& archive) {
    // A writing archive is refused before Clear, so the threshold is not lost.
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer16(meritThreshold);
    return SerializeExtra(archive) && !archive.Failed();
}
