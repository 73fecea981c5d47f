// A computer force spends the gold of its quiet, wealthy cities on winning over towns: for each
// such city the best town it can work on, an officer who gives the order and an envoy, through
// the same town order the player gives from the stratagem menu.
#include "command/force_ai_kaijuu.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_personnel.h"
#include "command/kaijuu_command.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/target_ref.h"
#include "rules/ai_development.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/force_judgements.h"
#include "rules/gunzei_rules.h"
#include "rules/list_sort.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/recruit_targets.h"
#include "rules/record_ids.h"
#include "rules/town.h"

namespace {

using Officers = std::vector<CBushou*>;

constexpr int kCommandKind = 9;
constexpr int kTaskRow = 9;
constexpr int kLetterKind = 25;
constexpr int kMinimumGold = 1500;
constexpr int kOwnShareLimit = 70;
constexpr int kPlayerStakeWeight = 30000;
constexpr int kTownPlaceFirst = 60;
constexpr int kEnvoyFamily = 3;
constexpr int kAwayLocation = 1;
constexpr int kLastLetter = 3159;

using TownMarks = std::array<bool, CTown::kCount>;

int TownIdOf(const CTown* town) { return town == nullptr ? -1 : ReadRecordId(town->id, CTown::kCount); }

// Every town the force already works on: the towns of its officers' letters and the towns its
// armies of units are bound for.
TownMarks MarkTowns(int forceId) {
    TownMarks marks{};
    const CGame& game = GetGameData();
    for (const CBushou& o : game.bushous) {
        if (o.id >= CBushou::kCount || GetBushouForceId(&o) != forceId) continue;
        const int l = ReadRecordId(o.ninmujouId, CNinmujou::kCount);
        if (l < 0) continue;
        const CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(l)];
        const int town = letter.GetTargetWord(0);
        if (letter.letterKind == kLetterKind && town >= 0 && town < CTown::kCount) marks[static_cast<std::size_t>(town)] = true;
    }
    for (const CGunzei& army : game.gunzeis) {
        if (army.id >= CGunzei::kCount || IsGunzeiUnused(&army) || army.mode != 0) continue;
        if (GetGunzeiForceIdById(army.id) != forceId || army.target.Kind() != TargetKind::Place) continue;
        const int town = static_cast<int>(army.target.Index()) - kTownPlaceFirst;
        if (town >= 0 && town < CTown::kCount) marks[static_cast<std::size_t>(town)] = true;
    }
    return marks;
}

std::vector<CTown*> TargetsOf(CCity* city, bool ownSide) {
    std::vector<CTown*> towns;
    const std::vector<CCity*> one{city};
    ListKaijuuTargets(towns, one, ownSide);
    return towns;
}

bool IsMarked(const TownMarks& marks, const CTown* town) {
    const int id = TownIdOf(town);
    return id < 0 || marks[static_cast<std::size_t>(id)];
}

// 2 when the governor leads the city's corps and rules the force, 1 when he only leads the corps.
int GovernorRank(const CCity& city) {
    const int governor = city.GetTaishuId();
    if (governor < 0 || GetCityGundanLeaderId(&city) != governor) return 0;
    const CForce* force = FindForce(GetCityForceIdById(city.GetId()));
    return force != nullptr && force->GetRulerId() == governor ? 2 : 1;
}

bool InNearTownList(const CCity& city, int townId) {
    const auto& list = city.officerLists[kCityNearTownList];
    return std::find(list.begin(), list.end(), static_cast<std::uint16_t>(townId)) != list.end();
}

bool HasStake(const CTown& town, int forceId) {
    return forceId >= 0 && std::any_of(town.shareCityId.begin(), town.shareCityId.end(),
                                       [forceId](std::uint8_t f) { return ReadForceId(f) == forceId; });
}

// The town the city works on, null for none.
CTown* ChooseTown(CCity& city, int forceId, bool playerForce, int pf, const TownMarks& marks) {
    CTown* best = nullptr;
    long long bestWeight = 0;
    for (CTown* town : TargetsOf(&city, true)) {
        const int id = TownIdOf(town);
        if (id < 0 || IsMarked(marks, town)) continue;
        const int owner = ReadCityId(town->cityId);
        const int ownerForce = GetCityForceIdById(owner);
        const int share = GetTownForceShare(town, forceId);
        if (ownerForce == forceId && forceId >= 0) {
            if (owner != city.GetId() || share >= kOwnShareLimit) continue;
        } else if (ownerForce >= 0 && !InNearTownList(city, id)) {
            continue;
        }
        const long long z = !playerForce && pf >= 0 && HasStake(*town, pf) ? 0 : 1;
        const long long weight = z * kPlayerStakeWeight + share * 300LL - id + 300;
        if (best == nullptr || weight > bestWeight) {
            best = town;
            bestWeight = weight;
        }
    }
    return best;
}

