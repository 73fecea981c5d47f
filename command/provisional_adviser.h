// Provisional until the command rules build the candidate lists by post (no work filed for them yet): the
// officer who speaks a notice of a kind. Kinds 0, 4 and 7 give the player's officer; every other kind gives
// officer B (as when no candidate stands).
#pragma once

[[nodiscard]] int PickAdviserBushou(int officerA, int officerB, int value, int kind);
