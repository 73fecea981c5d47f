#include "data/kaikyuu.h"

RecordKind CKaikyuu::GetKind() const { return RecordKind::Kaikyuu; }

bool CKaikyuu::IsValid() const { return id < kCount; }

void CKaikyuu::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CKaikyuu::Serialize(CArchive& archive) { return SerializeExtra(archive); }
