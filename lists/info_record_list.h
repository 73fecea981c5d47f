// The window part every information list shares over its plain kind's rows: the kind's guide
// while it is open (the one it found put back at the close), one selected row that a click moves
// but never clears, a selection given in any mode, the pane buttons 83 and on put on the list's
// layer while it is open, and a pane button's click that either ends the run (inside a browse) or
// runs the related browse with the list hidden.
//
// A kind derives with its traits and line class and supplies Kind() (its browse record), the
// pane buttons' rectangles, which of them are on for the selected record (UpdatePaneButtons) and
// the related browse of a button run in place (RunPaneButtonInPlace).
#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "lists/info_list.h"
#include "lists/record_list.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window_layers.h"

// The guide of the filter's caption: -1 when there is no filter; a shown id is below 139.
[[nodiscard]] int GetInfoListGuide();
void ShowInfoListGuide(int id);
void ClearInfoListCaption();
// Puts the scroll bar back at a position of an earlier pass (nothing when negative).
void RestoreInfoListScroll(CIchiranListBase& list, int position);

template <class Traits, int PaneButtons, class Line = CIchiranRecordLine<Traits>>
class CInfoIchiranRecordList : public CIchiranRecordList<Traits, Line> {
public:
    using Base = CIchiranRecordList<Traits, Line>;
    using Record = typename Traits::Record;
    using Row = typename Base::Row;

    [[nodiscard]] virtual const SInfoBrowseKind& Kind() const = 0;
    [[nodiscard]] virtual SViewRect PaneButtonRect(int index) const = 0;
    virtual void UpdatePaneButtons() {}
    virtual void RunPaneButtonInPlace(int /*button*/) {}

    void Open() override {
        savedGuideTextId = GetInfoListGuide();
        ShowInfoListGuide(Kind().guideTextId);
        Base::Open();
    }
    void Close() override {
        Base::Close();
        ShowInfoListGuide(savedGuideTextId);
    }

    // Every row whose record is listed is checked, in any mode; the first valid one is scrolled to.
    void SetCheckedRows(const std::vector<Record*>& records) {
        const Record* first = nullptr;
        for (Row& row : this->rows) {
            if (std::find(records.begin(), records.end(), row.record) == records.end()) continue;
            row.checked = 1;
            this->checkedRecords.push_back(row.record);
            this->initialCheckedRecords.push_back(row.record);
            if (first == nullptr && ValidId(Traits::RecordId(row.record))) first = row.record;
        }
        if (first == nullptr) return;
        this->ScrollToRecord(first);
        this->FillLines(this->topRow);
        this->RefreshLines();
    }

    // One selected row: a click on another row moves the selection, a click on the selected row
    // keeps it.
    void SyncCheckedRows() override {
        SelectFromLines();
        this->FillLines(this->topRow);
        this->RefreshLines();
    }

    void FillLines(int firstRow) override {
        Base::FillLines(firstRow);
        UpdatePaneButtons();
    }

    // The list, then the pane of the selected record, painted anew every frame (hidden while the
    // list is, and without a selection).
    void Draw() override {
        Base::Draw();
        if (!this->IsVisible() || this->checkedRecords.empty()) {
            HidePane();
            return;
        }
        PaintPane(this->checkedRecords.front());
    }
    virtual void HidePane() {}
    virtual void PaintPane(Record* /*record*/) {}

    void OnOpened() override {
        CWindowLayerSet& layers = GetWindowLayers();
        for (int i = 0; i < PaneButtons; ++i) {
            CStringButtonListSys& button = paneButtons[static_cast<std::size_t>(i)];
            button.SetText(GetSystemText(Kind().paneButtonLabels[static_cast<std::size_t>(i)]));
            button.SetId(kInfoListFirstPaneButton + i);
            const SViewRect rect = PaneButtonRect(i);
            button.x = rect.x;
            button.y = rect.y;
            button.width = rect.width;
            button.height = rect.height;
            button.SetClickHandler(this, &CInfoIchiranRecordList::OnPaneButtonClicked);
            button.parent = this;
            if (this->layer >= 0 && this->layer < kWindowLayerCount) button.layer = this->layer;
            layers.AddView(&button);
        }
    }
    void OnClosing() override {
        for (CStringButtonListSys& button : paneButtons) {
            GetWindowLayers().RemoveView(&button);
            button.parent = nullptr;
        }
    }

