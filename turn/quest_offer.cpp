// The quest offer (see quest_offer.h).
#include "turn/quest_offer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/item.h"
#include "data/town.h"
#include "events/story/event_manager.h"
#include "march/gunzei_func.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/force_relations.h"
#include "rules/item.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "stage/routes/map_routes.h"
#include "turn/officer_action.h"
#include "turn/quest_fields.h"

namespace qf = quest_fields;

namespace {

// Both ends are included: scenarios 50 to 62 offer no quests.
constexpr int kFirstBlockedScenario = 50;
constexpr int kLastBlockedScenario = 62;
constexpr int kQuestPostBound = 20;
constexpr int kRenownLimit = 5000;
constexpr int kAdult = 20;
constexpr int kOfferCountCap = 1300;
constexpr int kQuestToHostileCity = 33;
constexpr int kFavouredCity = 52;
constexpr int kFavouredRegion = 5;
constexpr int kDifferenceLimit = 60;
// Lets one number name a city or a town: town 3 becomes place 63.
constexpr int kTownPlaceBase = 60;
constexpr int kTownOpen = 1;
constexpr int kQuestStateFree = 2;
constexpr int kQuestStateServing = 3;
constexpr int kVisitReasonOwnForce = 6;
// Lies above kAmountCap, so it cannot be mistaken for a real amount.
constexpr int kNoAmount = 65535;
constexpr int kAmountCap = 5000;

int QuestToday() { return GetGameData().GetDayCount(); }

// Many quest fields use an out-of-range value for "no condition": with bound 2, a stored 255 is
// not set and its test is skipped.
bool Set(int value, int bound) { return value >= 0 && value < bound; }

// The post test of the quests: bounds of 20 or more are not set; no post fails a lower bound.
bool PostInRange(const CBushou& o, int min, int max) {
    // With bounds 5 and 10, post 3 fails, 7 passes and 20 fails as no post; with only the upper
    // bound set, 20 passes.
    const int post = o.post;
    if (min < kQuestPostBound && (post >= kQuestPostBound || post < min)) return false;
    return max >= kQuestPostBound || post >= kQuestPostBound || post <= max;
}

// n must not exceed the number of slots behind the accessor, which does not check its index.
bool IsOneOf(int id, int (*field)(const CQuest&, int), const CQuest& q, int n) {
    for (int i = 0; i < n; ++i)
        if (field(q, i) == id) return true;
    return false;
}

bool IsItemQuest(int kind) { return kind >= 5 && kind <= 7; }

// An item already tied to the player or the actor, as owner or second officer, is refused, as is
// one whose holderPlace reads as the actor's force. What remains must suit the quest kind; kinds
// other than 5-7 accept nothing.
bool ItemFits(const CItem& item, int kind, const CBushou* player, const CBushou* actor) {
    if (item.codeD != 0 || item.holdState == 2) return false;
    const int holder = item.GetOwnerId();
    const int second = GetItemSecondBushouId(item);
    for (const CBushou* o : {player, actor}) {
        if (o == nullptr) continue;
        if (holder == o->id || second == o->id) return false;
    }
    const int actorForce = actor == nullptr ? -1 : GetBushouForceId(actor);
    if (actorForce >= 0 && ReadForceId(item.holderPlace) == actorForce) return false;
    switch (kind) {
    case 5: return item.itemValue <= 10;
    case 6: return item.itemKind >= 11 && item.itemKind <= 17;
    case 7: return item.itemKind == 19 || item.itemKind == 20;
    default: return false;
    }
}

// The force of a target (a city, or a town by its place) passes the quest's force flags.
bool TargetForcePasses(const CQuest& q, int force) {
    // A player without a force fails either flag, since there is nothing to compare the target
    // with.
    const int own = GetPlayerForceId();
    if (qf::TargetOwnForce(q) != 0 && (own < 0 || force != own)) return false;
    return qf::TargetHostileForce(q) == 0 || (own >= 0 && AreForcesHostile(force, own, false, false));
}

// A first check made before a target is chosen: a fixed city is tested itself, otherwise it is
// enough that a suitable target could exist. TargetForcePasses tests the actual place later.
bool PassesForceTests(const CQuest& q) {
    const int own = GetPlayerForceId();
    const int city = qf::TargetCity(q);
    const bool fixed = Set(city, CCity::kCount);
    if (qf::TargetOwnForce(q) != 0) {
        if (own < 0) return false;
        // More than one city is asked for because PlaceByDistance leaves out the origin, which may
        // be the only one.
        if (fixed ? GetCityForceIdById(city) != own : ListForceCitiesById(own, nullptr) <= 1) return false;
    }
    if (qf::TargetHostileForce(q) != 0) {
        if (own < 0) return false;
        if (fixed) return AreForcesHostile(GetCityForceIdById(city), own, false, false);
        for (const CForce& f : GetGameData().forces)
            if (f.id != own && f.GetRulerId() >= 0 && AreForcesHostile(f.id, own, false, false)) return true;
        return false;
    }
    return true;
}

// Every test of a quest for the actor; the giver and the officer whose post is tested may swap.
bool QuestPasses(int qid, int kind, const CBushou& p, const CBushou& x) {
    // The cheap comparisons come first and the giver and item searches last. The tests run against
    // the current request and player record, so the answer holds only for this moment.
    const CQuest& q = GetGameData().quests[static_cast<std::size_t>(qid)];
    const int mode = qf::GiverMode(q);
    if (!q.IsValid() || mode < 1 || mode > 3) return false;
    const CBushou* g = &x;
    const CBushou* o = &p;
    // Mode 1 is meant for the named pair. The other modes refuse two officers who share a bond.
    if (mode == 1) {
        const bool forward = qf::PairOfficer(q, 0) == p.id && qf::PairOfficer(q, 1) == x.id;
        const bool backward = qf::EitherOrder(q) != 0 && qf::PairOfficer(q, 0) == x.id && qf::PairOfficer(q, 1) == p.id;
        if (!forward && !backward) return false;
        // In the swapped order the player is tested as the giver and the actor against the
        // player's post bounds; the remaining player tests still look at the player himself.
        if (!forward) {
            g = &p;
            o = &x;
        }
    } else if (GetBushouKizunaId(&p, &x) >= 0) {
        return false;
    }
    if (IsOneOf(p.id, qf::ExcludedOfficer, q, 5)) return false;
    if (Set(qf::PlayerAttribute2(q), 2) && qf::PlayerAttribute2(q) != p.sex) return false;
    if (!PostInRange(*o, qf::PlayerPostMin(q), qf::PlayerPostMax(q))) return false;
    if (qf::GiverAttribute3A(q) == 2 && GetBushouAge(&p) < kAdult) return false;
    for (int i = 0; i < 3; ++i) {
        const int have = std::clamp<int>(p.repute[static_cast<std::size_t>(i)], -kRenownLimit, kRenownLimit);
        // Both sides are clamped, so a stored minimum of 6000 can still be met by a renown of
        // 5000.
        if (have < std::clamp(qf::MinRenown(q, i), -kRenownLimit, kRenownLimit)) return false;
    }
    if (qf::Repeatable(q) == 0 && qf::IsQuestFinished(GetGameData().player, qid)) return false;
    const int city = qf::TargetCity(q);
    // A quest to the city where the player already stands would have no journey.
    if (Set(city, CCity::kCount) && city == p.GetPresentCityId()) return false;
    if (!PassesForceTests(q)) return false;
    if (!IsOneOf(kind, qf::ActionKind, q, 3)) return false;
    if (!IsOneOf(GetOfficerActionRequest().qualifyingIndex, qf::ActorIndex, q, 3)) return false;
    std::vector<int> givers;
    // Only the officer cast as giver is a candidate, so no third officer can step in.
    if (!FindQuestGiver(givers, qid, {g->id})) return false;
    // Tested here so that StartQuestOffer has something to draw from for an item quest.
    return !IsItemQuest(qf::Kind(q)) || !ListQuestItems(qf::Kind(q), &x).empty();
}

// Every condition must hold; unset ones are skipped. An officer fixed by the quest does not come
// through here, as FindQuestGiver accepts him first.
bool GiverPasses(const CQuest& q, const CBushou& c, const CBushou& player) {
    if (IsOneOf(c.id, qf::ExcludedGiver, q, 5)) return false;
    if (!PostInRange(c, qf::GiverPostMin(q), qf::GiverPostMax(q))) return false;
    if (c.kind > 5) return false;
    const int state = c.GetState();
    if (state != kQuestStateFree && state != kQuestStateServing) return false;
    // The player can be the giver in a swapped pair, and he needs no leave to visit himself.
    if (c.id != player.id) {
        int reason = -1;
        // A refusal with reason 6 is overlooked; any other one rules the giver out.
        if (!CanVisitBushou(&reason, player.id, c.id) && reason != kVisitReasonOwnForce) return false;
    }
    if (Set(qf::GiverAttribute2(q), 2) && qf::GiverAttribute2(q) != c.sex) return false;
    for (int j = 0; j < 4; ++j)
        if (GetBushouEffectiveAbility(&c, j, true) < std::min(qf::GiverMinAbility(q, j), 120)) return false;
    if (Set(qf::GiverTrait(q), 30) && qf::GiverTrait(q) != c.profileCodeD) return false;
    if (Set(qf::GiverAttribute4(q), 4) && qf::GiverAttribute4(q) != c.profileCodeE) return false;
    const int flag = qf::GiverFlagSelect(q);
    if (Set(flag, 3) && c.profileSwitch[static_cast<std::size_t>(flag)] == 0) return false;
    if (Set(qf::GiverAttribute3A(q), 3) && qf::GiverAttribute3A(q) != c.profileCodeG) return false;
    if (Set(qf::GiverAttribute3B(q), 3) && qf::GiverAttribute3B(q) != c.profileCodeH) return false;
    if (qf::GiverAttribute3A(q) == 2 && GetBushouAge(&c) < kAdult) return false;
    for (int i = 0; i < 3; ++i) {
        const int min = qf::GiverMinSkill(q, i);
        const int grade = c.reputeCode[static_cast<std::size_t>(i)];
        // With a minimum of 2, grade 1 fails and 3 passes; a grade of 5 or more counts as none and
        // fails too.
        if (min <= 4 && (grade >= 5 || grade < min)) return false;
    }
    const int own = GetPlayerForceId();
    if (qf::GiverSameForce(q) != 0 && (own < 0 || GetBushouForceId(&c) != own)) return false;
    return qf::GiverMayBeFree(q) != 0 || state != kQuestStateFree;
}

// In location kinds 0-2 the officer's own city counts, otherwise the city of the place where his
// army is. Without an army the result is -1 and StartQuestOffer gives up.
int OriginCity(const CBushou& p) {
    const int where = p.GetLocationKind();
    if (where >= 0 && where <= 2) return p.GetPresentCityId();
    const int army = GetBushouGunzeiId(&p);
    if (army < 0) return -1;
    return GetCityOfPlace(GetGunzeiCurrentPlace(army));
}

int HostileCityTarget(int origin) {
    const int own = GetPlayerForceId();
    int best = -1;
    long bestScore = -1;
    for (const CCity& c : GetGameData().cities) {
        if (!c.IsValid() || c.id == origin) continue;
        const int force = GetCityForceId(&c);
        if (force < 0 || own < 0 || !AreForcesHostile(force, own, false, false)) continue;
        // City 52 inside region 5 gets 3, either trait alone 1, and the rest 0.
        int s = c.id == kFavouredCity ? 1 : 0;
        if (c.region == kFavouredRegion) s = s * 2 + 1;
        // Each point outweighs the distance part: a region 5 city at route length 900 scores 1100
        // and beats a plain one at 50 with 950. On a tie the earlier city stays, as only a higher
        // score replaces it.
        const long score = s * 1000L + std::max(1000 - GetRouteLengthBetweenCities(origin, c.id), 0);
        if (score > bestScore) {
            bestScore = score;
            best = c.id;
        }
    }
    return best;
}

// Gathers the cities whose distance class comes closest to the wanted one, keeps those whose force
// passes, or their open towns, and draws one. Returns a city id, a town place or -1.
int PlaceByDistance(int qid, const CQuest& q, int origin) {
    const int wanted = qf::DistanceClass(q) + SeededRandom(2, 1, qid, 1, 0, 0, 0);
    std::vector<int> near;
    int least = kDifferenceLimit;
    for (const CCity& c : GetGameData().cities) {
        if (!c.IsValid() || c.id == origin) continue;
        const int diff = std::abs(wanted - GetCityDistanceClass(origin, c.id));
        if (diff >= kDifferenceLimit || diff > least) continue;
        // A closer city throws out those gathered so far, while equals join them: differences 4,
        // 2, 3, 2 leave the two cities with 2.
        if (diff < least) near.clear();
        least = diff;
        near.push_back(c.id);
    }
    if (near.empty()) return -1;
    std::vector<int> kept;
    if (qf::TargetMode(q) == 0) {
        // The force flags are applied to the closest group only; if none of it passes, the search
        // does not widen.
        for (int c : near)
            if (TargetForcePasses(q, GetCityForceIdById(c)))
                kept.push_back(c);
    } else if (qf::TargetMode(q) == 1) {
        for (int c : near)
            for (const CTown& t : GetGameData().towns) {
                if (ReadCityId(t.cityId) != c || t.townCode != kTownOpen) continue;
                if (TargetForcePasses(q, GetTownForceId(&t)))
                    kept.push_back(t.id + kTownPlaceBase);
            }
    }
    if (kept.empty()) return -1;
    // The list is known not to be empty, so the draw has a valid range. The 2 sets its arguments
    // apart from the distance draw's 1 and the item draw's 3.
    return kept[static_cast<std::size_t>(SeededRandom(static_cast<int>(kept.size()), 1, qid, 2, 0, 0, 0))];
}

// The order decides: quest 33 has its own search whatever its kind, kinds 3-8 have no place, and a
// fixed city goes before the actor's own. The distance search is the last resort.
int TargetPlace(int qid, const CQuest& q, const CBushou& x, int origin) {
    const int kind = qf::Kind(q);
    if (qid == kQuestToHostileCity) return HostileCityTarget(origin);
    if (kind >= 3 && kind <= 8) return -1;
    if (Set(qf::TargetCity(q), CCity::kCount)) return qf::TargetCity(q);
    if (kind == 0 && x.GetState() == kQuestStateServing && ReadCityId(x.cityId) >= 0) return ReadCityId(x.cityId);
    return PlaceByDistance(qid, q, origin);
}

}  // namespace

