/*
 * Holds one editor officer as raw stored fields and gives checked views of them. Serialization
 * moves the bytes unchecked, so a record read from a file can hold values that the setters would
 * refuse. The getters therefore clamp or reject at the moment of reading and leave the stored
 * value alone. Code that reads the public fields directly gets no such check.
 */
#include "data/entry_bushou.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/archive.h"
#include "data/face_usable.h"
#include "data/text_field.h"
#include "text/big5_text.h"

namespace {

// A stored 0 reads as 1 and a stored 255 as 100.
int AbilityValue(std::uint8_t stored) { return std::clamp<int>(stored, 1, 100); }

void SetText(char* field, std::size_t size, const char* text) {
    // The whole field is zeroed because Serialize moves its full width; otherwise the tail of a
    // longer earlier text would be saved too. The text must not point into the field itself, as it
    // would be wiped before the copy.
    std::memset(field, 0, size);
    CopyBig5Text(field, size, text, size - 1);
}

}  // namespace

// Clear sets values that differ from the member initializers, such as ability 1 instead of 0 and
// aptitude 255 instead of 0.
CEntryBushou::CEntryBushou() { Clear(); }

RecordKind CEntryBushou::GetKind() const { return RecordKind::EntryBushou; }

bool CEntryBushou::IsValid() const {
    // Read as unsigned, the empty id -1 becomes 65535 and fails the limit test.
    const auto officer = static_cast<std::uint16_t>(id);
    if (officer >= kIdLimit) return false;
    const int slot = officer - kFirstRegisteredId;
    return slot >= 0 && slot < kRegisteredCount && familyName[0] != '\0';
}

void CEntryBushou::Clear() {
    if (static_cast<std::uint16_t>(id) >= kIdLimit) id = -1;
    std::memset(familyName, 0, sizeof familyName);
    std::memset(givenName, 0, sizeof givenName);
    std::memset(nameReading, 0, sizeof nameReading);
    std::memset(secondName, 0, sizeof secondName);
    std::memset(secondNameReading, 0, sizeof secondNameReading);
    std::memset(profileText, 0, sizeof profileText);
    sex = 255;
    faceId = -1;
    profileCodeB = 255;
    birthplace = 255;
    birthYear = 0;
    thirdYear = 0;
    ability.fill(1);
    aptitude.fill(255);
    tacticId = -1;
    skillLevel.fill(0);
    skillId = 255;
    juushinSkillId = 255;
    familyHeadId = -1;
    fatherId = -1;
    motherId = -1;
    spouseId = -1;
    swornGroupId = -1;
    linkedId4 = -1;
    profileCodeE = 255;
    profileCodeF = 255;
    profileSwitch.fill(0);
    profileCodeG = 1;
    profileCodeH = 1;
    reputeCode.fill(255);
    compatibilityModelId = -1;
    serial = 0;
}

bool CEntryBushou::Serialize(CArchive& archive) {
    // The order and widths of these transfers are the file layout: 1054 bytes of text and 64 of
    // profile make the 1118 of kBodySize. Moving, adding or resizing a field makes existing files
    // read wrongly. The id and the serial are left out, so the caller has to number the record.
    TransferTextField(archive, familyName, sizeof familyName);
    TransferTextField(archive, givenName, sizeof givenName);
    TransferTextField(archive, nameReading, sizeof nameReading);
    TransferTextField(archive, secondName, sizeof secondName);
    TransferTextField(archive, secondNameReading, sizeof secondNameReading);
    TransferTextField(archive, profileText, sizeof profileText);
    archive.Transfer8(sex);
    archive.Transfer16(faceId);
    archive.Transfer8(profileCodeB);
    archive.Transfer8(birthplace);
    archive.Transfer16(birthYear);
    archive.Transfer16(thirdYear);
    TransferRun(archive, ability);
    TransferRun(archive, aptitude);
    archive.Transfer16(tacticId);
    TransferRun(archive, skillLevel);
    archive.Transfer8(skillId);
    archive.Transfer8(juushinSkillId);
    archive.Transfer16(familyHeadId);
    archive.Transfer16(fatherId);
    archive.Transfer16(motherId);
    archive.Transfer16(spouseId);
    archive.Transfer16(swornGroupId);
    archive.Transfer16(linkedId4);
    archive.Transfer8(profileCodeE);
    archive.Transfer8(profileCodeF);
    TransferRun(archive, profileSwitch);
    archive.Transfer8(profileCodeG);
    archive.Transfer8(profileCodeH);
    TransferRun(archive, reputeCode);
    archive.Transfer16(compatibilityModelId);
    return SerializeExtra(archive);
}

