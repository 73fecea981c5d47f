// The battle root's frame update: its steps in their fixed order, the cursor guide, the pending
// structure damage and the battle's sound level.
#include <algorithm>
#include <initializer_list>
#include <cstddef>

#include "app/application.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "app/frame.h"
#include "battle/ai/war_missions.h"
#include "battle/war_rout_banners.h"
#include "battle/ai/war_path_search.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/battle_random.h"
#include "battle/siege_queries.h"
#include "battle/tactic_fields.h"
#include "battle/war_duels.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_mode.h"
#include "battle/war_reach.h"
#include "data/game.h"
#include "library/social/social_wnd.h"
#include "march/battle_mode_helpers.h"
#include "march/battle_record_fields.h"
#include "render/view.h"
#include "render/view_set.h"
#include "sound/game_sound.h"
#include "sound/se_manager.h"
#include "sound/sound_entry.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr float kWarVolumeStep = 0.1f;
// A gate part breaking.
constexpr int kWarGateBreakSound = 783;
constexpr std::uint32_t kWarFieldFade = 60;
constexpr int kWarBaseLimit = 500;
constexpr int kWarTacticLimit = 300;
constexpr int kWarStagePass = 27;
constexpr int kWarFieldStageFirst = 16;
constexpr int kWarFieldStageLast = 27;
constexpr std::uint32_t kWarBreachSearchFlags = 0x492140;
// The kinds of the second troop kind that build on the field.
constexpr int kWarBuildRamp = 18;
constexpr int kWarBuildRam = 19;
constexpr int kWarBuildWeapon = 20;
constexpr int kWarBuildWeaponOwn = 21;
// Cursor kinds of the battle field.
constexpr int kWarCursorBlocked = 2;
constexpr int kWarCursorTarget = 3;

WarFieldStepHook g_stepHook = nullptr;
int g_updateDepth = 0;

void Step(int n) {
    if (g_stepHook != nullptr) g_stepHook(n);
}

bool HasLeftField(const CWarUnit* unit) { return unit != nullptr && unit->record == nullptr; }

// The hovered unit and the clicked unit are dropped once they have left the field.
void DropLeftPointers(CWarField& root) {
    if (HasLeftField(GetHoveredWarUnit())) {
        root.plates.ClearHover();
    }
    if (HasLeftField(root.clickedUnit)) root.clickedUnit = nullptr;
}

int StageKind() {
    const int stage = GetWarMode() != nullptr ? GetWarMode()->stageIndex : -1;
    if (stage < 0 || stage >= CBattleStage::kCount) return -1;
    return GetGameData().battleStages[static_cast<std::size_t>(stage)].stageByte[0];
}

// The first frame: the start cut-in.
void RequestStartCutIn(CWarField& root) {
    root.startShown = 1;
    const bool marked = root.HasMarkedBattlefieldMember();
    const int side = IsPlayerOnSide(0) ? 0 : 1;
    int officer = GetBattleSideCommander(side);
    int kind = 0;
    CBattle& battle = GetGameData().battle;
    std::array<const CBattleButai*, kWarUnitCount + 1> collected{};
    CBattleSceneWin* scene = GetBattleSceneWin();
    if (root.startJoinedAnnouncement != 0) {
        battle_field::SetFlags(battle, battle_field::GetFlags(battle) & ~1);
        kind = 7;
        if (scene != nullptr) (void)scene->RequestPresentation({officer, kind, 1, -1});
        root.ReviewCommand(side, collected);
    } else {
        kind = marked ? 6 : 0;
        if (!marked) battle_field::SetFlags(battle, battle_field::GetFlags(battle) & ~1);
        root.talk.pending = 1;
        if (scene != nullptr) (void)scene->RequestPresentation({officer, kind, 1, -1});
    }
    root.startCutInRequested = 1;
}

// The unit panel: the pointed unit, else the one selected unit while no camp, siege weapon or gate
// part is hovered; closed while the battle windows are hidden.
}  // namespace

