/*
 * Loads one combination from its scenario row and takes its name from the game text, so validity
 * depends on that text as well as on the id.
 */
#include "data/naisei_combo.h"

#include "app/archive.h"
#include "data/record_text.h"

namespace {
constexpr int kNaiseiComboNameText = 18558;
}  // namespace

RecordKind CNaiseiCombo::GetKind() const { return RecordKind::NaiseiCombo; }

bool CNaiseiCombo::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CNaiseiCombo::Clear() {
    if (id >= kCount) id = kNoId16;
    codeA = codeB = 0;
    valueA = kNoId16;
    valueB = 0;
    valueC = kNoId16;
}

bool CNaiseiCombo::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CNaiseiCombo::ReadScenarioRow(CArchive& archive) {
    // Leaves the record untouched when the archive is writing.
    if (!archive.IsReading()) return false;
    Clear();
    // The order and widths are the row layout: two bytes and three words make the 8 bytes of
    // kRowSize.
    archive.Transfer8(codeA);
    archive.Transfer8(codeB);
    archive.Transfer16(valueA);
    archive.Transfer16(valueB);
    archive.Transfer16(valueC);
    return SerializeExtra(archive) && !archive.Failed();
}

const char* CNaiseiCombo::GetName() const { return RecordGameText(kNaiseiComboNameText, id, kCount); }
