/*
 * Lets the player tick the officers of one unit and shows the unit that would result in a strip
 * under the list. Each change of the ticks passes through the same steps: the ticked officers are
 * put in order of position, the first becomes the leader, rows that cannot serve with the leader
 * are locked, the lines are filled again, and the strip writes the officers into the working unit.
 * The strip draws faces, abilities and skills from that unit, and while the mouse is over its
 * plate it opens a larger panel above. The working unit is changed in place, so callers pass a
 * copy.
 */
#include "lists/hensei_list.h"

#include <algorithm>
#include <cstdio>

#include "battle/side_score.h"
#include "data/bushou.h"
#include "data/bushou_kao.h"
#include "data/butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "data/tactics.h"
#include "rules/army_command.h"
#include "rules/bonds.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_skills.h"
#include "rules/butai_values.h"
#include "rules/list_sort.h"
#include "text/big5_text.h"
#include "text/columns/bushou_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/pictures/portrait_cache.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/painter_common.h"
#include "ui/sprites/rsc_station.h"
#include "ui/sprites/sprite_setters.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr int kHenseiTabLabels[11] = {793, 799, 795, 1096, 1097, 801, 802, 803, 804, 805, 806};
// Each row is the column set of one tab: column 5 comes first and -1 fills the unused places. The
// row index must agree with the tab numbers given to SetTabList.
constexpr std::int16_t kHenseiPresets[kHenseiListTabCount][kIchiranColumnCount] = {
    {5, 140, 124, 112, 30, 31, 32, 33, 133, 114, -1, -1, -1, -1, -1, -1, -1},
    {5, 123, 124, 114, 128, 127, 133, 139, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 109, 119, 146, 38, 39, 40, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 63, 64, 65, -1, -1, -1},
    {5, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, -1, -1, -1},
    {5, 41, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 106, 84, 85, 86, 87, 88, 89, 104, 156, 90, -1, -1, -1, -1, -1, -1},
    {5, 91, 98, 101, 99, 102, 100, 103, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 93, 94, 95, 96, 97, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 115, 119, 120, 122, 144, 11, 145, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 76, 77, 78, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 158, 30, 31, 32, 146, 38, 39, 40, 128, 178, -1, -1, -1, -1, -1, -1},
};
constexpr int kHenseiMissingText = 648;
constexpr int kHenseiPlateSprite = 684;
constexpr int kHenseiFaceLimit = 1400;
constexpr int kHenseiLeaderFaceSlot = 8;
constexpr int kHenseiBondLimit = 100;
constexpr int kHenseiClassCount = 6;
constexpr int kHenseiDrawListLimit = 2047;
constexpr float kHenseiPanelGlyph = 20.0f;

// One test stands for a whole group of primitives, so a group is queued complete or left out. A
// count of 2046 still passes and 2047 does not; without a context the test passes.
bool HenseiQueueRoom() { return g_Prim2DContext == nullptr || g_Prim2DContext->RangeCount() < kHenseiDrawListLimit; }

// Ids outside the officer table, such as the -1 of an empty slot, give null, so callers can pass a
// unit's slots unchecked.
const CBushou* HenseiOfficer(int id) {
    return id >= 0 && id < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

bool HenseiHasLeader(const CButai* unit) { return unit != nullptr && HenseiOfficer(unit->GetBushouId(0)) != nullptr; }

std::string HenseiNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Without a parent the view's position is taken as it stands, so px and py must already be screen
// coordinates.
void HenseiPlace(CCmnView& view, int px, int py, int w, int h) {
    view.parent = nullptr;
    view.x = px;
    view.y = py;
    view.width = w;
    view.height = h;
    view.SetVisible(true);
}

// Fills the markers from the left with the unit's skills and hides the rest, so that skills of a
// unit shown earlier do not stay behind. With left 265 and step 62 the third marker stands at 389.
void HenseiDrawSkills(std::array<CCmnSkillMarkerString, kHenseiUnitSkillCount>& markers, const CButai* unit, int left,
                      int top, int step) {
    std::size_t next = 0;
    if (unit != nullptr) {
        for (const auto& [skill, level] : ListHenseiUnitSkills(unit)) {
            if (next >= markers.size()) break;
            CCmnSkillMarkerString& marker = markers[next];
            // The name and the level digit within 9 bytes, the name cut on a whole character.
            char text[16] = {};
            const std::size_t used = CopyBig5Text(text, sizeof text, GetSkillName(skill), 8);
            // The digit goes right after the bytes copied, at index 8 at the latest, and the
            // terminator at 9, well inside the 16-byte buffer. A level of 12 is shown as 9.
            text[used] = static_cast<char>('0' + std::clamp(level, 0, 9));
            text[used + 1] = '\0';
            marker.SetText(text);
            marker.SetRectAndLevel(left + step * static_cast<int>(next), top, 58, 24, std::min(level, 9));
            marker.parent = nullptr;
            marker.UpdateLevelColour();
            marker.SetVisible(true);
            marker.Draw();
            ++next;
        }
    }
    for (; next < markers.size(); ++next) markers[next].SetVisible(false);
}

}  // namespace