void CWarField::UpdateUnitPanel() {
    CWarField& root = *this;
    CBattleButaiBalloonInfoWin& panel = root.butaiBalloon;
    if (root.hideBattleWindows) {
        panel.Reset();
        return;
    }
    const CWarUnit* unit = GetHoveredWarUnit();
    const int kind = root.plates.hoveredKind;
    if (unit == nullptr && CWarField::ListSize(root.selection) == 1 && kind != 1 && kind != 2 && kind != 3) unit = root.selection[0];
    if (unit != nullptr && unit->record != nullptr && unit->GetButai() != nullptr) {
        panel.SetTarget(unit->record);
        panel.Open();
    } else {
        panel.Reset();
    }
}

namespace {

void DropLeftFromSelection(CWarField& root) {
    WarUnitList left{};
    std::size_t n = 0;
    for (CWarUnit* unit : root.selection) {
        if (unit == nullptr) break;
        if (HasLeftField(unit)) left[n++] = unit;
    }
    for (std::size_t i = 0; i < n; ++i) (void)CWarField::RemoveFromList(root.selection, left[i]);
}

// The cursor kind over the field.
int ChooseCursorKind(CWarField& root) {
    int kind = 0;
    const bool selected = root.selection[0] != nullptr;
    if (const CWarUnit* hovered = GetHoveredWarUnit(); selected && hovered != nullptr && !IsPlayerSideUnit(hovered))
        kind = kWarCursorTarget;
    float point[4] = {};
    if (!root.GetCursorGroundPoint(point)) return kind;
    if (IsBlockedAt(point[0], point[2])) kind = kWarCursorBlocked;
    if (root.command != kWarCommandConstruct || !selected) return kind;
    const CWarUnit* first = root.selection[0];
    const int build = first->record != nullptr ? first->record->GetKindId2() : -1;
    bool fits = true;
    switch (build) {
    case kWarBuildRamp: fits = IsWallRampSiteAt(point[0], point[2], first->side); break;
    case kWarBuildRam: fits = HasGateRamFacingAt(point[0], point[2], first->side); break;
    case kWarBuildWeapon: fits = CanPlaceSiegeWeaponAt(point[0], point[2], first->side); break;
    case kWarBuildWeaponOwn: {
        const CWarUnit* player = FindPlayerWarUnit();
        fits = CanPlaceSiegeWeaponAt(point[0], point[2], player != nullptr ? player->side : 0);
        break;
    }
    default: break;
    }
    return fits ? kind : kWarCursorBlocked;
}

}  // namespace

void SetWarFieldStepHook(WarFieldStepHook hook) { g_stepHook = hook; }

