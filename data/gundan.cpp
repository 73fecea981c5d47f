/*
 * Resets a corps record, moves it through the save and scenario streams, and guards reads of its
 * ids and policy. Both streams store values as they come, so range tests wait until a getter is
 * called. The scenario row fills only the force, leader and retainers; the policy and letter slots
 * keep the defaults that Clear gave them.
 */
#include "data/gundan.h"

#include <algorithm>

#include "app/archive.h"
#include "data/bushou.h"
#include "data/field_transfer.h"
#include "data/policy_write.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

RecordKind CGundan::GetKind() const { return RecordKind::Gundan; }

bool CGundan::IsValid() const { return id < kCount; }

void CGundan::Clear() {
    if (id >= kCount) id = kNoId8;
    forceId = kNoId8;
    policyKind = 0;
    policyTarget.fill(-1);
    policyAmount = 0;
    policySubKind = 0;
    miscCode = 0;
    policyDueDay = 0;
    leaderId = kNoId16;
    juushinId.fill(kNoId16);
    ninmujouId.fill(kNoId16);
    cityList.Clear();
    writing = 0;
}

// The transfer order is the save format. A read does not touch cityList, which keeps its earlier
// contents until the lists are rebuilt.
bool CGundan::Serialize(CArchive& archive) {
    writing = IsArchiveWriting(archive) ? 1 : 0;
    archive.Transfer8(forceId);
    archive.Transfer8(policyKind);
    TransferFields(archive, policyTarget);
    archive.Transfer16(policyAmount);
    archive.Transfer8(policySubKind);
    archive.Transfer8(miscCode);
    archive.Transfer16(policyDueDay);
    archive.Transfer16(leaderId);
    TransferFields(archive, juushinId);
    TransferFields(archive, ninmujouId);
    writing = 0;
    return SerializeExtra(archive);
}

bool CGundan::ReadScenarioRow(CArchive& archive) {
    // A writing archive is refused before Clear, so the record keeps its contents.
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer8(forceId);
    archive.Transfer16(leaderId);
    TransferFields(archive, juushinId);
    return SerializeExtra(archive) && !archive.Failed();
}

int CGundan::GetId() const { return id < kCount ? id : -1; }

std::int32_t CGundan::GetPolicyTarget(unsigned i) const {
    if (i >= policyTarget.size()) return -1;
    // Limits the returned copy only: a stored 700000 reads as 600000 and -5 as -1, while the field
    // stays unchanged.
    return std::clamp(policyTarget[i], -1, kPolicyTargetMax);
}

void CGundan::SetPolicy(int kind, const std::array<std::int32_t, 5>& targets, int amount, int subKind, int today) {
    WriteCouncilPolicy(*this, kind, 5, targets, kPolicyTargetMax, amount, subKind, today);
}

void CGundan::SetPolicyAmount(int v) {
    // An amount out of range is ignored, not limited: 1081 leaves the earlier amount in place.
    if (v >= 0 && v <= kPolicyAmountMax) policyAmount = static_cast<std::uint16_t>(v);
}

int CGundan::GetLeaderId() const { return leaderId < CBushou::kCount ? leaderId : -1; }

const char* CGundan::GetName() const {
    // Tested first so that the name lookup below gets only an id within the officer array.
    if (GetLeaderId() < 0) return EmptyText();
    return MakeGundanName(GetBushouName(leaderId));
}
