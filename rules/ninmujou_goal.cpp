/*
 * Compares the mission values of a letter's first officer with a threshold chosen by the letter's
 * kind.
 */
#include "rules/ninmujou_goal.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/record_ids.h"

bool IsNinmujouAchieved(const CNinmujou* letter) {
    if (letter == nullptr) return false;
    const CBushou* holder = FindBushou(letter->GetBushouId(0));
    if (holder == nullptr) return false;
    const int kind = letter->letterKind;
    switch (kind) {
        case 0: case 1: case 2: case 11: case 12: case 25: {
            // Both sides are held to -1..32767 before the comparison, so anything below -1 counts
            // as equal: progress -5 against goal -3 becomes -1 >= -1 and is reached.
            const int progress = std::clamp(holder->GetMissionValue(1), -1, 32767);
            const int goal = std::clamp(static_cast<int>(letter->goalWord[0]), -1, 32767);
            return progress >= goal;
        }
        case 20: case 21: case 22: case 23: return holder->GetMissionValue(0) >= 0;
        case 30: case 31: case 32: case 33: case 34: case 35: return holder->GetMissionValue(0) >= 1;
        default: return false;
    }
}

bool IsNinmujouAchievedById(int letterId) {
    if (letterId < 0 || letterId >= CNinmujou::kCount) return false;
    return IsNinmujouAchieved(&GetGameData().ninmujous[static_cast<std::size_t>(letterId)]);
}
