// Small rules the end of a city work asks for: whether an officer stays out of duels, the house
// step of a finished market or farmland work, and the assistant's follow-up after a work the
// player's officer helped with.
#pragma once

class CBushouBehavior;

// True for an id of 1300 or more and for an officer either of whose two duel bytes is 0.
[[nodiscard]] bool IsBushouDuelExempt(int officerId);
// The house rule of a market or farmland work whose leader's position index is 12 or below.
void RunNaiseiHouseStep(const CBushouBehavior* record);
// After a work: the leader may turn to the player's officer who helped him (with the notices when
// the flag is set; mode 1 leaves the message window open).
void RunPlayerHelperFollowUp(bool isPlayer, int assistant, int leader, bool show, int mode);
