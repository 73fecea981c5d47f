#include "data/scenario.h"

RecordKind CScenario::GetKind() const { return RecordKind::Scenario; }

bool CScenario::IsValid() const { return id < kCount; }

void CScenario::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CScenario::Serialize(CArchive& archive) { return SerializeExtra(archive); }
