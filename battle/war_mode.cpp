// The battle mode's controller and the unit figures (provisional; see war_mode.h).
#include "battle/war_mode.h"

#include <cstddef>
#include <memory>
#include <optional>

#include "battle/provisional_unit_figure_models.h"
#include "battle/provisional_unit_models.h"
#include "data/game.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"

namespace {

std::optional<CWarMode> g_warMode;
CWarOperate g_warOperate;
bool g_unitModels = false;
bool g_battleAdvice = false;

}  // namespace

CWarMode* GetWarMode() { return g_warMode ? &*g_warMode : nullptr; }

void CreateWarMode() {
    if (!g_warMode) g_warMode.emplace();
}

void DestroyWarMode() { g_warMode.reset(); }

void ResetWarMode() {
    if (!g_warMode) return;
    const int resets = g_warMode->resets + 1;
    *g_warMode = CWarMode{};
    g_warMode->resets = resets;
    // Back to idle: the map's camera module, anew, at the next switch.
    RequestViewModule(kViewModuleMap, true);
}

void UpdateWarMode() {
    if (!g_warMode || g_warMode->nextState < 0) return;
    g_warMode->state = g_warMode->nextState;
    g_warMode->nextState = -1;
    // The start state: the battle's camera module, anew, at the next switch.
    if (g_warMode->state == kWarStateStart) RequestViewModule(kViewModuleBattle, true);
}

bool IsWarModeClosed() { return g_warMode && g_warMode->state == kWarStateClosed; }

bool IsWarRunning() { return g_warMode && g_warMode->state == kWarStateRun; }

bool IsCityInRunningBattle(int cityId) {
    constexpr int kSides = 2;
    constexpr unsigned kSideSlots = 10;
    if (!IsWarRunning() || cityId < 0 || cityId >= CCity::kCount) return false;
    const int base = g_warMode->battleBase;
    if (base < 0 || base >= CBattleBase::kCount) return false;
    const CGame& game = GetGameData();
    for (int side = 0; side < kSides; ++side) {
        for (unsigned n = 0; n < kSideSlots; ++n) {
            const int unit = game.battleBases[static_cast<std::size_t>(base)].GetSideButaiId(side, n);
            if (unit >= 0 && unit < CButai::kCount && game.butais[static_cast<std::size_t>(unit)].cityId == cityId)
                return true;
        }
    }
    return false;
}

int GetScenarioNumber() {
    const int scenario = GetGameData().state.scenarioNo;
    return scenario < CScenario::kIdLimit ? scenario : -1;
}

namespace {
bool g_warFieldPresent = false;
CWarField g_warField;
}  // namespace

CWarField* GetWarField() { return g_warFieldPresent ? &g_warField : nullptr; }

void SetWarFieldPresent(bool present) {
    g_warFieldPresent = present;
    g_warField.Reset();
}

// Built anew in place: every field back to its default, and no pointer of the table outlives it.
void CWarField::Reset() {
    std::destroy_at(this);
    std::construct_at(this);
}

void ResetBattleAdvice() {}

bool HasBattleAdvice() { return g_battleAdvice; }
void SetBattleAdvicePresent(bool present) { g_battleAdvice = present; }

bool IsGuidedScenario() {
    const int scenario = GetGameData().state.scenarioNo;
    return scenario == 51 || scenario == 53;
}

CWarOperate& GetWarOperate() { return g_warOperate; }

bool CreateUnitModelSystem() {
    CreateUnitModelManager();
    // The army figures' models, once; an archive without them leaves the figures undrawn.
    if (!IsUnitModelSystemCreated()) (void)LoadUnitFigureModels();
    g_unitModels = true;
    return true;
}

void DestroyUnitModelSystem() {
    ReleaseUnitFigureModels();
    DestroyUnitModelManager();
    g_unitModels = false;
}
bool IsUnitModelSystemCreated() { return g_unitModels; }
// The stage render set's lights and fog are refreshed first, for the figures and everything after.
void UpdateUnitModels() {
    if (StageRenderSet* renderSet = GetStageRenderSet(); renderSet != nullptr) renderSet->Update();
}

void ResetWarModeState() {
    g_warMode.reset();
    g_warOperate = CWarOperate{};
    ReleaseUnitFigureModels();
    DestroyUnitModelManager();
    g_unitModels = false;
    g_battleAdvice = false;
    SetWarFieldPresent(false);
}
