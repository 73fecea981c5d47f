#include "data/naisei_combo.h"

RecordKind CNaiseiCombo::GetKind() const { return RecordKind::NaiseiCombo; }

bool CNaiseiCombo::IsValid() const { return id < kCount; }

void CNaiseiCombo::Clear() {
    if (id >= kCount) id = kNoId16;
}

// The record's fields and their transfer come with the record's own work.
bool CNaiseiCombo::Serialize(CArchive& archive) { return SerializeExtra(archive); }
