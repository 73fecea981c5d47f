/*
 * Shows the key-retainer skills in a one-tab list, either for viewing or for choosing one. Both
 * run functions follow the same order: open, rows, mode, tab, refresh, modal run, close. Opening
 * and closing the list also put the guide on the shared caption and take it off again.
 */
#include "lists/juushin_skill_list.h"

#include <iterator>

#include "data/game.h"
#include "data/juushin_skill.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace {

constexpr int kJuushinSkillPreset[] = {1, 4, 3};

void SetJuushinSkillGuide(int guide, bool shown) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    if (manager == nullptr) return;
    manager->captionBar.captionImage = guide;
    manager->captionBar.SetVisible(shown);
}

}  // namespace

const char* GetJuushinSkillTabLabel(int tab) { return GetSystemText(tab == 0 ? 793 : 808); }

int SJuushinSkillListTraits::PresetColumn(int tab, int index) {
    // Only the three places of tab 0 give a column; an index from 3 on gives -1, which stands for
    // no column.
    if (tab != 0 || index < 0 || index >= static_cast<int>(std::size(kJuushinSkillPreset))) return -1;
    return kJuushinSkillPreset[index];
}

// The state belongs to the skill list kind, not to one window, so it outlasts the list that set
// it.
void SJuushinSkillListTraits::SetSortState(int column, int direction, int /*context*/) {
    SSmallColumnState& state = GetSmallColumnState(SmallListKind::JuushinSkill);
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SJuushinSkillListTraits::RecordId(const CJuushinSkill* skill) { return skill != nullptr ? skill->id : -1; }

void CIchiranJuushinSkillList::Open() {
    CIchiranRecordList::Open();
    SetJuushinSkillGuide(kJuushinSkillListGuide, true);
}

void CIchiranJuushinSkillList::Close() {
    // The image goes back to -1 as the caption is hidden, so the guide does not stay behind for
    // the next user of the caption.
    SetJuushinSkillGuide(-1, false);
    CIchiranRecordList::Close();
}

void CIchiranJuushinSkillList::SetTabs(int /*firstTab*/, int /*unused*/) { SetTabList({0}); }

void RunJuushinSkillView(const std::vector<CJuushinSkill*>& skills) {
    CIchiranJuushinSkillList list;
    // Not being top level lets the pane buttons end the run. With both RunModal arguments false
    // the run opens no filter and plays no opening of its own.
    list.topLevel = false;
    list.ownsFilter = false;
    list.Open();
    list.SetRows(skills);
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.RefreshLines();
    (void)list.RunModal(false, false);
    list.Close();
}

std::vector<CJuushinSkill*> ListJuushinSkillChoices() {
    CGame& game = GetGameData();
    // The record for no skill goes in without the validity and kind tests, so the player can pick
    // it whatever its fields hold.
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
    // The choice is read after Close, so closing must leave it in place. A confirmed record 19
    // gives 255, just like a cancel; record 18 gives 18.
    const CJuushinSkill* skill = list.GetChosen();
    if (!chosen || skill == nullptr || skill->id >= kJuushinSkillNoneRecord) return kJuushinSkillNone;
    return skill->id;
}
