// The debate's screen window (see debate_ui_window.h).
#include "events/debate/debate_ui_window.h"

#include <cstddef>
#include <cstdint>

#include "events/debate/debate_manager.h"
#include "events/match/match_entry.h"
#include "rules/bushou_values.h"

namespace zessen::ui {

namespace {

const CUnit& DebateHeaderSide(int side) { return GetDebateManager().debaters[side == 0 ? 0U : 1U]; }

}  // namespace

bool CHeaderBase::IsRoundHidden() const { return GetDebateManager().opening; }

int CHeaderBase::GetRound() const { return GetDebateManager().round; }

int CHeaderBase::GetOfficer(int side) const {
    return side == 0 ? g_CurrentDebateRequest.first : g_CurrentDebateRequest.second;
}

int CHeaderBase::GetAbility(int side) const {
    const int officer = GetOfficer(side);
    if (officer < 0 || officer >= event_match::ui::kMatchOfficerLimit) return 0;
    return GetBushouEffectiveAbilityById(static_cast<std::uint32_t>(officer), 2);
}

float CHeaderBase::GetPointsRatio(int side) const {
    const CUnit& u = DebateHeaderSide(side);
    return u.pointsMaximum == 0 ? 0.0f : static_cast<float>(u.points) / static_cast<float>(u.pointsMaximum);
}

float CHeaderBase::GetShownPointsRatio(int side) const { return DebateHeaderSide(side).pointsGauge; }

int CHeaderBase::GetSpirit(int side) const { return DebateHeaderSide(side).spiritTarget; }

int CHeaderBase::GetShownSpirit(int side) const { return DebateHeaderSide(side).spiritShown; }

}  // namespace zessen::ui

namespace zessen {

void CUIWindow::Open() {
    CCmnWindow::Open();
    SetActive(false);
    header.Open();
    player.SetupButtons(ui::kDebatePlayerButtons);
    player.Open();
    enemy.SetupButtons(ui::kDebateEnemyButtons);
    enemy.Open();
}

void CUIWindow::Close() {
    header.Close();
    player.Close();
    enemy.Close();
    CCmnWindow::Close();
}

void CUIWindow::HideButtonGroups() {
    header.HideAdvantage();
    player.Close();
    enemy.Close();
}

}  // namespace zessen
