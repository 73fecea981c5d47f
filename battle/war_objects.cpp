// The per-battle objects: their creation in the table's order, their freeing in the reverse
// order, and the least of their steps.
#include "battle/war_objects.h"

#include <cstddef>

#include "app/game_heap.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"

namespace {

// Owns one instance of each per-battle object and hands it out through a getter that gives null
// while there is none. CreateWarObjects fills the empty slots and DestroyWarObjects frees them in
// reverse, between them spanning several battles. The effect slots are the exception: they are
// created apart, for a single battle.
CWarFigureExpiry* g_figureExpiry = nullptr;
CWarEffectChains* g_effectChains = nullptr;
CWarMissionState* g_missionState = nullptr;
CWarUnitTimers* g_unitTimers = nullptr;
CWarOperate* g_warOperate = nullptr;
CWarGrid* g_warGrid = nullptr;
CWarPlanner* g_planner = nullptr;
CWarAreaGrid* g_areaGrid = nullptr;
CWarProjectileManager* g_projectiles = nullptr;
CWarHeikiManager* g_heiki = nullptr;
CWarStatusTimers* g_statusTimers = nullptr;
CWarBlockAreas* g_blockAreas = nullptr;
CWarGateManager* g_gates = nullptr;
CWarCampFlags* g_campFlags = nullptr;
CWarAdvice* g_advice = nullptr;
CWarEffectSlots* g_effectSlots = nullptr;
// The advice object a test asked for, outside the game heap.
CWarAdvice g_testAdvice;

// Fills an empty slot and leaves a filled one alone, so a repeated creation neither leaks nor
// replaces an object. The slot can stay null when the heap has no room.
template <class T>
void CreateWarObject(T*& slot) {
    if (slot == nullptr) slot = GameNew<T>();
}

// The slot is nulled after the delete, so the getters report no object and a later creation builds
// a new one.
template <class T>
void FreeWarObject(T*& slot) {
    GameDelete(slot);
    slot = nullptr;
}

}  // namespace




CWarFigureExpiry* GetWarFigureExpiry() { return g_figureExpiry; }
CWarEffectChains* GetWarEffectChains() { return g_effectChains; }
CWarMissionState* GetWarMissionState() { return g_missionState; }
CWarUnitTimers* GetWarUnitTimers() { return g_unitTimers; }
CWarOperate* GetWarOperate() { return g_warOperate; }
CWarGrid* GetWarGrid() { return g_warGrid; }
CWarPlanner* GetWarPlanner() { return g_planner; }
CWarAreaGrid* GetWarAreaGrid() { return g_areaGrid; }
CWarProjectileManager* GetWarProjectileManager() { return g_projectiles; }
CWarHeikiManager* GetWarHeikiManager() { return g_heiki; }
CWarStatusTimers* GetWarStatusTimers() { return g_statusTimers; }
CWarBlockAreas* GetWarBlockAreas() { return g_blockAreas; }
CWarGateManager* GetWarGateManager() { return g_gates; }
CWarCampFlags* GetWarCampFlags() { return g_campFlags; }
CWarAdvice* GetWarAdvice() { return g_advice; }
CWarEffectSlots* GetWarEffectSlots() { return g_effectSlots; }

void CreateWarObjects() {
    CreateWarObject(g_figureExpiry);
    CreateWarObject(g_effectChains);
    CreateWarObject(g_missionState);
    // Runs on a repeated call as well: the object is kept but its state starts afresh. The same
    // goes for the unit timers and the advice.
    if (g_missionState != nullptr) (void)g_missionState->Reset();
    CreateWarObject(g_unitTimers);
    if (g_unitTimers != nullptr) g_unitTimers->Clear();
    CreateWarObject(g_warOperate);
    (void)CWarViewSettings::Create();
    CreateWarObject(g_warGrid);
    CreateWarObject(g_planner);
    CreateWarObject(g_areaGrid);
    CreateWarObject(g_projectiles);
    CreateWarObject(g_heiki);
    CreateWarObject(g_statusTimers);
    CreateWarObject(g_blockAreas);
    CreateWarObject(g_gates);
    CreateWarObject(g_campFlags);
    CreateWarObject(g_advice);
    if (g_advice != nullptr) g_advice->Reset();
}

void DestroyWarObjects() {
    if (g_advice != nullptr) g_advice->Reset();
    // The test object is a static and did not come from the game heap, so it must be unhooked
    // before the free below.
    if (g_advice == &g_testAdvice) g_advice = nullptr;
    FreeWarObject(g_advice);
    FreeWarObject(g_campFlags);
    FreeWarObject(g_gates);
    FreeWarObject(g_blockAreas);
    FreeWarObject(g_statusTimers);
    FreeWarObject(g_heiki);
    FreeWarObject(g_projectiles);
    FreeWarObject(g_areaGrid);
    FreeWarObject(g_planner);
    FreeWarObject(g_warGrid);
    CWarViewSettings::Destroy();
    FreeWarObject(g_warOperate);
    FreeWarObject(g_unitTimers);
    FreeWarObject(g_missionState);
    FreeWarObject(g_effectChains);
    FreeWarObject(g_figureExpiry);
    // Covers a mode destroyed while its battle was never reset.
    DestroyWarEffectSlots();
}

void SetBattleAdvicePresent(bool present) {
    // Unhooking first makes a repeated request start from a fresh test object. An advice object
    // from the heap is left in place, even when false is passed.
    if (g_advice == &g_testAdvice) g_advice = nullptr;
    if (!present || g_advice != nullptr) return;
    g_testAdvice = CWarAdvice{};
    g_advice = &g_testAdvice;
}

void CreateWarEffectSlots() { CreateWarObject(g_effectSlots); }

void DestroyWarEffectSlots() {
    // The effects have to be released while the object that tracks them still exists.
    if (g_effectSlots != nullptr) g_effectSlots->ReleaseAll();
    FreeWarObject(g_effectSlots);
}
