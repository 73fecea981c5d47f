#include "data/skill.h"

RecordKind CSkill::GetKind() const { return RecordKind::Skill; }

bool CSkill::IsValid() const { return id < kCount; }

void CSkill::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CSkill::Serialize(CArchive& archive) { return SerializeExtra(archive); }
