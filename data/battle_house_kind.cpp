#include "data/battle_house_kind.h"

RecordKind CBattleHouseKind::GetKind() const { return RecordKind::BattleHouseKind; }

bool CBattleHouseKind::IsValid() const { return id < kCount; }

void CBattleHouseKind::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBattleHouseKind::Serialize(CArchive& archive) { return SerializeExtra(archive); }
