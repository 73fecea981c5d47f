#include "data/battle.h"

RecordKind CBattle::GetKind() const { return RecordKind::Battle; }

bool CBattle::IsValid() const { return id < kCount; }

void CBattle::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBattle::Serialize(CArchive& archive) { return SerializeExtra(archive); }
