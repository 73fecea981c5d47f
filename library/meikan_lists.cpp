/*
 * Runs the officer encyclopaedia as a loop over three screens: the officer list, one officer's
 * page and a large portrait. CBushouMeikanWin holds the selection (officer, top row, row order,
 * portrait page), builds each list screen anew from it and writes it back before that screen
 * closes. Both list screens share CBMIchiranList, whose RunLoop turns the fired control into 1 to
 * go on or 0 to go back. Whether an officer is unlocked is asked at each step: a locked one keeps
 * the names and labels, while the portrait, values, pictures and biography are withheld.
 */
#include "library/meikan_lists.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/bushou.h"
#include "library/library_controls.h"
#include "rules/list_sort.h"
#include "sound/officer_voice.h"
#include "sound/sound_entry.h"
#include "sound/voice_manager.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "ui/instances/meikan_layout.h"
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The two name columns, 5 and 6, must stay in front: for a locked officer UpdateCells hides the
// first other column and everything after it. The -1 entries are unused places.
constexpr int kMeikanListColumns[kIchiranColumnCount] = {5, 6, 30, 31, 32, 33, 18, 20, 11, -1,
                                                          -1, -1, -1, -1, -1, -1, -1};
constexpr int kMeikanNameColumn = 5;
constexpr int kMeikanSecondNameColumn = 6;
constexpr int kMeikanBiographyColumn = 9;
constexpr int kMeikanFirstSkillColumn = 43;
constexpr int kMeikanDrawListRoom = 2047;
constexpr int kMeikanStillSlot = 10;
constexpr int kMeikanLockedColour = 12;

// Positions count from the window's corner. Label and value may come from different columns: the
// fourth pair takes its header from column 30 and its value from 22. labelWidth is in units of 10
// pixels, so 8 gives a label box 80 wide.
struct SMeikanValuePair {
    int x, y, width, height, valueColumn, headerColumn, labelWidth;
};
constexpr SMeikanValuePair kMeikanValuePairs[7] = {
    {368, 349, 170, 20, 64, 64, 8}, {582, 349, 130, 20, 63, 63, 8}, {750, 349, 130, 20, 41, 41, 4},
    {368, 376, 80, 20, 22, 30, 4},  {495, 376, 80, 20, 23, 31, 4},  {622, 376, 80, 20, 24, 32, 4},
    {750, 376, 80, 20, 25, 33, 4},
};
constexpr int kMeikanMarkedColumns[3] = {38, 39, 40};

SPrimPoint MeikanPoint(int x, int y) { return {static_cast<float>(x), static_cast<float>(y)}; }

// Only the queued sprites depend on this limit; the text calls are made whatever the answer.
bool MeikanRoomToDraw() { return g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kMeikanDrawListRoom; }

void MeikanDrawText(CTextLabel* label, const char* text, int colour, int x, int y, int w, int h, int anchor = 0) {
    label->SetText(text);
    label->glyphSize = 20.0f;
    label->anchor = anchor;
    label->Draw(colour, kDrawKeyDefault, x, y, w, h);
}

bool MeikanFrameEnding() { return frame_services::IsQuitRequested(); }

