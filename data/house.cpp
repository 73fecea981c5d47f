#include "data/house.h"

RecordKind CHouse::GetKind() const { return RecordKind::House; }

bool CHouse::IsValid() const { return id < kCount; }

void CHouse::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CHouse::Serialize(CArchive& archive) { return SerializeExtra(archive); }
