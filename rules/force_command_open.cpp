/*
 * Works out the day on which a force's class of commands opens and compares it with the day
 * counter; kinds outside the four classes skip the calculation.
 */
#include "rules/force_command_open.h"

#include <algorithm>

#include "data/force.h"
#include "data/game.h"
#include "rules/command_state.h"
#include "rules/force_judgements.h"
#include "rules/random.h"
#include "rules/record_ids.h"

bool IsForceCommandOpen(int forceId, int kind, int* daysLeft) {
    if (daysLeft != nullptr) *daysLeft = 0;
    const CForce* force = FindForce(forceId);
    // daysLeft is already 0 here, so false with no days left means a missing or rulerless force,
    // not a wait.
    if (force == nullptr || !force->HasRuler()) return false;
    // The start days of the four classes, by game level 0-2.
    static constexpr int kBase[4][3] = {{270, 180, 90}, {180, 120, 60}, {180, 90, 0}, {180, 180, 180}};
    int group = -1;
    switch (kind) {
        case 80: group = 0; break;
        case 6:
        case 12: group = 1; break;
        case 9: group = 2; break;
        case 20:
        case 24:
        case 25:
        case 27: group = 3; break;
        default: return true;
    }
    const int level = std::clamp(GetGameLevel(), 0, 2);
    // Kind 6 at level 1 with threat class 1 gives 120 + 60 + a draw of 0 to 29, so it opens on day
    // 180 to 209.
    const int start = kBase[group][level] + 30 * (3 - GetForceThreatClass(force)) + SeededRandom(30, 65535, forceId, 0, 0, 0, 0);
    const int today = GetGameData().GetDayCount();
    if (today >= start) return true;
    if (daysLeft != nullptr) *daysLeft = start - today;
    return false;
}
