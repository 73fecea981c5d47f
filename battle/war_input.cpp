// The battle input step while the battle runs, in its order: a battle between allied sides ends,
// reinforcements arrive, the deployment phase's own step, the first help pages, the units'
// upkeep, a duel two units asked for (readied, shown or settled at once, applied, its changes to
// the units' spirit shown), a unit of side 1 at the goal, the bonds formed in the fight, the
// information balloons, the unit command list, the tactic command's use and previews, and the
// box-selection rectangle.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "battle/ai/war_missions.h"
#include "battle/battle_camps.h"
#include "battle/battle_end.h"
#include "battle/battle_rewards.h"
#include "battle/unit_commands.h"
#include "battle/ai/unit_morale.h"
#include "battle/war_duels.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field_grid.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "events/match/match_entry.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_record_fields.h"
#include "rules/achievement.h"
#include "rules/butai_values.h"
#include "sound/sound_entry.h"
#include "ui/system/help_once.h"
#include "ui/toolkit/input_state.h"
#include "rules/kizuna_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kInputBases = 500;
constexpr int kInputOfficers = 1300;
constexpr int kInputUnits = 1000;
constexpr float kInputCameraW = 0.0078125f;
constexpr int kInputHelpBattle = 50;
constexpr int kInputHelpKind27 = 45;
constexpr int kInputGoalSpiritLoss = 1500;
constexpr int kInputGoalSound = 819;
constexpr int kInputGoalRecord = 25;
// The key that brings the camera to the player's unit while held (Z).
constexpr int kInputFollowKey = 29;
constexpr int kWarTacticIds = 300;

using InputSpirits = std::array<std::array<int, CBattleBase::kUnitSlots>, CBattleBase::kSides>;

int InputSlotUnit(const CBattleBase& base, int side, unsigned n) {
    const int id = base.GetSideButaiId(side, n);
    return id >= 0 && id < kInputUnits ? id : -1;
}

int InputSpirit(const CButai* unit) {
    return unit != nullptr ? std::min<int>(unit->thirdCount, CButai::kThirdCountMax) : 0;
}

InputSpirits InputNoteSpirits(const CBattleBase& base) {
    InputSpirits spirits{};
    for (int side = 0; side < 2; ++side)
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const CButai* unit = FindButai(InputSlotUnit(base, side, n));
            spirits[static_cast<std::size_t>(side)][n] = InputSpirit(unit);
        }
    return spirits;
}

void InputRunDuel(CWarField& root) {
    const int baseId = battle_field::GetBattleBaseId(GetGameData().battle);
    if (baseId < 0 || baseId >= kInputBases) return;
    SWarDuelRequest& request = root.duelRequest;
    if (!PrepareWarDuel(request, baseId)) return;
    const CBattleBase& base = GetGameData().battleBases[static_cast<std::size_t>(baseId)];
    const int player = GetPlayerBushouId();
    const bool bystander = player < 0 || (request.officers[0] != player && request.officers[1] != player);
    std::array<float, 4> at{};
    for (std::size_t k = 0; k < 3; ++k) at[k] = (request.positions[0][k] + request.positions[1][k]) * 0.5f;
    at[3] = kInputCameraW;
    DuelRequest duel;
    duel.Init(request.officers[0], request.officers[1], 1, 1, 0, bystander ? 1 : 0, baseId, at.data());
    const InputSpirits before = InputNoteSpirits(base);
    const MatchResult* result = request.flags[kWarDuelWatch] != 0 ? duel.StartDuel() : duel.RunAutomaticDuel();
    if (result != nullptr && result->valid != 0) {
        ApplyWarDuelResult();
        for (int side = 0; side < 2; ++side)
            for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
                const CButai* unit = FindButai(InputSlotUnit(base, side, n));
                if (unit == nullptr) continue;
                const int change = InputSpirit(unit) - before[static_cast<std::size_t>(side)][n];
                const CWarUnit* shown = change != 0 ? FindWarUnitByButaiId(unit->id) : nullptr;
                if (shown != nullptr && shown->record != nullptr) root.effectAnimeUi.StartOnUnit(change, shown);
            }
    }
    request.flags[kWarDuelPending] = 0;
    request.flags[kWarDuelHandled] = 0;
}

