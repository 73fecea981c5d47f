// Provisional: a corps rule that the founding of a force calls before the post rules dissolve a
// leaving leader's corps. It does the least its callers rely on; the work that builds the real
// rule replaces it.
#pragma once

class CBushou;

// Frees every seat a serving officer holds in his corps and its force (its leader or a key
// retainer), also one his post byte does not name, before he leaves the force; a post byte naming
// a freed seat falls to governor or plain service.
void LeaveForceSeats(CBushou* officer);
