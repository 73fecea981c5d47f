/*
 * Runs a page on which five relations of an officer are chosen or cleared, one per row. RunLoop
 * turns the activated control's id into a row and calls ChooseRow or ClearRow; ChooseRow closes
 * the page while a list runs, and ApplyChoice stores the pick. Father, spouse and sworn-group
 * changes go through shared kinship functions and are then copied to the game's records, while the
 * other two rows write one field of the record. Open takes the backup that Restore needs, so it
 * must run before an edit.
 */
#include "editor/ketsuen_page.h"

#include <cstdint>

#include "app/frame_stack.h"
#include "data/bushou.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "editor/entry_edit.h"
#include "editor/entry_file.h"
#include "lists/bushou_list.h"
#include "lists/list_window.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/prims/draw_context.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kKetsuenCandidateLimit = 1299;
constexpr int kKetsuenLabels[kKetsuenRows] = {875, 876, 877, 879, 874};
// The last row has -1: when it has no candidate, ChooseRow reopens the page without a message.
constexpr int kKetsuenNoneMessages[kKetsuenRows] = {10063, 10064, 10065, 10066, -1};
constexpr int kKetsuenClearText = 68;
constexpr int kKetsuenListTab = 54;

// Reads a stored 16-bit id as unsigned, so a stored -1 becomes 65535 and the single upper-bound
// test turns negative and too large ids alike into -1.
int KetsuenId(int stored) {
    const auto id = static_cast<std::uint16_t>(stored);
    return id < CEntryBushou::kIdLimit ? id : -1;
}

// Indexes the officer array without a range test, so the id must already be a valid index; the
// callers here pass loop counters that start at 0 and stop at an id limit.
bool KetsuenInUse(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)].IsValid(); }

// The rows are evenly 82 apart: 93, 175, 257, 339 and 421.
int KetsuenRowY(int row) { return row == 0 ? 93 : row == 4 ? 421 : 175 + 82 * (row - 1); }

// Registered officers are named from the edit data and the others through the game's name lookup.
// A negative id, an absent entry or a null name gives the empty text, which is how an unset
// relation appears on its button.
const char* KetsuenName(int id) {
    if (id < 0) return "";
    if (id >= CEntryBushou::kFirstRegisteredId && id < CEntryBushou::kFirstRegisteredId + CEntryBushou::kRegisteredCount) {
        const CEntryBushou* e = GetEditData().GetEntryBushou(id);
        return e != nullptr ? e->GetFullName() : "";
    }
    const char* name = GetBushouName(id);
    return name != nullptr ? name : "";
}

}  // namespace

// Asks the row's own rule about each id in turn. Rows 2-4 test first that the officer is in use,
// so their rule is not asked about unused records; rows 0 and 1 leave the whole decision to
// IsRelationCandidate. An unknown row gives an empty list.
std::vector<int> KetsuenCandidates(int row, int officer) {
    std::vector<int> out;
    for (int id = 0; id < kKetsuenCandidateLimit; ++id) {
        bool take = false;
        switch (row) {
            case 0: take = IsRelationCandidate(0, officer, id); break;
            case 1: take = IsRelationCandidate(1, officer, id); break;
            case 2: take = KetsuenInUse(id) && IsSpouseCandidate(officer, id); break;
            case 3: take = KetsuenInUse(id) && IsSwornGroupCandidate(officer, id); break;
            case 4: take = KetsuenInUse(id) && IsReferenceOfficerCandidate(officer, id); break;
            default: break;
        }
        if (take) out.push_back(id);
    }
    return out;
}

// With officer 1100 and stored group 1100, the scan returns the lowest other id whose group is
// 1100, say 40. With stored group 40 it returns 40 at once, and with no group -1.
int KetsuenSwornShown(int officer, int stored) {
    const int group = KetsuenId(stored);
    // The test for a negative officer matters because -1 would equal an unset group and start a
    // pointless scan.
    if (group != officer || officer < 0) return group;
    const CGame& game = GetGameData();
    for (int id = 0; id < CEntryBushou::kIdLimit; ++id) {
        if (id == officer || !KetsuenInUse(id)) continue;
        if (KetsuenId(game.bushous[static_cast<std::size_t>(id)].swornGroupId) == officer) return id;
    }
    return officer;
}

// The officer's own family head comes from the edited record, the father's from the game's
// records. With heads 1100 and 12 the question is asked; with either head unset, or both 12, it is
// not.
bool KetsuenAsksFather(const CEntryBushou& e, int father) {
    const CGame& game = GetGameData();
    bool hasChild = false;
    for (int id = 0; id < CEntryBushou::kIdLimit && !hasChild; ++id)
        hasChild = KetsuenInUse(id) && KetsuenId(game.bushous[static_cast<std::size_t>(id)].fatherId) == e.id;
    // The range test must stay ahead of the lookup below, which uses the father's id as an array
    // index.
    if (!hasChild || father < 0 || father >= CEntryBushou::kIdLimit) return false;
    const int own = KetsuenId(e.familyHeadId);
    const int theirs = KetsuenId(game.bushous[static_cast<std::size_t>(father)].familyHeadId);
    return own >= 0 && theirs >= 0 && own != theirs;
}

