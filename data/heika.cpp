#include "data/heika.h"

RecordKind CHeika::GetKind() const { return RecordKind::Heika; }

bool CHeika::IsValid() const { return id < kCount; }

void CHeika::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CHeika::Serialize(CArchive& archive) { return SerializeExtra(archive); }
