// Ranks and titles: a ruler hands out, moves and takes away the 82 court ranks among the officers
// of his force's cities. The candidate holds two whole assignments of the ranks, the current one
// and the proposed one that the dialog or the computer's assignment edits, and derives from them
// who changes, what each change does to loyalty, the ranks still free and whether the player is
// asked. The driver works on a copy of the candidate and writes the proposal back.
#pragma once

#include <array>
#include <cstdint>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/rank.h"

class CCmdKanshakuParam {
public:
    static constexpr int kRanks = CRank::kCount;
    using BushouList = CRecordList<CBushou, CBushou::kCount>;
    using RankList = CRecordList<CRank, CRank::kCount>;

    CCmdKanshakuParam() { Reset(); }

    void Reset();
    // Every derived field anew from the actor and the two holder tables.
    void Refresh();
    // The ranks below the actor's grade, grantable, that nobody of his force holds in the
    // proposal (a ruler and a captive of the force keep their own rank byte).
    void ListFreeRanks(RankList& list, int actor) const;
    // The officers present in the actor's force's cities who hold a rank in the proposal, rulers
    // left out.
    void ListRankHolders(BushouList& list, int actor) const;

    // The player's actor gets his grantable ranks and candidates; the candidates' ranks become
    // the current assignment and the proposal starts equal to it.
    void Init();
    void CopyFrom(const CCmdKanshakuParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // False only when the player cancels the dialog.
    bool Run();
    void AnnounceDecree();
    void NotifyPlayerRankChange();
    void Apply();

    // The grade of a rank index (0 for none), at most 10.
    [[nodiscard]] static int Grade(int rank);

    std::int32_t actorId = -1;
    std::array<std::int32_t, kRanks> proposedHolder{};
    std::array<std::int32_t, kRanks> currentHolder{};
    BushouList candidateList;
    RankList grantableRankList;
    std::int32_t changed = 0;
    std::array<std::int32_t, CBushou::kCount> proposedRank{};
    std::array<std::int32_t, CBushou::kCount> currentRank{};
    std::array<std::int32_t, CBushou::kCount> loyaltyChange{};
    BushouList changedList;
    RankList freeRankList;
    BushouList holderList;
    // 0 the player's officer decides; 1 a computer ruler changes the grade of the player's
    // officer; 2 the player's officer is not concerned.
    std::int32_t mode = 2;
};
using CCmdKanshakuExec = CCmdKanshakuParam;

// Flag 0 the player's order (rank, post, rank class, ability sum, id), 2 the computer's
// (ability sum, id).
void SortKanshakuBushouList(CCmdKanshakuParam::BushouList& list, int flag);

// The decree's orderings over the per-officer rank-change table, which the caller publishes in
// the sort context (its rankChange slot) for the sort; an unpublished table reads 0. False when
// either side is null.
// The gauge plus its change of a below that of b.
[[nodiscard]] bool CompareRankLossWithGauge(const CBushou* a, const CBushou* b);
// The change of a below that of b.
[[nodiscard]] bool CompareRankChange(const CBushou* a, const CBushou* b);