CBushouKetsuenEditWin::CBushouKetsuenEditWin()
    : CBushouEditPage({kKetsuenGuide, kKetsuenOk, kKetsuenCancel, {277, 44, 446, 454}}) {}

int CBushouKetsuenEditWin::Relation(int row) const {
    if (record == nullptr) return -1;
    switch (row) {
        case 0: return KetsuenId(record->fatherId);
        case 1: return KetsuenId(record->motherId);
        case 2: return KetsuenId(record->spouseId);
        case 3: return KetsuenId(record->swornGroupId);
        case 4: return KetsuenId(record->compatibilityModelId);
        default: return -1;
    }
}

void CBushouKetsuenEditWin::TakeBackup() {
    // Keeps normalised ids, so an unset or out-of-range relation is held as -1 and Restore writes
    // it back as -1.
    for (int row = 0; row < kKetsuenRows; ++row) working[static_cast<std::size_t>(row)] = Relation(row);
    SaveEntryRelationSnapshot(snapshot);
}

void CBushouKetsuenEditWin::Open() {
    OpenFrame();
    for (int row = 0; row < kKetsuenRows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const int y = KetsuenRowY(row);
        CStringButton& clear = clears[i];
        // Each row owns two consecutive ids, the even offset for the name and the odd one for
        // clearing: row 2 has 3011 and 3012. RunLoop decodes the same scheme, so both must change
        // together.
        clear.SetId(kKetsuenFirstButton + 2 * row + 1);
        clear.x = 595;
        clear.y = y;
        clear.width = 68;
        clear.height = 28;
        const char* text = GetSystemText(kKetsuenClearText);
        clear.SetText(text != nullptr ? text : "");
        clear.SetVisible(true);
        AddChild(&clear, kWindowLayerCount);
        CStringButton& name = names[i];
        name.SetId(kKetsuenFirstButton + 2 * row);
        name.x = 430;
        name.y = y;
        name.width = 140;
        name.height = 28;
        name.SetVisible(true);
        name.SetEnabled(true);
        AddChild(&name, kWindowLayerCount);
    }
    // Runs at every opening, also when the page returns from a list; ChooseRow therefore saves the
    // earlier backup and puts it back.
    TakeBackup();
    RefreshRelations();
}

void CBushouKetsuenEditWin::Close() {
    CWindowLayerSet& layers = GetActiveFrame().layers;
    for (std::size_t i = 0; i < names.size(); ++i) {
        layers.RemoveView(&names[i]);
        layers.RemoveView(&clears[i]);
    }
    CloseFrame();
}

void CBushouKetsuenEditWin::RefreshRelations() {
    if (record == nullptr) return;
    for (int row = 0; row < kKetsuenRows; ++row) {
        const auto i = static_cast<std::size_t>(row);
        const int id = Relation(row);
        const int shown = row == 3 ? KetsuenSwornShown(record->id, id) : id;
        names[i].SetText(KetsuenName(shown));
        // Follows the stored id, not the shown one: a group head still has a group to clear even
        // when the row names another member.
        clears[i].SetEnabled(id >= 0);
    }
}

void CBushouKetsuenEditWin::ApplyChoice(int row, int chosen) {
    // Rejects bad ids before any rule runs or the value is narrowed to 16 bits.
    if (record == nullptr || chosen < 0 || chosen >= CEntryBushou::kIdLimit) return;
    const int own = record->id;
    switch (row) {
        case 0:
            // The old father is cleared first, then the new id is stored, and the family head is
            // updated only after that, because the update receives the record with its new father.
            // The copy to the game comes last so that it carries all three changes.
            ClearEntryFather(own);
            record->fatherId = static_cast<std::int16_t>(chosen);
            UpdateEntryFamilyHead(*record);
            (void)ApplyEntryBushouToGame();
            break;
        case 1: record->motherId = static_cast<std::int16_t>(chosen); break;
        case 2:
            SetEntrySpouse(own, chosen);
            (void)ApplyEntryBushouToGame();
            break;
        case 3:
            SetEntrySwornGroup(own, chosen);
            (void)ApplyEntryBushouToGame();
            break;
        case 4: record->compatibilityModelId = static_cast<std::int16_t>(chosen); break;
        default: return;
    }
    RefreshRelations();
}

void CBushouKetsuenEditWin::ClearRow(int row) {
    // A row that is already unset is left alone, so neither the kinship functions nor the copy to
    // the game run for nothing.
    if (record == nullptr || Relation(row) < 0) return;
    const int own = record->id;
    switch (row) {
        case 0:
            ClearEntryFather(own);
            (void)ApplyEntryBushouToGame();
            break;
        case 1: record->motherId = -1; break;
        case 2:
            SetEntrySpouse(own, -1);
            (void)ApplyEntryBushouToGame();
            break;
        case 3:
            SetEntrySwornGroup(own, -1);
            (void)ApplyEntryBushouToGame();
            break;
        case 4: record->compatibilityModelId = -1; break;
        default: return;
    }
    RefreshRelations();
}

