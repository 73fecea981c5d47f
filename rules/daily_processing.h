// The day's processing at hour 0 in its fixed order, and the small services a command uses after
// it has applied its result: giving the paused map back to the clock and pausing it again,
// sending an envoy back to his ruler, and resetting the city-work result record.
#pragma once

#include <cstdint>

class CCmnControl;

// The steps of the day, in order.
void RunDailyProcessing();
// After a command on a paused map: the clock runs again and the city window follows the zoom.
void RefreshMapAfterCommand();
// Undoes the last RefreshMapAfterCommand when that one resumed the clock.
void RepauseMapAfterCommand();
// Sends the envoy (whose diplomacy command has just been applied) back to the force's ruler;
// the player's officer is asked first when his ruler is in the field.
void ConfirmAndMoveBushou(int forceId, int officerId);

// Switches window layers 7 and 8 together (animated, waiting for their views) and shows or hides
// the command menu window with them.
void ShowCommandMenuLayers(CCmnControl* window, bool on);

// The result record of a finished city work.
struct SNaiseiWorkResult {
    std::int32_t behavior = -1;
    std::int32_t city = -1;
    std::uint8_t flag = 1;
    std::int32_t code = -1;
    std::int32_t abilitySum = -1;
    std::int32_t workKind = -1;
    std::int32_t troopKind = 0;
    std::int32_t room = 0;
    std::int32_t gain = 0;
    std::int32_t gain2 = 0;
    std::int32_t letterValue = 0;
    std::int32_t letterValue2 = 0;
    std::int32_t gainRate = 1000;
};
// The record back to its start; the scheduled-action field is left alone.
SNaiseiWorkResult* ResetNaiseiWorkResult(SNaiseiWorkResult* result);
