#include "dialogs/force_order_dlg.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "ui/toolkit/button_sets.h"
#include "lists/bushou_list.h"
#include "rules/record_ids.h"
#include "screens/commands/select_city_win.h"
#include "text/big5_text.h"
#include "text/columns/city_columns.h"
#include "text/data_format.h"
#include "text/message_manager.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/caption_bar.h"
#include "ui/system/frame_hint.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr float kOrderDlgTextSize = 20.0f;
constexpr int kOrderDlgCaptionStyle = 13;
constexpr int kOrderDlgValueStyle = 9;

// Empty until InstallOrderCityChoiceDouble fills it; RunOrderCityChoice tests it for that. Being a
// function-local static, it is constructed on first use, whatever the order in which other statics
// start up.
OrderCityChoice& OrderCityChoiceDouble() {
    static OrderCityChoice stand;
    return stand;
}

}  // namespace

// The base class draws from its own fields, so the entry is copied into them on each draw. A
// change must therefore go into the entry; a value written straight to these fields is lost at the
// next Draw.
void CListedDevOrderButton::Draw() {
    bushouId = entry.key;
    itemEnabled = entry.enabled != 0;
    columnKind = entry.style;
    skill = entry.skillKind;
    number = entry.cost;
    mark = entry.mark;
    CBushouNaiseiButton::Draw();
}

// The entry's look selects the layout. columnKind and skill hold what Draw last copied from the
// entry.
void CListedDevOrderButton::DrawLines(const SCard& card) {
    if (entry.look == kStratagemCard) StratagemLines(columnKind, skill, card);
    else CBushouNaiseiButton::DrawLines(card);
}

// The last pass decides first: cities are ordered by the given column, ties by column 18 with the
// ascending flag off, and remaining ties by column 0.
std::vector<CCity*> SortOrderCities(const CRecordList<CCity, CCity::kCount>& list, int column) {
    return SortCitiesByColumns(list, {{0, 1}, {18, 0}, {column, 1}});
}

std::vector<CCity*> SortCitiesByColumns(const CRecordList<CCity, CCity::kCount>& list,
                                        std::initializer_list<std::pair<int, int>> passes) {
    std::vector<CCity*> cities;
    for (CCity* c : list)
        if (c != nullptr) cities.push_back(c);
    // The comparison function takes only two cities, so column and direction reach it through this
    // shared state. It is saved here and put back after the passes, so that the sorting chosen
    // elsewhere survives.
    SCityColumnState& state = GetCityColumnState();
    const SCityColumnState saved = state;
    for (const auto& [col, ascending] : passes) {
        state.sortColumn = col;
        state.sortAscending = ascending;
        // The sort must be stable: each pass keeps the order of earlier passes among equals. With
        // passes A then B, two cities equal in B stay in their A order.
        std::stable_sort(cities.begin(), cities.end(), &CompareCityByColumn);
    }
    state = saved;
    return cities;
}

int CCmdForceOrderDlg::MarkedOfficer() const {
    if (!listSet_ || officerList.markedIndexes.empty()) return -1;
    return officerList.GetEntry(officerList.markedIndexes.front()).key;
}

void CCmdForceOrderDlg::PlaceCityButtonControl(int buttonId) {
    cityButton.SetId(buttonId);
    cityButton.x = 156;
    cityButton.y = 16;
    cityButton.width = 90;
    cityButton.height = 28;
    cityButton.label.glyphSize = kOrderDlgTextSize;
    cityButton.label.anchor = 3;
    cityButton.SetText("");
}

