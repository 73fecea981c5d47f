/*
 * Ranks officers by post and ability, and decides from that who leads a group and whose orders an
 * army follows. Posts are reduced to a rank in which a smaller number stands higher. The choice of
 * a leader narrows the candidates by office first and hands those left to the ability comparison.
 * The control test works on the raw post code stored in the army instead, and finds the office
 * holders through the leader's force, corps and home city.
 */
#include "rules/army_command.h"

#include <array>
#include <cstddef>

#include "data/game.h"
#include "march/state_stack.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// Precedence rank of a post code: 0 the ruler (A) down to 6 the second key retainers and plain
// officers (G); 7 for posts outside service.
int PostRank(int post) {
    // The index is the post code: 5 and 7 both give 3, while 2, 6, 10 and 12 give 6. The bounds
    // test sends negative codes and codes from 13 up to 7.
    static constexpr std::array<int, 13> kRanks{0, 1, 6, 1, 2, 3, 6, 3, 4, 5, 6, 5, 6};
    return post >= 0 && post < static_cast<int>(kRanks.size()) ? kRanks[static_cast<std::size_t>(post)] : 7;
}

bool LeadsOwnCorps(const CBushou* officer) {
    const CGundan* corps = FindGundan(ReadGundanId(officer->gundanId));
    return corps != nullptr && ReadBushouId(corps->leaderId) == ReadOwnBushouId(officer);
}

bool GovernsHomeCity(const CBushou* officer) {
    const CCity* city = FindCity(ReadCityId(officer->cityId));
    return city != nullptr && ReadBushouId(city->taishuId) == ReadOwnBushouId(officer);
}

using StageTest = bool (*)(const CBushou*);

}  // namespace

bool IsPositionSuperior(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr) return false;
    const int rankA = PostRank(GetBushouPositionIndex(a));
    // The ruler and officers outside service may command anyone.
    if (rankA == 0 || rankA == 7) return true;
    // Equal ranks pass, so holders of posts 5 and 7 may command each other.
    return PostRank(GetBushouPositionIndex(b)) >= rankA;
}

int SelectBestBushou(std::vector<CBushou*> candidates) {
    const CBushou* best = nullptr;
    int bestValue = 0;
    for (const CBushou* r : candidates) {
        if (ReadOwnBushouId(r) < 0) continue;
        const int w = GetBushouEffectiveAbility(r, 0, true);
        // The first valid officer is taken whatever his ability, so the starting 0 in bestValue is
        // no threshold to beat.
        if (best == nullptr || w > bestValue) {
            best = r;
            bestValue = w;
            continue;
        }
        // Beyond this line the two abilities are equal, which is why best may change below without
        // bestValue being touched.
        if (w < bestValue) continue;
        if (GetBushouRankScore(r) > GetBushouRankScore(best) || GetBushouKaikyuu(r) < GetBushouKaikyuu(best) ||
            ReadOwnBushouId(r) < ReadOwnBushouId(best))
            best = r;
    }
    return best != nullptr ? ReadOwnBushouId(best) : -1;
}

int SelectTopBushou(std::vector<CBushou*> candidates, std::vector<CBushou*>* chosen) {
    static constexpr std::array<StageTest, 6> kStages{
        IsBushouRuler, IsBushouForceJuushin, LeadsOwnCorps, IsBushouGundanJuushin, GovernsHomeCity, IsBushouCityJuushin};
    std::vector<CBushou*> stage;
    // The first stage with a match ends the search, so office outweighs ability: a corps leader
    // found in the third stage keeps an abler governor, due in the fifth, out of the comparison.
    for (StageTest test : kStages) {
        stage.clear();
        for (CBushou* c : candidates)
            if (c != nullptr && test(c)) stage.push_back(c);
        if (!stage.empty()) break;
    }
    // Nobody passed a stage, so ability decides over the whole list; an empty list ends in -1.
    if (stage.empty()) stage = candidates;
    if (chosen != nullptr) *chosen = stage;
    return SelectBestBushou(stage);
}

bool IsGunzeiPlayerControlled(int armyId, bool computerMode, bool outOfBattleOnly) {
    const CGunzei* army = FindGunzei(armyId);
    // A missing army, leader, force, corps or city gives false in both modes, so false in one mode
    // does not imply true in the other.
    if (army == nullptr) return false;
    const CBushou* leader = FindBushou(ReadBushouId(army->leaderId));
    if (leader == nullptr) return false;
    const CForce* force = FindForce(GetBushouForceId(leader));
    const CGundan* corps = FindGundan(ReadGundanId(leader->gundanId));
    const CCity* city = FindCity(ReadCityId(leader->cityId));
    if (force == nullptr || corps == nullptr || city == nullptr) return false;
    // The order givers of the post: the head of its chain and, for a key retainer's post, that
    // key retainer. -2 marks an empty entry of the list.
    std::array<int, 2> givers{-2, -2};
    switch (army->orderPost) {
    case 0: givers = {GetBushouRulerIdById(static_cast<std::uint32_t>(ReadOwnBushouId(leader))), -2}; break;
    case 1: givers = {ReadBushouId(force->rulerId), ReadBushouId(force->juushinId[0])}; break;
    case 3: givers = {ReadBushouId(force->rulerId), ReadBushouId(force->juushinId[2])}; break;
    case 4: givers = {ReadBushouId(corps->leaderId), -2}; break;
    case 5: givers = {ReadBushouId(corps->leaderId), ReadBushouId(corps->juushinId[0])}; break;
    case 7: givers = {ReadBushouId(corps->leaderId), ReadBushouId(corps->juushinId[2])}; break;
    case 8: givers = {ReadBushouId(city->taishuId), -2}; break;
    case 9: givers = {ReadBushouId(city->taishuId), ReadBushouId(city->juushinId[0])}; break;
    case 11: givers = {ReadBushouId(city->taishuId), ReadBushouId(city->juushinId[2])}; break;
    default: break;
    }
    const int player = GetPlayerBushouId();
    const bool playerLeads = player >= 0 && ReadOwnBushouId(leader) == player;
    bool answer = false;
    if (!computerMode) {
        answer = army->playerFlag != 0 || playerLeads;
        for (int g : givers)
            if (g >= 0 && g == player) answer = true;
    } else {
        answer = army->playerFlag == 0 && !playerLeads;
        // A vacant office reads as negative but not -2, and it blocks the computer: post 5 with
        // corps leader 12 and no key retainer gives {12, -1}, hence false. Player mode passes over
        // the same -1.
        for (int g : givers)
            if (g != -2 && (g < 0 || g == player)) answer = false;
    }
    if (answer && outOfBattleOnly && army->states.CurrentIndex() == kStateInBattle) answer = false;
    return answer;
}
