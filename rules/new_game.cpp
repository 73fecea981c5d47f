/*
 * Turns a freshly read scenario into a playable game by rewriting the shared game record in a
 * fixed series of passes. One-sided spouse and sworn ties are completed first, because the
 * acquaintance pass decides from them who is related. The player record follows, and only then are
 * the officers he has met marked, from the acquaintances made earlier. Removals and random
 * placement change officer records, so the list of officers in play and the city lists are rebuilt
 * last.
 */
#include "rules/new_game.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/social/social_wnd.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_state.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/player_record.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "setup/setup_flow.h"
#include "turn/item_stock.h"

namespace {

constexpr int kRegisteredKind = 4;
constexpr int kContentKind = 5;
constexpr int kRemovableKind = 2;
constexpr int kRemovedKind = 8;
constexpr int kSpecialOfficer = 899;
constexpr int kStateFree = 2;
constexpr int kStateServing = 3;
constexpr int kStateCaptive = 4;
constexpr int kStateGone = 5;
constexpr int kStateRemoved = 7;
constexpr int kPostRemoved = 19;
constexpr int kPostGone = 17;
constexpr int kPostOpening = 14;
constexpr int kSwornCap = 3;
constexpr int kPlayerSwornCap = 4;
constexpr int kIntimacyKind = 3;
constexpr int kIntimacyBase = 20;
constexpr int kMarkRaise = 400;
constexpr int kMarkCap = 9999;
constexpr int kBasePurse = 500;
constexpr int kMeritCap = 60000;
constexpr int kBondMerit = 3000;
constexpr int kCloseBondMerit = 10000;

constexpr std::array<OpeningTieGroup, 2> kGroups = {{
    {{283, 277, 654, -1, -1, -1, -1, -1, -1},
     {{{610, {283, -1, -1, -1}}, {94, {283, -1, -1, -1}}, {418, {283, -1, -1, -1}}, {-1, {}}, {-1, {}}}}},
    {{610, 94, 418, 674, 653, 354, 117, 514, 515},
     {{{610, {94, 418, 674, 653}},
       {94, {610, 418, -1, -1}},
       {418, {610, 94, 674, 653}},
       {674, {610, 418, -1, -1}},
       {653, {610, 418, -1, -1}}}}},
}};

// Flags are packed eight to a byte, lowest bit first: flag 45 is bit 5 of byte 5.
bool StoryFlag(int n) {
    const auto& bits = GetGameData().state.scenarioFlagBits;
    return (bits[static_cast<std::size_t>(n / 8)] >> (n % 8) & 1) != 0;
}

int Option(int n) { return GetGameData().state.option[static_cast<std::size_t>(n)]; }

void Acquaint(CBushou& a, CBushou& b) {
    a.SetKnowsBushou(b.id, true);
    b.SetKnowsBushou(a.id, true);
}

bool HasSpouse(const CBushou& a, int id) { return std::find(a.spouseId.begin(), a.spouseId.end(), id) != a.spouseId.end(); }

void LinkSpouses(CGame& game) {
    for (CBushou& p : game.bushous) {
        if (p.kind != kRegisteredKind) continue;
        for (const std::int16_t sid : p.spouseId) {
            CBushou* s = FindBushou(sid);
            if (s == nullptr) continue;
            if (p.state == kStateGone) {
                for (std::int16_t& slot : s->spouseId)
                    if (slot == static_cast<std::int16_t>(p.id)) slot = -1;
                p.spouseId.fill(-1);
                break;
            }
            // Only the missing half of a marriage is added, into the spouse's first slot that
            // names no valid officer; when none is free, the tie stays one-sided.
            if (HasSpouse(*s, p.id)) continue;
            for (std::int16_t& slot : s->spouseId) {
                if (FindBushou(slot) != nullptr) continue;
                slot = static_cast<std::int16_t>(p.id);
                break;
            }
        }
    }
}

// Before this pass a registered officer's swornGroupId is read as naming another officer;
// afterwards it holds the id his group shares, or no group. Records are settled in index order,
// and a later one reads what an earlier one has become.
void LinkSwornGroups(CGame& game) {
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        CBushou& p = game.bushous[i];
        if (p.kind != kRegisteredKind) continue;
        CBushou* q = FindBushou(p.swornGroupId);
        if (q == nullptr) continue;
        if (!q->IsValid() || (q->state != kStateFree && q->state != kStateServing && q->state != kStateCaptive)) {
            p.swornGroupId = -1;
            continue;
        }
        const int group = ReadBushouId(q->swornGroupId);
        if (group >= 0) {
            std::vector<CBushou*> members;
            for (std::size_t j = 0; j < game.bushous.size(); ++j) {
                CBushou& m = game.bushous[j];
                if (m.swornGroupId != group || &m == &p) continue;
                // Registered officers further on still hold an unsettled value, so they are not
                // counted yet. If only 10 and 20 are involved and name each other, 10 finds no
                // members and keeps group 10, then 20 finds 10 and joins him.
                if (m.kind != kRegisteredKind || j < i) members.push_back(&m);
            }
            // The limit includes p himself: two members found let him in as the third, three shut
            // him out, while the player may still come in as the fourth.
            const int cap = IsPlayerBushouRecord(&p) ? kPlayerSwornCap : kSwornCap;
            if (static_cast<int>(members.size()) < cap) {
                p.swornGroupId = static_cast<std::int16_t>(group);
                for (CBushou* m : members) {
                    UpdateBushouRelationEvents(&p, m, false, 0, 0, false);
                    UpdateBushouRelationEvents(m, &p, false, 0, 0, false);
                }
            } else {
                p.swornGroupId = -1;
            }
            continue;
        }
        // The other officer has no group of his own, so whichever of the two comes first in
        // seniority lends his id to both.
        const int first = GetFirstBushouBySeniority({&p, q});
        if (first < 0) {
            p.swornGroupId = -1;
            continue;
        }
        p.swornGroupId = static_cast<std::int16_t>(first);
        q->swornGroupId = static_cast<std::int16_t>(first);
        UpdateBushouRelationEvents(&p, q, false, 0, 0, false);
        UpdateBushouRelationEvents(q, &p, false, 0, 0, false);
    }
}

