/*
 * Lets raw values into the record and limits them on the way out: the archive methods store
 * whatever the stream holds, and the getters apply the ranges. The scenario row supplies the
 * stage, owner, ceiling and codes, while the save body carries only the owner, current durability
 * and values. Reading a save therefore leaves the ceiling, stage and codes as they were.
 */
#include "data/gate.h"

#include <algorithm>

#include "app/archive.h"
#include "data/field_transfer.h"
#include "data/force.h"
#include "data/record_text.h"

namespace {
constexpr int kGateNameText = 5676;
constexpr int kBattleStageCount = 90;
}  // namespace

RecordKind CGate::GetKind() const { return RecordKind::Gate; }

bool CGate::IsValid() const { return id < kCount; }

void CGate::Clear() {
    if (id >= kCount) id = kNoId16;
    scenarioCode = kNoId8;
    forceId = kNoId8;
    maxDurability = 0;
    durability = 0;
    code.fill(kNoId8);
    value.fill(0);
    writing = 0;
}

bool CGate::Serialize(CArchive& archive) {
    writing = IsArchiveWriting(archive) ? 1 : 0;
    archive.Transfer8(forceId);
    archive.Transfer16(durability);
    TransferFields(archive, value);
    writing = 0;
    return SerializeExtra(archive);
}

// The row gives a ceiling but no current durability, so that stays at the 0 set by Clear.
bool CGate::ReadScenarioRow(CArchive& archive) {
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer8(scenarioCode);
    archive.Transfer8(forceId);
    archive.Transfer16(maxDurability);
    TransferFields(archive, code);
    return SerializeExtra(archive) && !archive.Failed();
}

// The unsigned cast turns a negative f into a huge number, so one comparison rejects both ends.
void CGate::SetForceId(int f) { forceId = static_cast<unsigned>(f) < CForce::kCount ? static_cast<std::uint8_t>(f) : kNoId8; }

int CGate::GetStageId() const { return scenarioCode < kBattleStageCount ? scenarioCode : -1; }

int CGate::GetDurabilityCap() const { return std::min<int>(maxDurability, kDurabilityMax); }

int CGate::GetDurability() const { return std::min<int>(GetDurabilityCap(), durability); }

void CGate::SetDurability(int v) {
    v = std::min(v, GetDurabilityCap());
    // A negative v is dropped, not raised to 0, and the old durability stays.
    if (v >= 0 && v <= kDurabilityMax) durability = static_cast<std::uint16_t>(v);
}

int CGate::ReduceDurability(int n) {
    const int cap = GetDurabilityCap();
    // The 64-bit subtraction cannot overflow, whatever n is. A negative n repairs: with a cap of
    // 3000 and 2900 stored, n = -200 gives 3100, which the outer min brings back to 3000.
    const long long reduced = static_cast<long long>(std::min<int>(durability, cap)) - n;
    const int stored = std::min(static_cast<int>(std::clamp<long long>(reduced, 0, kDurabilityMax)), cap);
    durability = static_cast<std::uint16_t>(stored);
    return stored;
}

int CGate::GetCode(unsigned i) const {
    if (i >= code.size()) return -1;
    return code[i] < kCodeLimit ? code[i] : -1;
}

const char* CGate::GetName() const { return RecordGameText(kGateNameText, id, kCount); }

const char* CGate::GetColoredName() const {
    // One buffer serves every gate, so a later call overwrites the text of an earlier one.
    static char buffer[32];
    return JoinRecordText(buffer, sizeof buffer, {kPlaceNameMarkup, GetName(), kMarkupEnd});
}
