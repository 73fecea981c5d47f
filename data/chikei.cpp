#include "data/chikei.h"

RecordKind CChikei::GetKind() const { return RecordKind::Chikei; }

bool CChikei::IsValid() const { return id < kCount; }

void CChikei::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CChikei::Serialize(CArchive& archive) { return SerializeExtra(archive); }
