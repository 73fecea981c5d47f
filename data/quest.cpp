#include "data/quest.h"

RecordKind CQuest::GetKind() const { return RecordKind::Quest; }

bool CQuest::IsValid() const { return id < kCount; }

void CQuest::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CQuest::Serialize(CArchive& archive) { return SerializeExtra(archive); }