// A bond the player's officer may form with an officer he fought beside; the candidate is
// tried once.
void InputTryBonds(CWarField& root) {
    CBushou* player = FindBushou(GetPlayerBushouId());
    for (CWarUnit* unit : root.units) {
        if (unit == nullptr) break;
        const int candidate = unit->bondCandidate;
        if (candidate < 0 || candidate >= kInputOfficers) continue;
        CBushou* other = FindBushou(candidate);
        if (other != nullptr && player != nullptr) (void)TryFormBushouKizuna(other, player, -1, true, false, true);
        unit->bondCandidate = -1;
    }
}

// The first help pages, once the battle clock is not held by the withdrawal question.
void InputShowHelp(CWarField& root) {
    if (root.helpPending == 0 || IsBattlePaused()) return;
    root.helpShowing = 1;
    ShowHelpOnce(kInputHelpBattle);
    if (IsBattleStageKind27()) ShowHelpOnce(kInputHelpKind27);
    root.helpShowing = 0;
    root.helpPending = 0;
}

// A unit of side 1 reached the goal area: every unit of side 0 loses spirit, the unit's slot is
// rewarded once, the open goal missions are achieved.
void InputGoalReached(CWarField& root) {
    const int goal = root.goalUnit;
    if (goal < 0 || goal >= kWarUnitCount) return;
    const int baseId = battle_field::GetBattleBaseId(GetGameData().battle);
    if (baseId < 0 || baseId >= kInputBases) return;
    CBattleBase& base = GetGameData().battleBases[static_cast<std::size_t>(baseId)];
    for (CWarUnit* unit : root.units) {
        if (unit == nullptr) break;
        if (unit->side != 0 || unit->record == nullptr) continue;
        (void)SubWarUnitMorale(unit, kInputGoalSpiritLoss);
        root.effectAnimeUi.StartOnUnit(-kInputGoalSpiritLoss, unit);
    }
    CWarUnit* unit = FindWarUnitByIndex(goal);
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    if (butai != nullptr) {
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            if (base.GetSideButaiId(unit->side, n) != butai->id) continue;
            RewardBattleBreakthrough(&base, unit->side, static_cast<int>(n));
            base.tally[static_cast<std::size_t>(unit->side)][n].mark = 1;
            battle_base_field::SetBreakthrough(base, 1);
            NotifyMissionsHeadquartersTaken();
            break;
        }
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        (void)PlaySe3D(kInputGoalSound, p[0], p[1], p[2]);
        if (IsPlayerBushouInButai(butai)) (void)SetPlayRecordUnlock(kInputGoalRecord);
    }
    root.goalUnit = -1;
}

// The camp, gate and siege-weapon panels: all closed, then the hovered one opened for its target.
}  // namespace

void CWarField::UpdateObjectPanels() {
    CWarField& root = *this;
    root.balloonRefresh = 0;
    root.jinBalloon.Reset();
    root.heikiBalloon.Reset();
    root.gateBalloon.Reset();
    if (root.hideBattleWindows) return;
    const int kind = root.plates.hoveredKind;
    const int index = root.plates.hoveredIndex;
    if (kind == 1) {
        root.jinBalloon.SetTarget(index, root.plates.GetHoveredCampPosition());
        root.jinBalloon.Open();
    } else if (kind == 3) {
        root.gateBalloon.target = index;
        root.gateBalloon.Open();
    } else if (kind == 2) {
        root.heikiBalloon.target = index;
        root.heikiBalloon.Open();
    }
}