bool MeikanOfficerUnlocked(const CBushou* officer) {
    // The null and range tests run first, so the lookup gets only ids below kMeikanOfficers.
    return officer != nullptr && officer->id < kMeikanOfficers && IsMeikanBushouUnlocked(officer->id);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The columns

int SMeikanListTraits::PresetColumn(int tab, int index) {
    // Tab 0 is the one tab with preset columns; a different tab or an index outside the table
    // gives -1, the same mark as an unused place.
    if (tab != 0 || index < 0 || index >= kIchiranColumnCount) return -1;
    return kMeikanListColumns[index];
}

const char* SMeikanListTraits::TabLabel(int /*tab*/) { return GetSystemText(808); }
const char* SMeikanListTraits::Header(int column) { return GetBushouColumnHeader(column); }
// Ten pixels for each unit of the column's width plus 12 over: a width of 8 gives 92.
int SMeikanListTraits::Width(int column) { return GetBushouColumnWidth(column) * 10 + 12; }
int SMeikanListTraits::Anchor(int column) { return GetBushouColumnAlign(column); }
// The value, the default direction and the sort state all go through MeikanValueColumn, so a
// column sorts by what its cells show. The header, width and alignment use the column number as it
// is.
const char* SMeikanListTraits::Value(int column, const CBushou* officer) {
    return GetBushouColumnValue(MeikanValueColumn(column), officer, nullptr, nullptr, -1);
}
int SMeikanListTraits::DefaultDirection(int column) { return GetBushouColumnDefaultSort(MeikanValueColumn(column)); }
void SMeikanListTraits::SetSortState(int column, int direction, int context) {
    SetBushouSortState(MeikanValueColumn(column), direction, context);
}
// No column or direction is passed here: the comparison works from the state stored through
// SetSortState, which must therefore be set before rows are compared.
bool SMeikanListTraits::ComesBefore(const CBushou* a, const CBushou* b) { return CompareBushouByColumn(a, b); }
int SMeikanListTraits::RecordId(const CBushou* officer) { return officer != nullptr ? officer->id : -1; }

// ---------------------------------------------------------------------------------------------
// A line

int CBushouMeikanListLine::OfficerId() const {
    // -1 stands for an empty line and for a record beyond the encyclopaedia's range; Update and
    // Draw test for it before they treat the line as a locked officer.
    return row.record != nullptr && row.record->id < kMeikanOfficers ? row.record->id : -1;
}

int CBushouMeikanListLine::CellColour() const { return IsMeikanBushouUnlocked(OfficerId()) ? 9 : kMeikanLockedColour; }

void CBushouMeikanListLine::SetHoverIds() { hoverBushouId = OfficerId(); }

void CBushouMeikanListLine::Update() {
    // The base runs first, so whatever colours it gives the cells, a locked line ends in the
    // locked colour.
    CIchiranRecordLine<SMeikanListTraits>::Update();
    if (OfficerId() < 0 || IsMeikanBushouUnlocked(OfficerId())) return;
    for (CIchiranLineString& cell : cells) cell.cell.colourSlot = cell.cell.effectColourSlot = kMeikanLockedColour;
}

void CBushouMeikanListLine::Draw() {
    // The base draws the hover picture before the cover is queued, so that the cover lies on top
    // of the face.
    CIchiranRecordLine<SMeikanListTraits>::Draw();
    faceCovered = false;
    if (!IsVisible() || hoverPicture.IsHidden() || OfficerId() < 0 || IsMeikanBushouUnlocked(OfficerId())) {
        HidePrims(&faceCover);
        return;
    }
    // The face an officer not yet met shows is covered, 3 pixels inside its frame.
    const SViewPoint at = GetAbsolutePosition(*this);
    const bool large = GetScreenWidth() >= 1280;
    // These offsets must match the place where the base puts the hover picture, or the cover
    // misses the face. At a width of 1280 a line at (500, 300) has its face at (395, 234) and a
    // cover 96 pixels square from (398, 237).
    const SPrimPoint face = large ? MeikanPoint(at.x - 105, at.y - 66) : MeikanPoint(at.x - 57, at.y - 42);
    const float side = large ? 96.0f : 48.0f;
    SetPlateSpriteAlt(&faceCover, {face.x + 3.0f, face.y + 3.0f}, {side, side});
    faceCovered = true;
    if (MeikanRoomToDraw()) QueueControlPrims(&faceCover);
}

void CBushouMeikanListLine::UpdateCells() {
    // All texts are emptied first, so a cell hidden further down keeps nothing of the officer the
    // line showed before.
    for (CIchiranLineString& cell : cells) cell.SetText("");
    if (row.record == nullptr) {
        SetVisible(false);
        return;
    }
    SetVisible(true);
    SetPressed(row.checked != 0);
    SetEnabled(row.enabled != 0);
    const bool unlocked = IsMeikanBushouUnlocked(OfficerId());
    const int colour = CellColour();
    bool stopped = false;
    for (int i = 0; i < kIchiranColumnCount; ++i) {
        CIchiranLineString& cell = cells[static_cast<std::size_t>(i)];
        const int id = columnIds[static_cast<std::size_t>(i)];
        // Once set, stopped stays set for the rest of the line. With the preset columns a locked
        // officer shows cells 0 and 1, and everything from cell 2 on is hidden.
        if (!unlocked && id != kMeikanNameColumn && id != kMeikanSecondNameColumn) stopped = true;
        if (stopped || id < 0 || id >= kMeikanNoSort) {
            cell.SetVisible(false);
            continue;
        }
        cell.SetText(GetBushouColumnValue(MeikanValueColumn(id), row.record, nullptr, nullptr, contextOfficer));
        cell.cell.colourSlot = cell.cell.effectColourSlot = colour;
        cell.SetVisible(true);
    }
    SetHoverIds();
}

// ---------------------------------------------------------------------------------------------
// The list window

CBMIchiranList::CBMIchiranList() {
    switchesLayers = false;
    // Kind 17 is the close button image the other extras' screens use; -1 leaves the set's second
    // button out.
    closeButtonKinds = {17, -1};
}

void CBMIchiranList::Open() {
    Base::Open();
    ShowMenuGuide(GetFilterWinMgr(), kMeikanListGuide);
    // The close set's one button is the back button.
    closeButtons.SetId(kMeikanBackSetId);
    // RunLoop recognises the back press by this id, so it is given after the base has opened the
    // close set.
    closeButtons.buttons[0].SetId(kMeikanBackId);
    pictureButton.SetId(kMeikanPictureButtonId);
    pictureButton.x = 203;
    pictureButton.y = 452;
    pictureButton.width = 90;
    pictureButton.height = 28;
    pictureButton.label.glyphSize = 20.0f;
    pictureButton.label.anchor = 4;
    pictureButton.SetText(GetSystemText(75));
    // The button and the page switch start hidden in both lists; only CBushouMeikanDetail shows
    // them, through ShowOfficerControls, for an unlocked officer.
    pictureButton.SetVisible(false);
    AddChild(&pictureButton, kWindowLayerCount);
    pageSwitch.parent = this;
    pageSwitch.layer = layer;
    pageSwitch.Setup(1, 136, 407);
    pageSwitch.AddToFrame();
    pageSwitch.SetVisible(false);
    pictureRequest = 0;
    pictureShown = false;
}

void CBMIchiranList::Close() {
    CWindowLayerSet& layers = GetWindowLayers();
    // The picture button and the page switch are members of this window, so they come off the
    // layers and the frame before the base closes.
    layers.RemoveView(&pictureButton);
    pictureButton.parent = nullptr;
    pageSwitch.RemoveFromFrame();
    Base::Close();
}

void CBMIchiranList::Draw() {
    if (!IsVisible()) return;
    Base::Draw();
    const SViewPoint at = GetAbsolutePosition(*this);
    SetPlateSprite(&counterPlate, MeikanPoint(at.x + 750, at.y + 19), MeikanPoint(168, 28));
    if (MeikanRoomToDraw()) QueueControlPrims(&counterPlate);
    // Both texts keep 4 pixels inside the plate: the label starts at 750 + 4, the value ends at
    // 750 + 168 - 4 = 914 and at 19 + 28 - 4 = 43.
    DrawLibraryCounter(&counterLabel, &counterValue, counterShown, counterTotal, at.x + 754, at.y + 23, at.x + 914,
                       at.y + 43);
}

void CBMIchiranList::Input() {
    // Not while the window animates.
    if (IsBusy() || !IsLibraryCancelPressed()) return;
    PlaySystemSe2();
    // The window also fires for a choice from the list. RunLoop tells the two apart by chosen,
    // which is unset for a cancel.
    GetWindowLayers().activated = this;
}

int CBMIchiranList::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    // Cleared on entry, so a choice from an earlier run is not taken for one of this run.
    chosen = false;
    for (;;) {
        layers.UpdateMouse();
        const CCmnControl* fired = layers.activated;
        const int id = fired != nullptr ? fired->GetId() : -1;
        int result = -1;
        if (fired == this && chosen) result = 1;
        if (fired == &pictureButton || pictureRequest != 0) {
            // The flag outlives the loop: RunLibraryListModal reads it afterwards to decide
            // whether the filter goes down, and RunDetail reads it to go on to the picture view.
            pictureRequest = 1;
            result = 1;
        }
        if (id == kMeikanBackId || fired == &closeButtons || (fired == this && !chosen)) {
            // The cancel wins the pass, and its picture request with it: the page goes back to
            // the list rather than on to the picture view.
            OnCancel();
            pictureRequest = 0;
            result = 0;
        }
        if (result >= 0) {
            layers.ClearFocus();
            return result;
        }
        if (RunFrame() != 0) {
            // A frame that ends the loop also returns 0, so this flag is what lets the host tell
            // it from the back button.
            frameEnded = true;
            return 0;
        }
    }
}

