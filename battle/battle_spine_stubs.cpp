// The least of the battle's set-ups, unit passes, camps, end and result until they are built:
// the set-ups place nothing, the passes move nothing, the battle ends only by the over flag or a
// winning side written into the battle record, and the result presentation is over at once.
#include <array>

#include "battle/battle_result.h"
#include "battle/war_mode.h"
#include "data/game.h"
#include "march/battle_record_fields.h"

namespace {
bool g_spineResultInProgress = false;
}  // namespace

void CWarField::SetupStage(int stage, bool resume) {
    stageIndex = stage;
    resumed = resume ? 1 : 0;
}
void CWarField::PlanInitialPaths() {}
void CWarField::PlaceEnemyAtCamp() {}
void CWarField::MarkWallRampUnits() {}
bool CWarField::HasMarkedBattlefieldMember() const { return false; }
void BuildWarField(bool /*resume*/) {}

void CWarField::StepCamps() {}
void CWarField::CheckBattleEnd() {}
bool CWarField::IsBattleOver() const { return IsBattleDecided() || overFlag != 0; }
bool CWarField::IsBattleDecided() const {
    const int winner = battle_field::GetWinnerSide(GetGameData().battle);
    return winner == 0 || winner == 1;
}
void CWarField::AnnounceBattleEnd() {}
void CWarField::ReviewCommand(int /*side*/, const std::array<const CBattleButai*, kWarUnitCount + 1>& /*records*/) {}
void CWarField::StepBattleSounds() {}
void CWarField::RegenerateMorale(std::uint32_t /*elapsed*/) {}

void CWarField::UpdateUnitRadii() {}
void StepWarUnitsAi(std::uint32_t /*elapsed*/) {}
void CWarField::StepCombatCycle(std::uint32_t /*elapsed*/) {}
void CWarField::StepUnitMotion(std::uint32_t /*elapsed*/) {}
void CWarField::StepUnitLosses(std::uint32_t /*elapsed*/) {}
void CWarField::RemoveLeftUnits() {}
void CWarField::StepUnitUpkeep() {}

void InitBattleResult(CWarMode& mode) {
    mode.endSequence = CBattleResult{};
}
void DestroyBattleResult(CWarMode& mode) { mode.endSequence = CBattleResult{}; }
void ArmBattleResult(CWarMode& mode) {
    g_spineResultInProgress = true;
    mode.endSequence.endState = kBattleResultIdle;
    mode.endSequence.endNextState = kBattleResultArmed;
}
void StartBattleResult(CWarMode& mode) {
    if (mode.endSequence.endState == kBattleResultArmed) mode.endSequence.endNextState = kBattleResultDone;
}
void StepBattleResult(CWarMode& mode) {
    if (mode.endSequence.endState != mode.endSequence.endNextState) mode.endSequence.endState = mode.endSequence.endNextState;
}
void CloseBattleResult(CWarMode& mode) {
    mode.endSequence.endState = kBattleResultIdle;
    mode.endSequence.endNextState = kBattleResultIdle;
    g_spineResultInProgress = false;
}
bool IsBattleResultInProgress() { return g_spineResultInProgress; }
