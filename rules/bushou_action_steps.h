// The steps that the handlers of the officers' own actions share: the letter an officer holds,
// whether an army is headed for a place, travelling to a city, the nearness of a route and the
// thirty-day wait of the letter visits.
#pragma once

class CBushou;
class CNinmujou;

namespace bushou_action {

inline constexpr int kInCity = 0;
inline constexpr int kWithArmy = 3;

[[nodiscard]] int Today();
// The officer's letter (null without one) and its kind (-1 without one).
[[nodiscard]] CNinmujou* LetterOf(const CBushou& officer);
[[nodiscard]] int LetterKindOf(const CBushou& officer);
// His army (0-999) while he is with one, else -1.
[[nodiscard]] int ArmyOf(const CBushou& officer);
// The army is bound for the place: its destination place, or the place as its target.
[[nodiscard]] bool IsArmyHeadedFor(int armyId, int place);
// The move command for the officer (with his army when he is with one) to the place, the
// meeting army as its second target; true when the command ran.
bool MoveTo(const CBushou& officer, int place, int meetArmy);
// With location kind 0 in another city, or with an army not yet headed there, the move to the
// city; true when the command ran.
bool TravelToCity(const CBushou& officer, int cityId, int meetArmy = -1);
// He stands in the city (location kind 0).
[[nodiscard]] bool IsInCity(const CBushou& officer, int cityId);
// 1001 - L for a route length L of 0-1000, else 1.
[[nodiscard]] unsigned Nearness(int length);
// True while he waits: an unset wait starts (today + 30) and waits; a set one waits until its day.
bool WaitThirtyDays(CBushou& officer);
// Whether a handler's switch bit stops it.
[[nodiscard]] bool IsActionSwitchSet(int bit);

}  // namespace bushou_action
