/*
 * Keeps an officer's pair of portrait ids and hands them out range-checked, so callers see a
 * usable id or -1.
 */
#include "data/kao_set.h"

#include "app/archive.h"

RecordKind CKaoSet::GetKind() const { return RecordKind::KaoSet; }

bool CKaoSet::IsValid() const { return id < kCount; }

void CKaoSet::Clear() {
    if (id >= kCount) id = kNoId16;
    portraitId = {-1, -1};
}

bool CKaoSet::Serialize(CArchive& archive) { return SerializeExtra(archive); }

int CKaoSet::GetPortraitId(int variant) const {
    if (variant < 0 || variant > 1) return -1;
    const int portrait = portraitId[static_cast<std::size_t>(variant)];
    return portrait >= 0 && portrait < kPortraitCount ? portrait : -1;
}

bool ReadKaoSetScenarioRecord(CArchive& archive, int id, CKaoSet& record) {
    record.id = static_cast<std::uint16_t>(id);
    // Clear must follow the id assignment, because it is what turns an id of 1200 or more into
    // none; -1 arrives as 65535 and ends the same way.
    record.Clear();
    TransferRun(archive, record.portraitId);
    return record.SerializeExtra(archive) && !archive.Failed();
}
