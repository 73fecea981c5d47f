/*
 * Turns an officer's post into a reach (whole force, one corps or home city), collects the cities
 * in that reach, then filters the officers serving there by state, force, post and rank. The list
 * builders walk the shared game records, mostly through EachCityOfBand and EachServing, and fill
 * vectors with pointers into those records, so the results own nothing. PickAdviserBushou shows
 * the full chain: scope cities first, then employable officers from them, then the best one.
 * Missing officers, cities or corps lead to empty lists rather than errors.
 */
#include "rules/candidate_lists.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// How far a post reaches: all cities of the force, those of one corps, or the officer's home city
// alone.
enum class Band { kForce, kGundan, kCity };

constexpr int kPost12 = 12;
// Merit is cut to this value before the rank lookup, so 70000 is looked up as 60000.
constexpr int kMeritCap = 60000;
constexpr int kJuushinRankClass = 6;
constexpr int kTaishuRankClass = 4;
constexpr int kStepValue = 1000;

// Officers that no list here ever holds.
bool IsListable(const CBushou* officer) {
    if (officer == nullptr || ReadOwnBushouId(officer) < 0) return false;
    const int state = officer->state;
    return state != 6 && state != 7 && !(officer->kind >= 6 && officer->kind <= 10);
}

// Anything outside 0-7 falls to the home city, a negative post included, so a caller that must
// refuse bad posts has to test the range itself.
Band PostBand(int post) {
    if (post >= 0 && post <= 3) return Band::kForce;
    if (post >= 4 && post <= 7) return Band::kGundan;
    return Band::kCity;
}

// The lowest post the actor may employ, and whether he may employ others, by his post.
struct Employment {
    // A lower number is a higher post, so officers with a number below this are out of reach.
    int threshold = 0;
    bool others = false;
};

Employment EmploymentOf(int post, int family) {
    // Post 12 needs its own case: by the arithmetic below it would be seat 0 of a group and could
    // employ others.
    if (post == kPost12) return {kPost12, false};
    // Posts come in groups of four, head being the group's first post and seat the place in it.
    // Post 6 gives head 4 and seat 2, so the threshold is 5, and he may employ others only for
    // family 0; post 7 does so only for family 1.
    const int head = post / 4 * 4;
    const int seat = post % 4;
    const int threshold = head == 0 ? (seat == 0 ? 0 : 1) : (seat == 0 ? head : head + 1);
    const bool others = seat <= 1 || (seat == 2 && family == 0) || (seat == 3 && family == 1);
    return {threshold, others};
}

// Appends without emptying the list. The officer must not be null, since his corps id is read
// directly for the wider bands.
void EachCityOfBand(std::vector<CCity*>& out, const CBushou* officer, Band band) {
    CGame& game = GetGameData();
    if (band == Band::kCity) {
        if (CCity* home = FindBushouHomeCity(officer)) out.push_back(home);
        return;
    }
    const int force = GetBushouForceId(officer);
    const int corps = ReadGundanId(officer->gundanId);
    for (CCity& city : game.cities) {
        if (city.id >= CCity::kCount) continue;
        // The tests for 0 or more keep an officer without a force or corps from matching cities
        // that have none either, as both sides would read -1.
        if (band == Band::kForce ? (force >= 0 && GetCityForceIdById(city.id) == force)
                                 : (corps >= 0 && ReadGundanId(city.gundanId) == corps))
            out.push_back(&city);
    }
}

int RankClassOf(const CBushou* officer) { return GetKaikyuuByKouseki(std::min(officer->GetMerit(), kMeritCap)); }

// The officers of a city's serving-officer list, as records.
template <class Visit>
void EachServing(const CCity* city, Visit visit) {
    if (city == nullptr) return;
    // The walk runs over a copy, so a visitor that changes the city's list does not disturb it.
    // Ids without a record are skipped.
    const CCity::BushouIdList copy = city->officerLists[CCity::kServingOfficers];
    for (const std::uint16_t id : copy)
        if (CBushou* officer = FindBushou(id)) visit(officer);
}

// The city's building group g (0 commerce, 1 agriculture, 2 culture): kinds and levels.
struct Group {
    // Both pointers lead into the city record and stay null for an unknown group, which callers
    // must test before reading.
    const std::array<std::uint8_t, CCity::kHouseSlots>* kinds = nullptr;
    const std::array<std::uint8_t, CCity::kHouseSlots>* levels = nullptr;
};