void CBushouKetsuenEditWin::Restore() {
    if (record == nullptr) return;
    // An id outside the valid range is stored as -1 rather than cut down to 16 bits.
    const auto put = [](int id) { return static_cast<std::int16_t>(id >= 0 && id < CEntryBushou::kIdLimit ? id : -1); };
    record->fatherId = put(working[0]);
    record->motherId = put(working[1]);
    record->spouseId = put(working[2]);
    record->swornGroupId = put(working[3]);
    record->compatibilityModelId = put(working[4]);
    RestoreEntryRelationSnapshot(snapshot);
    // The setters changed the game copies of other officers as well: they follow the restore, so
    // that the next candidate test answers as before the page.
    (void)ApplyEntryBushouToGame();
}

// Replaces the page with a list of candidates and reopens it afterwards, whatever the outcome. The
// caller must have checked that a record is set.
void CBushouKetsuenEditWin::ChooseRow(int row) {
    // The cast holds only if this object really is the animated wrapper, so the page must be
    // created as that type.
    auto& self = static_cast<CBushouEditAnimeWin<CBushouKetsuenEditWin>&>(*this);
    // Copies of the backup outlive the reopening, where Open takes a new one. If the father was 12
    // at first and 30 is chosen now, the new backup would hold 30, and Cancel would no longer
    // bring back 12.
    const std::array<int, kKetsuenRows> keptWorking = working;
    EntryRelationSnapshot keptSnapshot{};
    CopyEntryRelationSnapshot(keptSnapshot, snapshot);
    GetActiveFrame().layers.ClearFocus();
    self.CloseAndWait();
    const std::vector<int> candidates = KetsuenCandidates(row, record->id);
    if (candidates.empty()) {
        const int message = kKetsuenNoneMessages[row];
        if (message >= 0) {
            TellEntryEdit(GetMessage(static_cast<std::uint32_t>(message)));
            GetMessageWin().CloseMessage(true);
        }
    } else {
        CGame& game = GetGameData();
        std::vector<CBushou*> rows;
        for (const int id : candidates) rows.push_back(&game.bushous[static_cast<std::size_t>(id)]);
        SortBushouRowsForEditorList(rows);
        // Only a "no" to the father question shows the list again; a list left without a valid
        // choice ends the loop with nothing stored.
        for (;;) {
            SBushouListRequest request;
            request.officers = rows;
            request.mode = kIchiranModeSingle;
            request.firstTab = kKetsuenListTab;
            const int chosen = RunBushouListChoice(request);
            if (chosen < 0 || chosen >= CEntryBushou::kIdLimit) break;
            if (row == 0 && KetsuenAsksFather(*record, chosen)) {
                const bool yes = RunYesNoBox(GetMessage(kKetsuenFatherQuestion), true);
                GetMessageWin().CloseMessage(true);
                if (!yes) continue;
            }
            ApplyChoice(row, chosen);
            break;
        }
    }
    self.OpenAndWait();
    working = keptWorking;
    CopyEntryRelationSnapshot(snapshot, keptSnapshot);
    RefreshRelations();
}

void CBushouKetsuenEditWin::Draw() {
    if (!IsVisible()) return;
    DrawPanel();
    const SPrimPoint at = ControlOrigin(*this);
    for (int row = 0; row < kKetsuenRows; ++row) {
        CTextLabel& label = labels[static_cast<std::size_t>(row)];
        label.glyphSize = 20.0f;
        label.colourSlot = 13;
        label.SetText(GetSystemText(kKetsuenLabels[row]));
        // The extra 4 centres the 20-high label beside the 28-high buttons.
        label.Draw(0, kDrawKeyDefault, static_cast<int>(at.x) + 337, static_cast<int>(at.y) + KetsuenRowY(row) + 4, 60, 20);
    }
}

void CBushouKetsuenEditWin::Input() { PressCancelWhenAsked(); }

bool CBushouKetsuenEditWin::RunLoop() {
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        // OK has nothing left to store, since each choice was written when it was made.
        if (fired == kKetsuenOk) break;
        if (fired == kKetsuenCancel) {
            Restore();
            break;
        }
        // Id 3012 gives n = 5: odd, so it clears, and 5 / 2 is row 2. Other controls' ids fall
        // outside 0-9 and are ignored.
        const int n = fired - kKetsuenFirstButton;
        if (record != nullptr && n >= 0 && n < 2 * kKetsuenRows) {
            if ((n & 1) == 0) {
                ChooseRow(n / 2);
            } else if (clears[static_cast<std::size_t>(n / 2)].IsEnabled()) {
                ClearRow(n / 2);
            }
        }
        // A nonzero result leaves the page without Restore, so the edits made so far stay.
        if (RunFrame() != 0) break;
    }
    GetActiveFrame().layers.ClearFocus();
    return true;
}
