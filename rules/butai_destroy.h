// The end of a unit: everything it carried goes back to the world in a fixed order (food,
// equipment and soldiers to its home city, captives to freedom, its place in its battle and its
// army, a new leader for the army and the battle side, its officers on their way home); an army
// left without units is dissolved.
#pragma once

// Destroys the unit (a free unit or a bad id does nothing); the notice enables the army's history
// entry and the player's message when the army is dissolved.
void DestroyButai(int unitId, bool withNotice);
// Every unit of the force's cities, the units that lead no army first, each list in id order.
void DestroyForceButai(int forceId);