// Parenthood is tested from p upwards only; a child j is matched when the caller's loop reaches
// him as p. The ReadBushouId checks keep two officers without a known parent or group, both at -1,
// from passing as kin.
bool Related(const CBushou& p, const CBushou& j) {
    if (p.fatherId == static_cast<std::int16_t>(j.id) || p.motherId == static_cast<std::int16_t>(j.id)) return true;
    if (HasSpouse(p, j.id) || HasSpouse(j, p.id)) return true;
    if (ReadBushouId(p.swornGroupId) >= 0 && p.swornGroupId == j.swornGroupId) return true;
    if (ReadBushouId(p.fatherId) >= 0 && p.fatherId == j.fatherId) return true;
    return ReadBushouId(p.motherId) >= 0 && p.motherId == j.motherId;
}

void AcquaintRegistered(CGame& game) {
    for (CBushou& p : game.bushous) {
        if (p.kind != kRegisteredKind || p.state == kStateGone) continue;
        const int force = GetBushouForceId(&p);
        const bool serving = p.state == kStateServing;
        for (CBushou& j : game.bushous) {
            if (&j == &p) continue;
            const bool sameForce = serving && force >= 0 && GetBushouForceId(&j) == force;
            if (sameForce || Related(p, j)) Acquaint(p, j);
        }
        if (!serving) continue;
        for (CBushou& j : game.bushous) {
            if (&j == &p || force < 0 || GetBushouForceId(&j) != force) continue;
            // A raw value of 0 counts as unset, and one already there is left alone. Each
            // direction is tested by itself, since the two may differ.
            if (p.GetIntimacyRaw(j.id) == 0) ChangeBushouIntimacy(&p, &j, kIntimacyKind, false, false, 0, kIntimacyBase, false);
            if (j.GetIntimacyRaw(p.id) == 0) ChangeBushouIntimacy(&j, &p, kIntimacyKind, false, false, 0, kIntimacyBase, false);
        }
    }
}

void RemoveKindTwo(CGame& game) {
    for (CBushou& p : game.bushous) {
        if (p.kind != kRemovableKind || p.state == kStateGone || IsPlayerBushouRecord(&p)) continue;
        SetBushouState(&p, kStateGone, -1, false, false);
        // These direct writes come after SetBushouState so that they have the last word: the
        // officer ends at state 7, which the list of officers in play leaves out, and kind 8,
        // which random placement skips.
        p.gundanId = kNoId8;
        p.state = kStateRemoved;
        p.post = kPostRemoved;
        p.kind = kRemovedKind;
    }
}

