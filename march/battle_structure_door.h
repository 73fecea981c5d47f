// The battle's orders to the gates of the battle stage's structures.
#pragma once

// Opens (open true) or shuts the door of the structure in the stage's battle structure slot
// 0-11; a new order starts the door's swing from its beginning. Other slots and empty slots
// are ignored.
void SetBattleStructureDoor(int slot, bool open);