int CBMIchiranList::RunModal() {
    // The flag goes in by address because its value is wanted after the loop, not at the call; a
    // cancel that clears it leaves the filter up.
    return RunLibraryListModal(*this, *this, [this] { return RunLoop(); }, &pictureRequest);
}

// The officer on the first visible line, or -1 when that line is empty; the host stores it to
// restore the scroll position in the next screen.
int CBMIchiranList::TopOfficer() const {
    const CBushou* record = lineObjects[0].row.record;
    return record != nullptr && record->id < kMeikanOfficers ? record->id : -1;
}

// An id out of range or not among the rows leaves the list where it is.
void CBMIchiranList::ScrollToOfficer(int id) {
    if (id < 0 || id >= kMeikanOfficers) return;
    for (const Row& row : rows) {
        if (row.record != nullptr && row.record->id == id) {
            ScrollToRecord(row.record);
            return;
        }
    }
}

void CBMIchiranList::SortByColumn() {
    const int column = MeikanValueColumn(GetClickedColumnId());
    // A second click on the same column turns the direction round; a new column starts with its
    // own default direction.
    if (column == sortColumn) {
        sortAscending = sortAscending == 0 ? 1 : 0;
    } else {
        sortColumn = column;
        sortAscending = GetBushouColumnDefaultSort(column);
    }
    // The sort works on bare records, so the rows are rebuilt around the sorted order and each
    // keeps its checked and enabled marks. Rows A (checked), B sorted to B, A become B, A
    // (checked).
    std::vector<CBushou*> records;
    GetRowRecords(&records);
    SortMeikanRows(records, sortColumn, sortAscending);
    std::vector<Row> kept;
    // The swap empties rows while kept holds the old ones, so the loop can append in sorted order.
    // Records are matched by pointer, and the first match ends the search.
    kept.swap(rows);
    for (CBushou* record : records) {
        for (const Row& row : kept) {
            if (row.record != record) continue;
            rows.push_back(row);
            break;
        }
    }
    // topRow is unchanged, so the list stays at the same scroll position and shows whichever
    // officers now stand there.
    FillLines(topRow);
    RefreshLines();
}

// ---------------------------------------------------------------------------------------------
// The officer list

void CBushouMeikanList::Setup(const std::vector<CBushou*>& records) {
    SetRecordRows(records);
    SetMode(kIchiranModeSingle);
    // Tab 0 is the one for which PresetColumn supplies columns.
    SetTabList({0});
    for (CBushouMeikanListLine& line : lineObjects) line.contextOfficer = -1;
    RefreshLines();
}

void CBushouMeikanList::OnCancel() {
    // Puts back the marks the list started with; the cancelled flag makes RunList give up the
    // choice.
    checkedRecords = initialCheckedRecords;
    cancelled = true;
}

// -1 when nothing usable is chosen. RunList stores it as the selection, and Run then leaves the
// encyclopaedia instead of opening a page.
int CBushouMeikanList::ChosenOfficer() const {
    const CBushou* record = GetChosen();
    return record != nullptr && record->id < kMeikanOfficers ? record->id : -1;
}

// ---------------------------------------------------------------------------------------------
// An officer's page

