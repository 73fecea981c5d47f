// The note of the player's fame spreading (see provisional_player_fame.h).
#include "rules/provisional_player_fame.h"

#include <string>

#include "app/call_log.h"

void SpreadPlayerFame(int winner, std::span<const int> witnesses, int level, int renownIndex) {
    RecordCall("SpreadPlayerFame " + std::to_string(winner) + " " + std::to_string(level) + " " + std::to_string(renownIndex) +
               " " + std::to_string(witnesses.size()));
}
