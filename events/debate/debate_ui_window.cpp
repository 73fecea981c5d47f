// The debate's screen window (see debate_ui_window.h).
#include "events/debate/debate_ui_window.h"

#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"

namespace zessen::ui {

// Answers the match header's questions from the debate manager and the current request at each
// call, so these getters hold no state of their own.
bool CHeaderBase::IsRoundHidden() const { return GetDebateManager().opening; }

int CHeaderBase::GetRound() const { return GetDebateManager().round; }

int CHeaderBase::GetOfficer(int side) const {
    return side == 0 ? g_CurrentDebateRequest.first : g_CurrentDebateRequest.second;
}

// Refers into the manager's own array; any side but 0 is the second debater.
const event_match::CUnit& CHeaderBase::Participant(int side) const {
    return GetDebateManager().debaters[side == 0 ? 0U : 1U];
}

}  // namespace zessen::ui

namespace zessen {

void CUIWindow::HideButtonGroups() {
    header.HideAdvantage();
    player.Close();
    enemy.Close();
}

}  // namespace zessen
