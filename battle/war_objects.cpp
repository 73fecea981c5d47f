// The per-battle objects: their creation in the table's order, their freeing in the reverse
// order, and the least of their steps.
#include "battle/war_objects.h"

#include <cstddef>

#include "app/call_log.h"
#include "app/game_heap.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"

namespace {

CWarFigureExpiry* g_figureExpiry = nullptr;
CWarEffectChains* g_effectChains = nullptr;
CWarMissionState* g_missionState = nullptr;
CWarUnitTimers* g_unitTimers = nullptr;
CWarOperate* g_warOperate = nullptr;
CWarViewSettings* g_viewSettings = nullptr;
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

template <class T>
void CreateWarObject(T*& slot) {
    if (slot == nullptr) slot = GameNew<T>();
}

template <class T>
void FreeWarObject(T*& slot) {
    GameDelete(slot);
    slot = nullptr;
}

}  // namespace

void CWarEffectChains::Reset(int chain, bool /*resume*/) {
    if (chain >= 0 && chain < kChains) active[static_cast<std::size_t>(chain)] = 0;
}
void CWarEffectChains::Stop(int chain) {
    if (chain >= 0 && chain < kChains) active[static_cast<std::size_t>(chain)] = 0;
}
void CWarEffectChains::Advance(int /*chain*/, std::uint32_t /*elapsed*/) { RecordCall("CWarEffectChains::Advance"); }
void CWarEffectChains::UpdateSounds(int /*chain*/) {}
void CWarEffectChains::SetLevel(float /*volume*/) {}

void CWarUnitTimers::Start() { counters.fill(0); }
void CWarUnitTimers::Step(std::uint32_t frameElapsed) {
    for (std::int32_t& c : counters) c += static_cast<std::int32_t>(frameElapsed);
}

void CWarOperate::Step() {
    CWarMode* mode = GetWarMode();
    if (mode == nullptr) return;
    if (mode->state == kWarStateRun) {
        if (CWarField* root = GetWarField()) root->UpdateInput();
    }
    if (mode->state == kWarStateEnd) StartBattleResult(*mode);
    if (mode->state == kWarStateWaitInput) mode->doneFlag = 1;
}

void CWarProjectileManager::OpenLineBatch(int /*quads*/, int /*lines*/) { batchOpen = 1; }
void CWarProjectileManager::ReleaseLineBatch() { batchOpen = 0; }
bool CWarProjectileManager::Register() {
    registered = 1;
    return true;
}
void CWarProjectileManager::Unregister() { registered = 0; }
void CWarProjectileManager::Step(std::uint32_t /*elapsed*/) { RecordCall("CWarProjectileManager::Step"); }
void CWarProjectileManager::Clear() { clocks.fill(0); }

void CWarHeikiManager::PlaceWeapons() {}
void CWarHeikiManager::FinishPlacement() {}
void CWarHeikiManager::Update(std::uint32_t /*elapsed*/) { RecordCall("CWarHeikiManager::Update"); }
void CWarHeikiManager::Damage(int weapon, int amount) {
    (void)weapon;
    (void)amount;
    RecordCall("CWarHeikiManager::Damage");
}
bool CWarHeikiManager::IsPlaced(int weapon) const {
    return weapon >= 0 && weapon < kEntries && placed[static_cast<std::size_t>(weapon)] != 0;
}
void CWarHeikiManager::Clear() { placed.fill(0); }


void CWarBlockAreas::Empty() { areas.fill(Area{}); }
void CWarBlockAreas::Setup() {}
bool CWarBlockAreas::ContainsCell(int cx, int cz) const {
    for (const Area& a : areas) {
        int hx = 0;
        int hz = 0;
        if (a.kind == 2) {
            hx = 17;
            hz = 7;
        } else if (a.kind == 3) {
            hx = 8;
            hz = 4;
        } else {
            continue;
        }
        if (cx >= a.cx - hx && cx <= a.cx + hx && cz >= a.cz - hz && cz <= a.cz + hz) return true;
    }
    return false;
}

