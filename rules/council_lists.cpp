/*
 * Walks the game records and collects pointers to those a council, personnel or reward command can
 * offer. The three council lists share ListCouncil, which goes through the serving officers of the
 * chair's force and asks a small test passed in by its caller whether each one sits. The recall
 * list works from letters instead, laid out in blocks of nine for a city, a force or a corps. The
 * rank functions and the reward test read the same officer records, and the kinship class decides
 * who is too close to the ruler to be rewarded.
 */
#include "rules/council_lists.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kBetterClass = 6;

// The serving officers of the cities, city by city, each through a copy of its list.
std::vector<CBushou*> ServingIn(const std::vector<CCity*>& cities) {
    std::vector<CBushou*> officers;
    for (const CCity* city : cities) {
        if (city == nullptr) continue;
        const auto list = city->officerLists[CCity::kServingOfficers];
        // An id that FindBushou cannot resolve drops out here, so callers use the pointers without
        // a null test.
        for (std::size_t n = 0; n < list.Size(); ++n)
            if (CBushou* o = FindBushou(ReadBushouId(list.At(n)))) officers.push_back(o);
    }
    return officers;
}

std::vector<CBushou*> ForceServing(int officerId) {
    std::vector<CCity*> cities;
    ListForceCitiesOfBushou(cities, officerId);
    return ServingIn(cities);
}

// True while the officer's current letter is of kinds 40 to 42, the three council kinds, or 50 to
// 56; ListCouncil passes over such an officer. The range test comes first because the letter id
// then indexes ninmujous.
bool AtCouncilLetter(const CBushou& o) {
    const int letter = o.GetNinmujouId();
    if (letter < 0 || letter >= CNinmujou::kCount) return false;
    const int kind = GetGameData().ninmujous[static_cast<std::size_t>(letter)].letterKind;
    return (kind >= 40 && kind <= 42) || (kind >= 50 && kind <= 56);
}

// The officers of the chair's force who may sit at a council at all, with their standing.
template <typename Admit>
void ListCouncil(std::vector<CBushou*>& out, int chair, Admit admit) {
    out.clear();
    const int player = GetPlayerBushouId();
    const int today = GetGameData().GetDayCount();
    for (CBushou* p : ForceServing(chair)) {
        const bool pl = p->id == player;
        // The player is left out until his next mission day: with that day at 120 he is skipped on
        // day 119 and considered on day 120.
        if (pl && today < GetPlayerNextMissionDay()) continue;
        if (AtCouncilLetter(*p) || p->id == chair) continue;
        if (admit(*p, GetBushouPositionIndex(p), GetBushouKaikyuu(p), pl)) out.push_back(p);
    }
}

// Last resort of all three councils. It never admits the player, so his seat has to come from an
// earlier test.
bool Better(int cls, bool pl) { return cls <= kBetterClass && !pl; }

int ReadOfficer(std::int16_t id) { return ReadBushouId(id); }

// The slots are offsets from firstLetter, and a negative firstLetter means there is no block to
// read. Nothing is compared with what out already holds, so an officer named on two letters is
// appended twice.
void AppendLetters(std::vector<CBushou*>& out, int firstLetter, std::initializer_list<int> slots) {
    if (firstLetter < 0) return;
    for (const int s : slots) {
        const int id = firstLetter + s;
        if (id < 0 || id >= CNinmujou::kCount) continue;
        const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(id)];
        if (letter.letterKind >= 60) continue;
        for (int i = 0; i < CNinmujou::kSlotCount; ++i)
            if (CBushou* o = FindBushou(letter.GetBushouId(i))) out.push_back(o);
    }
}

// First letter of an owner's block of nine, or -1 for an id out of range, which AppendLetters
// takes as nothing to do. Force 2 gives 540 + 18 = 558, so its letters are 558 to 566; corps 3
// starts at 1107 and city 4 at 36.
int ForceLetters(int force) { return force >= 0 && force < CForce::kCount ? 540 + 9 * force : -1; }
int GundanLetters(int corps) { return corps >= 0 && corps < CGundan::kCount ? 1080 + 9 * corps : -1; }
int CityLetters(int city) { return city >= 0 && city < CCity::kCount ? 9 * city : -1; }