// The officers who may give the order for the city: heads always, the others by the task's
// ten-day chance; of those at home in the city only the corps' leader or first key retainer, the
// ruler or the force's first key retainer. The higher posts first, then the lower id.
Officers Actors(int forceId, const CCity& city) {
    Officers listed;
    ListNinmujouCandidates(listed, forceId, kLetterKind);
    const CGundan* corps = FindGundan(city.GetGundanId());
    const CForce* force = FindForce(forceId);
    Officers actors;
    for (CBushou* o : listed) {
        const bool ruler = IsBushouRuler(o);
        const bool head = ruler || IsBushouGundanLeader(o) || IsBushouTaishu(o);
        if (!head && !CanBushouDoAiTask(o->id, kTaskRow, false, false)) continue;
        if (o->GetCityId() == city.GetId()) {
            const bool kept = ruler || (corps != nullptr && (corps->GetLeaderId() == o->id || ReadBushouId(corps->juushinId[0]) == o->id)) ||
                              (force != nullptr && ReadBushouId(force->juushinId[0]) == o->id);
            if (!kept) continue;
        }
        actors.push_back(o);
    }
    const auto key = [](const CBushou* o) { return static_cast<long long>(ReadBushouPost(o)) * 1300 + 1299 - o->id; };
    SortRecordList(actors, [&key](const CBushou* a, const CBushou* b) { return key(a) > key(b); });
    return actors;
}

// The envoy the actor sends from the city: the best debater by ability 2, the earlier of equals;
// not the player's officer while he is away.
CBushou* ChooseEnvoy(const CBushou& actor, const CCity& city) {
    Officers envoys;
    ListEligibleBushouInCity(actor.id, envoys, city.GetId(), kEnvoyFamily, true);
    CBushou* best = nullptr;
    long long bestScore = 0;
    for (CBushou* v : envoys) {
        if (v == nullptr || (IsPlayerBushouRecord(v) && v->GetLocationKind() == kAwayLocation)) continue;
        const long long score = GetBushouEffectiveAbility(v, 2, true) * 1300LL - v->id + 1300;
        if (best == nullptr || score > bestScore) {
            best = v;
            bestScore = score;
        }
    }
    return best;
}

void GiveOrder(int actor, int envoy, int townId) {
    CCmdKaijuuParam candidate;
    candidate.Reset();
    candidate.actorId = actor;
    candidate.envoyId = envoy;
    candidate.targetTownId = townId;
    candidate.Refresh();
    CCmdKaijuuExec driver;
    driver.CopyFrom(candidate);
    driver.Init();
    if (driver.Run()) driver.IssueLetter();
}

}  // namespace

long long GetKaijuuCityPriority(const CCity& city) { return GovernorRank(city) * 60LL - city.GetId() + 60; }

void CForceAi::PlanKaijuu() {
    if (force == nullptr) return;
    const int f = force->id;
    if (!IsForceAiWaitOver(f, kCommandKind, nullptr) || !PassesForceOptionChance(force) || !PassesForceAggressionChance(force))
        return;
    const TownMarks marks = MarkTowns(f);

    std::vector<CCity*> candidates;
    for (CCity* city : cities) {
        if (city == nullptr || !PassesForceAlgoChance(force, city->GetId())) continue;
        const int id = city->GetId();
        if (id < 0 || static_cast<std::size_t>(id) >= cityThreat.size() || cityThreat[static_cast<std::size_t>(id)] != 0) continue;
        if (city->kin < kMinimumGold) continue;
        const std::vector<CTown*> towns = TargetsOf(city, false);
        if (std::all_of(towns.begin(), towns.end(), [&marks](const CTown* t) { return IsMarked(marks, t); })) continue;
        candidates.push_back(city);
    }
    SortRecordList(candidates, [](const CCity* a, const CCity* b) { return GetKaijuuCityPriority(*a) > GetKaijuuCityPriority(*b); });

    const int pf = GetPlayerForceId();
    for (CCity* city : candidates) {
        CTown* town = ChooseTown(*city, f, isPlayerForce != 0, pf, marks);
        if (town == nullptr) continue;
        Officers actors = Actors(f, *city);
        if (actors.empty()) return;
        while (!actors.empty()) {
            CBushou* a = actors.front();
            const int s = GetBushouSuperiorId(a->id, false);
            CBushou* v = FindBushou(s) != nullptr ? ChooseEnvoy(*a, *city) : nullptr;
            if (v == nullptr) {
                // The actor tried goes with his post's group, also one of no post, whom no group reaches.
                DropPostGroup(actors, GetPostGroup(ReadBushouPost(a)));
                std::erase(actors, a);
                continue;
            }
            const bool handedOver = letterArg >= 0 && letterArg <= kLastLetter && letterArg == FindBushouNinmujou(a->id);
            if (handedOver || !NotePlayerBushouTarget(a->id, s, true)) GiveOrder(a->id, v->id, TownIdOf(town));
            break;
        }
    }
}
