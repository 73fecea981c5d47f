#include "data/battle_base.h"

RecordKind CBattleBase::GetKind() const { return RecordKind::BattleBase; }

bool CBattleBase::IsValid() const { return id < kCount; }

void CBattleBase::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBattleBase::Serialize(CArchive& archive) { return SerializeExtra(archive); }
