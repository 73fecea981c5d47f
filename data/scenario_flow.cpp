#include "data/scenario_flow.h"

RecordKind CScenarioFlow::GetKind() const { return RecordKind::ScenarioFlow; }

bool CScenarioFlow::IsValid() const { return id < kCount; }

void CScenarioFlow::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CScenarioFlow::Serialize(CArchive& archive) { return SerializeExtra(archive); }
