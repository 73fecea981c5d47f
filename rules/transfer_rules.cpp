/*
 * Works out which officers and cities a transfer may involve, and whether one particular move is
 * accepted. What an officer may pick depends on his position: corps leader, governor or neither,
 * with the ruler treated apart for orders. The candidate functions take the cities from their
 * caller and walk the serving officers there. CheckBushouTransfer judges a single move in stages,
 * first key retainers, then bonds, then officer numbers and strength, and ends at the first stage
 * that settles it.
 */
#include "rules/transfer_rules.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/force_members.h"
#include "rules/record_ids.h"

namespace {

constexpr int kIndexRuler = 0;
constexpr int kIndexGundanLeader = 4;

bool IsGundanLeader(const CBushou& o) { return GetBushouPositionIndex(&o) == kIndexGundanLeader; }

// The serving officers of the city, walked over a copy of its list.
std::vector<CBushou*> ServingOf(const CCity* city) {
    std::vector<CBushou*> officers;
    if (city == nullptr) return officers;
    const auto list = city->officerLists[CCity::kServingOfficers];
    for (std::size_t n = 0; n < list.Size(); ++n)
        if (CBushou* o = FindBushou(ReadBushouId(list.At(n)))) officers.push_back(o);
    return officers;
}

// This counts the list entries as stored, while ServingOf leaves out ids that have no officer.
int ServingCount(const CCity* city) {
    return city == nullptr ? 0 : static_cast<int>(city->officerLists[CCity::kServingOfficers].Size());
}

// The cities the corps holds, in id order.
std::vector<const CCity*> CitiesOf(const CGundan* corps) {
    std::vector<const CCity*> cities;
    if (corps == nullptr) return cities;
    for (const CCity& c : GetGameData().cities)
        if (c.id < CCity::kCount && c.gundanId == corps->id) cities.push_back(&c);
    return cities;
}

int SumServing(const CGundan* corps) {
    int sum = 0;
    for (const CCity* c : CitiesOf(corps)) sum += ServingCount(c);
    return sum;
}

// The level of the bond between the two (-1 without one, or for one officer twice).
int BondLevel(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr || a == b) return -1;
    const int bond = GetBushouKizunaId(a, b);
    if (bond < 0 || bond >= CKizuna::kCount) return -1;
    const int level = GetKizunaLevel(bond);
    return level >= 0 && level <= 4 ? level : -1;
}

// Asks just whether a bond exists, whatever its level.
bool Bonded(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr || a == b) return false;
    const int bond = GetBushouKizunaId(a, b);
    return bond >= 0 && bond < CKizuna::kCount;
}

// Only a strictly higher maximum counts, so an officer is never stronger than himself or an equal.
int StrongerThan(const CCity* city, int best) {
    int n = 0;
    for (const CBushou* o : ServingOf(city)) n += GetBushouMaxAbility(o) > best ? 1 : 0;
    return n;
}

bool Contains(const std::vector<CCity*>& cities, const CCity* city) {
    return std::find(cities.begin(), cities.end(), city) != cities.end();
}

template <std::size_t N>
bool Holds(const std::array<std::uint16_t, N>& slots, int id) {
    return std::find(slots.begin(), slots.end(), static_cast<std::uint16_t>(id)) != slots.end();
}

}  // namespace

void ListIdouCandidates(std::vector<CBushou*>& out, int orderer, const std::vector<CCity*>& cities) {
    out.clear();
    const CBushou* a = FindBushou(orderer);
    if (a == nullptr) return;
    const int index = GetBushouPositionIndex(a);
    // Anyone but a ruler or a corps leader gets an empty list.
    if (index != kIndexRuler && index != kIndexGundanLeader) return;
    for (const CCity* city : cities) {
        for (CBushou* o : ServingOf(city)) {
            const int oi = GetBushouPositionIndex(o);
            // A ruler may move anyone of his own corps, but not the leaders of other corps. A
            // corps leader may move officers without a position index or with one above 3.
            if (index == kIndexRuler ? (o->gundanId == a->gundanId || oi != kIndexGundanLeader) : (oi < 0 || oi > 3))
                out.push_back(o);
        }
    }
}

void ListBushouCommandCities(std::vector<CCity*>& out, int officerId) {
    out.clear();
    const CBushou* a = FindBushou(officerId);
    if (a == nullptr) return;
    // A corps leader commands in the cities of his corps, a governor in his home city alone, and
    // anyone else gets the cities of the force without his own.
    if (IsGundanLeader(*a)) {
        ListGundanCitiesOfBushou(out, officerId);
    } else if (IsBushouTaishu(a)) {
        if (CCity* home = FindBushouHomeCity(a)) out.push_back(home);
    } else {
        ListForceCitiesOfBushou(out, officerId);
        const CCity* home = FindBushouHomeCity(a);
        out.erase(std::remove(out.begin(), out.end(), home), out.end());
    }
}

void ListIdouTeianCities(std::vector<CCity*>& out, int officerId) {
    out.clear();
    const CBushou* a = FindBushou(officerId);
    if (a == nullptr) return;
    const CCity* home = FindBushouHomeCity(a);
    // Proposals reach one step beyond an officer's own area: a corps leader gets the force's
    // cities outside his corps, a governor the other cities of his corps, and anyone else just his
    // home city.
    if (IsGundanLeader(*a)) {
        std::vector<CCity*> own;
        ListGundanCitiesOfBushou(own, officerId);
        ListForceCitiesOfBushou(out, officerId);
        out.erase(std::remove_if(out.begin(), out.end(), [&own](CCity* c) { return Contains(own, c); }), out.end());
    } else if (IsBushouTaishu(a)) {
        ListGundanCitiesOfBushou(out, officerId);
        out.erase(std::remove(out.begin(), out.end(), home), out.end());
    } else if (home != nullptr) {
        out.push_back(const_cast<CCity*>(home));
    }
}