CBushouMeikanDetail::CBushouMeikanDetail() {
    // Each kind starts on one of its two lines, drawn from the clock.
    const std::uint64_t now = GetMeikanMilliseconds();
    for (int k = 0; k < kMeikanVoiceKinds; ++k)
        voiceCounters[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(((now >> 3) + static_cast<unsigned>(k)) % 2);
}

void CBushouMeikanDetail::Open() {
    CBMIchiranList::Open();
    shownOfficer = -1;
    drawnOfficer = -1;
    checkedRecords.clear();
    // The skill markers take the hover that shows their balloon; they are never clicked.
    for (std::size_t i = 0; i < skillMarkers.size(); ++i) {
        CCmnSkillMarkerString& marker = skillMarkers[i];
        // Five markers to a row: marker 7 is column 2 of row 1, at x 525 + 160 = 685 and y 406 +
        // 26 = 432.
        marker.SetIdAndRect(kMeikanFirstSkillMarkerId + static_cast<int>(i), 525 + 80 * static_cast<int>(i % 5),
                            406 + 26 * static_cast<int>(i / 5), 78, 24);
        marker.SetEnabled(false);
        marker.SetVisible(false);
        AddChild(&marker, kWindowLayerCount);
    }
    skillBalloon.layer = layer;
    skillBalloon.skillId = -1;
    skillBalloon.OpenOnFrame();
    skillBalloon.SetVisible(false);
}

void CBushouMeikanDetail::Close() {
    StopVoices(100);
    // Without this a voice still waiting out its delay could start after the page has closed.
    voicePending = 0;
    for (CCmnSkillMarkerString& marker : skillMarkers) RemoveChild(&marker);
    skillBalloon.skillId = -1;
    skillBalloon.CloseOnFrame();
    CBMIchiranList::Close();
}

void CBushouMeikanDetail::UpdateSkillBalloon() {
    // Hidden first and shown again only under the marker tests below, so the balloon goes as soon
    // as the mouse leaves a marker or the window animates.
    skillBalloon.SetVisible(false);
    const CCmnControl* hovered = GetWindowLayers().hovered;
    if (hovered == nullptr || IsBusy()) return;
    for (std::size_t i = 0; i < skillMarkers.size(); ++i) {
        const CCmnSkillMarkerString& marker = skillMarkers[i];
        if (hovered != &marker || !marker.IsVisible()) continue;
        const SViewPoint at = GetAbsolutePosition(marker);
        // The marker's index is the skill's number, the same numbering DrawProfile uses for levels
        // and headers.
        skillBalloon.skillId = static_cast<int>(i);
        skillBalloon.x = at.x;
        // The balloon's bottom edge meets the marker's top edge.
        skillBalloon.y = at.y - skillBalloon.height;
        skillBalloon.SetVisible(true);
        return;
    }
}

void CBushouMeikanDetail::Setup(const std::vector<CBushou*>& records) {
    SetRecordRows(records);
    SetMode(kIchiranModeMark);
    SetLineWidth(kMeikanDetailLineWidth);
    // The order of the labels is the order Draw relies on: index 0 is the picture tab, index 1 the
    // biography.
    const char* labels[2] = {GetSystemText(793), GetSystemText(1012)};
    tab.SetTabLabels(2, labels);
    ShowNameColumn();
    RefreshLines();
}

// Beside the profile the list has room for the name alone, so the first column is set and the rest
// stay at -1.
void CBushouMeikanDetail::ShowNameColumn() {
    std::array<std::int32_t, kIchiranColumnCount> ids{};
    ids.fill(-1);
    ids[0] = kMeikanNameColumn;
    SetColumns(ids.data(), 1);
}

void CBushouMeikanDetail::OnTabChanged() {
    // A tab changes only the area beside the list, so the list itself is put back to its one name
    // column.
    ShowNameColumn();
    RefreshLines();
}

void CBushouMeikanDetail::ShowOfficerControls() {
    const bool unlocked = IsMeikanBushouUnlocked(shownOfficer);
    pageSwitch.SetVisible(unlocked);
    pictureShown = unlocked;
    pictureButton.SetVisible(unlocked);
}

// Pages count from 0: three portraits end at page 2, and an officer without portraits still gets
// page 0 rather than -1.
int CBushouMeikanDetail::LastPortraitPage(int id) { return std::max(0, CountMeikanPortraits(id) - 1); }

int CBushouMeikanDetail::CurrentPortrait() const {
    if (!IsMeikanBushouUnlocked(shownOfficer)) return -1;
    return GetMeikanPortrait(shownOfficer, pageSwitch.currentPage);
}

// Rebuilds the marks on all rows, so an earlier selection is gone. If no row has the id,
// shownOfficer stays -1 and the page shows no officer.
void CBushouMeikanDetail::SelectBushou(int id) {
    checkedRecords.clear();
    shownOfficer = -1;
    for (Row& row : rows) {
        row.checked = row.record != nullptr && row.record->id == id ? 1 : 0;
        if (row.checked != 0) {
            checkedRecords.push_back(row.record);
            shownOfficer = id;
        }
    }
    pageSwitch.lastPage = LastPortraitPage(id);
    // The page is kept when the officer has that many portraits: page 2 with a last page of 1 goes
    // back to 0.
    if (pageSwitch.currentPage > pageSwitch.lastPage) pageSwitch.SetPage(0);
    ShowOfficerControls();
    // The marks must be in place before this call, because FillLines reports the checked officer
    // to OnBushouSelected.
    FillLines(topRow);
    RefreshLines();
}

// The mode allows several pressed lines, and this brings them back to one. Each line's pressed
// state is compared with its row's mark, and a newly pressed line takes the selection over; of
// several new ones, the lowest line wins.
void CBushouMeikanDetail::SyncCheckedRows() {
    CBushou* newlyChosen = nullptr;
    for (CBushouMeikanListLine& line : lineObjects) {
        CBushou* record = line.row.record;
        if (record == nullptr || record->id >= kMeikanOfficers) continue;
        const std::uint8_t on = line.IsPressed() ? 1 : 0;
        for (Row& row : rows) {
            if (row.record != record || row.checked == on) continue;
            // The shown officer cannot be deselected: his row stays marked.
            if (on != 0) newlyChosen = record;
            break;
        }
    }
    if (newlyChosen != nullptr) {
        for (Row& row : rows) row.checked = row.record == newlyChosen ? 1 : 0;
        checkedRecords.assign(1, newlyChosen);
        shownOfficer = newlyChosen->id;
        pageSwitch.lastPage = LastPortraitPage(shownOfficer);
        // A newly picked officer starts at the first portrait, unlike SelectBushou, which keeps
        // the page where it can.
        pageSwitch.SetPage(0);
        ShowOfficerControls();
    }
    // Also needed when nothing new was chosen: refilling from the rows presses a line again that
    // the click had released.
    FillLines(topRow);
    RefreshLines();
}

void CBushouMeikanDetail::FillLines(int firstRow) {
    CBMIchiranList::FillLines(firstRow);
    // Scrolling and sorting refill the lines too, so the same officer is reported many times;
    // OnBushouSelected ignores the repeats.
    if (!checkedRecords.empty()) OnBushouSelected(checkedRecords.front()->id);
}

void CBushouMeikanDetail::OnBushouSelected(int id) {
    // The test against voicedOfficer keeps a refill of the list from stopping the voice and
    // starting the delay again.
    if (id < 0 || id >= kMeikanOfficers || id == voicedOfficer) return;
    voicedOfficer = id;
    StopVoices(100);
    voicePending = 0;
    const CBushou* officer = GetMeikanRecord(id);
    const int kind = GetMeikanVoiceKind(GetBushouVoiceType(officer));
    // The line is picked with the counter before it advances, so officers of one kind alternate:
    // 0, 1, 0. A kind below 0 gives -1, which PlayBushouVoice leaves silent.
    voiceLine = kind >= 0 ? GetOfficerSampleVoice(officer, voiceCounters[static_cast<std::size_t>(kind)]) : -1;
    // A locked officer stops the voice of the one before but gets none, and does not use up a turn
    // of the counter.
    if (!IsMeikanBushouUnlocked(id)) return;
    voiceStamp = GetMeikanMilliseconds();
    voicePending = 1;
    if (kind >= 0) voiceCounters[static_cast<std::size_t>(kind)] = (voiceCounters[static_cast<std::size_t>(kind)] + 1) % 2;
}

void CBushouMeikanDetail::PlayBushouVoice() {
    // Stopping first makes repeated clicks on the portrait restart the voice instead of laying one
    // over another.
    StopVoices(100);
    if (voiceLine >= 0) (void)RequestVoice(voiceLine, 1.0f);
}

void CBushouMeikanDetail::Update() {
    CBMIchiranList::Update();
    UpdateSkillBalloon();
    // The voice waits a second after the selection, and each new officer renews the stamp, so
    // running down the list stays quiet. Chosen at 5000, it starts on the first update from 6000
    // on; clearing the flag lets it start once.
    if (voicePending != 0 && GetMeikanMilliseconds() - voiceStamp >= 1000) {
        voicePending = 0;
        PlayBushouVoice();
    }
}

void CBushouMeikanDetail::Input() {
    CBMIchiranList::Input();
    if (!IsMeikanBushouUnlocked(shownOfficer)) return;
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr || !mouse->IsClick(kMouseLeft)) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const int mx = static_cast<int>(mouse->x) - at.x;
    const int my = static_cast<int>(mouse->y) - at.y;
    // The same rectangle as the portrait in DrawProfile, 211 x 299 from (140, 94); the two must
    // change together. Its last pixel is (350, 392).
    if (mx >= 140 && mx < 140 + 211 && my >= 94 && my < 94 + 299) PlayBushouVoice();
}

