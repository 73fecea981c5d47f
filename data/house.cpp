/*
 * Keeps one building kind, whose five attributes come from the scenario row alone, since Serialize
 * moves none of them.
 */
#include "data/house.h"

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
constexpr int kHouseNameText = 18253;
}  // namespace

RecordKind CHouse::GetKind() const { return RecordKind::House; }

bool CHouse::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CHouse::Clear() {
    // An id in range survives, which lets ReadScenarioRow clear the record without losing which
    // one it is.
    if (id >= kCount) id = kNoId8;
    attr = {kNoId8, kNoId8, 0, 0, 0};
}

bool CHouse::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CHouse::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    TransferFields(archive, attr);
    return SerializeExtra(archive) && !archive.Failed();
}

const char* CHouse::GetName() const { return RecordGameText(kHouseNameText, id, kCount); }
