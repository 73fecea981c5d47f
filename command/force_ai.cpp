// The computer forces' walk: the order of the forces, the hourly slices and the direct calls.
#include "command/force_ai.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "app/call_log.h"
#include "command/force_sort_context.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/city_front.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/gundan_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kForces = CForce::kCount;
constexpr int kCities = CCity::kCount;
constexpr int kOfficers = CBushou::kCount;
constexpr int kHoursPerDay = 24;
constexpr int kCycleDays = 3;
// The slices of a three-day cycle, which together cover every handler of every force.
constexpr int kCycleSlices = kCycleDays * kHoursPerDay;
constexpr std::uint8_t kEndOfOrder = 0xFF;
constexpr int kMaxStepBudget = 100;

static_assert(kForceAiHandlerCount == CGame::kForceWalkHandlers);

bool HasValidRuler(const CForce* force) {
    return force != nullptr && force->GetRulerId() >= 0 && force->GetRulerId() < kOfficers;
}

}  // namespace

CForceAi& GetForceAi() {
    static CForceAi ai;
    return ai;
}

// Handler 9 of the table decides nothing.
void CForceAi::PlanNothing() {}

void CForceAi::Reset() { *this = CForceAi{}; }

void CForceAi::StartTrace() {
    trace_.clear();
    traceOn_ = true;
}

std::vector<SForceAiStep> CForceAi::TakeTrace() { return std::exchange(trace_, {}); }

void CForceAi::StopTrace() {
    traceOn_ = false;
    trace_.clear();
}

void CForceAi::SelectForce(int forceId, int keepNotices) {
    CGame& game = GetGameData();
    if (forceId < 0 || forceId >= kForces) {
        force = nullptr;
        cities.clear();
        corps.clear();
        return;
    }
    force = &game.forces[static_cast<std::size_t>(forceId)];
    SetContextForceId(forceId);

    // The tables are indexed by the city's place in the city array, which is its id.
    if (cityThreat.size() < static_cast<std::size_t>(kCities)) cityThreat.resize(kCities, 0);
    if (cityFront.size() < static_cast<std::size_t>(kCities)) cityFront.resize(kCities, -1);
    cities.clear();
    for (int id = 0; id < kCities; ++id) {
        if (GetCityForceIdById(id) != forceId) continue;
        CCity* city = &game.cities[static_cast<std::size_t>(id)];
        cities.push_back(city);
        cityThreat[static_cast<std::size_t>(id)] = GetCityThreatLevel(city, nullptr);
        cityFront[static_cast<std::size_t>(id)] = GetCityFrontLevel(city);
    }

    isPlayerForce = 0;
    if (HasPlayerBushou() && GetPlayerForceId() == forceId) {
        if (handlerIndex == 0 && keepNotices == 0) ClearPlayerOrderNotices();
        isPlayerForce = 1;
    }

    corps.clear();
    for (int id = 0; id < CGundan::kCount; ++id)
        if (GetGundanForceIdById(id) == forceId) corps.push_back(&game.gundans[static_cast<std::size_t>(id)]);
}

void CForceAi::BuildForceOrder() {
    RecordCall("BuildForceOrder");
    GameStateBlock& s = GetGameData().state;
    if (s.dayCount % kCycleDays != 0) return;
    int qualifying = 0;
    s.ForceWalkOrder.fill(kEndOfOrder);
    for (int id = 0; id < kForces; ++id) {
        const CForce& f = GetGameData().forces[static_cast<std::size_t>(id)];
        if (!f.IsValid() || !HasValidRuler(&f) || !IsBushouRuler(FindBushou(f.GetRulerId()))) continue;
        s.ForceWalkOrder[static_cast<std::size_t>(qualifying++)] = static_cast<std::uint8_t>(id);
    }
    s.ForceWalkHandler = 0;
    s.ForceWalkBudget = static_cast<std::uint8_t>((qualifying * kForceAiHandlerCount + kCycleSlices - 1) / kCycleSlices);
}

void CForceAi::SelectWalkPosition() {
    const GameStateBlock& s = GetGameData().state;
    const std::uint8_t id = position < static_cast<std::uint32_t>(kForces) ? s.ForceWalkOrder[position] : kEndOfOrder;
    SelectForce(id < kForces ? id : kForces, 0);
}

