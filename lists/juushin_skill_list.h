// The key-retainer skill list: the 20 key-retainer skills (record 19 stands for no skill) under
// one tab of name, kind and description, with the caption's guide 96 while it is open. The
// strategy screen's menu shows it view only; a choice gives the chosen skill's id, 255 for none.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/small_columns.h"

class CJuushinSkill;

inline constexpr int kJuushinSkillListNoSort = 5;
inline constexpr int kJuushinSkillNoneRecord = 19;
inline constexpr int kJuushinSkillListGuide = 96;
// The skill id a choice of no skill (or no choice) gives.
inline constexpr int kJuushinSkillNone = 255;

// The label of the list's tab (system texts).
[[nodiscard]] const char* GetJuushinSkillTabLabel(int tab);

struct SJuushinSkillListTraits {
    using Record = CJuushinSkill;
    static constexpr int kNoSort = kJuushinSkillListNoSort;
    static constexpr int kShownLimit = kJuushinSkillListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 20;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 1;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetJuushinSkillTabLabel(tab); }
    static const char* Header(int column) { return GetJuushinSkillColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetSmallColumnWidth(SmallListKind::JuushinSkill, column); }
    static int Anchor(int column) { return GetSmallColumnAlign(SmallListKind::JuushinSkill, column); }
    static const char* Value(int column, const CJuushinSkill* skill) { return GetJuushinSkillColumnValue(column, skill, nullptr); }
    // Every column starts ascending.
    static int DefaultDirection(int /*column*/) { return 1; }
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CJuushinSkill* a, const CJuushinSkill* b) { return CompareJuushinSkillByColumn(a, b); }
    static int RecordId(const CJuushinSkill* skill);
};

class CIchiranJuushinSkillList : public CIchiranRecordList<SJuushinSkillListTraits> {
public:
    // The framework's open, then the caption's guide 96 shown.
    void Open() override;
    // The guide taken down, then the framework's close.
    void Close() override;
    // The one tab (the arguments are not read).
    void SetTabs(int firstTab = 0, int unused = 0);
};

// The strategy screen's view of every skill of kind 0-2 in id order: view only, over the open
// filter, until the player closes it.
void RunJuushinSkillView(const std::vector<CJuushinSkill*>& skills);
// The choice of a skill for an officer: record 19 first, then every skill of kind 0-2 in id
// order; the chosen skill's id, kJuushinSkillNone for record 19 or when the list is closed.
[[nodiscard]] int RunJuushinSkillChoice();
// The rows of the choice, record 19 first.
[[nodiscard]] std::vector<CJuushinSkill*> ListJuushinSkillChoices();
