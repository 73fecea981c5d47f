#include "data/scenario_flow.h"

#include "app/archive.h"
#include "data/field_transfer.h"

RecordKind CScenarioFlow::GetKind() const { return RecordKind::ScenarioFlow; }

bool CScenarioFlow::IsValid() const { return true; }

void CScenarioFlow::Clear() {
    flowBytes.fill(0);
    flowValues.fill(0);
    flowBytes2.fill(0);
    flowBytes3.fill(0);
    flowBytes4.fill(0);
}

bool CScenarioFlow::Serialize(CArchive& archive) {
    TransferFields(archive, flowBytes);
    TransferFields(archive, flowValues);
    TransferFields(archive, flowBytes2);
    TransferFields(archive, flowBytes3);
    TransferFields(archive, flowBytes4);
    return SerializeExtra(archive);
}
