/*
 * Gives officers 0-699 another face or takes it back, through their custom records in the edit
 * data. RunLoop closes the menu while a change or a restore runs and opens it again afterwards,
 * and Open then works out afresh whether restore can be offered. A change alternates between the
 * officer list and the face window and saves once, after the list is left. A restore goes from the
 * list to a question, then clears the ticked records and saves.
 */
#include "editor/sizitu_edit_win.h"

#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/bushou_custom.h"
#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/system_data.h"
#include "editor/edit_anime_win.h"
#include "editor/entry_file.h"
#include "editor/face_list_win.h"
#include "lists/bushou_list.h"
#include "lists/list_window.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSizituChangeText = 1196;
constexpr int kSizituRestoreText = 784;
constexpr int kSizituListTab = 55;
constexpr int kSizituFaceGuide = 113;
constexpr std::uint32_t kSizituRestoreQuestion = 10046;

// The rows point into the game's own officer array, so they are not owned here. Each id is used as
// an index unchecked and must be a valid one; the sort then sets the order, so a row's position
// says nothing about its id.
std::vector<CBushou*> SizituRows(const std::vector<int>& ids) {
    std::vector<CBushou*> rows;
    CGame& game = GetGameData();
    for (const int id : ids) rows.push_back(&game.bushous[static_cast<std::size_t>(id)]);
    SortBushouRowsForEditorList(rows);
    return rows;
}

}  // namespace

std::vector<int> SizituOfficersWithOwnFace() {
    std::vector<int> ids;
    EditData& data = GetEditData();
    for (int id = 0; id < kSizituOfficerCount; ++id) {
        const CBushouCustom* custom = data.GetBushouCustom(id);
        // An officer may have no custom record at all, and a negative face id counts as no face;
        // both are left out.
        if (custom != nullptr && custom->GetFaceId() >= 0) ids.push_back(id);
    }
    return ids;
}

void ClearSizituFaces(const std::vector<int>& officers) {
    EditData& data = GetEditData();
    for (const int id : officers) {
        CBushouCustom* custom = data.GetBushouCustom(id);
        if (custom == nullptr) continue;
        custom->Clear();
        // These fields are set after Clear so that they hold these values whatever Clear writes.
        // The record must keep its officer's id, and -1 stands for no face.
        custom->customByte.fill(0);
        custom->id = static_cast<std::int16_t>(id);
        custom->faceId = -1;
    }
}

void CSizituBushouEditWin::Open() {
    OpenCommands(kSizituGuide, kSizituWindowId, kSizituBackButton, kSizituChangeButton, {kSizituChangeText, kSizituRestoreText});
    (void)ApplyEntryBushouToGame();
    // This must follow OpenCommands, which sets up the command buttons, or the state set here
    // could be lost.
    UpdateRestoreButton();
}

void CSizituBushouEditWin::UpdateRestoreButton() { commands[1].SetEnabled(!SizituOfficersWithOwnFace().empty()); }

void CSizituBushouEditWin::Close() {
    CloseCommands();
    CCmnWindow::Close();
}

bool CSizituBushouEditWin::RunLoop() {
    // The downcast holds only for an object built as CBushouEditAnimeWin<CSizituBushouEditWin>, as
    // RunSizituBushouMenu does. Running this loop on a plain CSizituBushouEditWin would be
    // undefined.
    auto& self = static_cast<CBushouEditAnimeWin<CSizituBushouEditWin>&>(*this);
    for (;;) {
        CWindowLayerSet& layers = GetActiveFrame().layers;
        layers.UpdateMouse();
        const int fired = layers.GetActivatedControlId();
        if (fired == kSizituBackButton) {
            layers.ClearFocus();
            return true;
        }
        // The button's id is not enough: restore also needs the button enabled, which means some
        // officer had a face to give back at the last update.
        const bool restore = fired == kSizituRestoreButton && commands[1].IsEnabled();
        if (fired == kSizituChangeButton || restore) {
            layers.ClearFocus();
            self.CloseAndWait();
            if (restore) {
                RunSizituFaceRestore();
            } else {
                (void)RunSizituFaceChange();
            }
            self.OpenAndWait();
        }
        if (RunFrame() != 0) return true;
    }
}

bool RunSizituFaceChange() {
    std::vector<int> all;
    for (int id = 0; id < kSizituOfficerCount; ++id) all.push_back(id);
    // Built once and used for every round, since a new face changes neither which officers are
    // listed nor the pointers to them.
    const std::vector<CBushou*> rows = SizituRows(all);
    bool changed = false;
    int preselect = -1;
    for (;;) {
        SBushouListRequest request;
        request.officers = rows;
        request.mode = kIchiranModeSingle;
        request.firstTab = kSizituListTab;
        request.withDefaults = false;
        // The first round has preselect -1 and ticks nothing. After officer 12 was edited, the
        // list opens again with &bushous[12] ticked.
        if (preselect >= 0) request.ticked = {&GetGameData().bushous[static_cast<std::size_t>(preselect)]};
        const int chosen = RunBushouListChoice(request);
        if (chosen < 0 || chosen >= kSizituOfficerCount) break;
        SetEditorGuide(kSizituFaceGuide);
        // Set but never reset, so one changed face in several rounds is enough to save.
        if (RunBushouFaceList(chosen)) changed = true;
        SetEditorGuide(kSizituGuide);
        preselect = chosen;
        // Leaves by break, not return, so that faces already changed are still saved below when
        // the frame ends.
        if (RunFrame() != 0) break;
    }
    if (changed) {
        (void)SaveEditData();
        (void)SaveSystemData(false);
    }
    return changed;
}

void RunSizituFaceRestore() {
    const std::vector<CBushou*> rows = SizituRows(SizituOfficersWithOwnFace());
    if (rows.empty()) return;
    for (;;) {
        SBushouListRequest request;
        request.officers = rows;
        request.mode = kIchiranModeCheck;
        request.firstTab = kSizituListTab;
        request.withDefaults = false;
        std::vector<CBushou*> ticked;
        const bool confirmed = RunBushouList(request, &ticked);
        SetEditorGuide(kSizituGuide);
        if (!confirmed) return;
        const bool yes = RunYesNoBox(GetMessage(kSizituRestoreQuestion), false);
        GetMessageWin().CloseMessage(true);
        // After a no the list comes up again with the same rows. The ticks start empty, because
        // ticked is declared inside the loop.
        if (!yes) {
            if (RunFrame() != 0) return;
            continue;
        }
        std::vector<int> ids;
        for (const CBushou* officer : ticked) ids.push_back(officer->id);
        ClearSizituFaces(ids);
        (void)SaveEditData();
        return;
    }
}

void RunSizituBushouMenu() {
    CBushouEditAnimeWin<CSizituBushouEditWin> menu;
    menu.Open();
    (void)menu.RunModal();
    menu.Close();
}
