/*
 * Carries one edit of a registered officer from start to end. BeginEntryEdit keeps what is needed
 * to go back, the pages then write straight into the record in the edit data, and the edit ends in
 * RegisterEntryEdit, which copies to the game and saves, or in DiscardEntryEdit, which undoes it
 * in memory. The session carries the state between the three, so it must be begun before either
 * end is called.
 */
#include "editor/entry_edit.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "data/edit_data.h"
#include "data/system_data.h"
#include "data/user_data_file.h"
#include "editor/entry_kinship.h"
#include "editor/entry_menu.h"
#include "editor/entry_slot.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr std::uint32_t kEntryEditUnnamedMessage = 10067;
constexpr std::uint32_t kEntryEditDiscardQuestion = 10197;
// Told when the edit data or the system data could not be written.
constexpr std::uint32_t kEntryEditNotWrittenMessage = 10079;
constexpr int kEntryEditNewText = 51;
constexpr int kEntryEditEditText = 52;
constexpr int kEntryEditFaceLimit = 1400;

EntryEditTellDouble g_entryEditTell = nullptr;

// 255 stands for none in the byte codes: with limit 4, 0..3 pass and 4 or 200 become 255.
std::uint8_t EditBelow(std::uint8_t value, int limit) { return value < limit ? value : 255; }
// The unsigned cast folds two checks into one: -1 turns into 65535, which is not below 1300, so
// negative ids and ids from 1300 up both give -1.
std::int16_t EditOfficer(std::int16_t id) { return static_cast<std::uint16_t>(id) < 1300 ? id : static_cast<std::int16_t>(-1); }
std::uint16_t EditYear(std::uint16_t year) { return std::min<std::uint16_t>(year, CEntryBushou::kYearLimit); }

// Every field of `from` into `to`, each within its bounds (out of bounds: none).
void CopyEntryBounded(const CEntryBushou& from, CEntryBushou& to) {
    const int face = from.GetFaceId();
    to.faceId = static_cast<std::int16_t>(face >= 0 && face < kEntryEditFaceLimit ? face : -1);
    to.SetFamilyName(from.familyName);
    to.SetGivenName(from.givenName);
    to.SetNameReading(from.nameReading);
    to.SetSecondName(from.secondName);
    to.SetSecondNameReading(from.secondNameReading);
    to.SetProfileText(from.profileText);
    to.sex = EditBelow(from.sex, 2);
    to.profileCodeB = EditBelow(from.profileCodeB, 11);
    to.birthplace = EditBelow(from.birthplace, 48);
    to.birthYear = EditYear(from.birthYear);
    to.thirdYear = EditYear(from.thirdYear);
    // Abilities and skill levels have no value for none, so they are pulled to the nearest bound:
    // an ability of 0 becomes 1, one of 120 becomes 100.
    for (std::size_t i = 0; i < to.ability.size(); ++i) to.ability[i] = std::clamp<std::uint8_t>(from.ability[i], 1, 100);
    for (std::size_t i = 0; i < to.aptitude.size(); ++i) to.aptitude[i] = EditBelow(from.aptitude[i], 4);
    to.tacticId = static_cast<std::uint16_t>(from.tacticId) < 300 ? from.tacticId : static_cast<std::int16_t>(-1);
    for (std::size_t i = 0; i < to.skillLevel.size(); ++i) to.skillLevel[i] = std::min<std::uint8_t>(from.skillLevel[i], 9);
    to.skillId = EditBelow(from.skillId, 30);
    to.juushinSkillId = EditBelow(from.juushinSkillId, 20);
    to.familyHeadId = EditOfficer(from.familyHeadId);
    to.fatherId = EditOfficer(from.fatherId);
    to.motherId = EditOfficer(from.motherId);
    to.spouseId = EditOfficer(from.spouseId);
    to.swornGroupId = EditOfficer(from.swornGroupId);
    to.linkedId4 = EditOfficer(from.linkedId4);
    to.profileCodeE = EditBelow(from.profileCodeE, 4);
    to.profileCodeF = EditBelow(from.profileCodeF, 2);
    to.profileSwitch = from.profileSwitch;
    to.profileCodeG = EditBelow(from.profileCodeG, 3);
    to.profileCodeH = EditBelow(from.profileCodeH, 3);
    for (std::size_t i = 0; i < to.reputeCode.size(); ++i) to.reputeCode[i] = EditBelow(from.reputeCode[i], 5);
    to.compatibilityModelId = EditOfficer(from.compatibilityModelId);
}

}  // namespace

