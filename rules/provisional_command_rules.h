// Provisional: the officer, city and force rules that the command rules call before their own
// homes exist. Each does the least its callers rely on and goes when the work that owns it
// lands. Names that another rule file will carry are prefixed Provisional so that both can live
// side by side until then.
#pragma once

class CBushou;
class CForce;

// What is left of a domestic objective's category (0 commerce, 1 agriculture, 2 culture) over
// the cities of the policy's owner (council_policy.h's owner kinds), and of an armament
// objective's category (0-2 the training of the troop kinds, 3 public support); 0 when met, for
// a bad owner or a target below 0.
[[nodiscard]] int GetNaiseiMokuhyouShortfall(int category, int ownerKind, int ownerId);
[[nodiscard]] int GetGunbiMokuhyouShortfall(int category, int ownerKind, int ownerId);

// The force's strategy level 0-3: 3 for the player's force and for every force once two or
// fewer remain; else the ruler's level byte when below 4, else 0.
[[nodiscard]] int GetForceAiLevel(const CForce* force);
