/*
 * Holds one tactic: ReadScenarioRow fills its fields from a scenario row, and its texts are looked
 * up by id. The row does not carry the id, so the id has to be set separately.
 */
#include "data/tactics.h"

#include <algorithm>

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/record_text.h"

namespace {
// The bases lie 300 apart, one block of kCount texts for each kind.
constexpr int kTacticsNameText = 17353;
constexpr int kTacticsText2 = 17653;
constexpr int kTacticsText3 = 17953;
}  // namespace

RecordKind CTactics::GetKind() const { return RecordKind::Tactics; }

bool CTactics::IsValid() const { return id < kCount && GetName()[0] != '\0'; }

void CTactics::Clear() {
    if (id >= kCount) id = kNoId16;
    tacticCost = 0;
    valueA = valueB = 0;
    codeA = codeB = codeC = kNoId8;
    valueC = valueD = 0;
    param.fill(0);
    // These bytes mean none by kNoId8, not 0, so they are set after the fill, which would wipe
    // them.
    param[10] = kNoId8;
    for (std::size_t i = 42; i <= 45; ++i) param[i] = kNoId8;
    valueE = kNoId16;
    codeD = kNoId8;
    statusFlags = StatusFlags{};
}

bool CTactics::Serialize(CArchive& archive) { return SerializeExtra(archive); }

bool CTactics::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    // Row order: 1 + 4 + 3 + 4 + 47 + 2 + 1 = 62 bytes, which is kRowSize.
    archive.Transfer8(tacticCost);
    archive.Transfer16(valueA);
    archive.Transfer16(valueB);
    archive.Transfer8(codeA);
    archive.Transfer8(codeB);
    archive.Transfer8(codeC);
    archive.Transfer16(valueC);
    archive.Transfer16(valueD);
    TransferFields(archive, param);
    archive.Transfer16(valueE);
    archive.Transfer8(codeD);
    return SerializeExtra(archive) && !archive.Failed();
}

// A stored 250 reads as 200; the field itself is not changed.
int CTactics::GetCost() const { return std::min(tacticCost, kCostMax); }

const char* CTactics::GetName() const { return RecordGameText(kTacticsNameText, id, kCount); }
const char* CTactics::GetText2() const { return RecordGameText(kTacticsText2, id, kCount); }
const char* CTactics::GetText3() const { return RecordGameText(kTacticsText3, id, kCount); }
