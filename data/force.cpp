/*
 * Keeps one force's record: its defaults, its save body, its scenario row and range-checked access
 * to its policy, ruler and relation levels. A scenario row fills a freshly cleared record, except
 * for the two kinds of agreement, which come out as pairs for ApplyForceAgreementPairs to mirror
 * once every force is read. Serialize and ReadScenarioRow carry different fields, and in both the
 * order of the transfers is the stream format. Serialize stores what the stream holds without
 * range checks, so the getters check ranges themselves.
 */
#include "data/force.h"

#include <algorithm>

#include "app/archive.h"
#include "data/bushou.h"
#include "data/field_transfer.h"
#include "data/record_text.h"
#include "data/save_version.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kForceSuffixText = 587;

// The stream version from which the body carries the force colour.
constexpr std::int32_t kColorVersion = 14;

void TransferPairs(CArchive& archive, std::array<ForceAgreementPairs::Pair, ForceAgreementPairs::kPairCount>& pairs) {
    for (ForceAgreementPairs::Pair& pair : pairs) {
        archive.Transfer8(pair.partner);
        archive.Transfer8(pair.value);
    }
}

}  // namespace

RecordKind CForce::GetKind() const { return RecordKind::Force; }

bool CForce::IsValid() const { return id < kCount; }

void CForce::Clear() {
    // A valid id survives, because the loader sets it before ReadScenarioRow clears the record.
    if (id >= kCount) id = kNoId8;
    colorId = kNoId8;
    scenarioTitleCode = kNoId8;
    titleCode = kNoId8;
    policyKind = 0;
    policyTarget.fill(-1);
    policyAmount = 0;
    policySubKind = 0;
    policyDueDay = 0;
    rulerId = kNoId16;
    juushinId.fill(kNoId16);
    ninmujouId.fill(kNoId16);
    diploValue1.fill(0);
    diploValue2.fill(0);
    diploValue3.fill(0);
    cityRefA = cityRefB = cityRefC = kNoId8;
    miscCodeA = miscCodeB = miscCodeC = 0;
    runtimeCode = 0;
    coalitionValue = 0;
    miscValue = 0;
    miscCodeD = miscCodeE = miscCodeF = 0;
    cityRefD = kNoId8;
    perForceCode.fill(0);
    gundanList.Clear();
    writing = 0;
}

bool CForce::Serialize(CArchive& archive) {
    const bool write = IsArchiveWriting(archive);
    // Set only around the body's transfers; it is back to 0 before SerializeExtra runs.
    if (write) writing = 1;
    // What the month steps and the coalition keep while the game runs starts afresh after a load.
    if (!write) runtimeCode = 0;
    // Streams below version 14 have a body of 307 bytes instead of 308; reading one leaves colorId
    // at the value the record already had.
    if (LoadedSaveVersion >= kColorVersion) archive.Transfer8(colorId);
    archive.Transfer8(titleCode);
    archive.Transfer8(policyKind);
    TransferFields(archive, policyTarget);
    archive.Transfer16(policyAmount);
    archive.Transfer8(policySubKind);
    archive.Transfer16(policyDueDay);
    archive.Transfer16(rulerId);
    TransferFields(archive, juushinId);
    TransferFields(archive, ninmujouId);
    TransferFields(archive, diploValue1);
    TransferFields(archive, diploValue2);
    TransferFields(archive, diploValue3);
    archive.Transfer8(cityRefA);
    archive.Transfer8(cityRefB);
    archive.Transfer8(cityRefC);
    archive.Transfer8(miscCodeA);
    archive.Transfer8(miscCodeB);
    archive.Transfer8(miscCodeC);
    archive.Transfer16(coalitionValue);
    archive.Transfer16(miscValue);
    archive.Transfer8(miscCodeD);
    archive.Transfer8(miscCodeE);
    archive.Transfer8(miscCodeF);
    archive.Transfer8(cityRefD);
    TransferFields(archive, perForceCode);
    writing = 0;
    return SerializeExtra(archive);
}

// Refuses a writing archive before Clear, so a wrong mode leaves the record untouched. The 203
// bytes include three runs of 20 two-byte pairs, 120 bytes in all: first agreements, second
// agreements, relation levels.
bool CForce::ReadScenarioRow(CArchive& archive, ForceAgreementPairs* pairs) {
    if (!archive.IsReading()) return false;
    Clear();
    archive.Transfer8(colorId);
    archive.Transfer8(scenarioTitleCode);
    archive.Transfer8(titleCode);
    archive.Transfer16(rulerId);
    TransferFields(archive, juushinId);
    archive.Transfer8(cityRefA);
    archive.Transfer8(cityRefB);
    archive.Transfer8(cityRefC);
    archive.Transfer8(miscCodeA);
    archive.Transfer8(miscCodeC);
    archive.Transfer16(coalitionValue);
    archive.Transfer16(miscValue);
    ForceAgreementPairs read;
    TransferPairs(archive, read.first);
    TransferPairs(archive, read.second);
    ForceAgreementPairs::Pair level;
    for (std::size_t i = 0; i < ForceAgreementPairs::kPairCount; ++i) {
        archive.Transfer8(level.partner);
        archive.Transfer8(level.value);
        // A pair that fails the test is still consumed, which keeps the fields after it aligned.
        // The partner is an array index, so it must be below 60. Failed() is asked first because
        // level outlives each pass and could still hold the previous pair. If a partner occurs
        // twice, the later level stays.
        if (!archive.Failed() && level.partner < kCount && level.value <= kDiploLevelMax) {
            diploValue3[level.partner] = level.value;
        }
    }
    archive.Transfer8(miscCodeE);
    archive.Transfer8(miscCodeF);
    archive.Transfer8(cityRefD);
    TransferFields(archive, perForceCode);
    // The pairs are handed over even if the archive has failed, so the caller must look at the
    // result before using them.
    if (pairs != nullptr) *pairs = read;
    return SerializeExtra(archive) && !archive.Failed();
}