// True only when an offer was really started. The player is checked first because CanOfferQuest
// looks up his id and state.
bool TryOfferQuest(int kind) {
    if (GetPlayerBushou() == nullptr || !CanOfferQuest()) return false;
    const int q = FindQuestToOffer(kind, false);
    return q >= 0 && StartQuestOffer(q);
}

bool CanOfferQuest() {
    const int scenario = GetGameData().state.scenarioNo;
    if (scenario >= kFirstBlockedScenario && scenario <= kLastBlockedScenario) return false;
    CPlayer& p = GetGameData().player;
    // A qualified request may come before the waiting day has passed.
    if (qf::NextQuestDay(p) > QuestToday() && GetOfficerActionRequest().qualified == 0) return false;
    if (!IsBushouIdle(GetPlayerBushouId())) return false;
    // Any id from kCount up, such as 255, means that no quest is running.
    return qf::QuestId(p) >= CQuest::kCount;
}

// With testOnly the first passing quest is returned and no score is worked out, so the id then
// says only that some quest is possible. Returns -1 when none passes.
int FindQuestToOffer(int kind, bool testOnly) {
    const CBushou* p = GetPlayerBushou();
    const SOfficerActionRequest& r = GetOfficerActionRequest();
    const CBushou* x = FindBushou(r.actor);
    if (p == nullptr || x == nullptr || r.qualified == 0) return -1;
    int best = -1;
    long bestScore = 0;
    for (int q = 0; q < CQuest::kCount; ++q) {
        if (!QuestPasses(q, kind, *p, *x)) continue;
        if (testOnly) return q;
        const CQuest& quest = GetGameData().quests[static_cast<std::size_t>(q)];
        const int mode = qf::GiverMode(quest);
        const int count = qf::GetQuestOfferCount(GetGameData().player, q);
        // Fewer past offers give a higher value, from 1300 for a new quest down to 0; beyond the
        // cap it stays 0 and does not turn negative.
        const long c = count > kOfferCountCap ? 0 : kOfferCountCap - count;
        // The weights rank in tiers: mode 1 first, then fewer offers, then mode 2 before 3, and
        // last the draw. One offer is worth 200, so mode 3 offered twice (259600) beats mode 2
        // offered three times (259500) by more than the draw can turn. The final 1 keeps the score
        // above the starting 0.
        const long score = SeededRandom(99, 1, q, 0, 0, 0, 0) +
                           100L * (2L * (1301L * (mode == 1 ? 1 : 0) + c) + (mode == 2 ? 1 : 0)) + 1;
        if (score > bestScore) {
            bestScore = score;
            best = q;
        }
    }
    return best;
}

