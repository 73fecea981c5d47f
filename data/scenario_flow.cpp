/*
 * Resets and transfers the story-event state, using the same field order for reading and writing.
 */
#include "data/scenario_flow.h"

#include "app/archive.h"
#include "data/field_transfer.h"

RecordKind CScenarioFlow::GetKind() const { return RecordKind::ScenarioFlow; }

bool CScenarioFlow::IsValid() const { return true; }

void CScenarioFlow::Clear() {
    switches.fill(0);
    counters.fill(0);
    values.fill(0);
    marks.fill(0);
    occurred.fill(0);
}

bool CScenarioFlow::Serialize(CArchive& archive) {
    // 64 + 128 + 32 + 32 + 128 bytes make kBodySize; reordering them would misread existing saves.
    TransferFields(archive, switches);
    TransferFields(archive, counters);
    TransferFields(archive, values);
    TransferFields(archive, marks);
    TransferFields(archive, occurred);
    return SerializeExtra(archive);
}
