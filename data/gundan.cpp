#include "data/gundan.h"

RecordKind CGundan::GetKind() const { return RecordKind::Gundan; }

bool CGundan::IsValid() const { return id < kCount; }

void CGundan::Clear() {
    if (id >= kCount) id = kNoId8;
}

// The record's fields and their transfer come with the record's own work.
bool CGundan::Serialize(CArchive& archive) { return SerializeExtra(archive); }
