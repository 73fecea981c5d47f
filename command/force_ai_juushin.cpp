// A computer force keeps the three key-retainer posts of its ruler, of every corps leader and of
// every governor filled, slot by slot with the ability and the kind of key-retainer skill that
// the slot asks for.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "command/appointment_commands.h"
#include "command/force_ai_personnel.h"
#include "command/transfer_orderings.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/candidate_lists.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kJuushinKind = 24;
constexpr int kScopeFamily = 4;
// These three values serve twice: they are compared with GetBushouPositionIndex, and SlotPost
// counts the retainer posts up from them. Changing one therefore moves both the heads that are
// found and the posts that are recognised.
constexpr int kHeadRuler = 0;
constexpr int kHeadGundan = 4;
constexpr int kHeadTaishu = 8;
// Starting value for the lowest class among the rivals; it remains when the player's officer is
// the only candidate.
constexpr int kNoClass = 8;

// The slots in the order they are filled: the ability compared and the kind of skill preferred.
struct SSlot {
    int slot;
    int ability;
    int skillType;
};
// An officer chosen for one slot is no longer available to the next, so this order (0, 2, 1)
// decides which slot gets a man who would suit several.
constexpr std::array<SSlot, 3> kSlots = {{{0, 2, 0}, {2, 0, 2}, {1, 3, 1}}};

// An absent officer and one without a valid skill both give -1. Callers must rule out -1 before
// comparing two results, or an empty post would seem to share the skill.
int SkillOf(int officerId) {
    const CBushou* o = FindBushou(officerId);
    return o != nullptr && o->juushinSkillId < CJuushinSkill::kCount ? o->juushinSkillId : -1;
}

// The holder of the same slot above the head: the force's for a corps leader, the force's and
// the corps' for a governor.
bool SuperiorHolderHasSkill(const CBushou& head, int headKind, int slot, int skill) {
    const auto s = static_cast<std::size_t>(slot);
    // A governor passes through both tests, a corps leader only through this one, and a ruler
    // through neither, so his result is false.
    if (headKind == kHeadGundan || headKind == kHeadTaishu) {
        const CForce* force = FindBushouForce(&head);
        if (force != nullptr && SkillOf(force->juushinId[s]) == skill) return true;
    }
    if (headKind == kHeadTaishu) {
        const CGundan* corps = FindBushouGundan(&head);
        if (corps != nullptr && SkillOf(corps->juushinId[s]) == skill) return true;
    }
    return false;
}

// One point of ability weighs 1300, so among ids below 1300 the id only separates equals, the
// lower one winning. The bonus equals 200 points of ability. Officer 10 with ability 80 scores
// 104000 - 10 + 1299 = 105289, or 365289 with a fitting skill that no superior's holder of the
// slot already has.
long long Score(const CBushou& c, const CBushou& head, int headKind, const SSlot& slot) {
    const int skill = SkillOf(c.id);
    const bool bonus = skill >= 0 && GetBushouJuushinSkillType(&c) == slot.skillType && !SuperiorHolderHasSkill(head, headKind, slot.slot, skill);
    const int ability = GetBushouEffectiveAbility(&c, slot.ability, false);
    return (bonus ? 260000LL : 0LL) + ability * 1300LL - c.id + 1299;
}

// Slot 2 of a governor is post 8 + 1 + 2 = 11; slot 0 of a ruler is post 1.
int SlotPost(int headKind, int slot) { return headKind + 1 + slot; }

// Whether the player's officer may be put ahead of every score in the slot.
bool MayPickPlayerAhead(const CBushou& player, const CBushou& head, int headKind, const SSlot& slot) {
    const CCity* home = FindBushouHomeCity(&player);
    const CBushou* g = home != nullptr ? FindBushou(home->GetTaishuId()) : nullptr;
    const int gPost = g != nullptr ? g->GetPost() : -1;
    const bool holdsUnderGundan = player.GetPost() == SlotPost(kHeadGundan, slot.slot);
    const bool holdsUnderRuler = player.GetPost() == SlotPost(kHeadRuler, slot.slot);
    // When a governor heads the player's home city, only that governor may put him ahead, unless
    // the player already holds this very slot under the ruler or corps leader now choosing.
    if (gPost == kPostTaishu) {
        if (!(g == &head || (headKind == kHeadGundan && holdsUnderGundan) || (headKind == kHeadRuler && holdsUnderRuler))) return false;
    } else if (gPost == kPostGundanLeader && g != &head && !(headKind == kHeadGundan && holdsUnderGundan)) {
        return false;
    }
    // A valid skill settles the matter by its kind alone. Without one, the slot's ability must be
    // at least as high as the other two of 0, 2 and 3; a tie passes.
    if (SkillOf(player.id) >= 0) return GetBushouJuushinSkillType(&player) == slot.skillType;
    const int own = GetBushouEffectiveAbility(&player, slot.ability, false);
    for (const int other : {0, 2, 3})
        if (other != slot.ability && GetBushouEffectiveAbility(&player, other, false) > own) return false;
    return true;
}

// A candidate without a force, or one who is a ruler, counts as -1 and so pulls the lowest class
// down.
int CandidateClass(const CBushou& c) {
    if (GetBushouForceId(&c) < 0 || IsBushouRuler(&c)) return -1;
    return GetKaikyuuByKouseki(c.GetMerit());
}

