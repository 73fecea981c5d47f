// The ranks-and-titles candidate: the two assignments and what they give.
#include "command/kanshaku_command.h"

#include <algorithm>
#include <vector>

#include "command/personnel_scenes.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/candidate_lists.h"
#include "rules/council_lists.h"
#include "rules/force_members.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kNone = -1;

constexpr int kColumnId = 0;
constexpr int kColumnAbilitySum = 142;
constexpr int kColumnRankClass = 119;
constexpr int kColumnPost = 112;
constexpr int kColumnRank = 109;

bool IsCandidateOfficer(int id) { return id >= 0 && id < CBushou::kCount; }
bool IsRankId(int id) { return id >= 0 && id < CCmdKanshakuParam::kRanks; }
// A rank id outside the table reads as -1, so callers need only test for a negative value.
int RankByte(const CBushou& o) { return IsRankId(o.rankId) ? o.rankId : kNone; }
std::size_t At(int id) { return static_cast<std::size_t>(id); }

}  // namespace

void SortKanshakuBushouList(CCmdKanshakuParam::BushouList& list, int flag) {
    // Refresh passes 0 when the actor is the player's officer and 2 otherwise; any value but 0
    // leaves rank class, post and rank out of the sorting.
    if (flag == 0)
        SortBushouByColumns(list, {{kColumnId, true},
                                   {kColumnAbilitySum, false},
                                   {kColumnRankClass, true},
                                   {kColumnPost, true},
                                   {kColumnRank, true}});
    else
        SortBushouByColumns(list, {{kColumnId, true}, {kColumnAbilitySum, false}});
}

int CCmdKanshakuParam::Grade(int rank) {
    // No rank counts as grade 0, so gaining or losing a rank can be worked out as a plain
    // difference.
    return IsRankId(rank) ? GetGameData().ranks[At(rank)].GetLevel2() : 0;
}

void CCmdKanshakuParam::Reset() {
    actorId = kNone;
    proposedHolder.fill(kNone);
    currentHolder.fill(kNone);
    candidateList.clear();
    grantableRankList.clear();
    changedList.clear();
    freeRankList.clear();
    holderList.clear();
    changed = 0;
    proposedRank.fill(kNone);
    currentRank.fill(kNone);
    loyaltyChange.fill(0);
    mode = 2;
}

void CCmdKanshakuParam::Refresh() {
    if (!IsCandidateOfficer(actorId)) {
        Reset();
        return;
    }
    // The two holder arrays, by rank, are the source; the arrays by officer are their inverse and
    // are rebuilt from nothing, so nobody keeps a rank that has passed to another.
    proposedRank.fill(kNone);
    currentRank.fill(kNone);
    loyaltyChange.fill(0);
    for (int j = 0; j < kRanks; ++j) {
        if (IsCandidateOfficer(currentHolder[At(j)])) currentRank[At(currentHolder[At(j)])] = j;
        if (IsCandidateOfficer(proposedHolder[At(j)])) proposedRank[At(proposedHolder[At(j)])] = j;
    }
    changedList.clear();
    // Compares ranks and not grades: a move between two ranks of equal grade is listed too, with a
    // loyalty change of 0.
    for (int id = 0; id < CBushou::kCount; ++id)
        if (proposedRank[At(id)] != currentRank[At(id)]) (void)changedList.push_back(&GetGameData().bushous[At(id)]);
    const int player = GetPlayerBushouId();
    const int flag = actorId == player ? 0 : 2;
    SortKanshakuBushouList(changedList, flag);
    // Has to follow the rebuilding above, since both this list and the holders' list read
    // proposedRank.
    ListFreeRanks(freeRankList, actorId);
    ListRankHolders(holderList, actorId);
    SortKanshakuBushouList(holderList, flag);
    SortKanshakuBushouList(candidateList, flag);
    const bool playerGradeChanges =
        IsCandidateOfficer(player) && Grade(proposedRank[At(player)]) != Grade(currentRank[At(player)]);
    // 0 for the player's own candidate, 1 when another's candidate changes the grade of the
    // player's officer, 2 when it does not touch his grade.
    mode = actorId == player ? 0 : playerGradeChanges ? 1 : 2;
    for (const CBushou* x : changedList) {
        const int id = x->id;
        // Two points for each grade: from grade 2 to 5 gives +6, and losing a rank of grade 3
        // gives -6.
        loyaltyChange[At(id)] =
            IsBushouRewardable(id) ? 2 * (Grade(proposedRank[At(id)]) - Grade(currentRank[At(id)])) : 0;
    }
}

