// The six buttons of the player officer's on-map command window (controls 374-379): what each
// starts for the player's officer.
#pragma once

void OnPlayerTownCommandA();
void OnPlayerTownCommandB();
void OnPlayerPartyCommand();
void OnPlayerMoveCommand();
// Stops the march of the army the player's officer is in at its current road node; with an
// accompanying officer the player is asked first.
void OnPlayerHaltCommand();
// The information list of the player's officer alone, his row marked (modal).
void OnPlayerInfoList();
// The first of the 1000 armies that holds the player's officer; -1 none.
[[nodiscard]] int FindPlayerGunzeiId();