// Captions and rectangles are indexed together with previewRows, so all three must agree in length
// and order.
void CCmdForceOrderDlg::PlaceOfficerRows(const std::array<const char*, 5>& captions) {
    officerName.SetIdAndRect(-1, 156, 280, 80, 20);
    officerName.parent = this;
    officerName.value.glyphSize = kOrderDlgTextSize;
    officerName.value.colourSlot = kOrderDlgValueStyle;
    const SViewRect rects[5] = {
        {246, 280, 70, 20}, {246, 310, 80, 20}, {336, 310, 120, 20}, {466, 310, 110, 20}, {586, 310, 80, 20}};
    for (std::size_t i = 0; i < previewRows.size(); ++i) {
        CImageListKoumokuParamString& row = previewRows[i];
        row.SetIdAndRect(-1, rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        row.parent = this;
        row.SetItemTexts(captions[i], "");
        row.caption.colourSlot = kOrderDlgCaptionStyle;
        row.value.colourSlot = kOrderDlgValueStyle;
        row.caption.glyphSize = row.value.glyphSize = kOrderDlgTextSize;
        row.value.anchor = i == 2 ? 8 : 4;
    }
}

// Takes effect once. An empty entry list leaves listSet_ false, so a later call with entries can
// still build the list.
void CCmdForceOrderDlg::SetUpList(int listId, const CDevOrderOfficerList::EntryList& entries, int listY) {
    if (listSet_ || entries.empty()) return;
    officerList.layer = layer;
    officerList.Setup(listId, this, entries, 1, 126, listY, 648, 164);
    officerList.parent = this;
    officerList.AddToFrame();
    listSet_ = true;
}

void CCmdForceOrderDlg::RenewListEntries(const CDevOrderOfficerList::EntryList& entries) {
    // Only the counts are compared, so new entries must come in the order the list already has
    // when their number is unchanged.
    if (!listSet_) return;
    // Entries keep their places in the list the player sees; only what they show moves.
    if (entries.size() == officerList.entries.size()) officerList.SetEntries(entries);
    else officerList.ResetEntries(entries);
}

// Set layer before calling this, because the set and each button take a copy of it. The
// registration made here is undone by DetachOrderControls.
void CCmdForceOrderDlg::PlaceButtonSet(int setId, int okKind, int backKind, int px, int py) {
    buttonSet.Setup(setId, okKind, backKind, px, py);
    buttonSet.parent = this;
    buttonSet.layer = layer;
    for (CDlgButton& b : buttonSet.buttons) b.layer = layer;
    RegisterDialogButtons(buttonSet);
}

void CCmdForceOrderDlg::ShowSystemButtons(int actorId, bool withCity, int city) {
    ShowDlgSystemButtons(actorId, withCity, city);
}

void CCmdForceOrderDlg::ShowGuide(int guideText) { ShowDlgGuide(guideText); }

void CCmdForceOrderDlg::RequestBackOnRightClick(int backKind) {
    constexpr int kRightButton = 2;
    const CMouseState* mouse = FindMouseState();
    // Button 1 of the set must be visible and carry the expected image, so a right click counts
    // only while the back button is on offer. The request is just a flag here; nothing is closed.
    if (mouse != nullptr && mouse->IsClick(kRightButton) && buttonSet.buttons[1].IsVisible() &&
        buttonSet.buttons[1].imageKind == backKind) {
        PlaySystemSe2();
        cancelRequested = 1;
    }
}

// listSet_ stays true, so SetUpList does nothing on this dialog afterwards.
void CCmdForceOrderDlg::DetachOrderControls() {
    if (listSet_) officerList.RemoveFromFrame();
    UnregisterDialogButtons(buttonSet);
    RemoveChild(&cityButton);
    RemoveChild(&chooseButton);
}

int CCmdForceOrderDlg::HoveredListOfficer() const {
    if (!listSet_ || GetWindowLayers().GetHoveredControlId() != officerList.GetId()) return -1;
    return officerList.GetEntry(officerList.hoveredIndex).key;
}

void CCmdForceOrderDlg::EnableListEntries(bool on) {
    if (!listSet_) return;
    // Works on a copy and hands it back whole, so the list changes only through SetEntries.
    CDevOrderOfficerList::EntryList entries = officerList.entries;
    for (auto& e : entries) e.enabled = on ? 1 : 0;
    officerList.SetEntries(entries);
}

// A negative message clears the caption. The text is copied on every call, but the call is
// recorded only when the message differs from the last one.
void CCmdForceOrderDlg::ShowCaption(int message) {
    const char* text = message >= 0 ? GetMessage(static_cast<std::uint32_t>(message)) : "";
    (void)CopyBig5Text(captionText_, sizeof captionText_, text != nullptr ? text : "", sizeof captionText_ - 1);
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        (void)CopyBig5Text(manager->Caption().caption, sizeof manager->Caption().caption, captionText_, kFilterCaptionLength);
    }
    if (message != caption_) RecordCall(std::string(recordName_) + " caption " + std::to_string(message));
    caption_ = message;
}

// Must run once at the start of each pass. If message 500 is raised in passes 1 and 2, pass 2
// finds it in lastHint_ and does not record it again; after a pass without it, the next raise is
// recorded anew.
void CCmdForceOrderDlg::BeginHintPass() {
    lastHint_ = hint_;
    hint_ = -1;
}

