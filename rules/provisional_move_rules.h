// Provisional until the game rules build the emptying of a corps' leader and a city's governor slot (no work
// filed for it yet): the officer state, post and move rules call these; the appointments
// (AppointGundanLeader, AppointCityTaishu) go through the post rules, which call these in turn.
#pragma once

#include <cstdint>
#include <vector>

// The leader choice and army command test that the callers of these stand-ins use with them.
#include "rules/army_command.h"
// The play-record achievements that these callers report.
#include "rules/achievement.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"

class CBushou;
class CGunzei;

// ---------------------------------------------------------------------------------------------
// Heads of corps and cities

// Names the corps' leader; none empties the slot, and the former leader's post byte falls to 8
// when he governs his home city, else to 12. A new leader's post byte rises to 4 when it was
// lower in rank.
void SetGundanLeader(int corpsId, int leaderId);
// Names the city's governor; none empties the slot.
void SetCityTaishu(int cityId, int governorId, bool notice);