// Tabs outside 0-10 take text 808, which includes the twelfth column set, index 11.
const char* GetHenseiTabLabel(int tab) { return GetSystemText(tab >= 0 && tab < 11 ? kHenseiTabLabels[tab] : 808); }

// Rank matters only when one of the two is a player record, and that officer must then be superior
// to the other. The first argument is tested first; two officers who are both not player records
// can always serve together.
bool CanServeTogether(const CBushou* a, const CBushou* b) {
    if (a != nullptr && IsPlayerBushouRecord(a)) return IsPositionSuperior(a, b);
    if (b != nullptr && IsPlayerBushouRecord(b)) return IsPositionSuperior(b, a);
    return true;
}

std::vector<std::pair<int, int>> ListHenseiUnitSkills(const CButai* unit) {
    std::vector<std::pair<int, int>> skills;
    if (unit == nullptr) return skills;
    for (int skill = kHenseiUnitSkillFirst; skill < kHenseiUnitSkillFirst + kHenseiUnitSkillCount; ++skill) {
        int level = 0;
        for (unsigned n = 0; n < 3; ++n)
            if (const CBushou* officer = HenseiOfficer(unit->GetBushouId(n)))
                level = std::max(level, GetBushouSkillValue(officer, skill, false));
        if (level > 0) skills.emplace_back(skill, level);
    }
    return skills;
}

int EstimateHenseiStrength(const CButai* unit) {
    // -1 stands for no estimate, either for want of a leader or because the unit has no valid
    // troop type. BuildButaiInfoPanelTexts turns it into the text for a missing value.
    if (!HenseiHasLeader(unit) || unit->heikaId >= CHeika::kCount) return -1;
    // Scored as a side of the leader and the unit's troop type alone, with no unit record.
    return ScoreBattleBaseSide(-1, 0, -1, unit->GetBushouId(0), unit->heikaId) / 100;
}

SButaiInfoPanelTexts BuildButaiInfoPanelTexts(const CButai* unit) {
    SButaiInfoPanelTexts t;
    // Without a leader the texts stay at their defaults.
    if (!HenseiHasLeader(unit)) return t;
    t.name = unit->GetName();
    t.deputies = GetSystemText(569);
    std::string deputies;
    for (unsigned n = 1; n <= 2; ++n) {
        const int id = unit->GetBushouId(n);
        // An empty deputy slot still gets the missing text, so both places are filled and the
        // separator after the first one fits.
        deputies += HenseiOfficer(id) != nullptr ? GetBushouName(id) : GetSystemText(kHenseiMissingText);
        if (n == 1) deputies += GetSystemText(1003);
    }
    // The cut falls on a character boundary at or below 255 bytes, since half of a double-byte
    // character would spoil the end of the text.
    if (deputies.size() > 255) deputies.resize(GetWholeCharacterBytes(deputies.c_str(), 255));
    t.deputies = deputies;
    t.labels = {GetSystemText(551), GetSystemText(552), GetSystemText(537), "", GetSystemText(1549)};
    t.values[0] = HenseiNumber(GetButaiAbility0(unit));
    t.values[1] = HenseiNumber(GetButaiAbility1(unit));
    t.values[2] = HenseiNumber(GetButaiAbility2(unit));
    // A troop type out of range becomes class 6, one past the last, which leaves the label empty
    // and takes the missing text below.
    const int troopClass = unit->heikaId < CHeika::kCount ? GetGameData().heikas[unit->heikaId].attr[0] : kHenseiClassCount;
    if (troopClass < kHenseiClassCount) t.labels[3] = GetHeikaClassName(troopClass);
    if (troopClass <= 2) {
        int key = 0;
        // Classes 0-2 map to officer columns 38-40, read for the leader: class 1 reads column 39.
        // Classes 3-5 have a name but no such column, so their value is the missing text.
        t.values[3] = GetBushouColumnValueById(38 + troopClass, unit->GetBushouId(0), &key, nullptr);
    } else {
        t.values[3] = GetSystemText(kHenseiMissingText);
    }
    const int strength = EstimateHenseiStrength(unit);
    t.values[4] = strength >= 0 ? HenseiNumber(strength) : std::string(GetSystemText(kHenseiMissingText));
    std::vector<const CTactics*> tactics;
    // Only the first tactic in the unit's list is shown. An empty tacticName is the sign for no
    // tactic, and the panel's Draw leaves out that whole block on it.
    if (ListButaiTactics(unit, &tactics, false) > 0 && tactics.front() != nullptr) {
        const int tactic = tactics.front()->id;
        t.tacticName = GetTacticsName(tactic);
        // The level is the tactic value in whole tens: a value of 37 shows as 3.
        t.tacticLevel = HenseiNumber(GetButaiTacticValue(unit, tactic) / 10);
        t.tacticDescription = GetTacticsDescription(tactic);
    }
    t.skills = ListHenseiUnitSkills(unit);
    return t;
}

