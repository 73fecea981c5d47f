// Whether a computer force may make a city its target, and whether it should seek support before
// it attacks: it wants the city, its war policy or its council orders allow the attack, and what
// it already has on the way is not enough. With the force record's war-policy fields, named here
// once.
#pragma once

class CCity;
class CForce;

// The force's war policy: 0 free, 1 only against the policy force, 2 only against the policy
// cities. Kept in `miscCodeE`; a value above 2 reads as 0.
[[nodiscard]] int GetForceWarPolicy(const CForce& f);
void SetForceWarPolicy(CForce& f, int policy);
// The policy force, in `cityRefA`: a force id, or -1 (stored 0xFF) for none.
[[nodiscard]] int GetForcePolicyForce(const CForce& f);
void SetForcePolicyForce(CForce& f, int forceId);
// The policy cities, one byte per city id in `perForceCode` (nonzero: a goal of the policy).
[[nodiscard]] bool IsForcePolicyCity(const CForce& f, int cityId);
void SetForcePolicyCity(CForce& f, int cityId, bool goal);
// The force has already won a victory in the standing coalition: `runtimeCode`, which the save
// stream does not carry.
[[nodiscard]] bool HasForceCoalitionVictory(const CForce& f);
void SetForceCoalitionVictory(CForce& f, bool won);

// True when the force may make the city the target of a campaign (flag 0) or of an army already
// in the field (flag 1): it is hostile to the owner (an unowned city needs a hostile neighbour),
// the city is next to it or named by its support pact or the coalition it joined, it is not the
// player's last city on the gentlest setting, none of its officers carries a letter of goodwill
// or alliance to the owner, and its support pact, the coalition, the player's council orders (for
// the player's force) or its war policy let it go ahead. An army also holds back from the
// player's cities until the player's grace day below the hardest setting. False for a null force
// or city.
[[nodiscard]] bool CanForceAttackCity(const CForce* force, const CCity* city, int flag);

// True when the force wants the city (a neighbour, its support pact or the coalition's target),
// is hostile to its owner, may attack it by its war policy, support pact, coalition or (for the
// player's force) its council orders, no third force is already marching on it unless the pact
// or the coalition binds it, and its strength on the way does not reach what the city needs.
// The strict flag adds the tests of the force's own planning (algorithm type, the player's lead
// in cities, a neighbour of the force). False for a null force or city.
[[nodiscard]] bool NeedsSupportAgainstCity(const CForce* force, const CCity* city, bool strict);
