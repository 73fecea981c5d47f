/*
 * Works out an officer's starting gauge in a corps from his ties to the ruler of the corps' force.
 * Invalid ids, a missing record or the ruler himself give 0, and a close relation gives 100
 * outright.
 */
#include "command/initial_gauge.h"

#include <algorithm>

#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/address_forms.h"
#include "rules/bushou_values.h"
#include "rules/record_ids.h"

namespace {

constexpr int kCloseLevel = 7;
constexpr int kCloseGauge = 100;
constexpr int kDistanceCap = 75;
constexpr int kGaugeCap = 100;

}  // namespace

int GetInitialBushouGauge(int officerId, int corpsId) {
    if (officerId < 0 || officerId >= CBushou::kCount || corpsId < 0 || corpsId >= CGundan::kCount) return 0;
    const CGame& game = GetGameData();
    const CGundan& corps = game.gundans[static_cast<std::size_t>(corpsId)];
    if (corps.forceId >= CForce::kCount) return 0;
    const int rulerId = game.forces[corps.forceId].rulerId;
    const CBushou* officer = FindBushou(officerId);
    const CBushou* ruler = FindBushou(rulerId);
    if (officer == nullptr || ruler == nullptr || rulerId == officerId) return 0;
    if (GetBushouRelationLevelById(static_cast<std::uint32_t>(officerId), static_cast<std::uint32_t>(rulerId)) >= kCloseLevel)
        return kCloseGauge;
    const int distance = std::clamp(GetBushouCompatibilityDistance(officer, ruler), 0, kDistanceCap);
    // Runs from 100 at distance 0 down to 75 at the cap; distance 40 gives 86. The result
    // therefore never falls below 75.
    const int byCompatibility = 75 + (kDistanceCap - distance) / 3;
    // Half the present gauge, rounded up, on top of 50: 61 gives 81.
    const int byGauge = 50 + (std::min<int>(officer->gauge, kGaugeCap) + 1) / 2;
    return std::max(byCompatibility, byGauge);
}
