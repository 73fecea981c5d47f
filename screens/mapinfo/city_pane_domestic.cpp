/*
 * Builds and fills four panes of the city plate that show officer counts, stocks and planned
 * amounts for one city. Setup creates labels and buttons from the layout tables. Refresh looks the
 * city up by cityId, in the city records or in the plans held by the strategy window manager, and
 * writes the numbers; buttons are then moved to follow the width of those numbers. Clicks lead to
 * two shared routines, RunPaneOfficerList for the officer panes and RunInput for the
 * redistribution pane, and RunInput writes the typed amount back into the plan.
 */
#include "screens/mapinfo/city_pane_domestic.h"

#include <algorithm>
#include <cstdio>

#include "data/city.h"
#include "lists/info_bushou_list.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "text/columns/bushou_list_sort.h"
#include "text/message_manager.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/system/fade_filter.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/number_input.h"

namespace {

constexpr int kPaneFoodCaption = 564;
constexpr int kPaneGoldCaption = 504;
constexpr int kPaneGoldEdgeColour = 3;
constexpr int kPaneListValue = 40;
constexpr int kPaneListFilterLevel = 1;
constexpr int kPaneListFilterLayer = 12;

// The sorts of the officer lists, applied in this order (the last decides first).
struct SPaneSortKey {
    int column;
    bool ascending;
};
constexpr SPaneSortKey kPaneOfficerSort[] = {{124, true}, {141, false}, {112, true}};

SPrimPoint PaneSpritePoint(const CCmnView& view, int dx, int dy) {
    const SViewPoint p = GetAbsolutePosition(view);
    return SPrimPoint{static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
}

int PaneRectInt(float value) { return static_cast<int>(value); }

// Takes just the position from the rectangle; its width and height have no effect on the button.
void SetupListButton(CImageButton* button, const SPaneRect& rect) {
    button->Setup(-1, kPaneListButtonKind, PaneRectInt(rect.x), PaneRectInt(rect.y), 1.0f);
}

}  // namespace

void SortPaneOfficerList(std::vector<CBushou*>& list) {
    for (const SPaneSortKey& key : kPaneOfficerSort) SortBushouListByColumn(list, key.column, key.ascending);
}

void RunPaneOfficerList(std::vector<CBushou*>& list, int captionKind, int message, bool withFilter) {
    // Leaves before the filter goes up, so an empty list causes no dimming. The caller's vector is
    // sorted in place below.
    if (list.empty()) return;
    SortPaneOfficerList(list);
    if (!withFilter) {
        RunInfoIchiranBushouList(list, SInfoBrowseArgs{kPaneListValue, true, nullptr, true});
        return;
    }
    CFilter filter;
    filter.Show(kPaneListFilterLevel, kPaneListFilterLayer);
    // Without a manager the list still runs, only without the caption and system buttons.
    if (CFilterWinMgr* manager = GetFilterWinMgr(); manager != nullptr) {
        manager->Caption().captionImage = captionKind;
        manager->SystemButtons().ShowButtons(true);
        manager->Caption().SetCaption(GetMessage(static_cast<std::uint32_t>(message)));
    }
    RunInfoIchiranBushouList(list, SInfoBrowseArgs{kPaneListValue, false, nullptr, true});
    // Every path that showed the filter comes through here; a return added above would skip this
    // call.
    filter.Hide();
}

// ---------------------------------------------------------------------------------------------
// Move order

void CIdouHosokuWin::Setup() {
    BeginSetup();
    constexpr int kCaptions[] = {kCaptionA, kPaneNoCaption, kCaptionB, kPaneNoCaption};
    constexpr int kColours[] = {kPaneCaptionColour, kPaneValueColour, kPaneValueColour, kPaneValueColour};
    // Label n takes layout entry 2 + n, so the two tables above need one entry per label and in
    // the same order as the layout.
    for (std::size_t n = 0; n < labels.size(); ++n) {
        SetupPaneLabel(&labels[n], kLayout[2 + n], kCaptions[n], kColours[n], 0);
        AddPart(&labels[n]);
    }
    SetupListButton(&listButton, kLayout[6]);
    listButton.SetClickHandler(this, &CIdouHosokuWin::OnListButton);
    AddButton(&listButton);
}

void CIdouHosokuWin::Refresh() {
    IdouCityEntry entry;
    // A city the plan does not list gets a fresh entry, so nothing a failed lookup may have
    // written reaches the labels.
    if (!GetStrategyWinMgr().m_IdouPlan.FindCity(&entry, cityId)) entry = IdouCityEntry{};
    const int a = entry.movableCount;
    const int b = entry.plannedCount;
    constexpr int kRow = 2;
    // The row is laid out from left to right: each call returns the x from which the next item
    // starts, after a gap. A wider first number therefore pushes the caption, the second number
    // and the button along, and this order of calls must stay.
    int right = PlacePaneValue(&labels[1], a, PaneRectInt(kLayout[3].x), kRow);
    right = PlacePaneText(&labels[2], labels[2].GetText(), right + kPaneValueGap, kRow);
    right = PlacePaneValue(&labels[3], b, right + kPaneValueGap, kRow);
    // Compares movable with planned officers: 3 movable and 5 planned gives the good colour, 3 and
    // 2 the bad one, and equal counts the plain one.
    labels[3].label.colourSlot = a < b ? kPaneGoodColour : (a > b ? kPaneBadColour : kPaneValueColour);
    listButton.SetPosition(right + kPaneValueGap, 0);
}

void CIdouHosokuWin::CollectDestined(std::vector<CBushou*>& out) const {
    GetStrategyWinMgr().m_IdouPlan.CollectDestinedTo(out, cityId);
}

void CIdouHosokuWin::Update() {
    CCityPaneBase::Update();
    if (!IsVisible()) return;
    std::vector<CBushou*> list;
    // Collected anew on each update of a visible pane, so the button follows changes to the plan
    // without a Refresh.
    CollectDestined(list);
    listButton.SetVisible(!list.empty());
}

void CIdouHosokuWin::OnListButton() {
    std::vector<CBushou*> list;
    // Collects again instead of keeping the list from Update, so no officer pointers are held
    // between frames.
    CollectDestined(list);
    RunPaneOfficerList(list, kListCaptionKind, kListMessage, true);
}

// ---------------------------------------------------------------------------------------------
// Transfer proposal

void CIdouTeianHosokuWin::Setup() {
    BeginSetup();
    // Borrows the move-order pane's layout and first caption, so a change to entries 2, 3 or 6
    // there moves this pane too.
    SetupPaneLabel(&labels[0], CIdouHosokuWin::kLayout[2], CIdouHosokuWin::kCaptionA, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[1], CIdouHosokuWin::kLayout[3], kPaneNoCaption, kPaneValueColour, 0);
    AddPart(&labels[0]);
    AddPart(&labels[1]);
    SetupListButton(&listButton, CIdouHosokuWin::kLayout[6]);
    listButton.SetClickHandler(this, &CIdouTeianHosokuWin::OnListButton);
    AddButton(&listButton);
}

void CIdouTeianHosokuWin::CollectServing(std::vector<CBushou*>& out) const {
    // Cleared before the lookup, so a missing city yields an empty list and not the caller's old
    // content.
    out.clear();
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    const CCity::BushouIdList& serving = city->officerLists[CCity::kServingOfficers];
    // Ids that resolve to no officer record are skipped, so the result can be shorter than the
    // stored list.
    for (std::size_t n = 0; n < serving.Size(); ++n)
        if (CBushou* officer = FindBushou(ReadBushouId(serving.At(n))); officer != nullptr) out.push_back(officer);
}

void CIdouTeianHosokuWin::Refresh() {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return;  // no record: the texts stay
    const int count = static_cast<int>(city->officerLists[CCity::kServingOfficers].Size());
    const int right = PlacePaneValue(&labels[1], count, PaneRectInt(CIdouHosokuWin::kLayout[3].x), 2);
    listButton.SetPosition(right + kPaneValueGap, 0);
}

void CIdouTeianHosokuWin::Update() {
    CCityPaneBase::Update();
    if (!IsVisible()) return;
    std::vector<CBushou*> list;
    CollectServing(list);
    listButton.SetVisible(!list.empty());
}

void CIdouTeianHosokuWin::OnListButton() {
    std::vector<CBushou*> list;
    CollectServing(list);
    RunPaneOfficerList(list, kListCaptionKind, kListMessage, true);
}

// ---------------------------------------------------------------------------------------------
// Provisions

void CInfoBusshiryouWin::Setup() {
    BeginSetup();
    constexpr int kCaptions[] = {kPaneFoodCaption, kPaneNoCaption, kPaneGoldCaption, kPaneNoCaption};
    constexpr int kColours[] = {kPaneCaptionColour, kPaneValueColour, kPaneCaptionColour, kPaneValueColour};
    constexpr int kEdges[] = {0, 0, kPaneGoldEdgeColour, 0};
    // Labels run food caption, food value, gold caption, gold value; Refresh relies on this when
    // it writes to labels 1 and 3.
    for (std::size_t n = 0; n < labels.size(); ++n) {
        SetupPaneLabel(&labels[n], kLayout[2 + n], kCaptions[n], kColours[n], kEdges[n]);
        AddPart(&labels[n]);
    }
}

void CInfoBusshiryouWin::Refresh() {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return;
    char text[16];
    // The stock is held within 0 and kStockMax for display only; the record keeps its value.
    // Sixteen bytes hold any 32-bit number with its sign and terminator.
    std::snprintf(text, sizeof(text), "%d", std::clamp(city->hyourou, 0, CCity::kStockMax));
    labels[1].SetText(text);
    std::snprintf(text, sizeof(text), "%d", std::clamp(city->kin, 0, CCity::kStockMax));
    labels[3].SetText(text);
}

// ---------------------------------------------------------------------------------------------
// Redistribution

void CInfoBusshiInputWin::Setup() {
    BeginSetup();
    // The layout mixes marks and buttons in with the texts, so the indices are written out here
    // instead of being counted up in a loop.
    SetupPaneLabel(&labels[0], kLayout[3], kPaneFoodCaption, kPaneCaptionColour, 0);
    SetupPaneLabel(&labels[1], kLayout[4], kPaneNoCaption, kPaneValueColour, 0);
    SetupPaneLabel(&labels[2], kLayout[7], kPaneGoldCaption, kPaneCaptionColour, kPaneGoldEdgeColour);
    SetupPaneLabel(&labels[3], kLayout[8], kPaneNoCaption, kPaneValueColour, 0);
    for (CCmnString& label : labels) AddPart(&label);
    foodButton.Setup(-1, kPaneInputButtonKind, PaneRectInt(kLayout[5].x), PaneRectInt(kLayout[5].y), 1.0f);
    goldButton.Setup(-1, kPaneInputButtonKind, PaneRectInt(kLayout[9].x), PaneRectInt(kLayout[9].y), 1.0f);
    foodButton.SetClickHandler(this, &CInfoBusshiInputWin::OnFoodClick);
    goldButton.SetClickHandler(this, &CInfoBusshiInputWin::OnGoldClick);
    AddButton(&foodButton);
    AddButton(&goldButton);
    // The marks start hidden; DrawOwn decides at each draw whether they show.
    foodMark.SetHidden(true);
    goldMark.SetHidden(true);
}

void CInfoBusshiInputWin::Refresh() {
    const SSaibunpaiCityEntry* entry = nullptr;
    // The cityId test keeps a pane without a city from matching an entry whose city is negative
    // too.
    for (const SSaibunpaiCityEntry& e : GetStrategyWinMgr().m_SaibunpaiList.cities)
        if (cityId >= 0 && e.city == cityId) {
            entry = &e;
            break;
        }
    const int food = entry != nullptr ? entry->food : 0;
    const int gold = entry != nullptr ? entry->gold : 0;
    const int foodRight = PlacePaneValue(&labels[1], food, PaneRectInt(kLayout[4].x), PaneRectInt(kLayout[4].y));
    const int goldRight = PlacePaneValue(&labels[3], gold, PaneRectInt(kLayout[8].x), PaneRectInt(kLayout[8].y));
    // Both buttons share one column behind the longer number: with right edges at 130 and 110,
    // both go to 130 plus the gap.
    const int buttonX = std::max(foodRight, goldRight) + kPaneValueGap;
    foodButton.SetPosition(buttonX, PaneRectInt(kLayout[5].y));
    goldButton.SetPosition(buttonX, PaneRectInt(kLayout[9].y));
    // Done with or without a plan entry; a click for an unplanned city ends in RunInput, which
    // then returns 0.
    foodButton.SetIgnoresMouse(false);
    goldButton.SetIgnoresMouse(false);
}

void CInfoBusshiInputWin::DrawOwn() {
    const SSaibunpaiCityEntry* entry = nullptr;
    for (const SSaibunpaiCityEntry& e : GetStrategyWinMgr().m_SaibunpaiList.cities)
        if (cityId >= 0 && e.city == cityId) entry = &e;
    // The points are worked out at each draw, so the marks follow the pane when it moves. The
    // offsets repeat the positions of layout entries 2 and 6 and have to change along with them.
    SetPrimSprite(g_RscStationTable, &foodMark, kMarkSprite, PaneSpritePoint(*this, 6, 26));
    SetPrimSprite(g_RscStationTable, &goldMark, kMarkSprite, PaneSpritePoint(*this, 6, 2));
    // A mark appears once RunInput has accepted an amount of its kind for this city.
    foodMark.SetHidden(entry == nullptr || entry->foodEdited == 0);
    goldMark.SetHidden(entry == nullptr || entry->goldEdited == 0);
    (void)QueuePanePrims(&foodMark, sizeof(foodMark));
    (void)QueuePanePrims(&goldMark, sizeof(goldMark));
}

int CInfoBusshiInputWin::OnGoldButton() { return RunInput(true); }
int CInfoBusshiInputWin::OnFoodButton() { return RunInput(false); }

// Moves stock between the city's planned amount and the plan's shared pool, keeping their sum
// constant. With 300 in the pool and 200 planned, up to 500 may be typed; typing 350 gives a
// change of -150, leaving 150 in the pool and 350 planned.
int CInfoBusshiInputWin::RunInput(bool gold) {
    CSaibunpaiCityList& plan = GetStrategyWinMgr().m_SaibunpaiList;
    SSaibunpaiCityEntry* entry = nullptr;
    for (SSaibunpaiCityEntry& e : plan.cities)
        if (cityId >= 0 && e.city == cityId) {
            entry = &e;
            break;
        }
    if (entry == nullptr) return 0;
    // References into the plan, so the assignments further down change the plan itself.
    std::int32_t& amount = gold ? entry->gold : entry->food;
    std::int32_t& pool = gold ? plan.poolGold : plan.poolFood;
    const CImageButton& button = gold ? goldButton : foodButton;
    const SViewPoint at = GetAbsolutePosition(button);
    // The input opens at the top right corner of the button that was clicked.
    const std::int32_t position[2] = {at.x + button.width, at.y};
    // Added in 64 bits because the sum of two 32-bit amounts could overflow.
    const long long offered = static_cast<long long>(pool) + amount;
    // Clamped before the cast, since a negative sum would turn into a huge unsigned maximum.
    const auto maximum = static_cast<std::uint32_t>(std::clamp<long long>(offered, 0, kPaneInputMaximum));
    bool cancelled = false;
    const auto old = static_cast<std::uint32_t>(std::max(amount, 0));
    const int typed = static_cast<int>(RunNumberInput(0, maximum, old, position, &cancelled));
    // Cancelling leaves amounts, edit mark and changed flag as they were.
    if (cancelled) return 0;
    // Must be taken before amount is overwritten. It is positive when the city gives stock back to
    // the pool.
    const int change = amount - typed;
    pool += change;
    amount = typed;
    (gold ? entry->goldEdited : entry->foodEdited) = 1;
    // Set on every confirmed input, even when the typed amount equals the old one.
    plan.changed = 1;
    return change;
}
