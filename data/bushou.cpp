#include "data/bushou.h"

RecordKind CBushou::GetKind() const { return RecordKind::Bushou; }

bool CBushou::IsValid() const { return id < kCount; }

void CBushou::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBushou::Serialize(CArchive& archive) { return SerializeExtra(archive); }