void CBushouMeikanDetail::Draw() {
    if (!IsVisible()) return;
    CBMIchiranList::Draw();
    // A change of officer sets the name column and the lines anew once, not on each frame.
    if (shownOfficer != drawnOfficer) {
        drawnOfficer = shownOfficer;
        ShowNameColumn();
        RefreshLines();
    }
    DrawProfile();
    if (tab.selectedIndex == 0) {
        DrawPictureTab();
    } else if (tab.selectedIndex == 1) {
        DrawBiographyTab();
    }
}

void CBushouMeikanDetail::DrawProfile() {
    const SViewPoint at = GetAbsolutePosition(*this);
    const CBushou* officer = shownOfficer >= 0 ? GetMeikanRecord(shownOfficer) : nullptr;
    const bool unlocked = MeikanOfficerUnlocked(officer);
    // The portrait, or its cover for an officer not met yet.
    SetPlateSprite(&portraitPlate, MeikanPoint(at.x + 136, at.y + 90), MeikanPoint(219, 308));
    SetPanelFrame(&separator, MeikanPoint(at.x + 359, at.y + 334), 564.0f);
    shownPicture = unlocked ? CurrentPortrait() : -1;
    // Covered means an officer is shown and still locked; with no officer neither portrait nor
    // cover appears, only the empty plate.
    portraitCovered = officer != nullptr && !unlocked;
    const SPrimPoint face = MeikanPoint(at.x + 140, at.y + 94);
    const SPrimPoint faceSize = MeikanPoint(211, 299);
    // The number is checked before the draw call, and a call that fails hides the portrait for
    // this frame, so no earlier picture stays up.
    const bool drawn = unlocked && shownPicture >= 0 && shownPicture < kMeikanLargePictureLimit &&
                       DrawBushouFaceLarge(&portrait, shownPicture, &face, &faceSize);
    portrait.SetHidden(!drawn);
    if (portraitCovered) {
        SetPlateSpriteAlt(&portraitCover, face, faceSize);
    } else {
        HidePrims(&portraitCover);
    }
    if (MeikanRoomToDraw()) {
        QueueControlPrims(&portraitPlate);
        if (drawn) QueueControlPrims(&portrait);
        if (portraitCovered) QueueControlPrims(&portraitCover);
        QueueControlPrims(&separator);
    }
    ShowOfficerControls();
    if (unlocked) {
        const int caption = GetMeikanPortraitCaption(shownPicture);
        // Without a caption the text is set to null, so the page switch does not keep the previous
        // portrait's caption.
        pageSwitch.pageText = shownPicture >= 0 && caption >= 0 ? GetSystemText(caption) : nullptr;
    }
    if (officer == nullptr) {
        // The markers are children with a visibility of their own, so returning early is not
        // enough: they must be hidden here.
        for (CCmnSkillMarkerString& marker : skillMarkers) marker.SetVisible(false);
        return;
    }
    // The name lines, shown for every officer.
    MeikanDrawText(&profileLines[0], GetBushouColumnValue(5, officer, nullptr, nullptr, -1), 9, at.x + 136, at.y + 63, 80, 20);
    MeikanDrawText(&profileLines[1], GetBushouColumnValue(7, officer, nullptr, nullptr, -1), 9, at.x + 226, at.y + 63, 40, 20);
    MeikanDrawText(&profileLines[2], GetBushouColumnValue(161, officer, nullptr, nullptr, -1), 9, at.x + 276, at.y + 63, 220,
                   20);
    // The values under their labels; a locked officer shows the labels alone.
    for (int i = 0; i < 7; ++i) {
        const SMeikanValuePair& pair = kMeikanValuePairs[i];
        MeikanDrawText(&valueLabels[static_cast<std::size_t>(i)], GetBushouColumnHeader(pair.headerColumn), 7,
                       at.x + pair.x, at.y + pair.y, 10 * pair.labelWidth, pair.height);
        // The empty text for a locked officer is still set, which clears the value left by the
        // officer shown before.
        MeikanDrawText(&values[static_cast<std::size_t>(i)],
                       unlocked ? GetBushouColumnValue(pair.valueColumn, officer, nullptr, nullptr, -1) : "", 9,
                       at.x + pair.x, at.y + pair.y, pair.width, pair.height, 5);
    }
    for (int i = 0; i < 3; ++i) {
        const int column = kMeikanMarkedColumns[i];
        std::string text = GetBushouColumnHeader(column);
        if (unlocked) text += GetBushouColumnValue(column, officer, nullptr, nullptr, -1);
        MeikanDrawText(&markedValues[static_cast<std::size_t>(i)], text.c_str(), unlocked ? 9 : 12, at.x + 367,
                       at.y + 406 + 26 * i, 150, 24);
    }
    // The skills: an unlocked officer's levels on their markers, the names alone otherwise.
    for (int i = 0; i < kMeikanSkillMarkers; ++i) {
        CCmnSkillMarkerString& marker = skillMarkers[static_cast<std::size_t>(i)];
        // The clamp keeps the level to one digit. With the header cut at 80 bytes, a digit and the
        // terminator make 82, inside the 96 of the buffer.
        const int level = std::clamp(static_cast<int>(officer->GetSkillLevel(i)), 0, 9);
        const char* header = GetBushouColumnHeader(kMeikanFirstSkillColumn + i);
        char text[96];
        if (unlocked && level > 0) {
            (void)std::snprintf(text, sizeof text, "%.80s%d", header, level);
        } else {
            (void)std::snprintf(text, sizeof text, "%.80s", header);
        }
        marker.SetText(text);
        // The level must be set before UpdateLevelColour, which works from it; a locked officer
        // counts as level 0, so the colour does not give the skill away.
        marker.level = unlocked ? level : 0;
        marker.UpdateLevelColour();
        marker.value.glyphSize = 20.0f;
        marker.SetVisible(true);
    }
}

