#include "data/town.h"

RecordKind CTown::GetKind() const { return RecordKind::Town; }

bool CTown::IsValid() const { return id < kCount; }

void CTown::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CTown::Serialize(CArchive& archive) { return SerializeExtra(archive); }
