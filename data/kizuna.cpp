/*
 * Keeps a bond's state and grade, both read from the scenario row; Serialize itself moves neither
 * of them.
 */
#include "data/kizuna.h"

#include "app/archive.h"
#include "data/record_text.h"

namespace {
constexpr int kKizunaNameText = 18827;
}  // namespace

RecordKind CKizuna::GetKind() const { return RecordKind::Kizuna; }

bool CKizuna::IsValid() const { return id < kCount; }

void CKizuna::Clear() {
    if (id >= kCount) id = kNoId8;
    // Zero is a real state and grade, so none has to be kNoId8.
    bondState = kNoId8;
    bondGrade = kNoId8;
}

bool CKizuna::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CKizuna::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer8(bondState);
    archive.Transfer8(bondGrade);
    // SerializeExtra runs before the failure check, so an error during it is also reported.
    return SerializeExtra(archive) && !archive.Failed();
}

const char* CKizuna::GetName() const { return RecordGameText(kKizunaNameText, id, kCount); }