// ---------------------------------------------------------------------------------------------
// The unit panel

void SButaiInfoPanel::Draw() {
    if (!HenseiHasLeader(unit)) return;
    // The texts are built anew on each draw, so a change of the working unit shows without any
    // notice to the panel.
    const SButaiInfoPanelTexts t = BuildButaiInfoPanelTexts(unit);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    SetBalloonFrame(&balloon, {fx, fy}, {616.0f, 152.0f});
    // The two bars part the panel's three bands: names and values down to 52, the tactic from 62
    // to 108, the skills from 120 to 144. Each bar is 600 wide with 8 left on both sides of the
    // 616 frame.
    SetPanelFrame(&bars[0], {fx + 8.0f, fy + 57.0f}, 600.0f);
    SetPanelFrame(&bars[1], {fx + 8.0f, fy + 113.0f}, 600.0f);
    if (HenseiQueueRoom()) {
        QueueControlPrims(&balloon);
        for (CPrimStretch3& bar : bars) QueueControlPrims(&bar);
    }
    // Places one text relative to the panel's corner and draws it. The glyph size is set before
    // the text so that the text is laid out at that size.
    const auto text = [this](CCmnString& s, const std::string& value, int px, int py, int w, int h) {
        HenseiPlace(s, x + px, y + py, w, h);
        s.label.glyphSize = kHenseiPanelGlyph;
        s.SetText(value.c_str());
        s.Draw();
    };
    text(name, t.name, 8, 8, 100, 20);
    text(deputiesLabel, GetSystemText(569), 116, 8, 40, 20);
    text(deputies, t.deputies, 158, 8, 180, 20);
    constexpr int kLabelX[5] = {8, 88, 168, 264, 350};
    constexpr int kLabelW[5] = {40, 40, 40, 40, 80};
    constexpr int kValueX[5] = {50, 130, 210, 306, 432};
    constexpr int kValueW[5] = {30, 30, 30, 20, 30};
    for (std::size_t i = 0; i < 5; ++i) {
        text(valueLabels[i], t.labels[i], kLabelX[i], 32, kLabelW[i], 20);
        text(values[i], t.values[i], kValueX[i], 32, kValueW[i], 20);
    }
    if (!t.tacticName.empty()) {
        text(tacticLabel, GetSystemText(610), 8, 64, 40, 20);
        HenseiPlace(tacticName, x + 50, y + 62, 110, 24);
        tacticName.SetText(t.tacticName.c_str());
        tacticName.Draw();
        text(levelLabel, GetSystemText(1506), 168, 64, 40, 20);
        text(level, t.tacticLevel, 210, 64, 30, 20);
        text(tacticDescription, t.tacticDescription != nullptr ? t.tacticDescription : "", 8, 88, 600, 20);
    }
    HenseiDrawSkills(skillMarkers, unit, x + 9, y + 120, 60);
}

// ---------------------------------------------------------------------------------------------
// The strip

CIchiranHenseiInfoWin::CIchiranHenseiInfoWin() {
    // The hover area covers the plate with the faces only, not the values to its right. As a child
    // of the strip it moves with it.
    hoverArea.parent = this;
    hoverArea.x = 0;
    hoverArea.y = 0;
    hoverArea.width = 252;
    hoverArea.height = 68;
    hoverArea.SetVisible(true);
    for (std::size_t j = 0; j < values.size(); ++j) {
        values[j].parent = this;
        // The three values start at 265, 405 and 545, each 120 wide with a gap of 20.
        values[j].SetIdAndRect(-1, 265 + 140 * static_cast<int>(j), 7, 120, 20);
    }
}

