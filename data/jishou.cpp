#include "data/jishou.h"

RecordKind CJishou::GetKind() const { return RecordKind::Jishou; }

bool CJishou::IsValid() const { return id < kCount; }

void CJishou::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CJishou::Serialize(CArchive& archive) { return SerializeExtra(archive); }
