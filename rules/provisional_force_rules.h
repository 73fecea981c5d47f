// Provisional until the game rules build the release of an officer from his post (no work filed for it yet):
// the corps rule that the founding of a force calls before a leaving leader's corps is dissolved. It does the
// least its callers rely on.
#pragma once

class CBushou;

// Frees every seat a serving officer holds in his corps and its force (its leader or a key
// retainer), also one his post byte does not name, before he leaves the force; a post byte naming
// a freed seat falls to governor or plain service.
void LeaveForceSeats(CBushou* officer);
