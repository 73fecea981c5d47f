/*
 * Shows the achievements as a modal list. RunPlayRecords fills the list, sets its mode and tabs,
 * and hands control to Run, whose modal call uses WaitLeave as its body. Input turns a cancel
 * press into the same signal a click gives, an activated control, so WaitLeave has one place to
 * look when deciding to leave.
 */
#include "library/play_records.h"

#include "app/run_frame.h"
#include "library/library_controls.h"
#include "sound/sound_entry.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

CPlayRecordList::CPlayRecordList() {
    switchesLayers = false;
    closeButtonKinds = {17, -1};
}

void CPlayRecordList::Open() {
    CIchiranJissekiList::Open();
    ShowMenuGuide(GetFilterWinMgr(), kPlayRecordGuide);
    closeButtons.buttons[0].SetId(kPlayRecordBackId);
}

void CPlayRecordList::Input() {
    // Not while the window animates.
    if (IsBusy() || !IsLibraryCancelPressed()) return;
    PlaySystemSe2();
    GetWindowLayers().activated = this;
}

int CPlayRecordList::DefaultDirection(int column) const {
    if (column >= 0 && column <= 5) return 1;
    if (column == 6 || column == 7) return 255;
    return 0;
}

void CPlayRecordList::WaitLeave() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The window itself as the fired control ends the wait only while this is false, so it starts
    // cleared.
    chosen = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* fired = layers.activated;
        const int id = fired != nullptr ? fired->GetId() : -1;
        if (id == kPlayRecordBackId || fired == &closeButtons || (fired == this && !chosen)) {
            RevertChecks();
            layers.ClearFocus();
            return;
        }
        // A nonzero frame result ends the wait at once, without reverting the checks or clearing
        // the focus.
        if (RunFrame() != 0) return;
    }
}

void CPlayRecordList::Run() {
    (void)RunLibraryListModal(*this, *this, [this] {
        WaitLeave();
        return 0;
    });
}

bool RunPlayRecords() {
    std::vector<int> numbers;
    // Row ids are the entry numbers, 0 to 42.
    for (int n = 0; n < kPlayRecordEntries; ++n) numbers.push_back(n);
    CPlayRecordList list;
    list.Open();
    list.SetRowIds(numbers);
    list.SetMode(kIchiranModeMark);
    list.SetTabs();
    list.RefreshLines();
    list.SelectFirst();
    list.Run();
    list.Close();
    return true;
}