void CForceAi::StepForces() {
    RecordCall("StepForces");
    GameStateBlock& s = GetGameData().state;
    stepBudget = std::min<int>(s.ForceWalkBudget, kMaxStepBudget);
    if (stepBudget == 0) return;
    if (s.ForceWalkHandler >= kForceAiHandlerCount) {
        // Not a point the walk can resume at: the cycle is over.
        s.ForceWalkBudget = 0;
        return;
    }
    handlerIndex = s.ForceWalkHandler;
    direct = 0;
    variant = 0;
    letterArg = -1;
    targetOfficer = -1;

    const std::uint32_t slice = static_cast<std::uint32_t>(s.hour) + (s.dayCount % kCycleDays) * kHoursPerDay;
    position = slice * static_cast<std::uint32_t>(stepBudget) / kForceAiHandlerCount;
    SelectWalkPosition();

    for (int step = 0; step < stepBudget && force != nullptr; ++step) {
        inWalk_ = true;
        RunCurrentHandler(handlerIndex);
        inWalk_ = false;
        if (++handlerIndex < kForceAiHandlerCount) continue;
        handlerIndex = 0;
        if (++position >= static_cast<std::uint32_t>(kForces)) break;
        SelectWalkPosition();
    }
    if (position < static_cast<std::uint32_t>(kForces) && force != nullptr) {
        s.ForceWalkHandler = static_cast<std::uint8_t>(handlerIndex);
        return;
    }
    s.ForceWalkBudget = 0;
}

void CForceAi::RunCurrentHandler(int index) {
    if (index < 0 || index >= kForceAiHandlerCount) return;
    const SForceAiHandler& entry = g_ForceAiHandlers[static_cast<std::size_t>(index)];
    const bool ran = HasValidRuler(force) && (entry.switchBit < 0 || !IsAiSwitchBitSet(entry.switchBit));
    if (traceOn_) {
        const GameStateBlock& s = GetGameData().state;
        trace_.push_back({s.dayCount, s.hour, force == nullptr ? -1 : force->id, index, ran, inWalk_, tracedValue_});
    }
    if (ran) (this->*entry.run)();
}

CForceAi::SSavedWalk CForceAi::SaveWalk() const {
    return {position, stepBudget, handlerIndex, letterArg, isPlayerForce, force, cities};
}

void CForceAi::RestoreWalk(SSavedWalk saved) {
    position = saved.position;
    stepBudget = saved.stepBudget;
    handlerIndex = saved.handlerIndex;
    letterArg = saved.letterArg;
    isPlayerForce = saved.isPlayerForce;
    force = saved.force;
    cities = std::move(saved.cities);
}

bool CForceAi::RunForce(int forceId, int letterId) {
    if (forceId < 0 || forceId >= kForces) return false;
    SSavedWalk saved = SaveWalk();
    letterArg = letterId;
    direct = 0;
    variant = 0;
    targetOfficer = -1;
    SelectForce(forceId, 0);
    for (int index = 0; index < kForceAiHandlerCount && force != nullptr; ++index) RunCurrentHandler(index);
    RestoreWalk(std::move(saved));
    return false;
}

bool CForceAi::RunHandler(int forceId, int index, int value, int directFlag, int keepNotices, int variantValue) {
    if (forceId < 0 || forceId >= kForces || index < 0 || index >= kForceAiHandlerCount) return false;
    SSavedWalk saved = SaveWalk();
    direct = static_cast<std::uint8_t>(directFlag);
    variant = static_cast<std::uint8_t>(variantValue);
    targetOfficer = -1;
    letterArg = -1;
    SelectForce(forceId, keepNotices);
    tracedValue_ = value;
    if (force != nullptr) RunCurrentHandler(index);
    tracedValue_ = 0;
    RestoreWalk(std::move(saved));
    direct = 0;
    variant = 0;
    return false;
}

bool CForceAi::RunRedistribution(int forceId, int officerId, int value) {
    (void)value;
    if (forceId < 0 || forceId >= kForces) return false;
    SSavedWalk saved = SaveWalk();
    direct = 1;
    variant = 0;
    targetOfficer = officerId;
    letterArg = -1;
    SelectForce(forceId, 1);
    if (force != nullptr) RunCurrentHandler(1);
    RestoreWalk(std::move(saved));
    direct = 0;
    targetOfficer = -1;
    return false;
}