// The candidate for the slot: the player's officer when he is put ahead, else the best score.
CBushou* ChooseForSlot(const std::vector<CBushou*>& candidates, const CBushou& head, int headKind, const SSlot& slot) {
    CBushou* best = nullptr;
    long long bestScore = 0;
    for (CBushou* c : candidates) {
        const long long score = Score(*c, head, headKind, slot);
        if (best == nullptr || score > bestScore) {
            best = c;
            bestScore = score;
        }
    }
    const auto player = std::find_if(candidates.begin(), candidates.end(), [](const CBushou* c) { return IsPlayerBushouRecord(c); });
    if (player == candidates.end() || !MayPickPlayerAhead(**player, head, headKind, slot)) return best;
    // A player who does not hold the post yet is measured one class higher. With class 3 he needs
    // every rival at 4 or more; as the present holder, rivals of class 3 are enough. One rival
    // below the mark hands the slot back to the best score.
    int own = GetKaikyuuByKouseki((*player)->GetMerit());
    if ((*player)->GetPost() != SlotPost(headKind, slot.slot)) ++own;
    int lowest = kNoClass;
    for (const CBushou* c : candidates)
        if (c != *player) lowest = std::min(lowest, CandidateClass(*c));
    return lowest >= own ? *player : best;
}

// The candidates left after keeping the player's own standing.
void ProtectPlayerStanding(std::vector<CBushou*>& candidates, int headKind) {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    const int post = player->GetPost();
    // While the player leads a corps, the ruler takes nobody from it, the player's own officer
    // included.
    if (headKind == kHeadRuler && post == kPostGundanLeader) {
        const int corps = player->GetGundanId();
        std::erase_if(candidates, [corps](const CBushou* c) { return c->GetGundanId() == corps; });
    }
    if ((headKind == kHeadRuler || headKind == kHeadGundan) && post == kPostTaishu) {
        const int city = player->GetCityId();
        const int first = headKind == kHeadRuler ? kPostForceJuushin0 : kPostGundanJuushin0;
        // Officers in the player's city are withheld from ruler and corps leader, except those
        // already in one of that head's three posts. Without the exception, sitting retainers
        // would lose their posts merely for being in his city.
        std::erase_if(candidates, [city, first](const CBushou* c) {
            return c->GetCityId() == city && (c->GetPost() < first || c->GetPost() > first + 2);
        });
    }
}

// All three slots are chosen afresh and then compared with the present holders. Each early return
// leaves the posts as they are.
void PlanHead(CBushou& head, int headKind) {
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, head.id, kScopeFamily, false);
    if (cities.empty()) return;
    std::vector<CBushou*> candidates;
    ListJuushinCandidates(candidates, head.id, cities);
    if (candidates.empty()) return;
    ProtectPlayerStanding(candidates, headKind);

    // If the candidates run out, the slots not reached keep -1, and the order carries that value.
    std::array<int, 3> chosen{-1, -1, -1};
    for (const SSlot& slot : kSlots) {
        if (candidates.empty()) break;
        CBushou* c = ChooseForSlot(candidates, head, headKind, slot);
        chosen[static_cast<std::size_t>(slot.slot)] = c->id;
        // Taking the chosen officer out keeps him from filling two slots of the same head.
        std::erase(candidates, c);
    }
    bool same = true;
    bool any = false;
    for (int k = 0; k < 3; ++k) {
        same = same && chosen[static_cast<std::size_t>(k)] == GetHeadJuushinId(&head, k);
        any = any || chosen[static_cast<std::size_t>(k)] >= 0;
    }
    // No order is given when nothing would change.
    if (same || !any) return;
    CCmdJuushinNinmeiParam c;
    c.Reset();
    c.actorId = head.id;
    c.newJuushinIds = chosen;
    c.Refresh();
    CCmdJuushinNinmeiExec exec;
    exec.CopyFrom(c);
    (void)exec.Run();
}

}  // namespace

// Outside a direct turn this step keeps off the force's personnel days. The result does not tell
// whether a post changed: true also comes back when the player is away and nothing was planned.
bool PlanForceJuushinNinmei(const SForceAiTurn& turn) {
    if (!turn.direct) {
        if (IsForcePersonnelDay(turn.forceId)) return false;
        if (IsPlayerBushouAway()) return true;
        if (!IsForceAiWaitOver(turn.forceId, kJuushinKind, nullptr)) return false;
    }
    std::vector<CBushou*> heads;
    for (CBushou& o : GetGameData().bushous) {
        if (o.id >= CBushou::kCount || IsPlayerBushouRecord(&o) || GetBushouForceId(&o) != turn.forceId) continue;
        const int index = GetBushouPositionIndex(&o);
        if (index == kHeadRuler || index == kHeadGundan || index == kHeadTaishu) heads.push_back(&o);
    }
    // Rulers come first, then corps leaders, then governors, because scoring a lower head's
    // candidates looks at the skills of the retainers above him. Heads of equal position keep
    // their record order.
    std::stable_sort(heads.begin(), heads.end(),
                     [](const CBushou* a, const CBushou* b) { return GetBushouPositionIndex(a) < GetBushouPositionIndex(b); });
    for (CBushou* head : heads) PlanHead(*head, GetBushouPositionIndex(head));
    return true;
}
