#include "data/bushou_str.h"

RecordKind CBushouStr::GetKind() const { return RecordKind::BushouStr; }

bool CBushouStr::IsValid() const { return id < kCount; }

void CBushouStr::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBushouStr::Serialize(CArchive& archive) { return SerializeExtra(archive); }