    // The id of the selected record; -1 when none or out of the kind's range.
    [[nodiscard]] int GetCheckedId() const {
        if (this->checkedRecords.empty() || this->checkedRecords.front() == nullptr) return -1;
        const int id = Traits::RecordId(this->checkedRecords.front());
        return ValidId(id) ? id : -1;
    }

    void OnPaneButtonClicked() {
        CWindowLayerSet& layers = GetWindowLayers();
        const int clicked = layers.activated != nullptr ? layers.activated->GetId() : -1;
        if (returnPaneButton) {
            paneButtonResult = clicked;
            return;
        }
        const int guide = GetInfoListGuide();
        char caption[kCaptionTextBytes] = {};
        if (const CFilterWinMgr* manager = GetFilterWinMgr())
            std::snprintf(caption, sizeof(caption), "%s", manager->Caption().caption);
        this->SetVisible(false);
        RunPaneButtonInPlace(clicked);
        this->SetVisible(true);
        this->FocusCursorLine();
        ShowInfoListGuide(guide);
        if (CFilterWinMgr* manager = GetFilterWinMgr())
            std::snprintf(manager->Caption().caption, sizeof(manager->Caption().caption), "%s", caption);
    }

    // The kinds with one column of names: the rows, the mode without clicks of its own, the key
    // guide (a map-screen text, none when negative), the line width and the one tab of names.
    void SetupNameList(const std::vector<Record*>& records, int keyGuideText, int lineWidth, int column) {
        this->SetRows(records);
        this->SetMode(kIchiranModeMark);
        if (keyGuideText >= 0) this->keyGuide.SetText(GetMapScreenText(keyGuideText));
        this->SetLineWidth(lineWidth);
        ShowNameColumn(column);
        this->RefreshLines();
    }
    // One tab (system text 793) and the one column. The text is looked up each time: a new game
    // loads the tables again, and a pointer kept from the last one reads memory given back.
    void ShowNameColumn(int column) {
        const std::array<const char*, 1> labels{GetSystemText(793)};
        this->tab.tabIds.fill(-1);
        this->tab.tabIds[0] = 0;
        this->tab.SetTabLabels(1, labels.data());
        std::array<std::int32_t, kIchiranColumnCount> ids{};
        ids.fill(-1);
        ids[0] = column;
        this->SetColumns(ids.data(), 1);
    }

    std::array<CStringButtonListSys, PaneButtons> paneButtons;
    std::int32_t paneButtonResult = -1;
    bool returnPaneButton = false;
    std::int32_t savedGuideTextId = -1;

protected:
    [[nodiscard]] static bool ValidId(int id) { return id >= 0 && id < Traits::kIdLimit; }
    // The single selection over the lines; the new selection, or null when none was made.
    Record* SelectFromLines() {
        Record* selected = nullptr;
        for (Line& line : this->lineObjects) {
            Record* record = line.row.record;
            if (record == nullptr || !ValidId(Traits::RecordId(record))) continue;
            const std::uint8_t on = line.IsPressed() ? 1 : 0;
            for (Row& row : this->rows) {
                if (row.record != record) continue;
                if (row.checked == on) break;
                row.checked = 1;
                if (on != 0) selected = record;
                break;
            }
        }
        if (selected != nullptr) {
            for (Row& row : this->rows)
                if (row.record != selected) row.checked = 0;
            this->checkedRecords.assign(1, selected);
        }
        return selected;
    }
};

