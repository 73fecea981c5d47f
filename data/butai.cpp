#include "data/butai.h"

RecordKind CButai::GetKind() const { return RecordKind::Butai; }

bool CButai::IsValid() const { return id < kCount; }

void CButai::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CButai::Serialize(CArchive& archive) { return SerializeExtra(archive); }