// Writes the members into the working unit itself: the first is the leader, the next two the
// deputies. Missing members become -1, which clears officers who are no longer ticked, and members
// past the third are ignored.
void CIchiranHenseiInfoWin::SetMembers(std::vector<CBushou*> members) {
    if (unit == nullptr) return;
    for (std::size_t n = 0; n < 3; ++n) {
        const CBushou* officer = n < members.size() ? members[n] : nullptr;
        const int id = officer != nullptr && officer->id < CBushou::kCount ? officer->id : -1;
        unit->bushouId[n] = static_cast<std::int16_t>(id);
    }
}

void CIchiranHenseiInfoWin::Update() {
    CCmnWindow::Update();
    // The panel's unit is cleared first and set again only while the mouse is over the plate, so
    // the panel disappears at the first update after the mouse leaves.
    panel.unit = nullptr;
    int mx = -1;
    int my = -1;
    if (GetMouseState() != nullptr) GetMousePos(&mx, &my);
    if (!hoverArea.HitTest(mx, my)) return;
    const SViewPoint at = GetAbsolutePosition(hoverArea);
    panel.x = at.x;
    panel.y = at.y - kHenseiPanelHeightAbove;
    panel.unit = unit;
}

void CIchiranHenseiInfoWin::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const float fx = static_cast<float>(at.x);
    const float fy = static_cast<float>(at.y);
    if (g_RscStationTable != nullptr) {
        SetPrimSpriteRect(g_RscStationTable, &plate, kHenseiPlateSprite, {fx, fy}, {252.0f, 68.0f});
    } else {
        // Without the sprite table the plate is hidden, so that nothing from an earlier draw is
        // queued below.
        HidePrims(&plate);
    }
    const bool leader = HenseiHasLeader(unit);
    for (unsigned i = 0; i < 3; ++i) {
        const CBushou* officer = unit != nullptr ? HenseiOfficer(unit->GetBushouId(i)) : nullptr;
        const int face = officer != nullptr ? GetBushouKaoId(officer, 0) : -1;
        CPrimSprt& prim = faces[i];
        bool shown = false;
        if (face >= 0 && face < kHenseiFaceLimit) {
            // The leader has a picture 124 wide and the deputies have faces of 60. Starting at 4,
            // 128 and 188 they end at 248, which leaves 4 of the plate's 252.
            if (i == 0) {
                const SPrimPoint position{fx + 4.0f, fy + 4.0f};
                const SPrimPoint size{124.0f, 60.0f};
                shown = DrawBushouFaceMedium(&prim, face, &position, &size, kHenseiLeaderFaceSlot);
            } else {
                shown = DrawBushouFace(&prim, face, {fx + (i == 1 ? 128.0f : 188.0f), fy + 4.0f}, {60.0f, 60.0f});
            }
        }
        // An empty slot, a face id out of range and a picture that could not be drawn all end
        // here, hiding the face left over from the previous unit.
        prim.SetHidden(!shown);
    }
    for (unsigned d = 0; d < 2; ++d) {
        const int lead = unit != nullptr ? unit->GetBushouId(0) : -1;
        const int deputy = unit != nullptr ? unit->GetBushouId(d + 1) : -1;
        // The bond is looked up between the leader and each deputy, not between the two deputies.
        // Only ids 0-99 count as a bond.
        const bool bound = HenseiOfficer(lead) != nullptr && HenseiOfficer(deputy) != nullptr &&
                           GetBushouKizunaIdById(static_cast<std::uint32_t>(lead), static_cast<std::uint32_t>(deputy)) <
                               kHenseiBondLimit &&
                           GetBushouKizunaIdById(static_cast<std::uint32_t>(lead), static_cast<std::uint32_t>(deputy)) >= 0;
        if (bound) {
            SetSelectRingSprite(&bondMarks[d], {fx + (d == 0 ? 162.0f : 222.0f), fy + 36.0f}, 1.0f, 1.0f);
        } else {
            HidePrims(&bondMarks[d]);
        }
    }
    if (HenseiQueueRoom()) {
        // Queued from back to front: the plate, the faces on it, then the bond marks over the
        // faces.
        QueueControlPrims(&plate);
        for (CPrimSprt& face : faces) QueueControlPrims(&face);
        for (CPrimSprt& mark : bondMarks) QueueControlPrims(&mark);
    }
    const int labels[3] = {1403, 1404, 1405};
    // The functions stand in the same order as the label texts, so index j picks a label and its
    // value together.
    int (*const abilities[3])(const CButai*) = {&GetButaiAbility0, &GetButaiAbility1, &GetButaiAbility2};
    for (std::size_t j = 0; j < 3; ++j) {
        const std::string value = leader ? HenseiNumber(abilities[j](unit)) : std::string(GetSystemText(kHenseiMissingText));
        const char* label = GetSystemText(labels[j]);
        values[j].captionChars = MeasureTextColumns(label);
        values[j].SetItemTexts(label, value.c_str());
        values[j].SetVisible(true);
        values[j].Draw();
    }
    // Passing null when there is no leader hides all skill markers.
    HenseiDrawSkills(skillMarkers, leader ? unit : nullptr, at.x + 265, at.y + 37, 62);
    panel.Draw();
}

