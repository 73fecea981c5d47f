// Putting an officer into a corps (and so into its force) in a city with a given kind of post,
// or taking him out of every corps, with all that hangs on membership: his former lord, his
// mission letters, his post, the acquaintances of his new masters, his merit, the player's
// side records, loyalty, rank, face, year of joining, his unit, his items and the letters that
// target him.
#pragma once

// The kinds of MoveBushouToGundan are the officer states: 3 serving (the post follows the city),
// every other kind the state's post code (0 not appeared 16, 1 waiting 15, 2 free 14, 4 captive
// 13, 5 dead 17, 6 18, 7 19).
// corps 0-119, anything else none; notice goes to the post change; dropUnit takes him out of
// his unit when he leaves his force; moveFirst first sets him in the city; tellPlayer shows the
// player's officer whom he now serves. Nothing for an officer id of 1300 or more.
void MoveBushouToGundan(int officerId, int corpsId, int cityId, int kind, bool notice, bool dropUnit, bool moveFirst,
                        bool tellPlayer);
// The corps half of the move, usable alone.
void UpdateBushouGundan(int officerId, int corpsId, bool dropUnit);
// The loyalty with which the officer joins the corps' force: 100 at relation 7 or more with its
// ruler, else 75-100 by compatibility and present loyalty; 0 for a bad id or the ruler himself.
[[nodiscard]] int GetBushouJoiningLoyalty(int officerId, int corpsId);

// The message that tells the player's officer whom he now serves.
inline constexpr int kMsgJoinedForce = 13334;
