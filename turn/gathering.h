// A gathering (banquet) an officer holds for the officers of his city (scheduled action kind 22),
// with or without an item that draws guests and is used up. On the due day the gathering is set
// up from the action, its guest limit taken from the item, the guests chosen (the player picks a
// guest of honour when he is the host), the result shown to the player when he takes part, and
// the gathering held: acquaintances, closeness, bonds and the cost. Main thread only.
#pragma once

#include <vector>

class CBushou;
class CItem;
struct SBushouBehaviorContext;

class CGathering {
public:
    // With a valid host his record and, for an item below 400, the item's; an invalid host
    // clears everything.
    void InitGathering(int hostId, int itemId);
    // No item: 2. Otherwise by the item's value: below 10 7, 10-14 10, 15-19 12, 20-24 15, 25
    // and more 20.
    void SetGuestLimit();
    // The guest of honour (the player's choice when he hosts with an item) and the guests.
    void ChooseGuests();
    // Acquaintances, closeness and bonds among host and guests, the cost, and the main screen
    // back when the player's officer took part. Nothing without a host.
    void HoldGathering();

    // The player's officer is the host or one of the guests.
    [[nodiscard]] bool PlayerTakesPart() const;

    int host = -1;
    int gatheringItem = -1;
    int chosenGuest = -1;
    std::vector<CBushou*> guests;
    CBushou* hostRecord = nullptr;
    CItem* itemRecord = nullptr;
    int guestLimit = 0;

private:
    int ChooseGuestOfHonour(const std::vector<CBushou*>& rows) const;
};

// The order of the candidates: the guest of honour first, then a repeatable draw of the gathering
// (the target of the host's kind 21 or 22 mission letter favoured by half a chance), then id.
struct SGuestOrder {
    int host = -1;
    int gatheringItem = -1;
    int chosenGuest = -1;
    int letterTarget = -1;
    bool workedOut = false;
    [[nodiscard]] bool Before(const CBushou* a, const CBushou* b);
};
[[nodiscard]] bool OrderGuests(SGuestOrder& order, const CBushou* a, const CBushou* b);

// The order of the report: the preferred officer first, then those who know the reference
// officer, then the smaller standing, then id.
struct SGatheringReportOrder {
    int reference = -1;
    int preferred = -1;
};
[[nodiscard]] bool OrderGatheringReport(const SGatheringReportOrder& order, const CBushou* a, const CBushou* b);

// The officers that a gathering's bonds never reach.
[[nodiscard]] bool IsGatheringBondExcluded(int officerId);

// The due handler of kind 22: the gathering of the record's host (slot 0) with its item (the
// third parameter), then the action ends.
void FinishEnkai(SBushouBehaviorContext& context);
