#include "data/battle_butai.h"

RecordKind CBattleButai::GetKind() const { return RecordKind::BattleButai; }

bool CBattleButai::IsValid() const { return id < kCount; }

void CBattleButai::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBattleButai::Serialize(CArchive& archive) { return SerializeExtra(archive); }
