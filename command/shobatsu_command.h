// Punishment: a ruler decides the fate of chosen captives held in his force's cities or of chosen
// officers serving in them: death, or letting them go (captives set free, officers discharged).
// It moves his renown, the captives' rulers' feelings, his force's goodwill toward theirs and
// the treasures of the dead.
#pragma once

#include <cstdint>

#include "command/record_list.h"
#include "data/bushou.h"

class CCmdShobatsuParam {
public:
    using BushouList = CRecordList<CBushou, CBushou::kCount>;

    CCmdShobatsuParam() { Reset(); }

    void Reset();
    // The player's ruler gets both groups; another ruler keeps his chosen officers (none chosen:
    // Reset).
    void Refresh();
    void SortRetainers();
    void SortCaptives();
    void CopyFrom(const CCmdShobatsuParam& other);

    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    bool Run();
    [[nodiscard]] bool IsPlayerConcerned() const;
    void Announce(bool dialogRan);
    void Apply();

    std::int32_t actorId = -1;
    BushouList retainerList;
    BushouList captiveList;
    BushouList chosenList;
    // 0 death; 1 set free (captives) or discharged (own officers); 2 none.
    std::int32_t punishKind = 2;
    // 0 captives; 1 own officers; 2 none yet.
    std::int32_t listKind = 2;
    std::int32_t step = 0;
    std::uint8_t chosenGiven = 0;
    // 0 the player's officer decides; 1 another ruler's choice takes in the player's officer; 2
    // another ruler; 3 nothing to do.
    std::int32_t mode = 3;
};
using CCmdShobatsuExec = CCmdShobatsuParam;

// The candidates of the two groups for the ruler: the serving officers of his force's cities
// (rulers left out) and the captives held in them.
void ListShobatsuRetainers(CCmdShobatsuParam::BushouList& list, int rulerId);
void ListShobatsuCaptives(CCmdShobatsuParam::BushouList& list, int rulerId);
