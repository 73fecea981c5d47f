/*
 * Keeps a one-byte skill record that is filled from its scenario row.
 */
#include "data/juushin_skill.h"

#include "app/archive.h"

RecordKind CJuushinSkill::GetKind() const { return RecordKind::JuushinSkill; }

bool CJuushinSkill::IsValid() const { return id < kCount; }

void CJuushinSkill::Clear() {
    if (id >= kCount) id = kNoId8;
    value = kNoId8;
}

bool CJuushinSkill::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CJuushinSkill::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    // Clearing first puts the value at kNoId8 before the transfer and leaves a valid id alone.
    Clear();
    archive.Transfer8(value);
    return SerializeExtra(archive) && !archive.Failed();
}
