/*
 * Bounds-checked reads of a turn's city tables, the date tests for personnel decisions, and the
 * transfer queue, whose two lists must keep equal length and order.
 */
#include <cstddef>

#include "command/force_ai_personnel.h"
#include "data/game.h"
#include "rules/player.h"
#include "rules/record_ids.h"

int SForceAiTurn::ThreatOf(int cityId) const {
    if (cityId < 0 || static_cast<std::size_t>(cityId) >= cityThreat.size()) return 0;
    return cityThreat[static_cast<std::size_t>(cityId)];
}

int SForceAiTurn::FrontOf(int cityId) const {
    if (cityId < 0 || static_cast<std::size_t>(cityId) >= cityFront.size()) return 3;
    return cityFront[static_cast<std::size_t>(cityId)];
}

bool IsPlayerBushouAway() {
    const CBushou* p = GetPlayerBushou();
    return p != nullptr && p->GetLocationKind() == 1;
}

// The division holds the result for three days running: force 3 passes on days 81 to 83, as 3 + 27
// = 30, and again 90 days later.
bool IsForcePersonnelDay(int forceId) {
    const int day = GetGameData().GetDayCount();
    return (forceId + day / 3) % 30 == 0;
}

void STransferQueue::Queue(int officerId, int cityId) {
    if (FindBushou(officerId) == nullptr || FindCity(cityId) == nullptr) return;
    for (std::size_t i = 0; i < cities.size(); ++i)
        if (cities[i] == cityId) {
            // Both inserts use the same index, which keeps each officer paired with his city; the
            // newest move to a city stands first in its group.
            officers.insert(officers.begin() + static_cast<std::ptrdiff_t>(i), officerId);
            cities.insert(cities.begin() + static_cast<std::ptrdiff_t>(i), cityId);
            return;
        }
    officers.push_back(officerId);
    cities.push_back(cityId);
}

void STransferQueue::Clear() {
    officers.clear();
    cities.clear();
}
