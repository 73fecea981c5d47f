// Winning over a town: the acting force sends an officer to one of the map's towns to bring its
// people over. The officer's home city pays 300 gold for every visit he is expected to need, and
// a mission letter of kind 25 binds him until the visits are done; how far the town's share then
// moves belongs to the letter's daily processing. The candidate and the driver are one object.
#pragma once

#include <cstdint>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/town.h"

inline constexpr int kKaijuuVisitCost = 300;

class CCmdKaijuuParam {
public:
    CCmdKaijuuParam() { Reset(); }

    void Reset();
    void CopyFrom(const CCmdKaijuuParam& other);
    // Fills the lists for the player's officer and refreshes; marks a computer actor's candidate
    // as given.
    void Init();
    void Refresh();
    // Visits and days of the officer on the chosen town (1300 or more: the chosen envoy).
    [[nodiscard]] int GetVisits(int officerId) const;
    [[nodiscard]] int GetDays(int officerId) const;

    std::int32_t actorId = -1;
    std::int32_t envoyId = -1;
    std::int32_t targetTownId = -1;
    CRecordList<CBushou, CBushou::kCount> envoyList;
    CRecordList<CTown, CTown::kCount> targetTownList;
    std::int32_t superiorId = -1;
    std::int32_t step = 0;  // 0 no town, 1 town chosen, 2 town and envoy (or given by the computer)
    std::uint8_t envoyGiven = 0;
    std::uint8_t envoyFixed = 0;
    std::int32_t visits = 0;
    std::int32_t remainingShare = 100;
    std::int32_t mode = -1;
    std::int32_t townCount = 0;
};

class CCmdKaijuuExec : public CCmdKaijuuParam {
public:
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // True when the caller is to issue the letter.
    bool Run();
    // Pays the visits from the envoy's home city and writes the acting officer's letter.
    void IssueLetter();

    void Announce();
    void PickTown();
    bool Apply(bool answer);
    void ApplyApproval(bool answer);
    // False when the head refused the proposal.
    bool ApplyProposal();
    void ApplyOrdered(bool answer);
    void ApplyOrder();
    void ApplyReport();
};