void CBushouMeikanDetail::DrawPictureTab() {
    const SViewPoint at = GetAbsolutePosition(*this);
    const bool unlocked = IsMeikanBushouUnlocked(shownOfficer);
    for (int k = 0; k < kMeikanPictureKinds; ++k) {
        // Six pictures to a row: kind 8 is column 2 of row 1, its plate at 368 + 190 = 558 and 90
        // + 121 = 211.
        const int r = k / 6;
        const int m = k % 6;
        const std::size_t i = static_cast<std::size_t>(k);
        const int v = unlocked ? GetMeikanEventPicture(shownOfficer, k) : -1;
        // A picture stands 8 pixels right of its plate's edge and 3 below its top; a picture of
        // kind 0 moves 8 further right.
        const SPrimPoint spot = MeikanPoint(at.x + 376 + 95 * m + (k == 0 && v >= 0 ? 8 : 0), at.y + 93 + 121 * r);
        const SPrimPoint size = MeikanPoint(64, 80);
        // The officer's number counts within its kind, so the kind's base is added to reach the
        // picture. The slots 10 to 13 are taken in turn: kind 5 uses 11.
        const bool drawn = v >= 0 && DrawKakoKaoStill(&thumbnails[i], v + GetMeikanPictureBase(k), &spot, &size,
                                                      kMeikanStillSlot + k % 4, k);
        thumbnails[i].SetHidden(!drawn);
        SetPlateSprite(&thumbnailPlates[i], MeikanPoint(at.x + 368 + 95 * m, at.y + 90 + 121 * r), MeikanPoint(80, 104));
        if (MeikanRoomToDraw()) {
            QueueControlPrims(&thumbnailPlates[i]);
            if (drawn) QueueControlPrims(&thumbnails[i]);
        }
        const char* label = GetSystemText(1441 + k);
        const int length = static_cast<int>(std::char_traits<char>::length(label));
        thumbnailLabels[i].effectColourSlot = 18;
        // Centred under a plate 80 wide, at 10 pixels a byte: 4 bytes start at 40 - 20 = 20 and
        // are 40 wide. The lower bound of 20 keeps the box open for a very short label.
        MeikanDrawText(&thumbnailLabels[i], label, 7, at.x + 368 + 95 * m + 40 - 5 * length, at.y + 90 + 121 * r + 83,
                       std::max(20, 10 * length), 20);
    }
}

