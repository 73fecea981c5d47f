#include "data/rank.h"

RecordKind CRank::GetKind() const { return RecordKind::Rank; }

bool CRank::IsValid() const { return id < kCount; }

void CRank::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CRank::Serialize(CArchive& archive) { return SerializeExtra(archive); }
