// Changing an army's make-up as a whole: splitting units off into a new army, sending an army or
// some of its units into a city, forming the army an officer takes the field in, and keeping an
// army's order letter in step with its target.
#pragma once

#include <vector>

class CBushou;
class CButai;

// Forms a new army from the listed units of the army. The first ten listed units fill the new
// army's slots; any further units stay in the old army as they were.
void SplitGunzei(int armyId, const std::vector<CButai*>& units);
// Sends the whole army into the city (0-59) or, for 60 and up, into the nearest city of its
// force: the units' members become residents of the city and the units are dissolved, the one
// of the leader last.
void SendGunzeiToCity(int armyId, int cityId, bool quiet, bool speak);
// The same for the listed units of the army only, in list order.
void SendButaiToCity(int armyId, const std::vector<CButai*>& units, int cityId);
// The army's order mode and, unless the player's officer leads it under another's orders, its
// order letter (2160 + army) follow its target.
void UpdateGunzeiOrderLetter(int armyId);
// The army formed (or the officer's own journey army off the map, reused) for the officer at the
// position, heading for army targetArmyId when 0-999, else for the place; -1 when none is free.
int FormGunzeiForBushou(int officerId, int x, int z, int placeIndex, bool startAction, int targetArmyId);
int FormGunzeiForBushouToCity(int officerId, int x, int z, int cityId);
// FormGunzeiForBushou at the officer's present city, else at his journey army's current node.
int FormGunzeiAtBushou(int officerId, int placeIndex, bool startAction, int targetArmyId);
// Puts the officers (and the player's officer first, with withPlayer) under the letter.
void GiveGunzeiLetterToBushous(const std::vector<CBushou*>& officers, bool withPlayer, int letterId);
// The letter kind (50-56) of an army order of the officer at the target (a place 0-2499, or 2500
// + an army id), with its order mode (1-4) in mode; -1 and -1 for a target no order is for.
[[nodiscard]] int GetGunzeiOrderLetterKind(int officerId, int target, int* mode);
