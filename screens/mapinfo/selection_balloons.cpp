/*
 * Fills and draws three balloons that describe the pointed city, which each of them reads through
 * ref. Refresh settles what stays put between frames, such as the marker texts or the council
 * balloon's size. Draw then reads the game records afresh, lays the prims out from the balloon's
 * absolute corner and queues them. The council balloon derives its form and its remaining amounts
 * in two free functions, so frame, size and figures follow from the same objective. Ids are
 * range-checked before they index a table, and an id out of range becomes a null record or an
 * empty cell.
 */
#include "screens/mapinfo/selection_balloons.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "command/council_objective.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/city_values.h"
#include "rules/diplomacy_lookups.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "screens/system_button_win.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/bushou_list_sort.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kSelectionBalloonLabel = 13;
constexpr int kSelectionBalloonValue = 9;
constexpr int kSelectionBalloonNoText = 955;
constexpr int kSelectionBalloonEmptyCell = 1734;
constexpr int kSelectionBalloonCouncilFirst = 27;
constexpr int kSelectionBalloonCouncilSecond = 28;
constexpr int kSelectionBalloonCities = 60;
constexpr int kSelectionBalloonCityTargetMax = 300000;
constexpr int kSelectionBalloonCorpsTargetMax = 600000;

// Without a strategy screen the mode is 0, which matches neither council mode, so Draw then picks
// an objective text only in the close map view.
int SelectionBalloonScreenMode() { return g_StrategyScreen != nullptr ? g_StrategyScreen->m_ScreenMode : 0; }

// The range check lets callers pass -1 or an unchecked target id. Draw also uses the null result
// as its test for whether a council target is a force at all.
const CForce* SelectionBalloonForce(int id) {
    return id >= 0 && id < static_cast<int>(CForce::kCount) ? &GetGameData().forces[static_cast<std::size_t>(id)]
                                                             : nullptr;
}

// A gundanId at or above CGundan::kCount means the city belongs to no corps; callers must handle
// the null.
const CGundan* SelectionBalloonCorps(const CCity* city) {
    return city != nullptr && city->gundanId < CGundan::kCount ? &GetGameData().gundans[city->gundanId] : nullptr;
}

// The column getter also writes a key, which the balloons have no use for, so it goes to a local.
const char* SelectionBalloonCityCell(int column, const CCity* city) {
    int key = 0;
    return city != nullptr ? GetCityColumnValue(column, city, &key, nullptr) : nullptr;
}

// The reference is -1 for columns about the force alone. For the relation columns 15 and 16 it is
// the id of the other force.
const char* SelectionBalloonForceCell(int column, const CForce* force, int reference) {
    int key = 0;
    return force != nullptr ? GetForceColumnValue(column, force, &key, reference) : nullptr;
}

// A child marker of the balloon at its place, hidden.
void PlaceSelectionMarker(CCmnMarkerString& marker, CCmnWindow& balloon, int px, int py, int w, int h) {
    marker.x = px;
    marker.y = py;
    marker.width = w;
    marker.height = h;
    marker.parent = &balloon;
    // The layer is copied once, so the balloon's own layer must be set before its markers are
    // placed; a later change would not reach them.
    marker.layer = balloon.layer;
    marker.SetVisible(false);
}

// Only ever shows a marker. A caller whose marker may have nothing to say has to hide it first, as
// the appointment balloon's Refresh does.
void ShowSelectionMarker(CCmnMarkerString& marker, int text, int kind) {
    marker.SetText(GetSystemText(text));
    marker.marker = kind;
    marker.value.colourSlot = kSelectionBalloonValue;
    marker.SetVisible(true);
}

// The array size is deduced, so the same loop serves the two relation markers and the five post
// markers.
template <std::size_t N>
void DrawSelectionMarkers(std::array<CCmnMarkerString, N>& markers) {
    for (CCmnMarkerString& marker : markers) {
        if (marker.IsVisible()) marker.Draw();
    }
}

