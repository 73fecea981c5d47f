#include "data/force.h"

RecordKind CForce::GetKind() const { return RecordKind::Force; }

bool CForce::IsValid() const { return id < kCount; }

void CForce::Clear() {
    if (id >= kCount) id = kNoId8;
}

// The record's fields and their transfer come with the record's own work.
bool CForce::Serialize(CArchive& archive) { return SerializeExtra(archive); }