void CBushouMeikanDetail::DrawBiographyTab() {
    if (!IsMeikanBushouUnlocked(shownOfficer)) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    biography.text = GetBushouColumnValue(kMeikanBiographyColumn, GetMeikanRecord(shownOfficer), nullptr, nullptr, -1);
    biography.glyphSize = 20.0f;
    biography.wrap = 1;
    biography.wrapWidth = 500.0f;
    biography.lineSpacing = 4.0f;
    biography.Draw(9, kDrawKeyDefault, at.x + 368, at.y + 90, 500, 236);
    // The label only borrows the column's string for this draw, so the pointer is dropped before
    // that text can change.
    biography.text = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The large picture view


void CBushouMeikanStillBase::Open() {
    const SViewRect window = GetMeikanLayoutRectI(kMeikanLayoutWindow);
    const SAnchor anchor = GetDialogAnchor(window.width, window.height);
    SetIdAndRect(-1, SViewRect{anchor.x, anchor.y, window.width, window.height});
    CCmnWindow::Open();
    SetVisible(true);
    // Open clears the number, so the caller must set the picture after opening, as
    // RunBushouMeikanStill does.
    pictureNumber = -1;
    closed = 0;
    PlaceLibraryCloseButton(&closeButton, kMeikanStillCloseId, layer);
}

void CBushouMeikanStillBase::Close() {
    // The close button was put on the layers without a parent, so it is taken off by hand before
    // the window closes.
    GetWindowLayers().RemoveView(&closeButton);
    CCmnWindow::Close();
}

void CBushouMeikanStillBase::Update() {
    // Notes a press seen while a frame runs; closed stays set until RunLoop tests it on its next
    // pass.
    if (GetWindowLayers().activated == &closeButton) closed = 1;
}

void CBushouMeikanStillBase::Draw() {
    if (!IsVisible()) return;
    const SViewRect window = GetMeikanLayoutRectI(kMeikanLayoutWindow);
    const SAnchor o = GetDialogAnchor(window.width, window.height);
    const SViewRect p = GetMeikanLayoutRectI(kMeikanLayoutPlate);
    SetPlateSprite(&plate, MeikanPoint(o.x + p.x, o.y + p.y), MeikanPoint(p.width, p.height));
    const SViewRect f = GetMeikanLayoutRectI(kMeikanLayoutPicture);
    const SPrimPoint spot = MeikanPoint(o.x + f.x, o.y + f.y);
    const SPrimPoint size = MeikanPoint(f.width, f.height);
    // A number out of range or a failed draw leaves the plate standing alone.
    pictureDrawn = pictureNumber >= 0 && pictureNumber < kMeikanLargePictureLimit &&
                   DrawBushouFaceLarge(&picture, pictureNumber, &spot, &size);
    picture.SetHidden(!pictureDrawn);
    if (!MeikanRoomToDraw()) return;
    QueueControlPrims(&plate);
    if (pictureDrawn) QueueControlPrims(&picture);
}

bool CBushouMeikanStillBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        if (GetWindowLayers().activated == &closeButton) closed = 1;
        if (closed != 0) break;
        if (IsLibraryCancelPressed()) {
            PlaySystemSe2();
            break;
        }
        if (RunFrame() != 0) break;
    }
    // Each way out passes here, so the press that ended the view does not stay in focus for the
    // page that follows.
    layers.ClearFocus();
    return false;
}

// ---------------------------------------------------------------------------------------------
// The host

void CBushouMeikanWin::Open() {
    // Counted once for the visit; the list and the page both copy these numbers into their
    // counters.
    counts = CountMeikanBushou();
    state = kMeikanList;
}

