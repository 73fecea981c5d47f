#include "data/battle_stage.h"

RecordKind CBattleStage::GetKind() const { return RecordKind::BattleStage; }

bool CBattleStage::IsValid() const { return id < kCount; }

void CBattleStage::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CBattleStage::Serialize(CArchive& archive) { return SerializeExtra(archive); }