// Returns the id of the activated control, or -1. The mouse is updated first, so the answer
// belongs to this pass.
int CCmdForceOrderDlg::BeginLoopPass() {
    CWindowLayerSet& layers = GetWindowLayers();
    layers.UpdateMouse();
    const CCmnControl* captured = layers.activated;
    BeginHintPass();
    return captured != nullptr ? captured->GetId() : -1;
}

void CCmdForceOrderDlg::RaiseHint(int message) {
    if (message < 0) return;
    // Recorded when it is raised, not again while the pointer stays.
    if (message != lastHint_) RecordCall(std::string(recordName_) + " hint " + std::to_string(message));
    hint_ = message;
    SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message)));
}

void CCmdForceOrderDlg::ChooseFromOfficerList(const CRecordList<CBushou, CBushou::kCount>& eligible, int tab,
                                              int context) {
    // Leaves before the system buttons are disabled, so nothing needs restoring.
    if (eligible.empty()) return;
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager != nullptr) manager->SystemButtons().SetEnabled(false);
    std::vector<CBushou*> marked;
    if (CBushou* m = FindBushou(MarkedOfficer()); m != nullptr) marked.push_back(m);
    const int chosen = RunBushouListChoice({.officers = eligible.ToVector(),
                                            .firstTab = tab,
                                            .cellText = &GetTopDlgParamText,
                                            .context = context,
                                            .ticked = marked});
    if (manager != nullptr) manager->SystemButtons().SetEnabled(true);
    // Choosing the officer already marked keeps his mark.
    if (chosen >= 0 && listSet_ && chosen != MarkedOfficer()) officerList.SelectByKey(static_cast<BUSHOU_ID>(chosen));
}

// The text lives in paramText_ and lasts only until the next call, so copy it to keep it. For a
// column not listed here, key is left untouched.
const char* CCmdForceOrderDlg::ColumnText(int column, const SOrderColumnFigures& f, int* key) {
    int value = 0;
    switch (column) {
    case 152: value = f.cost; break;
    case 153: value = f.days; break;
    case 154: value = f.gain; break;
    case 179: value = f.merit; break;
    default: return GetEmptyText();
    }
    if (key != nullptr) *key = value;
    (void)FormatDataText(paramText_, sizeof paramText_, "%d", {value});
    return paramText_;
}

// Separator heights are relative to the dialog: with the dialog at y 100, a height of 270 draws at
// 370. Heights beyond the size of separators_ are dropped.
void CCmdForceOrderDlg::DrawBack(std::initializer_list<float> separatorY) {
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint origin{static_cast<float>(at.x), static_cast<float>(at.y)};
    SetDlgWinBack(&back, origin, {static_cast<float>(kForceOrderDlgWidth), static_cast<float>(kForceOrderDlgHeight)},
                  true);
    QueueControlPrims(&back);
    std::size_t i = 0;
    for (const float y : separatorY) {
        if (i >= separators_.size()) break;
        SetPanelFrame(&separators_[i], {origin.x + 34.0f, origin.y + y}, 806.0f);
        QueueControlPrims(&separators_[i]);
        ++i;
    }
}

void CCmdForceOrderDlg::DrawOfficerRows() {
    officerName.Draw();
    for (auto& row : previewRows) row.Draw();
}

int RunOrderCityChoice(const std::vector<CCity*>& cities, int current, int selectKind, int value, int title) {
    if (OrderCityChoiceDouble()) return OrderCityChoiceDouble()(cities, current, selectKind, value, title);
    return PickOrderCityOnMap(cities, current, selectKind, value);
}

int PickOrderCityOnMap(const std::vector<CCity*>& cities, int current, int selectKind, int value) {
    CCmnSelectCityWin window;
    window.selectionKind = selectKind;
    window.Open();
    window.SetCandidates(cities, value, 1);
    if (current >= 0) window.AddChosenCity(current);
    (void)window.Run();
    // Read before the window closes. An empty result or a null first city gives -1, and only the
    // first city counts.
    const int picked = window.result.empty() || window.result.front() == nullptr ? -1 : ReadCityId(window.result.front()->id);
    window.Close();
    return picked;
}

// Installing an empty one brings the map choice back.
void InstallOrderCityChoiceDouble(OrderCityChoice stand) { OrderCityChoiceDouble() = std::move(stand); }