// Leaves at most one id in out, the first candidate who fits, so the order of candidates matters.
// The list is cleared even when the answer is false.
bool FindQuestGiver(std::vector<int>& out, int questId, const std::vector<int>& candidates) {
    out.clear();
    const CBushou* player = GetPlayerBushou();
    if (questId < 0 || questId >= CQuest::kCount || player == nullptr) return false;
    const CQuest& q = GetGameData().quests[static_cast<std::size_t>(questId)];
    const int fixed = ReadBushouId(static_cast<std::int16_t>(qf::FixedGiver(q)));
    if (fixed >= 0) {
        if (std::find(candidates.begin(), candidates.end(), fixed) != candidates.end()) {
            out.push_back(fixed);
            return true;
        }
        // A named giver who is absent ends the search, except in giver mode 0, where the other
        // candidates are tried.
        if (qf::GiverMode(q) != 0) return false;
    }
    for (int id : candidates) {
        const CBushou* c = FindBushou(id);
        if (c == nullptr || !GiverPasses(q, *c, *player)) continue;
        out.push_back(id);
        return true;
    }
    return false;
}

// Works out everything before it writes to the request, so each refusal leaves the request and the
// offer count as they were.
bool StartQuestOffer(int questId) {
    const CBushou* p = GetPlayerBushou();
    SOfficerActionRequest& r = GetOfficerActionRequest();
    const CBushou* x = FindBushou(r.actor);
    if (p == nullptr || x == nullptr || questId < 0 || questId >= CQuest::kCount) return false;
    const CQuest& q = GetGameData().quests[static_cast<std::size_t>(questId)];
    const int kind = qf::Kind(q);
    const int targetOfficer = kind == 0 ? x->id : -1;
    const int origin = OriginCity(*p);
    if (origin < 0) return false;
    const int place = TargetPlace(questId, q, *x, origin);
    // Only kinds 3-8 may go without a place, and quest 33 needs one even then.
    if (place < 0 && (questId == kQuestToHostileCity || kind < 3 || kind > 8)) return false;
    int item = -1;
    if (IsItemQuest(kind)) {
        const std::vector<const CItem*> items = ListQuestItems(kind, x);
        if (items.empty()) return false;
        item = items[static_cast<std::size_t>(SeededRandom(static_cast<int>(items.size()), 1, questId, 3, 0, 0, 0))]->id;
    }
    r.questId = static_cast<std::uint8_t>(questId);
    r.originPlace = static_cast<std::int16_t>(origin);
    r.targetPlace = static_cast<std::int16_t>(place);
    r.giver = static_cast<std::int16_t>(x->id);
    r.targetOfficer = static_cast<std::int16_t>(targetOfficer);
    r.item = static_cast<std::int16_t>(item);
    r.amount = static_cast<std::uint16_t>(kind == 8 ? GetQuestAmount() : kNoAmount);
    r.extra = 0;
    // The slots must be filled before the event starts, as it takes its officers from the context.
    SetEventContextSlot(0, r.giver);
    SetEventContextSlot(1, r.targetOfficer);
    (void)StartCommandScript(qf::OfferEvent(q));
    // Counted whatever StartCommandScript answers, since its result is dropped; this lowers the
    // quest's rank in the next search.
    qf::CountQuestOffer(GetGameData().player, questId);
    // Only the quest fields go back to none; the actor and the qualification stay. Code after this
    // point can no longer read the offer from the request.
    r.questId = 255;
    r.originPlace = r.targetPlace = r.giver = r.targetOfficer = r.item = -1;
    r.amount = 0;
    r.extra = r.spare = -1;
    return true;
}

