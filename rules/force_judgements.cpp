/*
 * Judges how bold a computer force is and whether an attack on a city is worth making. The threat
 * class of 0 to 3 is the base: it feeds the effective aggression, the march bound and one of the
 * chance tests, while the game option, cut to 0 to 2, shifts most of the other results. Attack
 * strength adds up armies already marching and possible sorties, then is weighed against the
 * city's threat value. The chance tests use draws seeded by force and salt without the day, so
 * asking again does not reroll them.
 */
#include "rules/force_judgements.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "rules/bushou_getters.h"
#include "rules/city_front.h"
#include "rules/city_threat.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"

namespace {

constexpr int kMaxAggression = 3;
// Officers of the game content whose presence makes their force as aggressive as can be.
struct SFixedOfficer {
    int force, officer;
};
constexpr std::array<SFixedOfficer, 2> kFixedOfficers{{{1, 283}, {0, 220}}};

// The march bound by strength option (rows) and aggression (columns).
constexpr int kRouteBound[3][4] = {{5, 7, 10, 15}, {10, 15, 20, 30}, {10, 20, 30, 60}};
constexpr int kForeignBase = 60;
constexpr int kFrontCap = 35;

constexpr int kPlayerCitiesForCertainty = 30;
constexpr int kMinAttackStrength = 3000;

// The cap at 2 also keeps the value inside the three rows of kRouteBound.
int JudgedOption0() { return std::min<int>(GetGameData().GetOption0(), 2); }

int ForceId(const CForce* f) { return f != nullptr ? ReadForceId(f->id) : -1; }

int Draw(const CForce& f, int salt) { return SeededRandom(100, 1, ForceId(&f), salt, 0, 0, 0); }

const CAlgoType* AlgoTypeOf(const CForce& f) {
    const int type = GetForceAlgoType(f);
    return type >= 0 ? &GetGameData().algoTypes[static_cast<std::size_t>(type)] : nullptr;
}

// The partners whose armies count with the force's against the city: itself, the partner it
// asked against the city, and every force that agreed to support it against the city.
bool IsPartner(const CForce& force, int forceId, int cityId) {
    if (forceId == ForceId(&force)) return true;
    const CForce* other = FindForce(forceId);
    if (other == nullptr || !other->HasRuler()) return false;
    if (GetYouseiFirstTarget(force) == cityId && GetYouseiPartner(force) == forceId) return true;
    return GetYouseiPartner(*other) == ForceId(&force) && GetYouseiFirstTarget(*other) == cityId;
}

}  // namespace

// Codes at or past kCount read as -1, meaning no type, so the result can index algoTypes once it
// is known not to be negative.
int GetForceAlgoType(const CForce& f) { return f.miscCodeA < CAlgoType::kCount ? f.miscCodeA : -1; }
void SetForceAlgoType(CForce& f, int type) { f.miscCodeA = static_cast<std::uint8_t>(type); }

int GetForceThreatClass(const CForce* force) {
    const int id = ForceId(force);
    if (id < 0) return 0;
    const CBushou* ruler = FindBushou(force->GetRulerId());
    if (ruler == nullptr) return 0;
    // A profile code above 3 becomes -1 and ends as class 0 unless a rule below raises it. The
    // fixed officers count just while they still belong to the named force.
    int level = ruler->profileCodeE <= kMaxAggression ? ruler->profileCodeE : -1;
    for (const SFixedOfficer& f : kFixedOfficers)
        if (id == f.force && GetBushouForceId(FindBushou(f.officer)) == f.force) level = kMaxAggression;
    const CGame& game = GetGameData();
    const auto remaining = std::count_if(game.forces.begin(), game.forces.end(), [](const CForce& f) { return f.HasRuler(); });
    // With two or fewer forces left each of them is in class 3, and so is the player's force at
    // any time.
    if (remaining <= 2 || id == GetPlayerForceId()) level = kMaxAggression;
    return std::max(level, 0);
}

// Ranges from 0 to 5: the player's force gets 3 + 2, and a class 1 force under option 1 gets 2.
int GetForceEffectiveAggression(const CForce* force) {
    if (ForceId(force) < 0) return 0;
    return GetForceThreatClass(force) + (ForceId(force) == GetPlayerForceId() ? 2 : JudgedOption0());
}