void CWarGateManager::PrepareGates() {}
bool CWarGateManager::IsPartCell(int part, int cx, int cz) const {
    if (part < 0 || part >= kParts || exists[static_cast<std::size_t>(part)] == 0) return false;
    const auto& c = cells[static_cast<std::size_t>(part)];
    return cx >= c[0] && cx <= c[1] && cz >= c[2] && cz <= c[3];
}
bool CWarGateManager::GetPartBounds(int part, std::array<float, 4>* front, std::array<float, 4>* normal) const {
    if (part < 0 || part >= kParts || exists[static_cast<std::size_t>(part)] == 0) return false;
    if (front != nullptr) *front = fronts[static_cast<std::size_t>(part)];
    if (normal != nullptr) *normal = normals[static_cast<std::size_t>(part)];
    return true;
}
void CWarGateManager::Update() { RecordCall("CWarGateManager::Update"); }
void CWarGateManager::Damage(int part, int amount) {
    if (part < 0 || part >= kParts) return;
    std::int32_t& d = durability[static_cast<std::size_t>(part)];
    d = d > amount ? d - amount : 0;
}
int CWarGateManager::GetDurability(int part) const {
    return part >= 0 && part < kParts ? durability[static_cast<std::size_t>(part)] : 0;
}

void CWarAdvice::Reset() { endFlags.fill(0); }
void CWarAdvice::Step() { RecordCall("CWarAdvice::Step"); }

void CWarEffectSlots::Step(std::uint32_t /*elapsed*/) { RecordCall("CWarEffectSlots::Step"); }
void CWarEffectSlots::ReleaseAll() { kept = 0; }

CWarFigureExpiry* GetWarFigureExpiry() { return g_figureExpiry; }
CWarEffectChains* GetWarEffectChains() { return g_effectChains; }
CWarMissionState* GetWarMissionState() { return g_missionState; }
CWarUnitTimers* GetWarUnitTimers() { return g_unitTimers; }
CWarOperate* GetWarOperate() { return g_warOperate; }
CWarViewSettings* GetWarViewSettings() { return g_viewSettings; }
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
    if (g_missionState != nullptr) g_missionState->Init();
    CreateWarObject(g_unitTimers);
    CreateWarObject(g_warOperate);
    CreateWarObject(g_viewSettings);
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
    FreeWarObject(g_viewSettings);
    FreeWarObject(g_warOperate);
    FreeWarObject(g_unitTimers);
    FreeWarObject(g_missionState);
    FreeWarObject(g_effectChains);
    FreeWarObject(g_figureExpiry);
    DestroyWarEffectSlots();
}

void SetBattleAdvicePresent(bool present) {
    if (g_advice == &g_testAdvice) g_advice = nullptr;
    if (!present || g_advice != nullptr) return;
    g_testAdvice = CWarAdvice{};
    g_advice = &g_testAdvice;
}

void CreateWarEffectSlots() { CreateWarObject(g_effectSlots); }

void DestroyWarEffectSlots() {
    if (g_effectSlots != nullptr) g_effectSlots->ReleaseAll();
    FreeWarObject(g_effectSlots);
}

bool IsWallRampSiteAt(float /*x*/, float /*z*/, int /*side*/) { return true; }
bool HasGateRamFacingAt(float /*x*/, float /*z*/, int /*side*/) { return true; }
bool CanPlaceSiegeWeaponAt(float /*x*/, float /*z*/, int /*side*/) { return true; }
bool GetGatePartCorner(int part, float* out) {
    const CWarGateManager* gates = GetWarGateManager();
    std::array<float, 4> front{};
    if (gates == nullptr || !gates->GetPartBounds(part, &front, nullptr)) return false;
    for (std::size_t k = 0; k < 4; ++k) out[k] = front[k];
    return true;
}

bool DidCrossGatePart(const float from[3], const float to[3], int part) {
    const CWarGateManager* gates = GetWarGateManager();
    std::array<float, 4> corner{};
    std::array<float, 4> normal{};
    if (gates == nullptr || !gates->GetPartBounds(part, &corner, &normal)) return false;
    const float a = (from[0] - corner[0]) * normal[0] + (from[2] - corner[2]) * normal[2];
    const float b = (to[0] - corner[0]) * normal[0] + (to[2] - corner[2]) * normal[2];
    return (a < 0.0f) != (b < 0.0f);
}