// Passing an initializer_list by value copies no elements. The array behind this one lives as long
// as kAll itself, so it can be handed to AppendLetters at any time.
const std::initializer_list<int> kAll = {0, 1, 2, 3, 4, 5, 6, 7, 8};

void AppendGundanAndCities(std::vector<CBushou*>& out, const CGundan& corps) {
    AppendLetters(out, GundanLetters(corps.id), kAll);
    for (const std::uint16_t city : corps.cityList) AppendLetters(out, CityLetters(city), kAll);
}

}  // namespace

// What corpsOrCity means depends on kind: a corps id for 41, a city id for 42, and unused for 40.
void ListHyoujouMembers(std::vector<CBushou*>& out, int chair, int kind, int corpsOrCity) {
    out.clear();
    switch (kind) {
        case kHyoujouForce: ListSeiryokuHyoujouMembers(out, chair); break;
        case kHyoujouGundan: ListGundanHyoujouMembers(out, chair, corpsOrCity); break;
        case kHyoujouCity: ListToshiHyoujouMembers(out, chair, corpsOrCity); break;
        default: break;
    }
}

void ListSeiryokuHyoujouMembers(std::vector<CBushou*>& out, int chair) {
    // Positions 1 to 3 sit even when held by the player, while position 4 is closed to him; anyone
    // else needs class 6 or lower.
    ListCouncil(out, chair, [](const CBushou&, int pos, int cls, bool pl) {
        if (pos >= 1 && pos <= 3) return true;
        if (pos == 4) return !pl;
        return Better(cls, pl);
    });
}

void ListGundanHyoujouMembers(std::vector<CBushou*>& out, int chair, int corpsId) {
    // Positions 1 to 3 sit unless the player holds them. Position 4 and the corps's key retainers
    // must belong to corpsId, and there the player may sit too. The class test at the end does not
    // look at the corps.
    ListCouncil(out, chair, [corpsId](const CBushou& p, int pos, int cls, bool pl) {
        if (pos >= 1 && pos <= 3 && !pl) return true;
        if (pos == 4 && p.gundanId == corpsId) return true;
        return (IsBushouGundanJuushin(&p) && p.gundanId == corpsId) || Better(cls, pl);
    });
}

void ListToshiHyoujouMembers(std::vector<CBushou*>& out, int chair, int cityId) {
    const CBushou* c = FindBushou(chair);
    const int chairCorps = c != nullptr ? c->gundanId : -1;
    const int chairHome = c != nullptr ? c->GetCityId() : -1;
    // Start of the three positions that sit by right: 1 to 3 when the chair holds position 0,
    // otherwise 5 to 7. Under a chair at position 4, an officer at position 2 has to qualify by
    // another test.
    const int first = c != nullptr && GetBushouPositionIndex(c) == 0 ? 1 : 5;
    ListCouncil(out, chair, [&](const CBushou& p, int pos, int cls, bool pl) {
        if (p.gundanId != chairCorps) return false;
        const int home = p.GetCityId();
        if (pos >= first && pos <= first + 2 && !pl) return true;
        if (pos == 8 && home == cityId) return true;
        if (IsBushouCityJuushin(&p) && home == cityId) return true;
        // Position 12 sits just when the council's city is also the chair's own.
        if (pos == 12 && home == cityId && cityId == chairHome) return true;
        return Better(cls, pl);
    });
}

void ListGundanShinsetsuLeaders(std::vector<CBushou*>& out, int officerId) {
    out.clear();
    for (CBushou* p : ForceServing(officerId)) {
        if (IsBushouRuler(p) || IsBushouGundanLeader(p)) continue;
        // The class limit applies to officers with a valid force id; with a negative one the class
        // is not considered.
        if (GetBushouForceId(p) >= 0 && GetBushouKaikyuu(p) > 1) continue;
        out.push_back(p);
    }
}

void ListGundanShinsetsuCities(std::vector<CCity*>& out, int officerId) {
    std::vector<CCity*> cities;
    ListForceCitiesOfBushou(cities, officerId);
    out.clear();
    for (CCity* city : cities) {
        bool seated = false;
        // One serving officer with post 4 is enough to drop the city; a city without serving
        // officers stays in.
        for (const CBushou* p : ServingIn({city})) seated = seated || p->GetPost() == 4;
        if (!seated) out.push_back(city);
    }
}