int GetForceAttackRouteBound(const CForce* force, const CCity* target, const CCity* source) {
    if (ForceId(force) < 0 || target == nullptr) return 0;
    const int fromTable = kRouteBound[JudgedOption0()][GetForceThreatClass(force)];
    // No table entry exceeds 60, so a foreign target gives 60 and the table decides for the
    // force's own cities: option 1 with class 2 gives 20. A source city with a hostile neighbour
    // cuts either result to at most 35.
    const int base = std::max(GetCityForceId(target) != ForceId(force) ? kForeignBase : 0, fromTable);
    const int cap = source != nullptr && HasHostileNeighbourCity(source, true) ? kFrontCap : INT_MAX;
    return std::min(cap, base);
}

int GetAttackStrengthOnCity(const CForce* force, const CCity* target, const std::vector<SAttackCandidate>* candidates, int given) {
    if (ForceId(force) < 0 || target == nullptr) return 0;
    // Summed in 64 bits and cut to INT_MAX on return, so large totals cannot wrap round.
    long long troops = 0;
    for (const CGunzei& army : GetGameData().gunzeis) {
        if (IsGunzeiUnused(&army) || GetGunzeiJourneyFlag(&army) != 0) continue;
        if (!IsPartner(*force, GetGunzeiForceId(&army), target->id)) continue;
        if (IsGunzeiBoundForCity(ReadGunzeiId(army.id), target->id)) troops += GetGunzeiTroops(&army);
    }
    // A nonzero given amount takes the place of the candidates' sorties; troops already on the way
    // are added in both cases.
    if (given != 0) return static_cast<int>(std::min<long long>(given + troops, INT_MAX));
    if (candidates != nullptr)
        for (const SAttackCandidate& c : *candidates) troops += GetCitySortieTroops(c.city, target, c.officerId, false, -1);
    return static_cast<int>(std::min<long long>(troops, INT_MAX));
}

bool IsAttackStrongEnough(const CForce* force, const CCity* target, const std::vector<SAttackCandidate>* candidates,
                          bool skipReinforcement) {
    const long long strength = GetAttackStrengthOnCity(force, target, candidates, 0);
    const long long threat = GetCityThreatValue(target, skipReinforcement);
    return IsStrengthOverThreat(strength, threat, target);
}

bool IsStrengthOverThreat(long long strength, long long threat, const CCity* target) {
    int pct = 200;
    const int player = GetPlayerForceId();
    if (player >= 0 && GetCityForceId(target) == player) pct = JudgedOption0() == 0 ? 100 : JudgedOption0() == 1 ? 150 : 200;
    // A threat of 4000 on the player's city under option 1 needs 6000. A threat of 1000 on another
    // force's city would need 2000, but the floor raises that to 3000.
    return strength >= std::max<long long>(kMinAttackStrength, pct * threat / 100);
}

bool PassesForceOptionChance(const CForce* force) {
    if (force == nullptr) return false;
    const int player = GetPlayerForceId();
    if (ForceId(force) == player && player >= 0) return true;
    if (player >= 0) {
        int held = 0;
        for (const CCity& c : GetGameData().cities) held += GetCityForceId(&c) == player ? 1 : 0;
        if (held >= kPlayerCitiesForCertainty) return true;
    }
    // The chance is 40, 70 or 100 percent for options 0, 1 and 2, so under option 2 every force
    // passes.
    return Draw(*force, 0) < JudgedOption0() * 30 + 40;
}

bool PassesForceAggressionChance(const CForce* force) {
    if (force == nullptr) return false;
    // Classes 0 to 3 pass at 25, 50, 75 and 100 percent. Salt 1 keeps this draw apart from the one
    // for the option chance.
    return Draw(*force, 1) < (GetForceThreatClass(force) + 1) * 25;
}

bool PassesForceAlgoChance(const CForce* force, int salt) {
    if (force == nullptr) return false;
    const int player = GetPlayerForceId();
    if (player >= 0 && ForceId(force) == player) return true;
    const CAlgoType* type = AlgoTypeOf(*force);
    // A type with valueB other than 1 passes outright. A force with no type, or with valueB 1, is
    // left to an even draw that depends on the caller's salt.
    if (type != nullptr && type->valueB != 1) return true;
    return Draw(*force, salt) < 50;
}
