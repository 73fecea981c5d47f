/*
 * Supplies what the shared record list needs to show skills, tactics, key-retainer skills and
 * towns: headers, cell texts, sort rules, tabs and row filtering. The traits forward to the column
 * functions of each kind, while TIchiranMasterList adds the caption guide around Open and Close.
 * Sort state is held per kind, not per list object. RunJuushinSkillChoice shows the full sequence
 * of calls: open, rows, mode, tabs, refresh, run, close.
 */
#include "lists/master_lists.h"

#include <type_traits>

#include "data/game.h"
#include "data/juushin_skill.h"
#include "data/skill.h"
#include "data/tactics.h"
#include "data/town.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace {

void SetMasterListGuide(int guide, bool shown) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->Caption().captionImage = guide;
    manager->Caption().SetVisible(shown);
}

}  // namespace

template <class R>
const char* TMasterListTraits<R>::TabLabel(int tab) {
    return GetSystemText(tab == 0 ? 793 : 808);
}

template <>
const char* TMasterListTraits<CSkill>::Header(int column) {
    return GetSkillColumnHeader(column);
}
template <>
const char* TMasterListTraits<CTactics>::Header(int column) {
    return GetTacticsColumnHeader(column);
}
template <>
const char* TMasterListTraits<CJuushinSkill>::Header(int column) {
    return GetJuushinSkillColumnHeader(column);
}

template <>
const char* TMasterListTraits<CSkill>::Value(int column, const CSkill* record) {
    return GetSkillColumnValue(column, record, nullptr);
}
template <>
const char* TMasterListTraits<CTactics>::Value(int column, const CTactics* record) {
    return GetTacticsColumnValue(column, record, nullptr);
}
template <>
const char* TMasterListTraits<CJuushinSkill>::Value(int column, const CJuushinSkill* record) {
    return GetJuushinSkillColumnValue(column, record, nullptr);
}

template <>
const char* TMasterListTraits<CTown>::Header(int column) {
    return GetTownColumnHeader(column);
}
template <>
const char* TMasterListTraits<CTown>::Value(int column, const CTown* record) {
    return GetTownColumnValue(column, record, nullptr);
}
// Only the two records are passed, so the column and direction have to come from the state
// SetSortState stored for the kind; it must be set before sorting.
template <>
bool TMasterListTraits<CTown>::ComesBefore(const CTown* a, const CTown* b) {
    return CompareTownByColumn(a, b);
}

template <>
bool TMasterListTraits<CSkill>::ComesBefore(const CSkill* a, const CSkill* b) {
    return CompareSkillByColumn(a, b);
}
template <>
bool TMasterListTraits<CTactics>::ComesBefore(const CTactics* a, const CTactics* b) {
    return CompareTacticsByColumn(a, b);
}
template <>
bool TMasterListTraits<CJuushinSkill>::ComesBefore(const CJuushinSkill* a, const CJuushinSkill* b) {
    return CompareJuushinSkillByColumn(a, b);
}

// Skills: ascending on the id, name and reading, order kept on the two texts.
template <>
int TMasterListTraits<CSkill>::DefaultDirection(int column) {
    // 1 sorts upward, 0 downward and -1 leaves the order alone: column 2 gives 1, column 3 gives
    // -1. Skill columns run 0-4, so 0 comes back only for a column outside them.
    if (column >= 0 && column <= 2) return 1;
    return column == 3 || column == 4 ? -1 : 0;
}
// Tactics: ascending on the id, name and reading, order kept on the description, the figure
// (and the empty columns) descending.
template <>
int TMasterListTraits<CTactics>::DefaultDirection(int column) {
    if (column >= 0 && column <= 2) return 1;
    // Columns from 4 up give 0, so a first click puts their largest values on top.
    return column == 3 ? -1 : 0;
}
// Key-retainer skills: every column ascending.
template <>
int TMasterListTraits<CJuushinSkill>::DefaultDirection(int /*column*/) {
    return 1;
}

// Towns: ascending on the id, name and reading.
template <>
int TMasterListTraits<CTown>::DefaultDirection(int column) {
    return column >= 0 && column <= 2 ? 1 : 0;
}

