/*
 * Resets the scenario record and fills it from one table row, whose fields are read strictly in
 * sequence; Serialize bypasses those fields and calls only SerializeExtra.
 */
#include "data/scenario.h"

#include "app/archive.h"
#include "data/field_transfer.h"

RecordKind CScenario::GetKind() const { return RecordKind::Scenario; }

bool CScenario::IsValid() const { return id < kIdLimit; }

void CScenario::Clear() {
    // A valid number survives the reset: 99 stays, while 100 becomes kNoId8.
    if (id >= kIdLimit) id = kNoId8;
    codeA = codeB = kNoId8;
    ageSwitch = 0;
    codeC = codeD = kNoId8;
    valueA = 0;
    codeE = 0;
    bytesA.fill(kNoId8);
    valueB = valueC = valueD = kNoId16;
    codeF = codeG = codeH = kNoId8;
    valuesA.fill(kNoId16);
    valuesB.fill(kNoId16);
    bytesB.fill(0);
}

bool CScenario::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CScenario::ReadScenarioRow(CArchive& archive) {
    // Refused before Clear, so a writing archive leaves the record untouched.
    if (!archive.IsReading()) return false;
    Clear();
    // The order is the row layout: 9 bytes through codeE, 60 in bytesA, 9 through codeH, then 26,
    // 54 and 7, totalling 165.
    archive.Transfer8(id);
    archive.Transfer8(codeA);
    archive.Transfer8(codeB);
    archive.Transfer8(ageSwitch);
    archive.Transfer8(codeC);
    archive.Transfer8(codeD);
    archive.Transfer16(valueA);
    archive.Transfer8(codeE);
    TransferFields(archive, bytesA);
    archive.Transfer16(valueB);
    archive.Transfer16(valueC);
    archive.Transfer16(valueD);
    archive.Transfer8(codeF);
    archive.Transfer8(codeG);
    archive.Transfer8(codeH);
    TransferFields(archive, valuesA);
    TransferFields(archive, valuesB);
    TransferFields(archive, bytesB);
    return SerializeExtra(archive) && !archive.Failed();
}

int CScenario::GetId() const { return id < kIdLimit ? id : -1; }