Group GroupOf(const CCity& city, int g) {
    switch (g) {
        case 0:
            return {&city.shougyouHouseId, &city.shougyouHouseLevel};
        case 1:
            return {&city.nougyouHouseId, &city.nougyouHouseLevel};
        case 2:
            return {&city.bunkaHouseId, &city.bunkaHouseLevel};
        default:
            return {};
    }
}

}  // namespace

void ListBushouScopeCities(std::vector<CCity*>& cities, int officerId, int family, bool forceWide) {
    cities.clear();
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    const int post = ReadBushouPost(officer);
    Band band = PostBand(post);
    // Seat 2 posts keep their wide reach only for family 0 and seat 3 posts only for family 1.
    // Post 6 with family 1 therefore gets just the home city, while post 7 with family 1 gets the
    // corps.
    if (((post == 2 || post == 6) && family != 0) || ((post == 3 || post == 7) && family != 1)) band = Band::kCity;
    // This must follow the narrowing above, because it widens family 1 to the whole force whatever
    // the post.
    if (family == 1 && forceWide) band = Band::kForce;
    EachCityOfBand(cities, officer, band);
}

void AddEligibleBushouInCity(int actorId, std::vector<CBushou*>& officers, int cityId, int family, bool includePlayer) {
    CCity* city = FindCity(cityId);
    const CBushou* actor = FindBushou(actorId);
    if (city == nullptr || actor == nullptr) return;
    const int post = ReadBushouPost(actor);
    if (post < 0 || post > kPost12) return;
    // A corps post reaches only cities of the actor's own corps, and a city post only the city he
    // is in. Posts 0-3 pass no city test here, so the cities the caller hands over set their
    // reach.
    if (PostBand(post) == Band::kGundan &&
        !(ReadGundanId(city->gundanId) >= 0 && ReadGundanId(city->gundanId) == ReadGundanId(actor->gundanId)))
        return;
    if (PostBand(post) == Band::kCity && ReadCityId(actor->cityId) != cityId) return;
    const Employment e = EmploymentOf(post, family);

    const CBushou* player = GetPlayerBushou();
    const bool np = actor != player;
    const int playerPost = player == nullptr ? -1 : ReadBushouPost(player);
    const int playerCity = player == nullptr ? -1 : ReadCityId(player->cityId);
    const int playerCorps = player == nullptr ? -1 : ReadGundanId(player->gundanId);
    const int cityForce = GetCityForceId(city);
    const bool notice = IsAnyPlayerNoticeFlagSet();
    const int today = GetGameData().GetDayCount();

    for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
        CBushou* o = FindBushou(id);
        if (!IsListable(o)) continue;
        if (GetBushouForceId(o) != cityForce) continue;
        // Officers who hold a valid ninmujou are passed over. The cast turns -1 into 65535, which
        // lies above the count, so officers without one stay in.
        if (static_cast<std::uint16_t>(o->ninmujouId) < CNinmujou::kCount) continue;
        const int oPost = ReadBushouPost(o);
        // Even without includePlayer the player's officer stays in when he holds post 12 and his
        // next mission day has come.
        if (o == player && !includePlayer && !(oPost == kPost12 && today >= GetPlayerNextMissionDay())) continue;
        // While a notice flag is set and the player holds post 8, another actor of post 0-7 gets
        // nobody from the player's city. The next test does the same for the player's corps when
        // he holds post 4 and the actor post 0-3.
        if (post <= 7 && cityId == playerCity && np && notice && playerPost == 8 && post < 8) continue;
        if (post <= 7 && playerCorps >= 0 && ReadGundanId(o->gundanId) == playerCorps && np && notice &&
            playerPost == 4 && post < 4)
            continue;
        // An actor who may not employ others can still find himself, provided he serves in this
        // city.
        if (!e.others && o != actor) continue;
        // For an actor of post 5 the threshold is 5, so post 4 is skipped while 5, 8 and 12 pass.
        if (e.others && (oPost < e.threshold) && oPost != post) continue;
        officers.push_back(o);
    }
}

void ListEligibleBushouInCity(int actorId, std::vector<CBushou*>& officers, int cityId, int family, bool includePlayer) {
    officers.clear();
    AddEligibleBushouInCity(actorId, officers, cityId, family, includePlayer);
}

// Officers come out grouped by city in the order given. A city listed twice gives its officers
// twice, as nothing removes duplicates.
void ListEligibleBushouInCities(int actorId, std::vector<CBushou*>& officers, const std::vector<CCity*>& cities,
                                int family, bool includePlayer) {
    officers.clear();
    for (const CCity* city : cities)
        if (city != nullptr) AddEligibleBushouInCity(actorId, officers, city->id, family, includePlayer);
}