bool CBushouMeikanWin::Run() {
    Open();
    for (;;) {
        // Asked before each screen, so a quit requested in one does not open the next.
        if (MeikanFrameEnding()) return true;
        switch (state) {
            case kMeikanList:
                RunList();
                state = selection.chosen == -1 ? kMeikanLeave : kMeikanDetail;
                break;
            case kMeikanDetail:
                // On true RunDetail has already set the state to kMeikanStill, so only the way
                // back to the list is set here.
                if (!RunDetail()) state = kMeikanList;
                break;
            case kMeikanStill:
                RunBushouMeikanStill(selection.picture);
                // The page is built again from the selection, which still holds the officer, the
                // row order and the portrait page.
                state = kMeikanDetail;
                break;
            default: return true;
        }
    }
}

void CBushouMeikanWin::RunList() {
    // The first visit builds the rows and receives the officer and top row to start from; later
    // visits reuse the saved rows, so a sort order survives the way to a page and back.
    const std::vector<CBushou*> rows = selection.rows.empty()
                                           ? BuildMeikanRows(&selection.chosen, &selection.top)
                                           : selection.rows;
    if (selection.rows.empty() && selection.chosen == -1) {
        selection.chosen = 0;
        selection.top = 0;
    }
    CBushouMeikanList list;
    list.cursorLine = selection.cursorLine;
    list.Open();
    list.Setup(rows);
    if (selection.chosen < 0 || selection.chosen >= kMeikanOfficers) selection.chosen = 0;
    if (selection.top < 0 || selection.top >= kMeikanOfficers) selection.top = 0;
    list.ScrollToOfficer(selection.top);
    // Comes after Setup, which sets the lines' contextOfficer to -1; RefreshLines then fills the
    // cells with the new value.
    for (CBushouMeikanListLine& line : list.lineObjects) line.contextOfficer = selection.chosen;
    list.RefreshLines();
    list.counterShown = counts.unlocked;
    list.counterTotal = counts.listed;
    for (;;) {
        const int result = list.RunModal();
        if (result == 1 && !list.cancelled) {
            // Everything is read from the list before Close below, the rows in their sorted order,
            // so that the page lists the officers the same way.
            selection.chosen = list.ChosenOfficer();
            selection.top = list.TopOfficer();
            list.CopyRows(&selection.rows);
            selection.cursorLine = list.cursorLine;
            break;
        }
        if (list.cancelled || list.frameEnded || MeikanFrameEnding()) {
            // An officer of -1 is the message to Run that the player leaves.
            selection.chosen = -1;
            break;
        }
        const CMouseState* mouse = FindMouseState();
        if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
            PlaySystemSe2();
            selection.chosen = -1;
            break;
        }
        selection.chosen = -1;
        break;
    }
    list.Close();
}

bool CBushouMeikanWin::RunDetail() {
    CBushouMeikanDetail detail;
    detail.cursorLine = selection.cursorLine;
    detail.Open();
    detail.Setup(selection.rows);
    if (selection.chosen < 0 || selection.chosen >= kMeikanOfficers) selection.chosen = 0;
    detail.SelectBushou(selection.chosen);
    // The scroll follows the selection, because SelectBushou refills the lines at the current top
    // row.
    detail.ScrollToOfficer(selection.top);
    detail.counterShown = counts.unlocked;
    detail.counterTotal = counts.listed;
    // The limit comes from SelectBushou just above: a saved page 3 with a last page of 1 opens
    // page 1.
    detail.pageSwitch.SetPage(std::min(selection.portraitPage, detail.pageSwitch.lastPage));
    // Normally SelectBushou has reported this officer already and the call changes nothing; it
    // matters when no row carries the id.
    detail.OnBushouSelected(selection.chosen);
    // Copies the page's state into the selection; it must run before detail closes.
    auto keep = [this, &detail] {
        selection.chosen = detail.GetSelectedBushou();
        selection.top = detail.TopOfficer();
        detail.CopyRows(&selection.rows);
        selection.cursorLine = detail.cursorLine;
    };
    for (;;) {
        if (MeikanFrameEnding()) {
            detail.Close();
            return false;
        }
        (void)detail.RunModal();
        if (detail.pictureRequest != 0) {
            keep();
            selection.picture = detail.CurrentPortrait();
            // Kept so that the page opens on the same portrait when the picture view ends.
            selection.portraitPage = detail.pageSwitch.currentPage;
            state = kMeikanStill;
            detail.Close();
            return true;
        }
        const CMouseState* mouse = FindMouseState();
        const bool right = mouse != nullptr && mouse->IsClick(kMouseRight);
        if (right) PlaySystemSe2();
        if (detail.leave != 0 || right || detail.frameEnded || MeikanFrameEnding()) {
            // On the way back to the list the page number is dropped, so the next officer opens on
            // the first portrait.
            selection.portraitPage = 0;
            keep();
            detail.Close();
            return false;
        }
    }
}

void RunBushouMeikanStill(int picture) {
    CBushouMeikanStill still;
    still.Open();
    still.pictureNumber = picture;
    (void)still.RunModal();
    still.Close();
}

bool RunOfficerEncyclopaedia() {
    // Loaded before the host exists, because Run starts at once by counting and listing the
    // officers.
    LoadEncyclopaediaScenario();
    if (MeikanFrameEnding()) return true;
    CBushouMeikanWin host;
    return host.Run();
}
