// Provisional: the reset of the march before a game is set up or loaded. This is the least the
// game needs until the march logic lands: the armies' and places' map state and the battlefields
// are all that exists of the march, and they go back to empty.
#pragma once

// Every army map object loses its flags and its states, every place its flags and what a save
// gave it, and the battlefield manager its battlefields and the pending battle of the player's army.
void RebuildMarchState();
