/*
 * Hands out court ranks by filling a table from rank id to officer id. In a fresh run the table is
 * emptied, the player's officer picks first by a score and has his rankId written at once, and the
 * ranks left then go to the first fitting officer in the pool. For the other officers only the
 * table is written, so applying it is up to the caller. Whoever receives a rank leaves the pool
 * and cannot get a second one in the same run.
 */
#include "rules/kanshaku_auto.h"

#include <algorithm>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/seichou_scene.h"
#include "text/message_sources.h"

namespace {

constexpr int kNone = -1;
constexpr int kGradeCap = 10;
constexpr int kNoRankTarget = 8;
constexpr int kAbility0Column = 26;
constexpr int kLeadingOfficers = 10;
constexpr int kStrong = 80;
constexpr int kCivil = 75;
constexpr int kMilitary = 150;

int Grade(const CRank& rank) { return std::min(rank.GetLevel2(), kGradeCap); }

// The player's own mapping of a grade to a class: 8 for grade 0, 9 - grade up to 9, 0 at 10.
int PlayerClassOf(int grade) { return grade == 0 ? 8 : grade >= kGradeCap ? 0 : 9 - grade; }

int Ability(const CBushou& o, int n) { return std::clamp(o.GetAbility(n), 1, 100); }

int ReadRank(int rank) { return rank >= 0 && rank < CRank::kCount ? rank : kNone; }

bool Assigned(const KanshakuAssignment& table, int rank) {
    const std::int32_t id = table[static_cast<std::size_t>(rank)];
    return id >= 0 && id < CBushou::kCount;
}

// His force's officers by ability, largest first: he is among the first ten, or the force is small.
bool LeadsHisForce(const CBushou& player) {
    const int force = GetBushouForceId(&player);
    std::vector<const CBushou*> members;
    for (const CBushou& o : GetGameData().bushous)
        if (force >= 0 && GetBushouForceId(&o) == force) members.push_back(&o);
    // An officer without a force leaves the list empty and passes here too. Below this line there
    // are at least eleven members, so the loop over the first ten stays in range.
    if (members.size() <= kLeadingOfficers) return true;
    CMessageRecordSource& columns = GetMessageRecordSource();
    std::vector<std::pair<int, const CBushou*>> keyed;
    for (const CBushou* o : members) keyed.emplace_back(columns.GetBushouColumnValue(kAbility0Column, o->id, nullptr, 0), o);
    // The sort is stable, so among equal abilities the officer earlier in the records gets the
    // higher place.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    for (std::size_t n = 0; n < kLeadingOfficers; ++n)
        if (keyed[n].second == &player) return true;
    return false;
}

// The player's officer's own choice among the offered ranks; kNone when none fits.
int ChoosePlayerRank(const CBushou& player, const std::vector<CRank*>& ranks) {
    const int cur = ReadRank(player.GetRankId());
    int target = kNoRankTarget;
    // Aims one class past his present rank: grade 4 has bound 5, so the target is 4, which
    // PlayerClassOf gives for grade 5. Without a rank the target stays 8, which grades 0 and 1
    // both map to.
    if (cur >= 0) target = std::max(GetRankClassBound(&GetGameData().ranks[static_cast<std::size_t>(cur)]) - 1, 0);
    const int k = GetBushouKaikyuu(&player);
    const int a0 = Ability(player, 0);
    const int a1 = Ability(player, 1);
    const int a2 = Ability(player, 2);
    const int a3 = Ability(player, 3);
    const bool strong = a0 >= kStrong && a2 >= kStrong;
    const bool second = a0 + a1 < a2 + a3;
    const bool firstWish = !second || LeadsHisForce(player);
    int chosen = kNone;
    int best = -1;
    for (const CRank* r : ranks) {
        if (r == nullptr) continue;
        const int w = PlayerClassOf(Grade(*r));
        if (w != target || w < k || (r->rankKind == 3 && !strong)) continue;
        int c = firstWish && r->rankKind == 1 ? 1 : 0;
        // When abilities 2 and 3 outweigh 0 and 1, a kind 2 rank counts 1, yet a kind 1 rank
        // counts 3 if he is among the leading officers of his force.
        if (second) c = (r->rankKind == 2 ? 1 : 0) + 3 * c;
        // Ids run from 0 to 81, so 82 - id stays below 83 and the kind outweighs the id; within a
        // kind the lower id wins. Kind weight 3 with id 40 scores 249 + 42 = 291, weight 1 with id
        // 5 scores 83 + 77 = 160.
        const int score = 83 * c + 82 - r->id;
        if (score > best) {
            best = score;
            chosen = r->id;
        }
    }
    return chosen;
}

// Kind 2 judges the sum of two abilities, so 90 and 60 pass together; kind 3 needs both
// conditions. Outside a fresh run abilities do not count.
bool MeetsKind(const CBushou& o, int kind, bool fresh) {
    if (!fresh) return true;
    const bool civil = Ability(o, 0) >= kCivil;
    const bool military = Ability(o, 2) + Ability(o, 3) >= kMilitary;
    switch (kind) {
        case 1:
            return civil;
        case 2:
            return military;
        case 3:
            return civil && military;
        default:
            return true;
    }
}

}  // namespace

int GetRankClassBound(const CRank* rank) {
    if (rank == nullptr) return 0;
    return std::max(0, std::min(8, 9 - Grade(*rank)));
}

void AssignKanshakuRanksAuto(KanshakuAssignment& table, int granter, const std::vector<CRank*>& ranks,
                             const std::vector<CBushou*>& candidates, bool fresh) {
    std::vector<CBushou*> pool;
    if (fresh) {
        table.fill(kNone);
        pool = candidates;
        CBushou* player = GetPlayerBushou();
        const auto at = std::find(pool.begin(), pool.end(), player);
        if (player != nullptr && at != pool.end()) {
            const int cur = ReadRank(player->GetRankId());
            const int chosen = ChoosePlayerRank(*player, ranks);
            if (chosen >= 0 && chosen != cur) ShowRankChangeMessages(granter, player->id, cur, chosen);
            // If no offered rank suits him he keeps the present one, and entering it in the table
            // stops the loop below from giving it away.
            const int kept = chosen >= 0 ? chosen : cur;
            if (chosen >= 0) player->rankId = static_cast<std::uint8_t>(chosen);
            if (kept >= 0) table[static_cast<std::size_t>(kept)] = player->id;
            // He leaves the pool even without a rank, so the general rule cannot override his own
            // choice.
            pool.erase(at);
        }
    } else {
        for (CBushou* o : candidates) {
            const int id = ReadOwnBushouId(o);
            if (id >= 0 && std::find(table.begin(), table.end(), id) == table.end()) pool.push_back(o);
        }
    }
    for (const CRank* r : ranks) {
        if (r == nullptr || ReadRank(r->id) < 0 || Assigned(table, r->id)) continue;
        // Not clamped, unlike GetRankClassBound: grade 10 gives -1, which a class of 0 or above
        // does not meet, and grade 3 admits classes up to 6.
        const int bound = 9 - Grade(*r);
        for (auto it = pool.begin(); it != pool.end(); ++it) {
            if (*it == nullptr || GetBushouKaikyuu(*it) > bound || !MeetsKind(**it, r->rankKind, fresh)) continue;
            table[static_cast<std::size_t>(r->id)] = (*it)->id;
            // Erasing invalidates the iterator, so the loop must end here. Pool order decides who
            // comes first, which makes the order of the candidates matter.
            pool.erase(it);
            break;
        }
    }
}
