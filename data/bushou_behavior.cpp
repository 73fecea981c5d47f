#include "data/bushou_behavior.h"

RecordKind CBushouBehavior::GetKind() const { return RecordKind::BushouBehavior; }

bool CBushouBehavior::IsValid() const { return id < kCount; }

void CBushouBehavior::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBushouBehavior::Serialize(CArchive& archive) { return SerializeExtra(archive); }
