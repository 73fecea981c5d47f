// The duel's windows (see duel_ui_window.h).
#include "events/duel/duel_ui_window.h"

#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"

namespace ikkiuchi::ui {

bool CHeaderBase::IsRoundHidden() const { return GetDuelManager().opening; }

int CHeaderBase::GetRound() const { return GetDuelManager().round; }

int CHeaderBase::GetOfficer(int side) const {
    return side == 0 ? g_CurrentDuelRequest.first : g_CurrentDuelRequest.second;
}

const event_match::CUnit& CHeaderBase::Participant(int side) const { return GetDuelManager().Side(side == 0 ? 0 : 1); }

}  // namespace ikkiuchi::ui
