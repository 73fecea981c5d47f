/*
 * Chooses the speaker by kind alone; officerA and value have no effect.
 */
#include "command/provisional_adviser.h"

#include "rules/player.h"

int PickAdviserBushou(int /*officerA*/, int officerB, int /*value*/, int kind) {
    if (kind == 0 || kind == 4 || kind == 7) return GetPlayerBushouId();
    return officerB;
}