namespace {

// The steps; true when the frame was skipped or waits for the strategy loop.
bool RunWarFieldUpdate(CWarField& root, std::uint32_t elapsed) {
    // 1. Guards.
    Step(1);
    if (StrategyLoopMode == kLoopLeave || g_updateDepth > 1 || root.suspended != 0) return true;
    // 2. The camera view's matrices.
    Step(2);
    GetMainView().UpdateMatrices();
    // 3. A held frame.
    Step(3);
    // The beaten units' notices, then a pending presentation, play here, each in its own frames.
    CBattleSceneWin* scene = GetBattleSceneWin();
    const CFrame* frame = GetCurrentFrame();
    PlayDefeatNotices();
    if (scene != nullptr && scene->IsPending()) scene->PlayPending();
    if (IsBattlePresentationActive() || (frame != nullptr && frame->message.IsVisible())) {
        (void)root.UpdateBattleVolume();
        // The guide line keeps out of the presentation's or the message's way.
        root.ShowCommandGuide();
        return false;
    }
    // 4. Deployment.
    Step(4);
    if (root.deployPhase != 0) {
        root.UpdateDeploymentScreen();
        return false;
    }
    // 5. The first frame.
    Step(5);
    if (root.startShown == 0) RequestStartCutIn(root);
    // 6.
    Step(6);
    if (root.showLayers != 0) {
        EndBattleLayerHide(false);
        root.showLayers = 0;
    }
    // 7. The battle clock.
    Step(7);
    CBattle& battle = GetGameData().battle;
    battle_field::SetBattleTime(battle, battle_field::GetBattleTime(battle) + static_cast<int>(elapsed));
    ++root.frameCount;
    root.frameElapsed = static_cast<int>(elapsed);
    // The frame's draws follow from the game's key, the battle base and the battle time.
    ReseedBattleRandom();
    const auto frameElapsed = static_cast<std::uint32_t>(root.frameElapsed);
    // 8. Morale.
    Step(8);
    root.RegenerateMorale(elapsed);
    // 9. The effect chains.
    Step(9);
    if (CWarEffectChains* chains = GetWarEffectChains()) {
        for (int c = 0; c < CWarEffectChains::kChains; ++c) {
            if (!chains->IsActive(c)) continue;
            chains->Advance(c, elapsed);
            chains->UpdateSounds(c);
        }
    }
    // 10.
    Step(10);
    if (CWarFigureExpiry* expiry = GetWarFigureExpiry()) expiry->Step();
    if (CWarCampFlags* flags = GetWarCampFlags()) flags->Step();
    if (CWarGateManager* gates = GetWarGateManager()) gates->Update();
    // 11. Missions.
    Step(11);
    AddMissionElapsedFrames(static_cast<int>(elapsed));
    CompleteHoldMissions();
    CheckMissionFailures();
    if (CWarMissionState* missions = GetWarMissionState(); missions != nullptr && missions->ShouldOfferMission(static_cast<int>(elapsed))) {
        OfferWarMission();
    }
    // 12. Speech triggers.
    Step(12);
    if (CWarUnitTimers* timers = GetWarUnitTimers()) timers->Step(frameElapsed);
    // 13. The unit balloon.
    Step(13);
    root.UpdateUnitPanel();
    // 14. The army window follows the command window.
    Step(14);
    root.gunzeiInfoWin.value = root.unitCmdWin.value;
    // 15. The end branch.
    if (root.IsBattleOver()) {
        Step(15);
        // The guided battles' last advice, once the battle is decided and its cut-in has shown.
        if (CWarAdvice* advice = GetWarAdvice(); advice != nullptr && root.IsBattleDecided()) {
            const int winner = battle_field::GetWinnerSide(battle);
            const CWarUnit* player = FindPlayerWarUnit();
            if (winner == 0 || winner == 1) {
                if (player != nullptr && player->side == winner) {
                    advice->OnBattleWon();
                } else {
                    advice->OnBattleLost();
                }
            }
        }
        root.StepUnitMotion(elapsed);
        root.StepUnitLosses(elapsed);
        DropLeftPointers(root);
        CWarField::EmptyList(root.selection);
        root.AnnounceBattleEnd();
        root.narration.Close();
        return false;
    }
    // 16. The battle steps.
    Step(16);
    root.UpdateUnitRadii();
    StepWarPlanner(frameElapsed);
    StepWarUnitsAi(elapsed);
    root.StepCombatCycle(elapsed);
    root.StepUnitMotion(elapsed);
    root.StepUnitLosses(elapsed);
    DropLeftPointers(root);
    DropLeftFromSelection(root);
    // 17. A vanished battle base.
    Step(17);
    if (battle_field::GetBattleBaseId(battle) >= kWarBaseLimit || battle_field::GetBattleBaseId(battle) < 0) {
        root.CancelCommand(true);
        if (root.unitCmdWin.IsOpen()) root.CloseUnitCmdWindow();
        root.overFlag = 1;
        FadeOutScreenAndWait(kWarFieldFade);
        return true;
    }
    // 18. The field steps.
    Step(18);
    root.StepCamps();
    root.CheckBattleEnd();
    root.RemoveLeftUnits();
    root.UpdateCursorGuide();
    root.UpdateBattleMarkers();
    root.StepBattleSounds();
    // 19. The announcements' voice.
    Step(19);
    if (root.voiceId != -1) root.voiceId = -1;
    // 20.
    Step(20);
    (void)root.UpdateBattleVolume();
    // 21. The start countdown.
    Step(21);
    if (root.startCounting != 0) {
        if (root.startCounter > 1) {
            root.startCounting = 0;
            root.helpPending = 1;
            root.encounterTalksPending = 1;
        }
        ++root.startCounter;
    }
    // 22.
    Step(22);
    root.AnnounceBattleEnd();
    // 23. The units' timed steps.
    Step(23);
    const auto battleTime = static_cast<std::uint32_t>(battle_field::GetBattleTime(battle));
    for (CWarUnit* unit : root.units) {
        if (unit == nullptr) break;
        StepWarUnitTimed(unit, battleTime, elapsed);
    }
    // 24. The cursor.
    Step(24);
    const int cursor = ChooseCursorKind(root);
    GetActiveFrame().layers.cursorKind = cursor;
    if (CApplication* app = GetApplication()) app->UpdateCursor();
    // 25. Siege weapons, timed statuses, projectiles.
    Step(25);
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->Update(elapsed);
    if (elapsed != 0) {
        if (CWarStatusTimers* timers = GetWarStatusTimers()) timers->Step(elapsed);
    }
    if (CWarProjectileManager* projectiles = GetWarProjectileManager()) projectiles->Step(elapsed);
    // 26. The units' damage.
    Step(26);
    for (CWarUnit* unit : root.units) {
        if (unit == nullptr) break;
        ApplyWarUnitLosses(unit);
    }
    // 27. Structure damage, the command guide, the advice.
    Step(27);
    root.ApplyPendingDamage();
    root.ShowCommandGuide();
    if (CWarAdvice* advice = GetWarAdvice()) advice->OnFrame();
    return false;
}

}  // namespace

