// The January steps of the officers: every serving officer's gauge rises by one, and officers
// whose debut year has come enter the game, in the corps of their closest serving relative or,
// without one, as officers of no force.
#pragma once

void RaiseServingGauges();
void ProcessBushouDebut();
