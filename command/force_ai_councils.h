// Whom a computer force's council order summons.
#pragma once

#include <vector>

class CBushou;

// The attendees among the council's possible members, home being the home city of the officer who
// calls it and threat the walk's threat level by city id: nobody on a diplomacy mission, nobody
// from another threatened city, and, when the player's officer is in that city to attend, nobody
// who is elsewhere. With the player's officer among them, the eight first by post, rank class,
// abilities and id (he himself first); without him none, and the order chooses for itself.
[[nodiscard]] std::vector<CBushou*> ChooseCouncilAttendees(std::vector<CBushou*> members, int home,
                                                           const std::vector<int>& threat);
