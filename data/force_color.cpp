#include "data/force_color.h"

RecordKind CForceColor::GetKind() const { return RecordKind::ForceColor; }

bool CForceColor::IsValid() const { return id < kCount; }

void CForceColor::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CForceColor::Serialize(CArchive& archive) { return SerializeExtra(archive); }
