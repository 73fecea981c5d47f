// An officer leaving what he does: his scheduled action (alone, or with everyone when he leads
// it), and his service (he becomes a free officer in the city where he is).
#pragma once

#include <cstdint>

class CBushou;

// Takes the officer out of his scheduled action. When he leads it the other participants leave
// with him and the action ends; it also ends when nobody is left (or, for the two-officer kinds
// 20 and 21, fewer than two). Mode 0-3 says when the strategy screen pauses and refreshes: for
// the player's officer with 0 or 2, for another with 2 or 3, and with 0 or 2 when an action the
// player's officer took part in has ended.
void LeaveBushouBehavior(CBushou* officer, bool notice, int mode);
// Brings the scheduled action's three slots in line with its officers: an officer whose own
// action is another record (or none) leaves his slot, the rest close up in slot order, and the
// record is cleared when nobody is left. Nothing for a bad record id.
void SyncBushouBehaviorMembers(int behaviorId);

// Releases the officer from service: a partner below 1300 becomes his partner, his mission
// letter is taken back, and he becomes a free officer in his present city without a corps.
void ReleaseBushou(CBushou* officer, int partner, bool notice, bool tell);
void ReleaseBushouById(std::uint32_t id, int partner, bool notice, bool tell);