namespace {

// The unit command list while the player chooses a command for the selection.
void InputCommandList(CWarField& root) {
    CBattleUnitCmdWindow& list = root.unitCmdWin;
    // The tactic under the mouse, which the army window marks on the player's gauge.
    list.value = -1;
    if (root.cmdPending == 0) return;
    const int n = CWarField::ListSize(root.selection);
    if (!list.IsOpen()) {
        if (n == 1) {
            (void)list.OpenForUnit(root.selection[0]);
        } else if (n > 1) {
            list.Open();
        }
        root.PauseForCommand();
    } else {
        if ((n == 1 && list.groupMenu != 0) || (n > 1 && list.groupMenu == 0)) root.RefreshUnitCmdWindow();
        list.Step();
    }
    if (!list.IsOpen()) return;
    const int c = list.ChosenKind();
    if (c < 0 || c >= kWarCommandCount) {
        root.hoverTacticUnit = root.selection[0];
        root.hoverTactic = list.HoveredTactic();
        list.value = root.hoverTactic;
        return;
    }
    root.command = c;
    root.commandParam = list.ChosenTactic();
    root.commandTarget = {-1, -1, -1};
    list.Close();
    root.cmdPending = 0;
    (void)root.BeginCommand(false, root.selection[0]);
    if (c == kWarCommandDefection) {
        (void)CollectUnitsHoldingOurOfficers(root.selection[0], root.cmdTargets);
        root.defectionMode = 1;
    }
    CWarOperate* input = GetWarOperate();
    if (input != nullptr) input->DetachFromLayer();
    if (GetWarCommandTargets()[static_cast<std::size_t>(c)].mask == 0) {
        if (c == kWarCommandTactics) {
            root.tacticUnit = root.selection[0];
            root.tacticToUse = root.commandParam;
        } else {
            root.RunUntargetedCommand(c);
        }
    }
    if (input != nullptr) input->AttachToLayer();
}

// The tactic chosen from the list is used (or waits for its pick), the pending tactic previewed
// under the cursor, and the tactic entry under the mouse previewed.
void InputTactics(CWarField& root, CWarUnit* hoverUnit, int hoverTactic) {
    if (root.tacticUnit != nullptr || root.tacticToUse >= 0) {
        CWarUnit* unit = root.tacticUnit;
        const int tactic = root.tacticToUse;
        root.tacticUnit = nullptr;
        root.tacticToUse = -1;
        root.UseTactic(unit, tactic);
    }
    if (root.commandParam >= 0 && root.commandParam < kWarTacticIds) {
        root.PreviewPendingTactic();
    } else if (CWarEffectSlots* slots = GetWarEffectSlots()) {
        slots->HideRangeCircle();
    }
    if (hoverUnit != nullptr) root.PreviewHoveredTactic(hoverUnit, hoverTactic);
}

// The box-selection rectangle while Ctrl and the left button are held with no command pending.
void InputSelectionRectangle(CWarField& root) {
    const CMouseState* mouse = FindMouseState();
    const bool dragging = mouse != nullptr && (mouse->held & kMouseLeft) != 0 && IsControlKeyDown() &&
                          (root.command < 0 || root.command >= kWarCommandCount);
    if (!dragging) {
        if (root.rectLineWin.IsOpen()) root.rectLineWin.Close();
        return;
    }
    float px = 0.0f;
    float py = 0.0f;
    mouse->GetPressPos(kMouseLeft, &px, &py);
    const int x0 = static_cast<int>(px);
    const int y0 = static_cast<int>(py);
    const int x1 = static_cast<int>(mouse->x);
    const int y1 = static_cast<int>(mouse->y);
    if (!root.rectLineWin.IsOpen()) root.rectLineWin.OpenRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    root.rectLineWin.line.SetCorners(x0, y0, x1, y1);
}

}  // namespace

void CWarField::UpdateInput() {
    const int baseId = battle_field::GetBattleBaseId(GetGameData().battle);
    if (HasAlliedOpponents()) {
        BreakOffBattle(true, baseId);
        return;
    }
    (void)AdmitReinforcements();
    if (deployPhase != 0) {
        UpdateDeploymentInput();
        return;
    }
    InputShowHelp(*this);
    StepUnitUpkeep();
    InputRunDuel(*this);
    InputGoalReached(*this);
    InputTryBonds(*this);
    UpdateObjectPanels();
    InputCommandList(*this);
    InputTactics(*this, hoverTacticUnit, hoverTactic);
    hoverTacticUnit = nullptr;
    hoverTactic = -1;
    InputSelectionRectangle(*this);
    if (IsPadKeyDown(kInputFollowKey)) FocusCameraOnPlayerUnit();
}

void CWarField::UpdateDeploymentInput() {
    if (deployPhase == 0) return;
    if (windowsOpen != 0) UpdateObjectPanels();
    if (butaiSetWin.answer != 0) EndDeployment();
}
