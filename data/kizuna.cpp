#include "data/kizuna.h"

RecordKind CKizuna::GetKind() const { return RecordKind::Kizuna; }

bool CKizuna::IsValid() const { return id < kCount; }

void CKizuna::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CKizuna::Serialize(CArchive& archive) { return SerializeExtra(archive); }
