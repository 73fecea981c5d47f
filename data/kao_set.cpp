#include "data/kao_set.h"

RecordKind CKaoSet::GetKind() const { return RecordKind::KaoSet; }

bool CKaoSet::IsValid() const { return id < kCount; }

void CKaoSet::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CKaoSet::Serialize(CArchive& archive) { return SerializeExtra(archive); }