template <class R>
int TMasterListTraits<R>::RecordId(const R* record) {
    return record != nullptr ? static_cast<int>(record->id) : -1;
}

template <class R>
void TIchiranMasterList<R>::Open() {
    Base::Open();
    if constexpr (TMasterKind<R>::kGuide >= 0) SetMasterListGuide(TMasterKind<R>::kGuide, true);
}

template <class R>
void TIchiranMasterList<R>::Close() {
    if constexpr (TMasterKind<R>::kGuide >= 0) {
        // The flag is read for each kind that has a guide, not for skills alone; when it is false
        // the caption is not reset here.
        if (restoreGuide) SetMasterListGuide(-1, false);
    }
    Base::Close();
}

template <class R>
void TIchiranMasterList<R>::SetRows(const std::vector<R*>& records) {
    std::vector<R*> shown;
    for (R* record : records) {
        if (record == nullptr) continue;
        if constexpr (std::is_same_v<R, CTactics>) {
            // Ids 250-299 are within the kind's id limit of 300 but are still left out: 249 stays,
            // 250 goes.
            if (record->id >= kTacticsListedLimit) continue;
        }
        shown.push_back(record);
    }
    Base::SetRows(shown);
    Base::FillLines(0);
}

template <class R>
void TIchiranMasterList<R>::SetTabs(int firstTab, int addDefault) {
    if constexpr (std::is_same_v<R, CTown>) {
        std::vector<int> tabs;
        // Both arguments can only add tab 0, the one preset towns have: (0, 0) gives one tab, (0,
        // 1) gives it twice, (1, 1) once and (1, 0) none.
        if (firstTab == 0) tabs.push_back(0);
        if (addDefault != 0) tabs.push_back(0);
        Base::SetTabList(tabs);
    } else {
        (void)firstTab;
        (void)addDefault;
        Base::SetTabList({0});
    }
}

// The generic members are defined in this source file and the header declares the instantiations
// extern, so a new record kind needs both of its lines here or its users fail to link.
template struct TMasterListTraits<CSkill>;
template struct TMasterListTraits<CTactics>;
template struct TMasterListTraits<CJuushinSkill>;
template struct TMasterListTraits<CTown>;
template class TIchiranMasterList<CSkill>;
template class TIchiranMasterList<CTactics>;
template class TIchiranMasterList<CJuushinSkill>;
template class TIchiranMasterList<CTown>;

void RunSkillView(const std::vector<CSkill*>& skills) { RunRecordListView<CIchiranSkillList>(skills); }

void RunTacticsView(const std::vector<CTactics*>& tactics) { RunRecordListView<CIchiranTacticsList>(tactics); }

void RunJuushinSkillView(const std::vector<CJuushinSkill*>& skills) { RunRecordListView<CIchiranJuushinSkillList>(skills); }

std::vector<CJuushinSkill*> ListJuushinSkillChoices() {
    CGame& game = GetGameData();
    // The none record goes in without the IsValid test, so the choice is never empty. The rows
    // point into the game's own array.
    std::vector<CJuushinSkill*> rows{&game.juushinSkills[kJuushinSkillNoneRecord]};
    for (CJuushinSkill& skill : game.juushinSkills)
        if (skill.IsValid() && skill.value <= 2) rows.push_back(&skill);
    return rows;
}

int RunJuushinSkillChoice() {
    CIchiranJuushinSkillList list;
    list.Open();
    list.SetRows(ListJuushinSkillChoices());
    list.SetMode(kIchiranModeSingle);
    list.SetTabs();
    list.RefreshLines();
    const bool chosen = list.RunModal(true, true);
    list.Close();
    // The choice is read after Close, so Close has to keep it.
    const CJuushinSkill* skill = list.GetChosen();
    // A row marked before the player closed the list does not count, as chosen is tested first. Id
    // 18 returns 18, record 19 returns 255.
    if (!chosen || skill == nullptr || skill->id >= kJuushinSkillNoneRecord) return kJuushinSkillNone;
    return skill->id;
}
