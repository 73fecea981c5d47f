// Stand-in until the visit command of the map windows is built: the game's selected officer that
// a letter's or a quest's window sets, and the visit of that officer. Each visit records
// "RunHoumonCommandFromMap <selected officer>" in the call log and visits nobody.
#pragma once

void SetMapSelectedBushou(int officerId);
[[nodiscard]] int GetMapSelectedBushou();
void RunHoumonCommandFromMap();