// The pointers lead to item records and not to copies. Without a player the list is empty; a null
// actor only drops the tests that concern him.
std::vector<const CItem*> ListQuestItems(int questKind, const CBushou* actor) {
    std::vector<const CItem*> out;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return out;
    std::vector<CItem*> list;
    ListBushouItems(list, player, 1);
    for (const CItem* item : list)
        if (ItemFits(*item, questKind, player, actor)) out.push_back(item);
    return out;
}

// Takes the largest of the player's money, 400, money plus twice w, and four times w, capped at
// 5000. With 1000 money and rank 2, w is 700 and the candidates 1000, 400, 2400 and 2800 give
// 2800.
int GetQuestAmount() {
    const CBushou* p = GetPlayerBushou();
    if (p == nullptr) return 0;
    // Left at -1, w cannot win: money minus 2 is below money, and -4 is below 400.
    int w = -1;
    if (p->post == 0) {
        w = 1000;
    } else if (ReadGundanId(p->gundanId) >= 0) {
        // A ruler or an officer without a force gets no rank, so w stays unset.
        const int rank = GetBushouForceId(p) >= 0 && !IsBushouRuler(p) ? GetKaikyuuByKouseki(std::min(p->GetMerit(), 60000)) : -1;
        if (rank >= 0 && rank <= 8) w = (9 - rank) * 100;
    }
    const int m = std::clamp(GetGameData().player.GetMoney(), 0, CPlayer::kMoneyMax);
    return std::min(kAmountCap, std::max({m, 400, m + 2 * w, 4 * w}));
}