void CCmdKanshakuParam::ListFreeRanks(RankList& list, int actor) const {
    list.clear();
    const CBushou* a = IsCandidateOfficer(actor) ? FindBushou(actor) : nullptr;
    // An actor without a rank has none to give, so the list stays empty.
    if (a == nullptr || RankByte(*a) < 0) return;
    const int g = Grade(RankByte(*a));
    std::vector<CBushou*> force;
    (void)ListForceBushouById(GetBushouForceIdById(static_cast<std::uint32_t>(actor)), &force, false, false);
    for (int i = 0; i < kRanks; ++i) {
        CRank& rank = GetGameData().ranks[At(i)];
        // Only ranks strictly below the actor's own grade can be given.
        if (Grade(i) >= g || rank.codeA != 0) continue;
        const bool held = std::any_of(force.begin(), force.end(), [this, i](const CBushou* o) {
            const int post = o->GetPost();
            // Officers in post 0 and captives count with the rank they hold now, the others with
            // the proposed one. A rank taken from someone in this proposal is therefore free again
            // at once.
            const int holds = post == 0 || post == kPostCaptive ? RankByte(*o) : proposedRank[At(o->id)];
            return holds == i;
        });
        if (!held) (void)list.push_back(&rank);
    }
}

void CCmdKanshakuParam::ListRankHolders(BushouList& list, int actor) const {
    list.clear();
    if (!IsCandidateOfficer(actor)) return;
    std::vector<CCity*> cities;
    ListForceCitiesOfBushou(cities, actor);
    for (const CCity* city : cities) {
        if (city == nullptr) continue;
        const auto& officers = city->officerLists[CCity::kServingOfficers];
        for (std::size_t n = 0; n < officers.Size(); ++n) {
            CBushou* o = FindBushou(ReadBushouId(officers.At(n)));
            // Goes by the proposal, so an officer who is to lose his rank is already missing here;
            // rulers are left out.
            if (o != nullptr && !IsBushouRuler(o) && IsRankId(proposedRank[At(o->id)])) (void)list.push_back(o);
        }
    }
}

void CCmdKanshakuParam::Init() {
    if (IsCandidateOfficer(actorId) && actorId == GetPlayerBushouId()) {
        std::vector<CRank*> ranks;
        ListKanshakuRanks(ranks, actorId, true);
        grantableRankList.AssignFrom(ranks);
        std::vector<CBushou*> officers;
        ListKanshakuCandidatesByCity(officers, actorId, true);
        candidateList.AssignFrom(officers);
    }
    // For an actor who is not the player's officer, candidateList is not filled here and must be
    // ready before the call.
    for (const CBushou* o : candidateList) {
        const int rank = RankByte(*o);
        if (rank < 0) continue;
        // Takes the officer out of any rank entered for him earlier, so he holds one rank at most.
        std::replace(currentHolder.begin(), currentHolder.end(), static_cast<std::int32_t>(o->id), kNone);
        currentHolder[At(rank)] = o->id;
    }
    // The proposal starts as a copy of the present state, so the Refresh below finds no changes
    // yet.
    proposedHolder = currentHolder;
    Refresh();
}

void CCmdKanshakuParam::CopyFrom(const CCmdKanshakuParam& other) {
    if (&other == this) return;
    actorId = other.actorId;
    proposedHolder = other.proposedHolder;
    currentHolder = other.currentHolder;
    candidateList.CopyFrom(other.candidateList);
    grantableRankList.CopyFrom(other.grantableRankList);
    changed = other.changed;
    proposedRank = other.proposedRank;
    currentRank = other.currentRank;
    loyaltyChange = other.loyaltyChange;
    changedList.CopyFrom(other.changedList);
    freeRankList.CopyFrom(other.freeRankList);
    holderList.CopyFrom(other.holderList);
    mode = other.mode;
}
