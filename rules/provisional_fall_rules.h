// Provisional: the officer and army rules that the fall of a place asks for before the rules that
// own them are built. The lookups do what their names say; HandOverCaptive holds the captive in
// the city under post 13 (a ruler or the player's officer keeps his post: his fate is the capture
// rules' business) and is recorded for the tests.
#pragma once

#include <string>
#include <vector>

// The army rules (ListGunzeiBushou, FindBushouInGunzeiById, FindPlayerGunzei) used with these.
#include "rules/gunzei_rules.h"

class CBushou;
class CGunzei;

// Where the officer is: his present city in a city; with an army or a party, the node the army
// stands on; -1 when none.
[[nodiscard]] int GetBushouPlaceIndex(const CBushou* officer);
// The captive is held by the ruler's force in the city (-1 none).
void HandOverCaptive(CBushou* captive, const CBushou* captorRuler, int unit, int city, int a, int b);

// The calls in order, as "Captive <officer> <ruler> <city>".
[[nodiscard]] std::vector<std::string>& GetProvisionalFallRuleLog();
