#include "data/gate.h"

RecordKind CGate::GetKind() const { return RecordKind::Gate; }

bool CGate::IsValid() const { return id < kCount; }

void CGate::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CGate::Serialize(CArchive& archive) { return SerializeExtra(archive); }