// The development goals: commerce and agriculture with their towns (each within 0-9999) and
// culture; the military ones: public support and the three trainings.
EHyoujouGoal SelectionBalloonGoal(int kind, int goal) {
    constexpr EHyoujouGoal kDevelopment[3] = {EHyoujouGoal::kCommerce, EHyoujouGoal::kAgriculture,
                                              EHyoujouGoal::kCulture};
    constexpr EHyoujouGoal kMilitary[4] = {EHyoujouGoal::kMinshin, EHyoujouGoal::kSpear, EHyoujouGoal::kCavalry,
                                           EHyoujouGoal::kBow};
    // Any kind but 2 is read as military, so GetHyoujouBalloonGoalLeft rejects other kinds before
    // it calls this. The clamp keeps a stray goal inside the table: goal 5 of kind 2 reads
    // culture.
    return kind == 2 ? kDevelopment[std::clamp(goal, 0, 2)] : kMilitary[std::clamp(goal, 0, 3)];
}

// Where a goal's target stands in the objective: the council keeps the military goals as
// spear, cavalry, bow and public support.
std::size_t SelectionBalloonGoalSlot(int kind, int goal) {
    if (kind == 2) return static_cast<std::size_t>(std::clamp(goal, 0, 2));
    // Indexed by the displayed goal: goal 0, public support, is stored in slot 3, and goal 1,
    // spear, in slot 0. This order must stay in step with kMilitary above, or a target would be
    // compared with the wrong current value.
    constexpr std::size_t kMilitarySlot[4] = {3, 0, 1, 2};
    return kMilitarySlot[std::clamp(goal, 0, 3)];
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The diplomacy balloon

bool CBalloonGaikouInfoWinBase::Init() {
    (void)CMapBalloonWinBase::Init();
    // Each marker sits just left of the figure it names: this one covers x 156 to 204 and its
    // figure ends at 224, the next covers 234 to 282 and its figure ends at 302.
    PlaceSelectionMarker(markers[0], *this, 156, 6, 48, 24);
    PlaceSelectionMarker(markers[1], *this, 234, 6, 48, 24);
    SetVisible(false);
    return true;
}

void CBalloonGaikouInfoWinBase::Refresh() {
    CMapCityBalloonBase::Refresh();
    ShowSelectionMarker(markers[0], 977, 1);
    ShowSelectionMarker(markers[1], 1192, 4);
}

void CBalloonGaikouInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    SetBalloonFrame(&prims.frame, {x0, y0}, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    DrawCityForceFlag(&prims.flag, {x0 + 8, y0 + 6}, ref.cityId);
    // With no city the id stays -1, SelectionBalloonForce gives null and the force cells below are
    // null as well.
    const int forceId = ref.city != nullptr ? GetCityForceId(ref.city) : -1;
    const CForce* force = SelectionBalloonForce(forceId);
    const CBushou* player = GetPlayerBushou();
    const int playerForceId = player != nullptr ? GetBushouForceId(player) : -1;
    const CForce* playerForce = SelectionBalloonForce(playerForceId);
    // The Draw calls below number 1 for the name, 2 for the relations and 14 for the three lower
    // lines, which is exactly the 17 prims of prims.texts. A further text needs a larger array.
    texts_.Begin(prims.texts);
    texts_.Draw(SelectionBalloonForceCell(8, force, -1), x0 + 32, y0 + 8, kSelectionBalloonValue, 100, kAnchorTopLeft);
    // The relations are read from the player's side: his force is the record and the city's force
    // the reference, the other way round from the cells about the city's force. Without a player
    // force both show text 955.
    for (const auto& [column, px] : {std::pair{15, 224.0f}, std::pair{16, 302.0f}}) {
        const char* relation = playerForce != nullptr ? SelectionBalloonForceCell(column, playerForce, forceId)
                                                      : GetSystemText(kSelectionBalloonNoText);
        texts_.Draw(relation, x0 + px, y0 + 8, kSelectionBalloonValue, 20, kAnchorTopRight);
    }
    char buffer[32] = {};
    texts_.Draw(GetForceColumnHeader(7), x0 + 8, y0 + 32, kSelectionBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(SelectionBalloonForceCell(7, force, -1), x0 + 50, y0 + 32, kSelectionBalloonValue, 80, kAnchorTopLeft);
    texts_.Draw(GetForceColumnHeader(33), x0 + 148, y0 + 32, kSelectionBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(SelectionBalloonForceCell(33, force, -1), x0 + 210, y0 + 32, kSelectionBalloonValue, 20, kAnchorTopRight);
    texts_.Draw(GetSystemText(783), x0 + 220, y0 + 32, kSelectionBalloonLabel, 40, kAnchorTopLeft);
    (void)std::snprintf(buffer, sizeof buffer, "%d", force != nullptr ? GetForceBushouCount(force) : 0);
    // The count goes out only when there is a force; otherwise the text is null, like the other
    // cells of a missing force, instead of a misleading 0.
    texts_.Draw(force != nullptr ? buffer : nullptr, x0 + 302, y0 + 32, kSelectionBalloonValue, 40, kAnchorTopRight);
    texts_.Draw(GetForceColumnHeader(26), x0 + 8, y0 + 56, kSelectionBalloonLabel, 80, kAnchorTopLeft);
    texts_.Draw(SelectionBalloonForceCell(26, force, -1), x0 + 170, y0 + 56, kSelectionBalloonValue, 80, kAnchorTopRight);
    texts_.Draw(GetForceColumnHeader(30), x0 + 180, y0 + 56, kSelectionBalloonLabel, 40, kAnchorTopLeft);
    texts_.Draw(SelectionBalloonForceCell(30, force, -1), x0 + 302, y0 + 56, kSelectionBalloonValue, 80, kAnchorTopRight);
    texts_.Draw(GetSystemText(562), x0 + 8, y0 + 80, kSelectionBalloonLabel, 80, kAnchorTopLeft);
    texts_.Draw(SelectionBalloonForceCell(32, force, -1), x0 + 170, y0 + 80, kSelectionBalloonValue, 80, kAnchorTopRight);
    texts_.Draw(GetForceColumnHeader(37), x0 + 180, y0 + 80, kSelectionBalloonLabel, 40, kAnchorTopLeft);
    // Unlike the officer count above, this figure is printed as 0 when the city has no force. The
    // vector only receives the list; the returned count is what is shown.
    int present = 0;
    if (force != nullptr) {
        std::vector<CBushou*> officers;
        present = ListGundanBushou(&officers, forceId, GetPlayerForceId());
    }
    (void)std::snprintf(buffer, sizeof buffer, "%d", present);
    texts_.Draw(buffer, x0 + 302, y0 + 80, kSelectionBalloonValue, 40, kAnchorTopRight);
    QueueControlPrims(&prims);
    DrawSelectionMarkers(markers);
}

// ---------------------------------------------------------------------------------------------
// The appointment balloon

int GetNinmenBalloonPostText(const CBushou* officer) {
    if (officer == nullptr) return -1;
    // The tests run from the highest post down and the first match wins, so a ruler who also
    // governs a city gets 774, not 776. Reordering them would change what such an officer's marker
    // says.
    if (IsBushouRuler(officer)) return 774;
    if (IsBushouGundanLeader(officer)) return 775;
    if (IsBushouTaishu(officer)) return 776;
    if (IsBushouJuushin0(officer)) return 777;
    if (IsBushouJuushin1(officer)) return 778;
    if (IsBushouJuushin2(officer)) return 779;
    return -1;
}

bool CBalloonNinmenInfoWinBase::Init() {
    (void)CMapBalloonWinBase::Init();
    // The tops are 31, 55, 79, 103 and 127, one above the text rows that Draw places at 32 + 24 *
    // row. Both use the same step of 24 and have to change together.
    for (std::size_t i = 0; i < markers.size(); ++i)
        PlaceSelectionMarker(markers[i], *this, 8, 31 + 24 * static_cast<int>(i), 26, 24);
    ClearEntryList();
    SetVisible(false);
    return true;
}

void CBalloonNinmenInfoWinBase::SetBushouList(const std::vector<int>& ids) {
    // Ids are resolved to records for sorting and turned back into ids afterwards, so the balloon
    // keeps no record pointers between calls.
    std::vector<CBushou*> records;
    std::vector<int> missing;
    for (const int id : ids) {
        CBushou* officer = FindBushou(id);
        if (officer != nullptr) {
            records.push_back(officer);
        } else {
            // Ids without a record cannot be sorted by a column, so they are set aside in their
            // given order and appended after the sorted ones.
            missing.push_back(id);
        }
    }
    // The least important column is sorted first and the deciding one, 112, last. This relies on
    // the sort keeping equal records in their previous order; columns 141 and 0 then settle the
    // ties.
    SortBushouListByColumn(records, 0, true);
    SortBushouListByColumn(records, 141, false);
    SortBushouListByColumn(records, 112, true);
    officers.clear();
    const CBushou* first = GetGameData().bushous.data();
    // The distance from the start of the table is the officer's id, which holds because the
    // records are elements of that one contiguous table.
    for (const CBushou* officer : records) officers.push_back(static_cast<int>(officer - first));
    officers.insert(officers.end(), missing.begin(), missing.end());
    // Comes last because the post markers are matched to rows by position and need the final
    // order.
    Refresh();
}

void CBalloonNinmenInfoWinBase::Refresh() {
    CMapCityBalloonBase::Refresh();
    for (std::size_t i = 0; i < markers.size(); ++i) {
        // Rows past the end of the list get -1, just like officers without a post. Entries after
        // the fifth have no marker and no row.
        const int post = i < officers.size() ? GetNinmenBalloonPostText(FindBushou(officers[i])) : -1;
        // Hidden first, so that a marker shown for an earlier list does not stay beside an officer
        // who has no post.
        markers[i].SetVisible(false);
        if (post >= 0) ShowSelectionMarker(markers[i], post, 0);
    }
}

void CBalloonNinmenInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    SetBalloonFrame(&prims.frame, {x0, y0}, {static_cast<float>(kWidth), static_cast<float>(kHeight)});
    // Five headers and five rows of five cells make 30 texts, the size of prims.texts.
    texts_.Begin(prims.texts);
    constexpr int kColumns[5] = {5, 30, 31, 32, 33};
    constexpr float kHeaderX[5] = {58, 128, 178, 228, 278};
    // The name column starts at 38, right of the post marker that covers 8 to 34. The four ability
    // columns are right-aligned and end 40 to the right of their header's start, for example 128
    // and 168.
    constexpr float kCellX[5] = {38, 168, 218, 268, 318};
    for (std::size_t c = 0; c < 5; ++c)
        texts_.Draw(GetBushouColumnHeader(kColumns[c]), x0 + kHeaderX[c], y0 + 8, kSelectionBalloonLabel, 0,
                    kAnchorTopLeft);
    for (std::size_t row = 0; row < kRows; ++row) {
        const float py = y0 + 32 + 24 * static_cast<float>(row);
        // A row past the list and an id without a record both give null here, and so the same
        // filler text 1734 in all five cells.
        const CBushou* officer = row < officers.size() ? FindBushou(officers[row]) : nullptr;
        for (std::size_t c = 0; c < 5; ++c) {
            int key = 0;
            const char* cell = officer != nullptr ? GetBushouColumnValue(kColumns[c], officer, &key, nullptr, -1)
                                                  : GetSystemText(kSelectionBalloonEmptyCell);
            texts_.Draw(cell, x0 + kCellX[c], py, kSelectionBalloonValue, 0, c == 0 ? kAnchorTopLeft : kAnchorTopRight);
        }
    }
    QueueControlPrims(&prims);
    DrawSelectionMarkers(markers);
}

// ---------------------------------------------------------------------------------------------
// The council balloon

SHyoujouBalloonForm GetHyoujouBalloonForm(const CCity* city, bool proposal) {
    SHyoujouBalloonForm f;
    // With no city the defaults stand: the plain form, kind 0, 272 by 36.
    if (city == nullptr) return f;
    const CGundan* corps = SelectionBalloonCorps(city);
    if (proposal) {
        // The two sources accept different ranges: kind 4 counts for a corps but becomes 0 for a
        // city. The one-target form therefore appears only with the proposal flag. A missing corps
        // also gives kind 0.
        f.kind = corps != nullptr && corps->policyKind < 5 ? corps->policyKind : 0;
    } else {
        f.kind = city->policyKind < 4 ? city->policyKind : 0;
    }
    // The heights follow the rows that Draw lays out under the heading: the single target needs
    // one row (64), targets and goals need two (90 and 84).
    switch (f.kind) {
    case 1: f.form = EHyoujouBalloonForm::kTargets; f.width = 310; f.height = 90; break;
    case 4: f.form = EHyoujouBalloonForm::kOneTarget; f.width = 272; f.height = 64; break;
    case 2:
    case 3: f.form = EHyoujouBalloonForm::kGoals; f.width = 350; f.height = 84; break;
    default: break;
    }
    return f;
}

int GetHyoujouBalloonGoalLeft(const CCity* city, int kind, int goal, bool proposal) {
    if (city == nullptr || (kind != 2 && kind != 3)) return 0;
    const EHyoujouGoal category = SelectionBalloonGoal(kind, goal);
    const std::size_t slot = SelectionBalloonGoalSlot(kind, goal);
    // Kept in 64 bits until the end, so neither the sum over a corps' cities nor the subtraction
    // is squeezed into an int before the result is bounded.
    long long target = 0;
    long long current = 0;
    if (proposal) {
        const CGundan* corps = SelectionBalloonCorps(city);
        if (corps == nullptr) return 0;
        // A target of -1 survives the clamp. Less any current value of 0 or more it is negative,
        // so it ends as 0 left to do.
        target = std::clamp(corps->policyTarget[slot], -1, kSelectionBalloonCorpsTargetMax);
        std::vector<CCity*> cities;
        // Entries of 60 or more name no city and are skipped, which keeps the index below inside
        // the table.
        for (const std::uint16_t id : corps->cityList) {
            if (id < kSelectionBalloonCities) cities.push_back(&GetGameData().cities[id]);
        }
        // A corps' goal is met by its cities together, so the sum of their values is set against
        // the one target.
        current = SumHyoujouGoalValue(cities, category);
    } else {
        target = std::clamp(city->policyTarget[slot], -1, kSelectionBalloonCityTargetMax);
        current = GetHyoujouGoalValue(city, category);
    }
    // A target of 5000 with 3200 reached leaves 1800; with 5600 reached the difference of -600 is
    // shown as 0.
    return static_cast<int>(std::max<long long>(0, target - current));
}

void CBalloonHyoujouInfoWinBase::Refresh() {
    CMapCityBalloonBase::Refresh();
    // The size is settled here and not in Draw, so a changed objective or councilFlag alters width
    // and height only at the next Refresh.
    const SHyoujouBalloonForm f = GetHyoujouBalloonForm(ref.city, councilFlag != 0);
    width = f.width;
    height = f.height;
}

void CBalloonHyoujouInfoWinBase::Update() { MoveCityBalloonClearOfMenu(*this); }

void CBalloonHyoujouInfoWinBase::Draw() {
    if (!IsVisible()) return;
    const CCity* c = ref.city;
    const bool proposal = councilFlag != 0;
    // Derived again instead of reading width and height, so that the frame fits the contents drawn
    // in this same call even if the objective has changed since the last Refresh.
    const SHyoujouBalloonForm f = GetHyoujouBalloonForm(c, proposal);
    const SViewPoint at = GetAbsolutePosition(*this);
    const float x0 = static_cast<float>(at.x);
    const float y0 = static_cast<float>(at.y);
    SetBalloonFrame(&prims.frame, {x0, y0}, {static_cast<float>(f.width), static_cast<float>(f.height)});
    DrawCityForceFlag(&prims.flag, {x0 + 8, y0 + 6}, ref.cityId);
    // All five are hidden up front because the branches below only set the flags they use.
    // Otherwise the flags of a longer list or of another form would remain.
    for (SForceFlagPrims& flag : prims.targetFlags) HidePrims(&flag.flag, &flag.label);
    // The fullest form, the goals, makes 3 heading texts and 4 pairs of label and figure: 11 of
    // the 12 prims.
    texts_.Begin(prims.texts);
    const CGundan* corps = SelectionBalloonCorps(c);
    int key = 0;
    const char* head = SelectionBalloonCityCell(1, c);
    // Targets proposed for a corps are headed by column 7 of the corps record; in every other case
    // the heading is the city's.
    if (f.form == EHyoujouBalloonForm::kTargets && proposal && corps != nullptr)
        head = GetGundanColumnValue(7, corps, &key);
    texts_.Draw(head, x0 + 32, y0 + 8, kSelectionBalloonValue, 100, kAnchorTopLeft);
    texts_.Draw(GetSystemText(554), x0 + 142, y0 + 8, kSelectionBalloonLabel, 40, kAnchorTopLeft);
    const int mode = SelectionBalloonScreenMode();
    const char* objective = nullptr;
    // The close map view is tested together with mode 27 and ahead of mode 28, so there the city's
    // objective is shown whatever the council mode. In other modes the text stays null.
    if (mode == kSelectionBalloonCouncilFirst || IsMapCloseView()) {
        objective = SelectionBalloonCityCell(9, c);
    } else if (mode == kSelectionBalloonCouncilSecond && corps != nullptr) {
        objective = GetGundanColumnValue(2, corps, &key);
    }
    texts_.Draw(objective, x0 + 184, y0 + 8, kSelectionBalloonValue, 80, kAnchorTopLeft);
    if (f.form == EHyoujouBalloonForm::kTargets || f.form == EHyoujouBalloonForm::kOneTarget) {
        texts_.Draw(GetSystemText(proposal ? 975 : 746), x0 + 8, y0 + 36, kSelectionBalloonLabel, 80, kAnchorTopLeft);
        if (f.form == EHyoujouBalloonForm::kOneTarget) {
            // Slot 0 holds a force id for this kind. The clamp is the one used for amounts and is
            // no id check; the lookup on the next line rejects -1 and anything past the last
            // force, which leaves the label alone.
            const int target = corps != nullptr ? std::clamp(corps->policyTarget[0], -1, kSelectionBalloonCorpsTargetMax) : -1;
            if (SelectionBalloonForce(target) != nullptr) {
                DrawForceFlagById(target, &prims.targetFlags[0], {x0 + 90, y0 + 34});
                texts_.Draw(GetForceColumnValueById(8, target, &key), x0 + 114, y0 + 36, kSelectionBalloonValue, 100,
                            kAnchorTopLeft);
            }
        } else {
            constexpr float kSlotX[5] = {90, 164, 238, 90, 164};
            constexpr float kSlotY[5] = {34, 34, 34, 58, 58};
            // c cannot be null here: a null city gives the plain form, which never reaches this
            // branch.
            const std::array<std::int32_t, 5>& targets = proposal && corps != nullptr ? corps->policyTarget : c->policyTarget;
            for (std::size_t k = 0; k < targets.size(); ++k) {
                const std::int32_t id = targets[k];
                // The first entry that is no city ends the list, so {12, 7, -1, 30, -1} shows two
                // targets and 30 is not reached. Targets must be stored without gaps.
                if (id < 0 || id >= kSelectionBalloonCities) break;
                const CCity& city = GetGameData().cities[static_cast<std::size_t>(id)];
                DrawCityForceFlag(&prims.targetFlags[k], {x0 + kSlotX[k], y0 + kSlotY[k]}, id);
                texts_.Draw(SelectionBalloonCityCell(1, &city), x0 + kSlotX[k] + 24, y0 + kSlotY[k] + 2,
                            kSelectionBalloonValue, 50, kAnchorTopLeft);
            }
        }
    } else if (f.form == EHyoujouBalloonForm::kGoals) {
        struct SGoalItem {
            float x;
            float y;
        };
        constexpr SGoalItem kItems[4] = {{8, 32}, {180, 32}, {8, 56}, {180, 56}};
        // Both label tables are indexed by the same g that goes to GetHyoujouBalloonGoalLeft, so
        // their order has to match the goal tables in SelectionBalloonGoal.
        constexpr int kDevelopmentLabels[3] = {1308, 1309, 1310};
        constexpr int kMilitaryLabels[4] = {663, 1574, 1575, 1576};
        // Development has three goals, so the fourth place, at 180, 56, stays empty for it.
        const int count = f.kind == 2 ? 3 : 4;
        char buffer[16] = {};
        for (int g = 0; g < count; ++g) {
            const SGoalItem& item = kItems[g];
            texts_.Draw(GetSystemText(f.kind == 2 ? kDevelopmentLabels[g] : kMilitaryLabels[g]), x0 + item.x, y0 + item.y,
                        kSelectionBalloonLabel, 80, kAnchorTopLeft);
            (void)std::snprintf(buffer, sizeof buffer, "%d", GetHyoujouBalloonGoalLeft(c, f.kind, g, proposal));
            // The figure ends at the right of its 60-wide box, 102 to the right of its label.
            texts_.Draw(buffer, x0 + item.x + 102 + 60, y0 + item.y, kSelectionBalloonValue, 60, kAnchorTopRight);
        }
    }
    QueueControlPrims(&prims);
}