void CIchiranHenseiInfoWin::DrawPass() {
    if (!IsVisible()) return;
    for (CKoumokuParamString& value : values) value.DrawPass();
    for (CCmnSkillMarkerString& marker : skillMarkers) marker.DrawPass();
    if (g_Prim2DContext == nullptr) return;
    g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
    // The second flush is made under the same condition under which the panel's Draw shows
    // anything, so the two tests have to stay alike.
    if (HenseiHasLeader(panel.unit)) g_Prim2DContext->FlushDrawList(kDrawKeyDefault, 0);
}

// ---------------------------------------------------------------------------------------------
// The list

int SHenseiListTraits::PresetColumn(int tab, int index) {
    // A tab or index out of range gives -1, the same answer as an unused place: tab 5 has column
    // 41 at index 1 and -1 from index 2 on.
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kHenseiPresets[tab][index];
}

void CIchiranHenseiList::Open() {
    infoWindow.SetId(-1);
    infoWindow.x = 16;
    infoWindow.y = 442;
    infoWindow.width = 881;
    infoWindow.height = 68;
    attachedWindow = &infoWindow;
    Base::Open();
    UseElevenLines();
}

void CIchiranHenseiList::Setup(const std::vector<CBushou*>& officers, int listMode, CButai* workingUnit) {
    SetRows(officers);
    SetMode(listMode);
    SetTabs();
    for (CIchiranBushouListLine& line : lineObjects) line.cellTextFunction = &GetTopDlgParamText;
    ResetColumnContext();
    // From here on the strip may write into the caller's unit. Outside view mode the
    // UpdateInfoWindow call below replaces its officers with the ticked ones, so ticks have to be
    // set after Setup for the unit to show them.
    infoWindow.unit = workingUnit;
    RefreshLines();
    UpdateInfoWindow();
}

