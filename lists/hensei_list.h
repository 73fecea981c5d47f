// The organisation list: the player picks up to three officers for one unit of an army being
// composed. Every change of the ticks orders the ticked officers by position (the first leads),
// locks the officers who may not serve with that leader and shows the unit as it would then be
// in the strip under the list, whose face area brings up the unit's panel while the mouse rests
// on it. The same panel draws in the officer balloons of the organisation dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "lists/bushou_list.h"
#include "lists/record_list.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

class CBushou;
class CButai;

inline constexpr int kHenseiListTabCount = 12;
inline constexpr int kHenseiListFirstTab = 11;
inline constexpr int kHenseiUnitSkillFirst = 10;
inline constexpr int kHenseiUnitSkillCount = 10;
inline constexpr int kHenseiPanelHeightAbove = 162;

// Tabs 0-10: system texts 793, 799, 795, 1096, 1097, 801, 802, 803, 804, 805, 806; any other 808.
[[nodiscard]] const char* GetHenseiTabLabel(int tab);

// Whether b may serve in a unit with a: when either is the player's officer, only an officer
// his position may command; otherwise always.
[[nodiscard]] bool CanServeTogether(const CBushou* a, const CBushou* b);

// The unit skills of the unit's officers, skills 10-19 in order: each skill with its level (the
// highest among the officers, not their sum) when that is above 0.
[[nodiscard]] std::vector<std::pair<int, int>> ListHenseiUnitSkills(const CButai* unit);

// What the unit's panel would show of its strength: the score of a side made of the unit alone,
// worked out for a detached copy (the unit table is never written), divided by 100; -1 when the
// unit has no leader or troop type to score.
[[nodiscard]] int EstimateHenseiStrength(const CButai* unit);

// The texts of the unit panel, worked out for one unit.
struct SButaiInfoPanelTexts {
    std::string name;
    std::string deputies;
    std::array<std::string, 5> labels;
    std::array<std::string, 5> values;
    std::string tacticName;
    std::string tacticLevel;
    const char* tacticDescription = nullptr;
    std::vector<std::pair<int, int>> skills;
};
// Empty without a unit or a leader.
[[nodiscard]] SButaiInfoPanelTexts BuildButaiInfoPanelTexts(const CButai* unit);

// The unit panel: a 616 x 152 balloon at x, y (screen pixels) with the unit's name, deputies,
// five values, the leader's first tactic and the unit skills. It draws nothing without a unit
// or a leader, and never changes the unit.
struct SButaiInfoPanel {
    void Draw();

    std::int32_t x = 0;
    std::int32_t y = 0;
    const CButai* unit = nullptr;
    CPrimStretch9 balloon;
    std::array<CPrimStretch3, 2> bars;
    CCmnString name;
    CCmnString deputiesLabel;
    CCmnString deputies;
    std::array<CCmnString, 5> valueLabels;
    std::array<CCmnString, 5> values;
    CCmnString tacticLabel;
    CCmnMarkerString tacticName;
    CCmnString levelLabel;
    CCmnString level;
    CCmnString tacticDescription;
    std::array<CCmnSkillMarkerString, kHenseiUnitSkillCount> skillMarkers;
};

// The strip under the organisation list: the faces of the leader and the deputies, a mark on a
// deputy bound to the leader, three combined values and the unit skills; the panel above it
// while the mouse is on the face area.
class CIchiranHenseiInfoWin : public CCmnWindow {
public:
    CIchiranHenseiInfoWin();
    void Update() override;
    void Draw() override;
    void DrawPass() override;
    // The first three officers become the unit's leader and deputies (none past the list's end);
    // nothing without a unit.
    void SetMembers(std::vector<CBushou*> members);

    CButai* unit = nullptr;
    CPrimSprt plate;
    std::array<CPrimSprt, 3> faces;
    std::array<CPrimSprt, 2> bondMarks;
    std::array<CKoumokuParamString, 3> values;
    std::array<CCmnSkillMarkerString, kHenseiUnitSkillCount> skillMarkers;
    CCmnView hoverArea;
    SButaiInfoPanel panel;
};

struct SHenseiListTraits : SBushouListTraits {
    static constexpr int kPresetCount = kHenseiListTabCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetHenseiTabLabel(tab); }
};

class CIchiranHenseiList : public CIchiranRecordList<SHenseiListTraits, CIchiranBushouListLine> {
public:
    using Base = CIchiranRecordList<SHenseiListTraits, CIchiranBushouListLine>;
    using CCmnWindow::Setup;

    // The strip under eleven lines, linked as the attached window; the base open.
    void Open() override;
    // Rows, mode, tab 11 first, the dialog's cell text, the column context cleared and the unit
    // the strip shows (the caller's working copy).
    void Setup(const std::vector<CBushou*>& officers, int listMode, CButai* workingUnit);
    void SetTabs();
    void ResetColumnContext();

    void SortByChecked() override;
    void SortByColumn() override;
    void OnTabChanged() override;
    void SyncCheckedRows() override;
    void ToggleAllChecks() override;
    void FillLines(int firstRow) override;

    // In mode 1 the rows of these officers are ticked (both lists take the rows' order) and the
    // first is scrolled to.
    void SetCheckedRowsAndShow(const std::vector<CBushou*>& officers);
    // Every row unlocked, then those of these officers locked.
    void LockRows(const std::vector<CBushou*>& officers);
    // The leader (the first ticked), which also becomes the marked officer of column 158.
    CBushou* GetLeader();
    // Stable: A before B when A's position may command B's and not the other way round, or when
    // both or neither may and A was ticked first.
    void OrderCheckedByPosition();
    void LockIncompatibleRows();
    // The strip shows the ticked officers (not in the view mode).
    void UpdateInfoWindow();

    CIchiranHenseiInfoWin infoWindow;
};