bool UpdateWarField(std::uint32_t elapsed) {
    CWarField* root = GetWarField();
    if (root == nullptr) return true;
    // A modal box run inside a step pumps frames of its own: those frames find the update
    // already running and leave the battle alone.
    ++g_updateDepth;
    const bool result = RunWarFieldUpdate(*root, elapsed);
    --g_updateDepth;
    return result;
}

void CWarField::UpdateDeploymentScreen() {
    if (deployPhase == 0) return;
    MarkUnitsInDragBox();
    // The pointed unit's balloon; none while the battle is held or Shift is down.
    const CWarUnit* hovered = GetHoveredWarUnit();
    if (IsBattlePaused() || IsShiftKeyDown() || hovered == nullptr || hovered->record == nullptr) {
        butaiBalloon.Reset();
    } else {
        butaiBalloon.SetTarget(hovered->record);
        butaiBalloon.Open();
    }
    ShowSelectionRings();
    GetActiveFrame().layers.cursorKind = ChooseCursorKind(*this);
    if (CApplication* app = GetApplication()) app->UpdateCursor();
    // The weapons stand where the set-up put them while the units are placed.
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) weapons->Update(0);
    ShowCommandGuide();
}

void CWarField::UpdateCursorGuide() {
    const bool ctrl = IsControlKeyDown();
    const bool shift = IsShiftKeyDown();
    int kind = 0;
    if (cmdPending != 0) {
        kind = ctrl ? 5 : shift ? 4 : 1;
    } else if (command == kWarCommandMove) {
        kind = shift ? 4 : 2;
    } else if (command == kWarCommandAttack) {
        kind = shift ? 4 : 3;
    } else if (command == kWarCommandConstruct) {
        kind = 6;
    } else if (command == kWarCommandJoinGroup) {
        kind = 7;
    } else if (command == kWarCommandTactics) {
        const CGame& game = GetGameData();
        const CTactics* tactic = commandParam >= 0 && commandParam < CTactics::kCount
                                     ? &game.tactics[static_cast<std::size_t>(commandParam)]
                                     : nullptr;
        kind = 12;
        if (tactic != nullptr && StageKind() == kWarStagePass && tactic_field::GetByte(*tactic, tactic_field::kOwnAreaFlag) != 0) {
            kind = 9;
        } else if (tactic != nullptr && commandParam < kWarTacticLimit) {
            const int target = tactic_field::GetByte(*tactic, tactic_field::kTargetKind);
            const int sub = tactic_field::GetByte(*tactic, tactic_field::kTargetSecond);
            if (target == 1) kind = sub == 1 ? 8 : sub == 2 ? 9 : sub == 3 ? 10 : 12;
            if (target == 4) kind = 11;
        }
    } else if (command == kWarCommandDefection) {
        kind = 13;
    } else {
        kind = ctrl ? 5 : 0;
    }
    plates.SetFilterMode(kind);
    cursorGuide.Refresh(plates);
}

