// The master-record lists of one tab each: the skills (guide 95), the tactics (ids 0-249 only,
// guide 94) and the key-retainer skills (guide 96, record 19 standing for no skill). Each is the
// framework's row list with its kind's traits; the strategy screen's menu shows them view only.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/small_columns.h"

class CJuushinSkill;
class CSkill;
class CTactics;
class CTown;

// A master kind's constants: the columns' kind, its no-sort id (columns run below it), the ids
// its rows may have, the preset of its one tab and the guide its open puts on the caption.
template <class R>
struct TMasterKind;
template <>
struct TMasterKind<CSkill> {
    static constexpr SmallListKind kColumns = SmallListKind::Skill;
    static constexpr int kNoSort = 5;
    static constexpr int kIdLimit = 30;
    static constexpr int kPreset[3] = {1, 3, 4};
    static constexpr int kGuide = 95;
};
template <>
struct TMasterKind<CTactics> {
    static constexpr SmallListKind kColumns = SmallListKind::Tactics;
    static constexpr int kNoSort = 30;
    static constexpr int kIdLimit = 300;
    static constexpr int kPreset[3] = {1, 4, 3};
    static constexpr int kGuide = 94;
};
template <>
struct TMasterKind<CJuushinSkill> {
    static constexpr SmallListKind kColumns = SmallListKind::JuushinSkill;
    static constexpr int kNoSort = 5;
    static constexpr int kIdLimit = 20;
    static constexpr int kPreset[3] = {1, 4, 3};
    static constexpr int kGuide = 96;
};

template <>
struct TMasterKind<CTown> {
    static constexpr SmallListKind kColumns = SmallListKind::Town;
    static constexpr int kNoSort = 3;
    static constexpr int kIdLimit = 300;
    static constexpr int kPreset[3] = {1, -1, -1};
    static constexpr int kGuide = -1;  // the guide is left as it is
};

template <class R>
struct TMasterListTraits {
    using Record = R;
    using Kind = TMasterKind<R>;
    static constexpr int kNoSort = Kind::kNoSort;
    static constexpr int kShownLimit = Kind::kNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = Kind::kIdLimit;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 1;
    static int PresetColumn(int tab, int index) { return tab == 0 && index >= 0 && index < 3 ? Kind::kPreset[index] : -1; }
    // Tab 0: system text 793; any other: 808.
    static const char* TabLabel(int tab);
    static const char* Header(int column);
    static int Width(int column) { return 12 + 10 * GetSmallColumnWidth(Kind::kColumns, column); }
    static int Anchor(int column) { return GetSmallColumnAlign(Kind::kColumns, column); }
    static const char* Value(int column, const R* record);
    // The direction a first click on the column sets (-1 on a column that orders nothing).
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int /*context*/) {
        SSmallColumnState& state = GetSmallColumnState(Kind::kColumns);
        state.sortColumn = column;
        state.sortAscending = direction;
    }
    static bool ComesBefore(const R* a, const R* b);
    static int RecordId(const R* record);
};

template <>
const char* TMasterListTraits<CSkill>::Header(int column);
template <>
const char* TMasterListTraits<CSkill>::Value(int column, const CSkill* record);
template <>
int TMasterListTraits<CSkill>::DefaultDirection(int column);
template <>
bool TMasterListTraits<CSkill>::ComesBefore(const CSkill* a, const CSkill* b);
template <>
const char* TMasterListTraits<CTactics>::Header(int column);
template <>
const char* TMasterListTraits<CTactics>::Value(int column, const CTactics* record);
template <>
int TMasterListTraits<CTactics>::DefaultDirection(int column);
template <>
bool TMasterListTraits<CTactics>::ComesBefore(const CTactics* a, const CTactics* b);
template <>
const char* TMasterListTraits<CJuushinSkill>::Header(int column);
template <>
const char* TMasterListTraits<CJuushinSkill>::Value(int column, const CJuushinSkill* record);
template <>
int TMasterListTraits<CJuushinSkill>::DefaultDirection(int column);
template <>
bool TMasterListTraits<CJuushinSkill>::ComesBefore(const CJuushinSkill* a, const CJuushinSkill* b);

template <>
const char* TMasterListTraits<CTown>::Header(int column);
template <>
const char* TMasterListTraits<CTown>::Value(int column, const CTown* record);
template <>
int TMasterListTraits<CTown>::DefaultDirection(int column);
template <>
bool TMasterListTraits<CTown>::ComesBefore(const CTown* a, const CTown* b);

template <class R>
class TIchiranMasterList : public CIchiranRecordList<TMasterListTraits<R>> {
public:
    using Base = CIchiranRecordList<TMasterListTraits<R>>;
    // The framework's open, then the kind's guide on the caption (the town list keeps it).
    void Open() override;
    // The guide taken down (the skill list only while restoreGuide is set, the town list never),
    // then the close.
    void Close() override;
    // The caller's records in order, null ones and (for the tactics) ids of 250 and above left
    // out; the scroll range is the rows shown.
    void SetRows(const std::vector<R*>& records);
    // The one tab (the arguments are not read). The town list: tab 0 when the first tab is 0,
    // and tab 0 (again) when addDefault is set.
    void SetTabs(int firstTab = 0, int addDefault = 0);

    bool restoreGuide = true;
};

extern template struct TMasterListTraits<CSkill>;
extern template struct TMasterListTraits<CTactics>;
extern template struct TMasterListTraits<CJuushinSkill>;
extern template struct TMasterListTraits<CTown>;
extern template class TIchiranMasterList<CSkill>;
extern template class TIchiranMasterList<CTactics>;
extern template class TIchiranMasterList<CJuushinSkill>;
extern template class TIchiranMasterList<CTown>;

using CIchiranSkillList = TIchiranMasterList<CSkill>;
using CIchiranTacticsList = TIchiranMasterList<CTactics>;
using CIchiranJuushinSkillList = TIchiranMasterList<CJuushinSkill>;
using CIchiranTownList = TIchiranMasterList<CTown>;

inline constexpr int kJuushinSkillNoneRecord = 19;
// The skill id a choice of no skill (or no choice) gives.
inline constexpr int kJuushinSkillNone = 255;
inline constexpr int kTacticsListedLimit = 250;

// The strategy screen's view of a master list: view only, over the open filter, until the
// player closes it.
void RunSkillView(const std::vector<CSkill*>& skills);
void RunTacticsView(const std::vector<CTactics*>& tactics);
void RunJuushinSkillView(const std::vector<CJuushinSkill*>& skills);
// The choice of a key-retainer skill for an officer: record 19 first, then every skill of kind
// 0-2 in id order; the chosen skill's id, kJuushinSkillNone for record 19 or when it is closed.
[[nodiscard]] int RunJuushinSkillChoice();
// The rows of that choice, record 19 first.
[[nodiscard]] std::vector<CJuushinSkill*> ListJuushinSkillChoices();
