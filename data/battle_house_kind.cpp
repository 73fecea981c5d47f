/*
 * Resets, saves and loads a battlefield building kind, whose save body starts with its id while
 * its scenario row takes the id from the caller.
 */
#include "data/battle_house_kind.h"

#include "app/archive.h"
#include "text/text_getters.h"

RecordKind CBattleHouseKind::GetKind() const { return RecordKind::BattleHouseKind; }

bool CBattleHouseKind::IsValid() const {
    return id < kCount && GetBattleHouseKindName(id)[0] != '\0';
}

void CBattleHouseKind::Clear() {
    if (id >= kCount) id = kNoId8;
    value = 0;
    level = 1;
}

bool CBattleHouseKind::Serialize(CArchive& archive) {
    archive.Transfer8(id);
    archive.Transfer16(value);
    archive.Transfer8(level);
    return SerializeExtra(archive);
}

bool ReadBattleHouseKindScenarioRecord(CArchive& archive, int id, CBattleHouseKind& record) {
    // The cast turns a negative id into a huge one, so it becomes none too. Clear then keeps an id
    // in range.
    record.id = static_cast<unsigned>(id) < CBattleHouseKind::kCount ? static_cast<std::uint8_t>(id) : kNoId8;
    record.Clear();
    archive.Transfer16(record.value);
    archive.Transfer8(record.level);
    const bool result = record.SerializeExtra(archive);
    return result && !archive.Failed();
}
