#include "data/town_kind.h"

RecordKind CTownKind::GetKind() const { return RecordKind::TownKind; }

bool CTownKind::IsValid() const { return id < kCount; }

void CTownKind::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CTownKind::Serialize(CArchive& archive) { return SerializeExtra(archive); }
