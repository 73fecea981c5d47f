/*
 * Loads a formation's thirty values from its master row and finds its name through its id.
 */
#include "data/formation.h"

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
constexpr int kFormationNameText = 18752;
}  // namespace

RecordKind CFormation::GetKind() const { return RecordKind::Formation; }

// An id in range is not enough: a record whose name text is empty counts as unused.
bool CFormation::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CFormation::Clear() {
    if (id >= kCount) id = kNoId8;
    value.fill(0);
}

bool CFormation::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CFormation::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    // Clear keeps an id below 10, which GetName needs after loading.
    Clear();
    TransferFields(archive, value);
    return SerializeExtra(archive) && !archive.Failed();
}

const char* CFormation::GetName() const { return RecordGameText(kFormationNameText, id, kCount); }