void CEntryBushou::SetFamilyName(const char* text) { SetText(familyName, sizeof familyName, text); }
void CEntryBushou::SetGivenName(const char* text) { SetText(givenName, sizeof givenName, text); }
void CEntryBushou::SetSecondName(const char* text) { SetText(secondName, sizeof secondName, text); }
void CEntryBushou::SetNameReading(const char* text) { SetText(nameReading, sizeof nameReading, text); }
void CEntryBushou::SetSecondNameReading(const char* text) {
    SetText(secondNameReading, sizeof secondNameReading, text);
}
void CEntryBushou::SetProfileText(const char* text) { SetText(profileText, sizeof profileText, text); }

// The stored face is not replaced, so it shows again once it becomes usable.
int CEntryBushou::GetFaceId() const { return IsEditorFaceUsable(faceId) ? faceId : kFallbackFaceId; }

void CEntryBushou::SetBirthYear(int value) {
    if (value >= 0 && value <= kYearLimit) birthYear = static_cast<std::uint16_t>(value);
}

void CEntryBushou::SetThirdYear(int value) {
    if (value >= 0 && value <= kYearLimit) thirdYear = static_cast<std::uint16_t>(value);
}

int CEntryBushou::GetAbility(int n) const {
    return n >= 0 && n < 4 ? AbilityValue(ability[static_cast<std::size_t>(n)]) : 0;
}

void CEntryBushou::SetAbility(int n, int value) {
    if (n >= 0 && n < 4 && value >= 1 && value <= 100) ability[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value);
}

int CEntryBushou::GetAptitude(int n) const {
    if (n < 0 || n > 2) return -1;
    const int value = aptitude[static_cast<std::size_t>(n)];
    // Values 0-3 pass; the cleared value 255 comes back as -1.
    return value < 4 ? value : -1;
}

int CEntryBushou::GetSkillLevel(int n) const {
    // Levels are capped at 9 on reading, so a stored 12 gives 9; an index outside 0-19 gives 0.
    return n >= 0 && n < 20 ? std::min<int>(skillLevel[static_cast<std::size_t>(n)], 9) : 0;
}

int CEntryBushou::GetLinkedId(int n) const {
    std::int16_t stored = -1;
    switch (n) {
        case 0: stored = spouseId; break;
        case 1: stored = swornGroupId; break;
        case 2: stored = linkedId4; break;
        default: return -1;
    }
    // The unsigned reading turns every negative id into a number above the limit, so one
    // comparison rejects both: -1 becomes 65535 and gives -1, while 1299 passes and 1300 does not.
    const auto officer = static_cast<std::uint16_t>(stored);
    return officer < kIdLimit ? officer : -1;
}

int CEntryBushou::GetReputeCode(int n) const {
    if (n < 0 || n > 2) return -1;
    const int value = reputeCode[static_cast<std::size_t>(n)];
    return value < 5 ? value : -1;
}

const char* CEntryBushou::GetFullName() const {
    // The ring is shared by all entries, so a returned name is overwritten by the fifth later call
    // on any of them. Keep a copy for longer use; the buffers are not guarded against use from
    // several threads.
    static char ring[5][10];
    static int index = 0;
    index = (index + 1) % 5;
    char joined[sizeof familyName + sizeof givenName];
    // The precisions stop at 4 bytes a name, so a field read from a file without a terminator is
    // not overrun. Two full names give 8 bytes plus the terminator, which fits the 10 of the
    // joined buffer.
    std::snprintf(joined, sizeof joined, "%.*s%.*s", static_cast<int>(sizeof familyName - 1), familyName,
                  static_cast<int>(sizeof givenName - 1), givenName);
    CopyBig5Text(ring[index], sizeof ring[index], joined, 8);
    return ring[index];
}
