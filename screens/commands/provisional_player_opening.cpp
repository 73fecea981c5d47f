/*
 * One run clears the start flag, after which the opening is no longer pending.
 */
#include "screens/commands/provisional_player_opening.h"

#include "screens/strategy_screen.h"
#include "sound/situation_music.h"

bool IsPlayerOpeningPending() { return FreshStartFlag; }

bool RunPlayerOpening() {
    FreshStartFlag = false;
    SetSituationMusicHoldCount(0);
    return false;
}
