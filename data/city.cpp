#include "data/city.h"

RecordKind CCity::GetKind() const { return RecordKind::City; }

bool CCity::IsValid() const { return id < kCount; }

void CCity::Clear() {
    if (id >= kCount) id = kNoId8;
}

// The record's fields and their transfer come with the record's own work.
bool CCity::Serialize(CArchive& archive) { return SerializeExtra(archive); }