void CIchiranHenseiList::SetTabs() { SetTabList({kHenseiListFirstTab, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }

void CIchiranHenseiList::ResetColumnContext() {
    columnContext = -1;
    for (CIchiranBushouListLine& line : lineObjects) line.cellContext = -1;
    RefreshLines();
    UpdateInfoWindow();
}

void CIchiranHenseiList::UpdateInfoWindow() {
    // In a view the unit keeps its own officers; in the other modes it follows the ticks.
    if (mode != kIchiranModeView) infoWindow.SetMembers(checkedRecords);
}

void CIchiranHenseiList::SortByChecked() {
    Base::SortByChecked();
    UpdateInfoWindow();
}

void CIchiranHenseiList::SortByColumn() {
    Base::SortByColumn();
    UpdateInfoWindow();
}

void CIchiranHenseiList::OnTabChanged() {
    Base::OnTabChanged();
    UpdateInfoWindow();
}

void CIchiranHenseiList::FillLines(int firstRow) {
    Base::FillLines(firstRow);
    // The first button works only while the ticks differ from those at the start. The comparison
    // includes the order, so the same officers in another order count as a change. It is made on
    // each fill, so code that changes the ticks must fill the lines afterwards.
    okButtons.buttons[0].SetEnabled(checkedRecords != initialCheckedRecords);
}

void CIchiranHenseiList::SyncCheckedRows() {
    Base::SyncCheckedRows();
    // The order of these steps matters: sorting decides who is the leader, and the locks depend on
    // the leader. The lines are filled again because LockRows does not do so when nothing ends up
    // locked.
    OrderCheckedByPosition();
    LockIncompatibleRows();
    FillLines(topRow);
    RefreshLines();
    UpdateInfoWindow();
}

void CIchiranHenseiList::ToggleAllChecks() {
    CBushou* leader = GetLeader();
    int checked = CheckedCount();
    // At the limit, or with each checkable row ticked, the command clears the ticks; otherwise it
    // adds more. With a limit of 3 and one officer ticked, the next two suitable rows are ticked.
    if (static_cast<std::uint32_t>(checked) >= maxChecked || checked >= CheckableCount()) {
        for (Row& row : rows) {
            // Rows that are not enabled keep their tick, since the player could not change them by
            // hand either.
            if (row.checked == 0 || row.enabled == 0) continue;
            row.checked = 0;
            Forget(row.record);
        }
    } else {
        for (Row& row : rows) {
            if (static_cast<std::uint32_t>(checked) >= maxChecked) break;
            if (leader != nullptr && !CanServeTogether(leader, row.record)) continue;
            if (row.enabled == 0 || row.checked != 0) continue;
            row.checked = 1;
            checkedRecords.push_back(row.record);
            ++checked;
            // With nobody ticked before, the first officer taken becomes the measure for the rest.
            // Sorting by position afterwards may still put another in front.
            if (leader == nullptr) leader = row.record;
        }
    }
    OrderCheckedByPosition();
    LockIncompatibleRows();
    FillLines(topRow);
    RefreshLines();
    UpdateInfoWindow();
}

void CIchiranHenseiList::SetCheckedRowsAndShow(const std::vector<CBushou*>& officers) {
    // Looked up first, because without a match among the rows there is nothing new to show and the
    // refresh is skipped.
    const bool any = std::any_of(rows.begin(), rows.end(), [&officers](const Row& row) {
        return std::find(officers.begin(), officers.end(), row.record) != officers.end();
    });
    SetCheckedRows(officers);
    if (!any) return;
    FillLines(topRow);
    RefreshLines();
    UpdateInfoWindow();
}

void CIchiranHenseiList::LockRows(const std::vector<CBushou*>& officers) {
    bool any = false;
    for (Row& row : rows) {
        const bool locked = std::find(officers.begin(), officers.end(), row.record) != officers.end();
        // Sets the state of each row, so a call replaces the earlier locks and rows not named
        // become free again. Ticks are left as they are. An empty list frees all rows but does not
        // redraw them, which is left to the caller.
        row.locked = locked ? 1 : 0;
        row.enabled = locked ? 0 : 1;
        any = any || locked;
    }
    if (!any) return;
    FillLines(topRow);
    RefreshLines();
    UpdateInfoWindow();
}

CBushou* CIchiranHenseiList::GetLeader() {
    CBushou* leader = checkedRecords.empty() ? nullptr : checkedRecords.front();
    // Besides finding the leader this stores the officer's id in the column state shared with the
    // officer columns, or -1 when nobody is ticked, so the call is not a plain read.
    GetBushouColumnState().markedOfficer = leader != nullptr && leader->id < CBushou::kCount ? leader->id : -1;
    return leader;
}

void CIchiranHenseiList::OrderCheckedByPosition() {
    std::vector<std::pair<CBushou*, int>> numbered;
    // Each officer carries the place held before the sort, counted from 1. Where two officers are
    // each superior to the other, the lower number goes first: places 1 and 2 stay as they were.
    for (std::size_t n = 0; n < checkedRecords.size(); ++n) numbered.emplace_back(checkedRecords[n], static_cast<int>(n) + 1);
    SortRecordList(numbered, [](const std::pair<CBushou*, int>& a, const std::pair<CBushou*, int>& b) {
        return IsPositionSuperior(a.first, b.first) && (!IsPositionSuperior(b.first, a.first) || a.second < b.second);
    });
    for (std::size_t n = 0; n < numbered.size(); ++n) checkedRecords[n] = numbered[n].first;
}

void CIchiranHenseiList::LockIncompatibleRows() {
    CBushou* leader = GetLeader();
    std::vector<CBushou*> incompatible;
    // With nobody ticked the list stays empty and LockRows frees each row. Otherwise each row
    // except the leader's is tested against the leader alone, including rows that are ticked
    // already.
    if (!checkedRecords.empty())
        for (const Row& row : rows)
            if (row.record != leader && !CanServeTogether(leader, row.record)) incompatible.push_back(row.record);
    LockRows(incompatible);
}
