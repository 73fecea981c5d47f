// The force-level judgements the computer forces weigh their campaigns with: how aggressive a
// force is, how far it may march against a city, the strength it already brings against a city,
// and the daily chance gates of the development planners. Each draw holds for the whole day.
#pragma once

#include <vector>

class CCity;
class CForce;

// Where the force record keeps its algorithm type (0-3, an index of the four algorithm-type
// records; another value names none).
[[nodiscard]] int GetForceAlgoType(const CForce& f);
void SetForceAlgoType(CForce& f, int type);

// 0-3: the ruler's aggression, raised to 3 for a few fixed officers' forces, once two forces or
// fewer remain, and for the player's force; 0 for null or a force without a ruler.
[[nodiscard]] int GetForceThreatClass(const CForce* force);
// The aggression plus 2 for the player's force, else plus the strength option; 0 for null.
[[nodiscard]] int GetForceEffectiveAggression(const CForce* force);
// The march bound of an attack from the source city (may be null) on the target; 0 for a null
// force or target.
[[nodiscard]] int GetForceAttackRouteBound(const CForce* force, const CCity* target, const CCity* source);

// A city that may send an army under the officer.
struct SAttackCandidate {
    const CCity* city = nullptr;
    int officerId = -1;
};
// The soldiers the force and its support partners already have bound for the city: given plus
// those when given is not 0, else those plus what the candidates may send.
[[nodiscard]] int GetAttackStrengthOnCity(const CForce* force, const CCity* target, const std::vector<SAttackCandidate>* candidates,
                                          int given);

// The strength reaches what the city requires: at least 3000, and twice its threat value (once
// or one and a half times against the player's city at the lower strength options).
[[nodiscard]] bool IsAttackStrongEnough(const CForce* force, const CCity* target, const std::vector<SAttackCandidate>* candidates,
                                        bool skipReinforcement);
// The comparison IsAttackStrongEnough makes, for a caller that weighs several strengths against
// one threat value of the city.
[[nodiscard]] bool IsStrengthOverThreat(long long strength, long long threat, const CCity* target);

// The daily chance gates: by the strength option (salt 0), by aggression (salt 1) and by the
// force's algorithm type (the caller's salt).
[[nodiscard]] bool PassesForceOptionChance(const CForce* force);
[[nodiscard]] bool PassesForceAggressionChance(const CForce* force);
[[nodiscard]] bool PassesForceAlgoChance(const CForce* force, int salt);
