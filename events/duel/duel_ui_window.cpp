// The duel's windows (see duel_ui_window.h).
#include "events/duel/duel_ui_window.h"

#include "events/duel/duel_manager.h"
#include "events/match/match_entry.h"
#include "rules/bushou_values.h"

namespace ikkiuchi::ui {

namespace {

const CUnit& DuelHeaderSide(int side) { return GetDuelManager().Side(side == 0 ? 0 : 1); }

}  // namespace

bool CHeaderBase::IsRoundHidden() const { return GetDuelManager().opening; }

int CHeaderBase::GetRound() const { return GetDuelManager().round; }

int CHeaderBase::GetOfficer(int side) const {
    return side == 0 ? g_CurrentDuelRequest.first : g_CurrentDuelRequest.second;
}

int CHeaderBase::GetAbility(int side) const {
    const int officer = GetOfficer(side);
    if (officer < 0 || officer >= event_match::ui::kMatchOfficerLimit) return 0;
    return GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officer), 1);
}

float CHeaderBase::GetPointsRatio(int side) const {
    const CUnit& u = DuelHeaderSide(side);
    return u.pointsMaximum == 0 ? 0.0f : static_cast<float>(u.points) / static_cast<float>(u.pointsMaximum);
}

float CHeaderBase::GetShownPointsRatio(int side) const { return DuelHeaderSide(side).pointsGauge; }

int CHeaderBase::GetSpirit(int side) const { return DuelHeaderSide(side).spiritTarget; }

int CHeaderBase::GetShownSpirit(int side) const { return DuelHeaderSide(side).spiritShown; }

}  // namespace ikkiuchi::ui

namespace ikkiuchi {

void CUIWindow::Open() {
    CCmnWindow::Open();
    SetActive(false);
    header.Open();
    player.SetupButtons(ui::kDuelPlayerButtons);
    player.Open();
    enemy.SetupButtons(ui::kDuelEnemyButtons);
    enemy.Open();
}

void CUIWindow::Close() {
    header.Close();
    player.Close();
    enemy.Close();
    CCmnWindow::Close();
}

}  // namespace ikkiuchi