bool BeginEntryEdit(SEntryEditSession& session, int officerId, int mode) {
    CEntryBushou* record = GetEditData().GetEntryBushou(officerId);
    if (record == nullptr) return false;
    // Taken before a page can change a relation; DiscardEntryEdit restores from it in both modes.
    SaveEntryRelationSnapshot(session.relations);
    session.mode = mode;
    session.record = record;
    if (mode == kEntryEditExisting) {
        // CopyEntryBounded does not carry the id, so it is set by hand.
        session.working.id = record->id;
        session.working.Clear();
        CopyEntryBounded(*record, session.working);
    } else {
        // The working copy stays unused for a new officer: discarding him empties the record
        // instead of copying back.
        record->id = static_cast<std::int16_t>(officerId);
        WriteEntryBushouDefaults(*record);
    }
    return true;
}

EEntryRegister RegisterEntryEdit(SEntryEditSession& session) {
    // Checked before anything is copied or written, so an unnamed officer leaves the game and the
    // files as they were.
    if (session.record == nullptr || !IsEntryBushouSlotNamed(session.record->id)) {
        TellEntryEdit(GetMessage(kEntryEditUnnamedMessage));
        return EEntryRegister::kUnnamed;
    }
    // The officer's affinity value comes over from his affinity officer as the copy is made.
    (void)ApplyEntryBushouToGame();
    // Both writes are tried before either result is looked at, so a failure of the first does not
    // hold back the second.
    const bool editWritten = SaveEditData();
    const bool systemWritten = SaveSystemData(false);
    // A failure takes nothing back: the game copy made above stays, and the session is unchanged,
    // so registering can be tried again.
    if (!editWritten || !systemWritten) {
        TellEntryEdit(GetMessage(kEntryEditNotWrittenMessage));
        return EEntryRegister::kNotWritten;
    }
    return EEntryRegister::kRegistered;
}

bool DiscardEntryEdit(SEntryEditSession& session) {
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    const char* what = GetSystemText(session.mode == kEntryEditNew ? kEntryEditNewText : kEntryEditEditText);
    messages.SetStringArg(what != nullptr ? what : "", 0);
    const bool yes = RunYesNoBox(GetMessage(kEntryEditDiscardQuestion), false);
    GetMessageWin().CloseMessage(true);
    if (!yes) return false;
    if (session.record != nullptr) {
        if (session.mode == kEntryEditExisting) {
            // The working copy was bounded when the edit began, so a field that was out of bounds
            // then comes back as none, not as its old value.
            CopyEntryBounded(session.working, *session.record);
        } else {
            session.record->Clear();
        }
    }
    // The relations of the other registered officers come back only here, and the game copy
    // follows last so that it is made from the restored data.
    RestoreEntryRelationSnapshot(session.relations);
    (void)ApplyEntryBushouToGame();
    return true;
}

void InstallEntryEditTellDouble(EntryEditTellDouble stand) { g_entryEditTell = stand; }

void TellEntryEdit(const char* text) {
    if (g_entryEditTell != nullptr) {
        g_entryEditTell(text);
        return;
    }
    (void)RunConfirmBox(text != nullptr ? text : "");
}

void ShowEditDataNoticeOnce() {
    std::string path;
    if (!EditDataPath(path)) return;
    // The list is taken whole, so a notice about another file is reported again below to stay for
    // its own screen.
    for (const UserFileNotice& notice : TakeUserFileNotices()) {
        if (notice.path == path) {
            TellEntryEdit(UserFileNoticeText(notice).c_str());
        } else {
            ReportUserFileReset(notice);
        }
    }
}
