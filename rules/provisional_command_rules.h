// Provisional: the officer, city and force rules that the command rules call before their own
// homes exist. Each does the least its callers rely on and goes when the work that owns it
// lands. Names that another rule file will carry are prefixed Provisional so that both can live
// side by side until then.
#pragma once

class CBushou;
class CForce;

// The council objective that binds an officer: its scope (0 force, 1 corps, 2 city, -1 none),
// the scope's id and the objective's kind (2 domestic, 3 armament; other kinds impose nothing).
struct SBushouMokuhyou {
    int scope = -1;
    int scopeId = -1;
    int kind = 0;
};
// By his post: the force's objective for posts 0-3, his corps' for 4-7, his home city's for
// 8-12; none for other posts or a broken link.
[[nodiscard]] SBushouMokuhyou GetBushouMokuhyou(const CBushou* officer);
// What is left of a domestic objective's category (0 commerce, 1 agriculture, 2 culture) over
// the scope's cities, and of an armament objective's category (0-2 the training of the troop
// kinds, 3 public support); 0 when met, for a bad scope or a target below 0.
[[nodiscard]] int GetNaiseiMokuhyouShortfall(int category, int scope, int scopeId);
[[nodiscard]] int GetGunbiMokuhyouShortfall(int category, int scope, int scopeId);

// The officer as commander of the city's troops: his abilities 0 and 1 (twice and once), his
// aptitudes x 10, the city's soldiers over its officers present, and 3000 for the player's
// officer. 0 for bad ids.
[[nodiscard]] int GetBushouCityCommandScore(int officerId, int cityId);

// The force's strategy level 0-3: 3 for the player's force and for every force once two or
// fewer remain; else the ruler's level byte when below 4, else 0.
[[nodiscard]] int GetForceAiLevel(const CForce* force);

// Adds the merit (the officer's merit stays within 0-60000). The rank announcements come with
// the officer rules.
void ProvisionalAddBushouKouseki(CBushou* officer, int amount, int option, bool a, bool b, bool c, bool d);
