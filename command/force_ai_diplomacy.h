// The computer forces' diplomacy: demands of the player's force, alliances and goodwill with
// neighbours, and requests for reinforcements when hostile armies march on their cities. The
// rules each step weighs are open here for the tests.
#pragma once

// The alliance and goodwill plan acts on three days in thirty, staggered by force:
// (force + day count / 3) mod 10 = 0.
[[nodiscard]] bool IsForceGaikouDay(int forceId, int dayCount);

// The envoy's penalty for his worth x (skill 7, the terms in hundredths of the full value and
// his ability 2): 300 - x while that lies in 1..300; 1 for x of 300 or more; a negative x counts
// as 0.
[[nodiscard]] int GetGaikouEnvoyPenalty(int worth);

// The alliance plan gives goodwill first while the target ruler's closeness toward the own ruler
// is below the relation factor and the alliance terms reach less than 70 per cent of the full
// value.
[[nodiscard]] bool PrefersGoodwill(int closeness, int relationFactor, unsigned allianceTerms);