void SetUpPlayer(CGame& game, int playerId) {
    CPlayer& record = game.player;
    record.Clear();
    // An id that is no valid officer is stored as kNoId16, and the game is then set up without a
    // player, with an empty purse.
    record.bushouId = ReadBushouId(static_cast<std::int16_t>(playerId)) >= 0 ? static_cast<std::uint16_t>(playerId) : kNoId16;
    CBushou* player = GetPlayerBushou();
    record.money = 0;
    if (player != nullptr) {
        record.money = kBasePurse + (player->state == kStateServing ? GetBushouSeniorityScore(player) : 0);
        const int city = ReadCityId(player->cityId);
        // Each mark lies 400 above the city's own value, up to 9999: 300 gives 700, 9800 gives
        // 9999.
        record.workValueA = static_cast<std::uint16_t>(std::min(GetCityShougyouById(city) + kMarkRaise, kMarkCap));
        record.workValueB = static_cast<std::uint16_t>(std::min(GetCityNougyouById(city) + kMarkRaise, kMarkCap));
        record.workValueC = static_cast<std::uint16_t>(std::min(GetCityMinshinById(city) + kMarkRaise, kMarkCap));
    }
    RefreshPlayerRegardBytes();
    for (CItem& item : game.items)
        if (player != nullptr && item.GetOwnerId() == player->id) item.holdState = 1;
    RefreshItemStock();
    GetSocialWnd().ResetForNewGame();
    record.playerCodeA = player != nullptr && player->post == kPostOpening ? 1 : 0;
}

bool KindFourOrFive(const CBushou* o) { return o != nullptr && (o->kind == kRegisteredKind || o->kind == kContentKind); }

void OpeningMeritAndSoldiers(CGame& game) {
    for (CBushou& p : game.bushous) {
        if (!KindFourOrFive(&p) && p.id != kSpecialOfficer) continue;
        const CGundan* corps = FindBushouGundan(&p);
        if (corps == nullptr) continue;
        // keepClass is false, so even a serving officer's merit is worked out afresh and his
        // earlier value overwritten. The result stays within 60000 and fits the 16-bit field.
        p.merit = static_cast<std::uint16_t>(GetBushouStartKouseki(&p, ReadForceId(corps->forceId), false));
    }
    for (CCity& city : game.cities) {
        const CForce* force = FindForce(GetCityForceId(&city));
        const CBushou* ruler = force != nullptr ? FindBushou(ReadBushouId(force->rulerId)) : nullptr;
        if (ruler == nullptr || (!KindFourOrFive(ruler) && ruler->id != kSpecialOfficer)) continue;
        const int doubled = std::clamp(city.heiJinkou, 0, CCity::kSoldierMax) * 200 / 100;
        // A city is doubled whole or not at all: one at 40% of the maximum goes to 80%, one at 60%
        // would pass the maximum and keeps its soldiers.
        if (doubled <= CCity::kSoldierMax) city.heiJinkou = doubled;
    }
}

void MarkMet(CGame& game) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    CPlayRecord& record = GetPlayRecord();
    // The player counts as met by himself; the rest follows his acquaintance bits, so this must
    // run after AcquaintRegistered and SetUpPlayer.
    record.bushouFlag[player->id] = 1;
    for (int n = 0; n < CBushou::kRelationCount; ++n)
        if (player->KnowsBushou(n)) record.bushouFlag[static_cast<std::size_t>(n)] = 1;
    (void)game;
}

void OfferTie(CBushou& owner, int id) {
    for (std::int16_t& slot : owner.memberId) {
        if (slot == id) return;
        // The first negative slot is taken as the end of the list; when other ids fill every slot,
        // the offer is dropped without notice.
        if (slot < 0) {
            slot = static_cast<std::int16_t>(id);
            return;
        }
    }
}