void ListJuushinCandidates(std::vector<CBushou*>& officers, int appointerId, const std::vector<CCity*>& cities) {
    officers.clear();
    const CBushou* a = FindBushou(appointerId);
    if (a == nullptr || cities.empty()) return;
    for (const CCity* city : cities) {
        EachServing(city, [&](CBushou* o) {
            // Members of a force need a rank class of 0-6, and a failed lookup (below 0) shuts
            // them out. Rulers and officers without a force skip the rank test.
            if (GetBushouForceId(o) >= 0 && !IsBushouRuler(o) && !(RankClassOf(o) >= 0 && RankClassOf(o) <= kJuushinRankClass))
                return;
            const bool cityLevel = IsBushouCityJuushin(o) || IsBushouPost12(o);
            bool qualifies = false;
            // The appointer's widest role is tested first, and each lower role reaches fewer kinds
            // of retainer. An appointer with none of the three roles gets an empty list.
            if (IsBushouRuler(a)) qualifies = IsBushouForceJuushin(o) || IsBushouGundanJuushin(o) || cityLevel;
            else if (IsBushouGundanLeader(a)) qualifies = IsBushouGundanJuushin(o) || cityLevel;
            else if (IsBushouTaishu(a)) qualifies = cityLevel;
            if (qualifies) officers.push_back(o);
        });
    }
}

void ListTaishuCandidates(std::vector<CBushou*>& officers, const std::vector<CCity*>& cities, int cityId) {
    const CCity* target = FindCity(cityId);
    const int governor = target == nullptr ? -1 : ReadBushouId(target->taishuId);
    officers.clear();
    for (const CCity* city : cities) {
        EachServing(city, [&](CBushou* o) {
            // The same rank test as for key retainers, but with the tighter limit of 4.
            if (GetBushouForceId(o) >= 0 && !IsBushouRuler(o) && !(RankClassOf(o) >= 0 && RankClassOf(o) <= kTaishuRankClass))
                return;
            // The governor in office is no candidate for his own city. With an unknown city or an
            // empty seat the id is -1 and nobody is left out here.
            if (governor >= 0 && ReadOwnBushouId(o) == governor) return;
            officers.push_back(o);
        });
    }
}

void ListForceCitiesOfBushou(std::vector<CCity*>& cities, int officerId) {
    cities.clear();
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || GetBushouForceId(officer) < 0) return;
    EachCityOfBand(cities, officer, Band::kForce);
}

void ListGundanCitiesOfBushou(std::vector<CCity*>& cities, int officerId) {
    cities.clear();
    const CGundan* corps = FindBushouGundan(FindBushou(officerId));
    if (corps == nullptr) return;
    // The order is that of the corps' own city list, not that of the city records.
    for (const std::uint16_t id : corps->cityList)
        if (CCity* city = FindCity(id)) cities.push_back(city);
}

bool HasCityOfForce(const std::vector<CCity*>& cities, int forceId) {
    // Refusing a bad id first keeps -1 from matching cities that belong to no force.
    if (ReadRecordId(forceId, CForce::kCount) < 0) return false;
    return std::any_of(cities.begin(), cities.end(),
                       [forceId](const CCity* c) { return c != nullptr && GetCityForceId(c) == forceId; });
}

void ListForceAndBorderCities(std::vector<CCity*>& cities, int officerId) {
    cities.clear();
    const CBushou* officer = FindBushou(officerId);
    const int force = officer == nullptr ? -1 : GetBushouForceId(officer);
    if (force < 0) return;
    std::vector<CCity*> neighbours;
    for (CCity& city : GetGameData().cities) {
        if (city.id >= CCity::kCount) continue;
        const int owner = GetCityForceId(&city);
        if (owner == force) {
            cities.push_back(&city);
            continue;
        }
        // Past this point the city has no owner; it counts as a border city when at least one
        // neighbour belongs to the force. Cities of other forces are dropped.
        if (owner >= 0) continue;
        neighbours.clear();
        for (const std::uint8_t n : city.neighbourCityId)
            if (CCity* c = FindCity(ReadCityId(n))) neighbours.push_back(c);
        if (HasCityOfForce(neighbours, force)) cities.push_back(&city);
    }
}

void ListCitiesOfForces(std::vector<CCity*>& cities, const std::vector<int>& forces) {
    cities.clear();
    if (forces.empty()) return;
    for (CCity& city : GetGameData().cities) {
        if (city.id >= CCity::kCount) continue;
        const int owner = GetCityForceId(&city);
        // The owner test keeps a -1 among the given forces from bringing in ownerless cities.
        if (owner >= 0 && std::find(forces.begin(), forces.end(), owner) != forces.end()) cities.push_back(&city);
    }
}

