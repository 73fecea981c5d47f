#include "data/item.h"

RecordKind CItem::GetKind() const { return RecordKind::Item; }

bool CItem::IsValid() const { return id < kCount; }

void CItem::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CItem::Serialize(CArchive& archive) { return SerializeExtra(archive); }
