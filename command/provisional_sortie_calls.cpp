/*
 * Keeps one standing order per army in a static array indexed by army id, so the functions that
 * take an id check it with IsArmy before touching an entry.
 */
#include "command/provisional_sortie_calls.h"

#include <array>
#include <cstddef>

#include "data/gunzei.h"

namespace {

std::array<SGunzeiStandingOrder, CGunzei::kCount>& Orders() {
    static std::array<SGunzeiStandingOrder, CGunzei::kCount> orders;
    return orders;
}

bool IsArmy(int armyId) { return armyId >= 0 && armyId < CGunzei::kCount; }

}  // namespace

void SetGunzeiOrder(int armyId, int mode, const STargetRef& target) {
    if (!IsArmy(armyId) || mode < 0 || mode > 7) return;
    Orders()[static_cast<std::size_t>(armyId)] = {mode, target};
}

void ClearGunzeiOrder(int armyId) {
    // The empty braces restore the member defaults, so the mode becomes 255, not 0.
    if (IsArmy(armyId)) Orders()[static_cast<std::size_t>(armyId)] = {};
}

// Returns a copy; an id out of range looks the same as an army with a cleared order.
SGunzeiStandingOrder GetGunzeiStandingOrder(int armyId) {
    return IsArmy(armyId) ? Orders()[static_cast<std::size_t>(armyId)] : SGunzeiStandingOrder{};
}

void ClearAllGunzeiOrders() { Orders().fill({}); }