std::int32_t CForce::GetPolicyTarget(unsigned i) const {
    if (i >= policyTarget.size()) return -1;
    // The stored value is left alone; only the result is limited. A stored 700000 is returned as
    // 600000, and -5 as -1.
    return std::clamp(policyTarget[i], -1, kPolicyTargetMax);
}

void CForce::SetPolicy(int kind, const std::array<std::int32_t, 5>& targets, int amount, int subKind, int today) {
    // The cast turns a negative kind into a large unsigned number, so one comparison rejects both
    // ends: 4 is stored, while 5 and -1 become none.
    policyKind = static_cast<unsigned>(kind) < kPolicyKindCount ? static_cast<std::uint8_t>(kind) : kNoId8;
    for (std::size_t i = 0; i < policyTarget.size(); ++i) {
        // A target out of range is skipped, not reset, so the slot keeps the target of the
        // previous order. The amount and the due day behave the same way.
        if (targets[i] >= -1 && targets[i] <= kPolicyTargetMax) policyTarget[i] = targets[i];
    }
    if (amount >= 0 && amount <= kPolicyAmountMax) policyAmount = static_cast<std::uint16_t>(amount);
    policySubKind = static_cast<unsigned>(subKind) < kPolicyKindCount ? static_cast<std::uint8_t>(subKind) : kNoId8;
    // The due day must fit 16 bits: today = 100 gives 220, and 65415 gives 65535, the last one
    // stored.
    if (today >= 0 && today + kPolicyDueDays <= 0xFFFF) policyDueDay = static_cast<std::uint16_t>(today + kPolicyDueDays);
}

void CForce::ResetPolicy() {
    policyKind = 0;
    policyTarget.fill(-1);
    policyAmount = 0;
    policySubKind = 0;
    policyDueDay = 0;
}

int CForce::GetRulerId() const { return rulerId < CBushou::kCount ? rulerId : -1; }

bool CForce::HasRuler() const { return rulerId < CBushou::kCount; }

int CForce::GetDiploValue1(unsigned n) const { return n < kCount ? diploValue1[n] : 0; }

int CForce::GetDiploValue2(unsigned n) const { return n < kCount ? diploValue2[n] : 0; }

int CForce::GetDiploValue3(unsigned n) const {
    // The level is capped here too, because Serialize can load a byte above 10.
    return n < kCount ? std::min<int>(diploValue3[n], kDiploLevelMax) : 0;
}

int CForce::SetDiploValue3(unsigned n, int v) {
    if (n >= kCount) return 0;
    // The result does not tell whether v was stored: 11 comes back as 11 and the old level stays.
    // Negative values fail the same test through the cast.
    if (static_cast<unsigned>(v) > kDiploLevelMax) return v;
    diploValue3[n] = static_cast<std::uint8_t>(v);
    return v;
}

const char* CForce::GetName() const {
    // The next GetName call, for whichever force, overwrites this text, so copy it before asking
    // for a second name. GetColoredName has a buffer of its own.
    static char buffer[32];
    if (!HasRuler()) return EmptyText();
    const char* name = GetBushouName(rulerId);
    if (name[0] == '\0') return EmptyText();
    return JoinRecordText(buffer, sizeof buffer, {name, GetSystemText(kForceSuffixText)});
}

const char* CForce::GetColoredName() const {
    static char buffer[32];
    if (!HasRuler()) return EmptyText();
    const char* name = GetBushouName(rulerId);
    if (name[0] == '\0') return EmptyText();
    return JoinRecordText(buffer, sizeof buffer,
                          {kForceNameMarkup, name, kMarkupEnd, GetSystemText(kForceSuffixText)});
}

// Must run after the last ReadScenarioRow, since that call clears the record and would wipe values
// mirrored into it earlier.
void ApplyForceAgreementPairs(std::array<CForce, CForce::kCount>& forces,
                              const std::array<ForceAgreementPairs, CForce::kCount>& pairs) {
    for (std::size_t f = 0; f < forces.size(); ++f) {
        for (const ForceAgreementPairs::Pair& pair : pairs[f].first) {
            if (pair.partner >= CForce::kCount) continue;
            // With f = 3 and the pair (7, 12), force 3 gets 12 toward force 7 and force 7 gets 12
            // toward force 3. If both rows name each other with different values, the row of the
            // higher force number is applied last and decides both sides.
            forces[f].diploValue1[pair.partner] = pair.value;
            forces[pair.partner].diploValue1[f] = pair.value;
        }
        for (const ForceAgreementPairs::Pair& pair : pairs[f].second) {
            if (pair.partner >= CForce::kCount) continue;
            forces[f].diploValue2[pair.partner] = pair.value;
            forces[pair.partner].diploValue2[f] = pair.value;
        }
    }
}