void CWarField::ApplyPendingDamage() {
    // 1. Camps.
    for (int c = 0; c < kWarCamps; ++c) {
        const int d = pendingDamage.camps[static_cast<std::size_t>(c)];
        if (d <= 0) continue;
        (void)LowerCampDurability(c, d);
        SWarVec4 at{};
        if (GetBattleCampPosition(c, &at)) (void)effectAnimeUi.StartOnCamp(-d, c);
    }
    // 2. Gate parts.
    CWarGateManager* gates = GetWarGateManager();
    for (int j = 0; j < kWarGateParts; ++j) {
        const int d = pendingDamage.gates[static_cast<std::size_t>(j)];
        if (d <= 0) continue;
        if (gates != nullptr) gates->Damage(j, d);
        const bool broken = gates == nullptr || gates->GetDurability(j) <= 0;
        if (broken) NotifyMissionsGateDestroyed(j);
        if (broken) {
            if (CWarGrid* grid = GetWarGrid()) grid->OpenGatePartCells(j);
        }
        SWarVec4 at{};
        if (HasGatePartPosition(j, &at)) {
            (void)effectAnimeUi.StartOnGate(-d, j);
            if (broken) (void)PlaySe3D(kWarGateBreakSound, at.x, at.y, at.z);
        }
        if (!broken || GetBattleSceneWin() == nullptr) continue;
        SWarVec4 from{};
        SWarVec4 to{};
        CWarGrid* grid = GetWarGrid();
        if (grid == nullptr || !GetBattleCampPosition(0, &from) || !GetBattleCampPosition(1, &to)) continue;
        CWarPath breachPath;
        const bool open = grid->SearchPath(breachPath, static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(from.z),
                                           static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.z), nullptr,
                                           kWarBreachSearchFlags, nullptr);
        breachPath.ClearAll();
        if (!open) continue;
        // The side that breached: side 1 against a player on side 0, the player's own side 1,
        // side 0 without a player's unit.
        const int credited = FindPlayerWarUnit() != nullptr ? 1 : 0;
        CWarUnit* unit = FindNearestWarUnitAtCamp(j + 8, credited);
        float corner[4] = {};
        if (unit == nullptr && GetGatePartCorner(j, corner)) unit = FindNearestWarUnitOfSide(credited, corner[0], corner[2]);
        breachUnit = unit;
    }
    // 3. The music cues of a field stage.
    const int kind = StageKind();
    if (kind >= kWarFieldStageFirst && kind <= kWarFieldStageLast) {
        if (CBattleBase* base = GetCurrentBattleBase()) battle_base_field::ClearMusicCues(*base);
    }
    // 4. Siege weapons.
    if (CWarHeikiManager* weapons = GetWarHeikiManager()) {
        for (int k = 0; k < kWarSiegeWeapons; ++k) {
            const int d = pendingDamage.weapons[static_cast<std::size_t>(k)];
            if (d <= 0) continue;
            weapons->Damage(k, d);
            if (weapons->IsPlaced(k)) (void)effectAnimeUi.StartOnHeiki(-d, k);
        }
    }
    // 5.
    pendingDamage = PendingDamage{};
}

bool CWarField::UpdateBattleVolume() {
    const bool down = IsBattlePaused() || headerWin.pauseByte != 0 || IsBattleOver() || IsSocialWndShown() || IsStrategyFrameHeld();
    volume += down ? -kWarVolumeStep : kWarVolumeStep;
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (CWarUnit* unit : units) {
        if (unit == nullptr) break;
        SetWarUnitSoundLevel(unit, volume);
    }
    CSeManager* se = GetActiveSeManager();
    // The siege weapons' voices at the level, each over the volume it was started with.
    if (const CWarHeikiManager* weapons = GetWarHeikiManager(); weapons != nullptr && se != nullptr) {
        for (const SWarHeikiEntry& e : weapons->entries)
            if (e.sound != 0) (void)se->SetSeLevel(static_cast<std::uint32_t>(e.sound), volume);
    }
    if (CWarEffectChains* chains = GetWarEffectChains()) chains->UpdateSoundVolumes(volume);
    // The ambience is let go once it no longer plays; both looping battle sounds at the level.
    if (battleSounds[0] != 0 && (se == nullptr || !IsSePlaying(static_cast<std::uint32_t>(battleSounds[0])))) battleSounds[0] = 0;
    if (se != nullptr) {
        for (const std::int32_t h : battleSounds)
            if (h != 0) (void)se->SetSeVolume(static_cast<std::uint32_t>(h), volume);
    }
    return true;
}
