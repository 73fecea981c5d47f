/*
 * Plays the newest column request on both button groups at once; requests made between two calls
 * collapse, so after Show then Hide only the closing plays.
 */
#include "events/match/match_columns.h"

#include "events/match/match_windows.h"

namespace event_match {

void FollowCommandColumns(const SCommandColumns& columns, int* seen, ui::CPlayerButtonWinGroup& player,
                          ui::CEnemyButtonWinGroup& enemy) {
    if (*seen == columns.requests) return;
    *seen = columns.requests;
    if (columns.open) {
        player.EnableCommands();
        enemy.EnableCommands();
    } else {
        player.DisableCommands();
        enemy.DisableCommands();
    }
}

}  // namespace event_match
