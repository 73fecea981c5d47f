/*
 * Holds the five values of a terrain kind, which are filled from the scenario row alone; Serialize
 * moves no bytes and only reports whether the id is valid.
 */
#include "data/chikei.h"

#include "app/archive.h"
#include "data/transfer_each.h"

CChikei::CChikei() { CChikei::Clear(); }

RecordKind CChikei::GetKind() const { return RecordKind::Chikei; }

bool CChikei::IsValid() const { return id < kCount; }

void CChikei::Clear() {
    if (id >= kCount) id = kNoId8;
    terrainValue = {0, 0, 0xFF, 0xFF, 0xFF};
}

bool CChikei::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CChikei::SerializeExtra(CArchive& /*archive*/) { return IsValid(); }

bool ReadChikeiScenarioRecord(CArchive& archive, int id, CChikei& record) {
    // The id is set before Clear, which keeps a valid one. The row is read even for a bad id, so
    // the archive still moves on to the next row.
    record.id = static_cast<unsigned>(id) < CChikei::kCount ? static_cast<std::uint8_t>(id) : kNoId8;
    record.Clear();
    TransferEach(archive, record.terrainValue);
    const bool result = record.SerializeExtra(archive);
    return result && !archive.Failed();
}