void ListTotokuCandidates(std::vector<std::vector<CBushou*>>& out, const std::vector<CGundan*>& corps) {
    out.clear();
    for (const CGundan* c : corps) {
        std::vector<CBushou*> inner;
        // A null corps still gets an empty inner list, so out[n] belongs to corps[n].
        if (c != nullptr) {
            std::vector<CCity*> cities;
            ListGundanCitiesOfBushou(cities, ReadBushouId(c->leaderId));
            for (CBushou* p : ServingIn(cities)) {
                const int pos = GetBushouPositionIndex(p);
                if (GetBushouKaikyuu(p) <= 1 && pos != 0 && pos != 4) inner.push_back(p);
            }
        }
        out.push_back(std::move(inner));
    }
}

// The position decides whose letters are gathered: 0 takes the force, its corps and their cities,
// 1 to 3 the force, 4 the corps and its cities, 5 to 7 the corps, 8 to 11 the home city. Positions
// 12 to 19 yield at most the officer himself.
void ListNinmuKaijoCandidates(std::vector<CBushou*>& out, int officerId) {
    out.clear();
    CBushou* a = FindBushou(officerId);
    if (a == nullptr) return;
    const int p = GetBushouPositionIndex(a);
    if (p < 0 || p > 19) return;
    const int force = GetBushouForceId(a);
    const CGundan* corps = FindBushouGundan(a);
    const int corpsId = corps != nullptr ? corps->id : -1;
    const int home = a->GetCityId();
    switch (p) {
        case 0:
            AppendLetters(out, ForceLetters(force), kAll);
            if (const CForce* f = FindForce(force))
                for (const std::uint16_t k : f->gundanList)
                    if (const CGundan* g = FindGundan(k)) AppendGundanAndCities(out, *g);
            break;
        case 1: AppendLetters(out, ForceLetters(force), kAll); break;
        case 2: AppendLetters(out, ForceLetters(force), {2, 5, 6}); break;
        case 3: AppendLetters(out, ForceLetters(force), {2, 7, 8}); break;
        case 4:
            if (corps != nullptr) AppendGundanAndCities(out, *corps);
            break;
        case 5: AppendLetters(out, GundanLetters(corpsId), kAll); break;
        // Three of the block's nine letters. For corps 3, starting at 1107, the offsets 2, 5 and 6
        // are letters 1109, 1112 and 1113.
        case 6: AppendLetters(out, GundanLetters(corpsId), {2, 5, 6}); break;
        case 7: AppendLetters(out, GundanLetters(corpsId), {2, 7, 8}); break;
        case 8:
        case 9: AppendLetters(out, CityLetters(home), kAll); break;
        case 10: AppendLetters(out, CityLetters(home), {2, 5, 6}); break;
        case 11: AppendLetters(out, CityLetters(home), {2, 7, 8}); break;
        default:
            if (a->GetNinmujouId() >= 0 && a->GetNinmujouId() < CNinmujou::kCount) out.push_back(a);
            return;
    }
    const bool keyRetainer = p == 2 || p == 3 || p == 6 || p == 7 || p == 10 || p == 11;
    const bool holds = a->GetNinmujouId() >= 0 && a->GetNinmujouId() < CNinmujou::kCount;
    // The officer's own letter may be among those gathered above, and the search keeps him from
    // being listed twice.
    if (keyRetainer && holds && std::find(out.begin(), out.end(), a) == out.end()) out.push_back(a);
}

void ListForceStoreItems(std::vector<CItem*>& out, int officerId) {
    out.clear();
    const int force = GetBushouForceId(FindBushou(officerId));
    if (force < 0) return;
    for (CItem& item : GetGameData().items)
        if (item.IsValid() && ReadForceId(item.holderPlace) == force && item.itemKind != 23) out.push_back(&item);
}

namespace {

constexpr int kRankCount = CRank::kCount;

int Grade(const CRank& rank) { return std::min<int>(rank.rankLevel2, CRank::kLevelMax); }

// The rank id as an index into ranks, or -1 when it is kRankCount or more; test for a negative
// value before indexing.
int RankOf(const CBushou& o) { return o.rankId < kRankCount ? o.rankId : -1; }

}  // namespace

