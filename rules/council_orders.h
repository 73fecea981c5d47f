// The council orders of cities and forces: settling one when it is achieved, fails or is
// withdrawn (messages for the player, the history entry, merit, renown and the force's gauges by
// the order's level, then clearing it), the capture-target test, the withdrawals an alliance
// brings, and how far a development or military order is from its targets.
#pragma once

class CBushou;
class CCity;
class CForce;
class CGundan;

// Order results.
enum CouncilOrderResult : int {
    kOrderFailed = 0,
    kOrderAchieved = 1,
    kOrderWithdrawn = 2,
};

// What one role gains by the order's level (0-4) and result: the head (governor or ruler) in
// full, the two helping key retainers their share; the ruler of a force gains no merit, and every
// officer of the force the gauge of an achieved force order.
struct CouncilOrderReward {
    int meritAchieved;
    int renownAchieved;
    int gaugeAchieved;
    int meritFailed;
    int renownFailed;
};
inline constexpr CouncilOrderReward kCouncilOrderRewards[5] = {
    {100, 10, 0, -2000, -300},
    {1000, 100, 0, -1500, -200},
    {1500, 200, 1, -1000, -100},
    {2000, 300, 3, -500, -50},
    {3000, 500, 5, -100, -10},
};
// The helpers' share, in percent, truncated toward zero.
inline constexpr int kCouncilOrderHelperShare = 75;

// Kind 0, the five targets -1, duration, level and deadline 0; nothing for null.
void ClearCityOrder(CCity* city);
void ClearForceOrder(CForce* force);
// The same, and the further order byte 0.
void ClearGundanOrder(CGundan* corps);

// Settles the city's order with the result and clears it; with notify the player hears of it
// when his officer serves there. Nothing for a bad city.
void FinishCityOrder(CCity* city, int result, bool notify);
void FinishCityOrderById(int cityId, int result, bool notify);
// The same for the force's order; the order stays untouched while the force has no ruler.
void FinishForceOrder(CForce* force, int result, bool notify);
void FinishForceOrderById(int forceId, int result, bool notify);
// The same for the corps' order, nothing while the corps has no leader; the player hears of it
// when his officer serves in the corps or is its force's ruler or key retainer.
void FinishGundanOrder(CGundan* corps, int result, bool notify);
void FinishGundanOrderById(int corpsId, int result, bool notify);

// True when A's order captures cities and one of its targets is a city of force B.
[[nodiscard]] bool IsForceOrderTargetHeldBy(const CForce* a, const CForce* b);
[[nodiscard]] bool IsForceOrderTargetHeldByById(int a, int b);
// The orders force A withdraws on allying with B: its own when it aims at one of B's cities,
// and every order of its corps and cities.
void WithdrawOrdersOnAlliance(int a, int b);

// How far the owner (level 0 a city, 1 a corps, 2 a force) is from the order's target at the
// item: development items 0 commerce, 1 agriculture, 2 culture; military items 0-2 the spear,
// cavalry and bow training, 3 public support. 0 when met, for a target of -1 and for bad input.
[[nodiscard]] int GetDevelopOrderShortfall(int item, int level, int ownerId);
[[nodiscard]] int GetMilitaryOrderShortfall(int item, int level, int ownerId);

// The council order of the domain an officer serves: a serving ruler works under his force's
// order, a serving corps leader under his corps' order, any other serving officer under his home
// city's order.
struct BushouOrderContext {
    int level = -1;  // 2 force order, 1 corps order, 0 city order, -1 none
    int owner = -1;  // the force, corps or city
    int kind = 0;
    int daysLeft = 0;  // capped at 1080
};
[[nodiscard]] BushouOrderContext GetBushouOrderContext(const CBushou* officer);
