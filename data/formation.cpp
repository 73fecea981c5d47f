#include "data/formation.h"

RecordKind CFormation::GetKind() const { return RecordKind::Formation; }

bool CFormation::IsValid() const { return id < kCount; }

void CFormation::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CFormation::Serialize(CArchive& archive) { return SerializeExtra(archive); }