void OpeningTies() {
    if (Option(5) != 0) return;
    for (int g = 0; g < 2; ++g) {
        if (g == 0 && StoryFlag(5)) continue;
        if (g == 1 && !(StoryFlag(45) && !StoryFlag(46))) continue;
        const OpeningTieGroup& group = kGroups[static_cast<std::size_t>(g)];
        for (const std::int16_t id : group.locked)
            if (CBushou* o = FindBushou(id)) o->scenarioFlag = 1;
        for (const OpeningTie& tie : group.ties) {
            CBushou* owner = FindBushou(tie.owner);
            // Unused rows carry owner -1 but ids of 0, which would pass the id test below, so the
            // row has to be dropped by its owner.
            if (owner == nullptr) continue;
            for (const std::int16_t id : tie.ids)
                if (id >= 0) OfferTie(*owner, id);
        }
    }
}

void RandomPresentCities(CGame& game) {
    if (Option(4) != 1) return;
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        CBushou& p = game.bushous[i];
        if (p.kind >= kRegisteredKind || p.state > 1) continue;
        const int city = SeededRandom(60, 1, static_cast<int>(i), 0, 0, 0, 0);
        SetBushouState(&p, p.state, city, false, false);
        // Written after SetBushouState, so the drawn city stands whatever that call put here.
        p.presentCityId = static_cast<std::uint8_t>(city);
    }
}

void RefillOfficersInPlay(CGame& game) {
    game.officerList.Clear();
    for (const CBushou& o : game.bushous) {
        if (!o.IsValid()) continue;
        // States 0 to 4 are in play; state 5 is too unless the post is 17, and states 6 and 7 are
        // out.
        if (o.state <= kStateCaptive || (o.state == kStateGone && o.post != kPostGone)) (void)game.officerList.Add(o.id);
    }
}

}  // namespace

const OpeningTieGroup& GetOpeningTieGroup(int group) { return kGroups[group == 0 ? 0 : 1]; }

int GetBushouStartKouseki(const CBushou* officer, int forceId, bool keepClass) {
    if (officer == nullptr) return 0;
    const CForce* force = FindForce(forceId);
    const CBushou* ruler = force != nullptr ? FindBushou(ReadBushouId(force->rulerId)) : nullptr;
    if (ruler == officer) return 0;
    const CGame& game = GetGameData();
    auto threshold = [&](int rankClass) {
        return rankClass >= 0 ? std::min<int>(game.kaikyuus[static_cast<std::size_t>(rankClass)].meritThreshold, kMeritCap) : 0;
    };
    if (officer->state == kStateServing && keepClass) return threshold(GetBushouKaikyuu(officer));
    // The merit is the threshold of the class reached, not the points themselves: a counter of 800
    // gives 4000 points, and if the class they reach starts at 2500, the officer gets 2500.
    int merit = threshold(GetKaikyuuByKouseki(std::min(5 * static_cast<int>(officer->intimacyTotal), kMeritCap)));
    if (ruler != nullptr) {
        const int bond = GetBushouKizunaId(officer, ruler);
        if (bond >= 0 && bond < 100) {
            // Bonds can only raise the merit: 2500 becomes 3000 with bond 10 and 10000 with bond
            // 4, while 12000 stays as it is.
            merit = std::max(merit, kBondMerit);
            if ((bond >= 3 && bond <= 6) || bond == 20 || bond == 26) merit = std::max(merit, kCloseBondMerit);
        }
    }
    return std::clamp(merit, 0, kMeritCap);
}

void PrepareNewGame(int playerBushouId) {
    CGame& game = GetGameData();
    game.state.randomKey = ChooseNewGameKey();
    LinkSpouses(game);
    LinkSwornGroups(game);
    AcquaintRegistered(game);
    if (Option(3) == 1) RemoveKindTwo(game);
    SetUpPlayer(game, playerBushouId);
    OpeningMeritAndSoldiers(game);
    MarkMet(game);
    OpeningTies();
    // The towns' shares of the cities round them were set up with the scenario (step of the
    // new-game completion); nothing of them depends on the player's choice.
    RandomPresentCities(game);
    // The map screen starts the new game with no selection holding its plates and the map
    // taking clicks again.
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.SetSelectionLock(0);
    screen.m_SelectionOpen = false;
    GetMapFocus().mapInputEnabled = true;
    RefillOfficersInPlay(game);
    RebuildAllCityLists();
}
