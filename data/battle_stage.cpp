/*
 * Fills a battle stage from its scenario row and resets it to defaults; saving passes no field of
 * its own.
 */
#include "data/battle_stage.h"

#include "app/archive.h"
#include "data/transfer_each.h"

CBattleStage::CBattleStage() { CBattleStage::Clear(); }

RecordKind CBattleStage::GetKind() const { return RecordKind::BattleStage; }

bool CBattleStage::IsValid() const { return id < kCount; }

void CBattleStage::Clear() {
    if (id >= kCount) id = kNoId8;
    stageByte.fill(0xFF);
    stageValue.fill(-1);
    stageFlag = {0, 0xFF, 0xFF};
    stageWord.fill(1);
}

bool CBattleStage::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool ReadBattleStageScenarioRecord(CArchive& archive, int id, CBattleStage& record) {
    record.id = static_cast<unsigned>(id) < CBattleStage::kCount ? static_cast<std::uint8_t>(id) : kNoId8;
    // Runs after the id is set, since Clear keeps an id in range, and before the transfers, which
    // it would otherwise wipe. The row is 12 + 20 + 3 + 4 = 39 bytes.
    record.Clear();
    TransferEach(archive, record.stageByte);
    TransferEach(archive, record.stageValue);
    TransferEach(archive, record.stageFlag);
    TransferEach(archive, record.stageWord);
    const bool result = record.SerializeExtra(archive);
    return result && !archive.Failed();
}
