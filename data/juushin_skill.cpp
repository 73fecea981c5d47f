#include "data/juushin_skill.h"

RecordKind CJuushinSkill::GetKind() const { return RecordKind::JuushinSkill; }

bool CJuushinSkill::IsValid() const { return id < kCount; }

void CJuushinSkill::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CJuushinSkill::Serialize(CArchive& archive) { return SerializeExtra(archive); }