void ListIdouTeianCandidates(std::vector<CBushou*>& out, int officerId, const std::vector<CCity*>& cities) {
    out.clear();
    CBushou* a = FindBushou(officerId);
    if (a == nullptr) return;
    const bool leader = IsGundanLeader(*a);
    // An officer who leads neither a corps nor a city can propose only himself, whatever cities
    // are given.
    if (!leader && !IsBushouTaishu(a)) {
        out.push_back(a);
        return;
    }
    // Officers at or above the proposer's level are left out: posts 0-4 for a corps leader, 0-8
    // for a governor. Those without a post (below 0) stay in.
    const int highest = leader ? 4 : 8;
    for (const CCity* city : cities)
        for (CBushou* o : ServingOf(city)) {
            const int post = o->GetPost();
            if (post < 0 || post > highest) out.push_back(o);
        }
}

bool CheckBushouTransfer(int* reason, int decider, int orderer, int cityId, int moved) {
    int dummy = -1;
    int& r = reason != nullptr ? *reason : dummy;
    // The reason stays -1 when the move fails on a missing record, and also when it passes on
    // numbers alone.
    r = -1;
    const CBushou* x = FindBushou(decider);
    const CBushou* a = FindBushou(orderer);
    const CBushou* d = FindBushou(moved);
    const CCity* b = FindCity(cityId);
    if (x == nullptr || a == nullptr || d == nullptr || b == nullptr) return false;
    const CCity* s = FindBushouHomeCity(d);
    const CGundan* sk = s != nullptr ? FindGundan(ReadGundanId(s->gundanId)) : nullptr;
    const CGundan* dk = FindGundan(ReadGundanId(b->gundanId));
    // From here on s is not null as well, because sk can be found only through it.
    if (sk == nullptr || dk == nullptr) return false;
    const CForce* force = FindBushouForce(a);
    // The retainer slots of the force count just when the orderer is its ruler; those of a corps
    // count when he leads it and the target city lies in it.
    if (force != nullptr && force->rulerId == a->id && Holds(force->juushinId, moved)) {
        r = kTransferKeyRetainer;
        return false;
    }
    const CGundan* ak = FindBushouGundan(a);
    if (ak != nullptr && ak->leaderId == a->id && Holds(ak->juushinId, moved) && ak == dk) {
        r = kTransferKeyRetainer;
        return false;
    }
    // An officer who decides on his own move agrees without the tests below, but the key retainer
    // rules above still bind him.
    if (d == x) return true;
    const CBushou* dkLeader = FindBushou(ReadBushouId(dk->leaderId));
    const CBushou* governor = FindBushou(s->taishuId);
    // If he is himself one of these people, or the post is empty, the level is -1 and Bonded is
    // false, so that bond does not hold him back.
    const int lL = BondLevel(d, dkLeader);
    const int lG = BondLevel(d, governor);
    const int lX = BondLevel(x, d);
    const bool between = sk != dk;
    if ((between && Bonded(d, dkLeader)) || Bonded(d, governor)) {
        // An equal bond is enough: with level 3 to the governor, level 2 to the decider refuses
        // and level 3 goes on to be accepted below.
        if (!Bonded(d, x) || (between && lX < lL) || lX < lG) {
            r = kTransferBondLeftBehind;
            return false;
        }
    }
    if (Bonded(d, x)) {
        r = kTransferBonded;
        return true;
    }
    const int nB = ListForceBushouById(GetBushouForceId(x), nullptr, false, true);
    std::vector<CCity*> forceCities;
    ListForceCitiesOfBushou(forceCities, decider);
    // At least 1, because the shares below divide by it.
    const int nC = std::max<int>(1, static_cast<int>(forceCities.size()));
    const int best = GetBushouMaxAbility(d);
    if (between) {
        const int citiesS = static_cast<int>(CitiesOf(sk).size());
        const int citiesD = static_cast<int>(CitiesOf(dk).size());
        // The fair share is multiplied before it is divided, to lose less in rounding: 4 cities,
        // 50 officers and 8 cities in the force give 25, not 24. The source must lie above its
        // share and the target below; exactly on it refuses.
        if (SumServing(sk) <= citiesS * nB / nC || SumServing(dk) >= citiesD * nB / nC) {
            r = kTransferGundanShares;
            return false;
        }
        int stronger = 0;
        for (const CCity* c : CitiesOf(sk)) stronger += StrongerThan(c, best);
        // Enough stronger officers must remain: for a source corps of 3 cities, at least 7.
        if (stronger <= 2 * citiesS) {
            r = kTransferGundanStrength;
            return false;
        }
        return true;
    }
    const CGundan* kx = FindBushouGundan(x);
    // A decider without a corps has no cities and a sum of 0. The average is then 0, no target can
    // lie below it, and the move is refused.
    const int citiesX = std::max(1, static_cast<int>(CitiesOf(kx).size()));
    const int avg = SumServing(kx) / citiesX;
    if (ServingCount(s) <= avg || ServingCount(b) >= avg) {
        r = kTransferCityShares;
        return false;
    }
    // The bar is the average, but at most 10: with an average of 6 at least 7 stronger officers
    // are needed in the source city, with 15 at least 11.
    if (StrongerThan(s, best) <= std::min(10, SumServing(kx) / citiesX)) {
        r = kTransferCityStrength;
        return false;
    }
    return true;
}