void ListForceGundans(std::vector<CGundan*>& corps, int officerId, bool withoutRulersGundan) {
    corps.clear();
    const CForce* force = FindBushouForce(FindBushou(officerId));
    if (force == nullptr) return;
    const CBushou* ruler = FindBushou(force->GetRulerId());
    // With no ruler or no corps this is -1, which no listed id equals, so nothing is left out.
    const int rulersCorps = ruler == nullptr ? -1 : ReadGundanId(ruler->gundanId);
    for (const std::uint16_t id : force->gundanList) {
        CGundan* k = FindGundan(id);
        if (k == nullptr || (withoutRulersGundan && static_cast<int>(id) == rulersCorps)) continue;
        corps.push_back(k);
    }
}

void FilterGundansForHyoujou(std::vector<CGundan*>& out, const std::vector<CGundan*>& corps) {
    out.clear();
    const int today = GetGameData().GetDayCount();
    for (CGundan* k : corps) {
        if (k == nullptr) continue;
        // A corps whose leader is a ruler passes on any day; the others wait until their due day,
        // which itself counts.
        if (k->policyDueDay <= today || IsBushouRuler(FindBushou(k->GetLeaderId()))) out.push_back(k);
    }
}

void FilterCitiesForHyoujou(std::vector<CCity*>& out, const std::vector<CCity*>& cities) {
    out.clear();
    const int today = GetGameData().GetDayCount();
    for (CCity* c : cities) {
        if (c == nullptr) continue;
        const CBushou* governor = FindBushou(c->GetTaishuId());
        // The governor must hold post 8 exactly, so a city whose governor has another post is left
        // out even when its day is due.
        if (governor != nullptr && today >= c->policyDueDay && ReadBushouPost(governor) == 8) out.push_back(c);
    }
}

void ListGundanLeaderCities(std::vector<CCity*>& cities, const std::vector<CGundan*>& corps) {
    cities.clear();
    for (const CGundan* k : corps) {
        if (k == nullptr) continue;
        if (CCity* home = FindBushouHomeCity(FindBushou(k->GetLeaderId()))) cities.push_back(home);
    }
}

int GetCityNaiseiShortfall(int cityId, int group) {
    const CCity* city = FindCity(cityId);
    if (city == nullptr) return 0;
    const Group g = GroupOf(*city, group);
    if (g.kinds == nullptr) return 0;
    int built = 0;
    int waiting = 0;
    for (std::size_t i = 0; i < CCity::kHouseSlots; ++i) {
        // Any level above 0 counts as built. An unbuilt slot waits only when its kind is below 40.
        if ((*g.levels)[i] != 0) ++built;
        else if ((*g.kinds)[i] < 40) ++waiting;
    }
    if (built == 4 || waiting == 0) return 0;
    const int value = group == 0 ? GetCityShougyou(city) : group == 1 ? GetCityNougyou(city) : GetCityBunka(city);
    // With two slots built the next step is 3000, so a value of 2600 gives 400 and a value of 3200
    // gives -200.
    return kStepValue * (built + 1) - value;
}

int PickAdviserBushou(int officerA, int officerB, int value, int kind) {
    constexpr int kWarAbility = 2;
    switch (kind) {
        case 0:
        case 4:
        case 7: return GetPlayerBushouId();
        case 3:
        case 6:
        case 1:
        case 2:
        case 5:
        case 8: break;
        default: return officerB;
    }
    const int chooser = kind == 3 || kind == 6 ? officerA : officerB;
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, chooser, value, false);
    std::vector<CBushou*> candidates;
    // The player's officer is let in here so that he can win the choice below.
    ListEligibleBushouInCities(chooser, candidates, cities, value, true);
    const CBushou* best = nullptr;
    int bestAbility = -1;
    for (const CBushou* o : candidates) {
        const int ability = GetBushouEffectiveAbility(o, kWarAbility, true);
        // Any ability of 0 or more beats the starting -1, which sets best before the tie test
        // reads its id. With equal abilities and ids 40 and 12, officer 12 wins, but a player's
        // officer with id 300 beats both and then keeps his place.
        const bool better = ability > bestAbility ||
                            (ability == bestAbility && !IsPlayerBushou(best->id) &&
                             (IsPlayerBushou(o->id) || o->id < best->id));
        if (better) {
            best = o;
            bestAbility = ability;
        }
    }
    return best != nullptr ? static_cast<int>(best->id) : officerB;
}
