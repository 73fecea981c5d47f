// The four development orders (commerce, farming, culture, popular support) are one design with
// different constants: the table of the four, the availability check that their drivers share,
// the payment of the work and the development letter that binds the worker.
#pragma once

#include <array>
#include <vector>

class CBushou;
class CNinmujou;

enum class EDevelopmentOrder { kCommerce = 0, kFarming = 1, kCulture = 2, kPopularSupport = 3 };

struct SDevelopmentOrder {
    int subCommand;
    int lock;
    int letterKind;        // also the ruling kind of the proposal
    int workCode;          // the facility kind the menu puts in; -1 for popular support
    int cityListFamily;    // the family of the cities the officer commands
    int eligibleFamily;    // and of the officers he may employ
    int noRoom, noMoney, noOfficer;
    int firstApplyMessage;     // the proposal's eight messages follow
    int firstFollowUpMessage;  // and the order's nine
};

inline constexpr std::array<SDevelopmentOrder, 4> kDevelopmentOrders = {{
    {178, 0, 0, 0, 0, 0, 10531, 10532, 10533, 10543, 10551},
    {179, 1, 1, 7, 0, 0, 10561, 10562, 10563, 10573, 10581},
    {180, 2, 2, 14, 0, 0, 10591, 10592, 10593, 10603, 10611},
    {183, 5, 12, -1, 1, 1, 10750, 10751, 10752, 10762, 10770},
}};

[[nodiscard]] constexpr const SDevelopmentOrder& GetDevelopmentOrder(EDevelopmentOrder order) {
    return kDevelopmentOrders[static_cast<std::size_t>(order)];
}

// The gold one unit of work costs, and the days of a unit and of the order's start.
inline constexpr int kDevelopmentUnitCost = 100;
inline constexpr int kDevelopmentUnitDays = 20;
inline constexpr int kDevelopmentStartDays = 30;
inline constexpr int kDevelopmentLetterByte = 100;

// A city's value of the order as the availability check reads it (commerce and agriculture with
// their towns', popular support at most 5000), and the ceiling it is tested against.
[[nodiscard]] int GetDevelopmentValue(EDevelopmentOrder order, int cityId);
[[nodiscard]] int GetDevelopmentCeiling(EDevelopmentOrder order, int cityId);

// The shared CanExecute: the frame's lock and officer tests, then a city he commands with room,
// one with gold for a unit (integer slot 0 = the unit's cost), and an officer to employ in a city
// that has both.
[[nodiscard]] bool CanExecuteDevelopment(EDevelopmentOrder order, int officerId, char* reason);

// Takes the cost from the city's gold and returns what was taken: never more than the city holds,
// and when the player's officer does the work (the gold goes to his purse) never more than the
// purse can still hold; the purse is credited exactly what was taken.
int PayDevelopmentCost(int cityId, int cost, bool toPlayerPurse);

// What the development letter says of the order.
struct SDevelopmentLetter {
    int city = -1;
    int cost = 0;  // the gold actually paid
    int units = 0;
    int duration = 0;
    int goal = 0;
    int level = -1;
    int actor = -1;
    int worker = -1;  // -1 leaves the first officer slot as it was
};
// Rewrites the letter as the order's development letter, with today as the day counter. A due day
// past 65535 and a duration past 32767 are written at those limits.
void WriteDevelopmentLetter(CNinmujou& letter, EDevelopmentOrder order, const SDevelopmentLetter& fields);