void ListKanshakuCandidatesByCity(std::vector<CBushou*>& out, int officerId, bool withoutRulers) {
    out = ForceServing(officerId);
    if (withoutRulers) std::erase_if(out, [](const CBushou* o) { return IsBushouRuler(o); });
}

void ListKanshakuRanks(std::vector<CRank*>& out, int granter, bool allowHeld) {
    out.clear();
    const CBushou* b = FindBushou(granter);
    if (b == nullptr || RankOf(*b) < 0) return;
    auto& ranks = GetGameData().ranks;
    const int g = Grade(ranks[static_cast<std::size_t>(RankOf(*b))]);
    std::vector<CBushou*> officers;
    (void)ListForceBushouById(GetBushouForceId(b), &officers, false, false);
    for (int i = 0; i < kRankCount; ++i) {
        CRank& rank = ranks[static_cast<std::size_t>(i)];
        // Both grades are capped by Grade before the strict comparison, so a granter at the cap
        // cannot grant another rank at the cap.
        if (Grade(rank) >= g || rank.codeA != 0) continue;
        if (!allowHeld && std::any_of(officers.begin(), officers.end(), [i](const CBushou* o) { return RankOf(*o) == i; }))
            continue;
        out.push_back(&rank);
    }
}

void ListRankedBushou(std::vector<CBushou*>& out, int officerId) {
    out.clear();
    for (CBushou* p : ForceServing(officerId))
        if (!IsBushouRuler(p) && RankOf(*p) >= 0) out.push_back(p);
}

void ListHeldRanks(std::vector<CRank*>& out, int officerId) {
    std::vector<CBushou*> ranked;
    ListRankedBushou(ranked, officerId);
    out.clear();
    // One entry per officer, in the order of ListRankedBushou, so a rank held by two officers
    // appears twice.
    for (const CBushou* p : ranked) out.push_back(&GetGameData().ranks[static_cast<std::size_t>(RankOf(*p))]);
}

// Kinship classes 2 to 4 with the ruler rule out a reward, while an officer whose family head is
// the ruler (class 1) can still get one.
bool IsBushouRewardable(int officerId) {
    const CBushou* a = FindBushou(officerId);
    if (a == nullptr) return false;
    const int ruler = GetBushouRulerIdById(static_cast<std::uint32_t>(officerId));
    if (FindBushou(ruler) == nullptr) return false;
    return a->GetState() == 3 && !IsBushouRuler(a) && GetBushouKinshipClass(officerId, ruler) < 2;
}

// The tests run from the closest tie to the loosest and the first match wins: spouses who share a
// father get 3, not 2. Different forces cancel a tie just when both force ids are valid.
int GetBushouKinshipClass(int a, int b) {
    const CBushou* x = FindBushou(a);
    const CBushou* y = FindBushou(b);
    if (x == nullptr || y == nullptr) return 0;
    const int fx = GetBushouForceId(x);
    const int fy = GetBushouForceId(y);
    if (fx >= 0 && fy >= 0 && fx != fy) return 0;
    if (ReadOfficer(x->fatherId) == b || ReadOfficer(x->motherId) == b || ReadOfficer(y->fatherId) == a ||
        ReadOfficer(y->motherId) == a)
        return 4;
    for (int i = 0; i < 3; ++i)
        if (ReadOfficer(x->spouseId[static_cast<std::size_t>(i)]) == b ||
            ReadOfficer(y->spouseId[static_cast<std::size_t>(i)]) == a)
            return 3;
    const int father = ReadOfficer(x->fatherId);
    const int mother = ReadOfficer(x->motherId);
    // A parent id has to be valid before it is compared; otherwise two officers without a recorded
    // father would count as siblings.
    if ((father >= 0 && father == ReadOfficer(y->fatherId)) || (mother >= 0 && mother == ReadOfficer(y->motherId)))
        return 2;
    // From here on just a's fields are read, so swapping the arguments can change the result.
    if (ReadOfficer(x->swornGroupId) == b) return 2;
    if (ReadOfficer(x->familyHeadId) == b) return 1;
    return 0;
}
