// Provisional: the rules that the officer state, post and move rules call before their own homes
// exist. Each does the least its callers rely on and goes when the work that owns it lands.
// They are officer, city, corps, unit and army rules.
#pragma once

#include <cstdint>
#include <vector>

// The leader choice and army command test that the callers of these stand-ins use with them.
#include "rules/army_command.h"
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

// Council policies: the owner's policy ends (kind 0). Reason 2: the owner's head changed.
void ResetForcePolicy(int forceId, int reason, bool notice);
void ResetGundanPolicy(int corpsId, int reason, bool notice);
void ResetCityPolicy(int cityId, int reason, bool notice);

// ---------------------------------------------------------------------------------------------
// Armies and units


// ---------------------------------------------------------------------------------------------
// Cities on the map

// The city of the corps' force, other than the excluded one, nearest to the position by straight
// distance (the lower id on a tie); -1 when none or for a bad corps.
[[nodiscard]] int FindNearestForceCity(int corpsId, int excludedCity, int x, int z);

// ---------------------------------------------------------------------------------------------
// The play record

// Sets unlock flag n (below 43) once, and flag 0 when flags 1-42 are all set; false when it was
// already set or n is out of range.
bool SetPlayRecordUnlock(int n);

// What the counted stand-ins above were asked, for the tests.
struct ProvisionalMoveCalls {
    int forcePolicyResets = 0;
    int gundanPolicyResets = 0;
    int cityPolicyResets = 0;
};
[[nodiscard]] ProvisionalMoveCalls& GetProvisionalMoveCalls();