// The Show step of a browse whose information list takes no part of the caller's own state: the
// list built on the stack, not top level and not owning the filter, both close buttons, set up
// over the working list with the picked record selected at the last scroll position, run until a
// close or a pane button; the pass takes its scroll position, its rows and its selection. The
// pane button that ended it, or kInfoListNoButton.
template <class InfoList, class Record>
int ShowInInfoList(SInfoBrowsePass<Record>& pass) {
    InfoList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.closeButtonKinds = {17, 22};
    list.switchesLayers = false;
    list.Open();
    list.sharesScreenState = true;
    ClearInfoListCaption();
    list.Setup(pass.working);
    list.SetCheckedRows(std::vector<Record*>{pass.picked});
    RestoreInfoListScroll(list, pass.scrollPosition);
    list.chainFlag = pass.flag;
    list.returnPaneButton = true;
    (void)list.RunModal(false, false);
    list.Close();
    pass.scrollPosition = static_cast<int>(list.scrollBar.position);
    list.GetRowRecords(&pass.working);
    pass.picked = list.GetChosen();
    const int button = list.paneButtonResult;
    return button >= 0 && button < kInfoListNoButton ? button : kInfoListNoButton;
}

// The Pick step over the kind's plain list: not top level and not owning the filter, both close
// buttons inside a chain, the kind's guide; prepare gives it its rows, mode, tabs and the picked
// record; the last pass's scroll position is put back. True when the player chose a record: the
// pass then holds it, the plain list's order and its scroll position.
template <class PlainList, class Record, class Prepare>
bool PickInPlainList(SInfoBrowsePass<Record>& pass, const SInfoBrowseKind& kind, bool animate, Prepare prepare) {
    using Traits = typename PlainList::ListTraits;
    PlainList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.sharesScreenState = true;
    list.switchesLayers = !pass.callerGaveFlag;
    if (pass.callerGaveFlag) list.closeButtonKinds = {17, 22};
    list.Open();
    ShowInfoListGuide(kind.guideTextId);
    ClearInfoListCaption();
    prepare(list);
    RestoreInfoListScroll(list, pass.scrollPosition);
    list.chainFlag = pass.flag;
    (void)list.RunModal(false, animate);
    list.Close();
    Record* chosen = list.GetChosen();
    if (chosen == nullptr) return false;
    const int id = Traits::RecordId(chosen);
    if (id < 0 || id >= Traits::kIdLimit) return false;
    pass.scrollPosition = static_cast<int>(list.scrollBar.position);
    list.GetRowRecords(&pass.working);
    pass.picked = chosen;
    return true;
}

// The Pick step of the browses whose plain list offers the map first (forces, corps): the list not
// top level, sharing the screen's state, its map choice allowed or not and the browse's map byte
// kept from pass to pass; prepare gives it its rows, mode and tabs. A choice on the map ends the
// list at once (no scroll position kept). True when the player picked a record.
template <class PlainList, class Record, class Prepare>
bool PickOnMapOrInPlainList(SInfoBrowsePass<Record>& pass, const SInfoBrowseKind& kind, bool mapAllowed, bool* mapFirst,
                            Prepare prepare) {
    using Traits = typename PlainList::ListTraits;
    PlainList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.sharesScreenState = true;
    list.switchesLayers = true;
    list.mapPickEnabled = mapAllowed;
    list.Open();
    ShowInfoListGuide(kind.guideTextId);
    ClearInfoListCaption();
    prepare(list);
    if (pass.picked != nullptr && Traits::RecordId(pass.picked) >= 0) list.ScrollToRecord(pass.picked);
    RestoreInfoListScroll(list, pass.scrollPosition);
    list.chainFlag = pass.flag;
    list.keyGuideShown = true;
    list.mapFirst = *mapFirst;
    (void)list.Run(false, true);
    *mapFirst = list.mapFirst;
    const bool onMap = list.endNow;
    list.Close();
    Record* chosen = list.GetChosen();
    if (chosen == nullptr || Traits::RecordId(chosen) < 0) return false;
    pass.scrollPosition = onMap ? -1 : static_cast<int>(list.scrollBar.position);
    list.GetRowRecords(&pass.working);
    pass.picked = chosen;
    return true;
}

// Hands the browse to the installed headless answer, when there is one (true: it was answered).
template <class Record>
bool AnswerInfoBrowse(EInfoListKind kind, const std::vector<Record*>& records, const SInfoBrowseArgs& args,
                      bool direct = false) {
    const InfoBrowseDouble answer = GetInfoBrowseDouble();
    if (answer == nullptr) return false;
    SInfoBrowseRequest request{kind, {}, args, direct};
    for (const Record* record : records)
        if (record != nullptr) request.rows.push_back(static_cast<int>(record->id));
    answer(request);
    return true;
}
