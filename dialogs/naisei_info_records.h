// What the city-work information controls read of the facility and behaviour-plan records, by
// id: out-of-range ids read as none (0, -1 or false). Main thread only.
#pragma once

#include <cstddef>

class CTextLabel;

[[nodiscard]] bool NaiseiPlanValid(int plan);
[[nodiscard]] int NaiseiPlanKind(int plan);
[[nodiscard]] int NaiseiPlanCost(int plan);
// Not capped: the displays cap it at 100.
[[nodiscard]] int NaiseiPlanSuccessPercent(int plan);
[[nodiscard]] int NaiseiPlanEffectPoints(int plan);
// 0-29, -1 for none.
[[nodiscard]] int NaiseiPlanNeededSkill(int plan);

[[nodiscard]] bool NaiseiHouseValid(int house);
// 0-8, -1 for none.
[[nodiscard]] int NaiseiHouseNeededClass(int house);
[[nodiscard]] int NaiseiHouseBonusPoints(int house);
[[nodiscard]] int NaiseiHouseSecondValue(int house);

// The patrol's facility-30 value: "0" for a plan that cannot succeed, otherwise the signed bonus
// of facility kind 30 less 10 followed by system text 936.
void FormatNaiseiPatrolHouseBonus(char* text, std::size_t size, int plan);

// The labels of the city-work controls: glyph size, colour slot and anchor; a number as "%d".
void SetNaiseiLabel(CTextLabel* label, float size, int style, int anchor);
void SetNaiseiNumber(CTextLabel* label, int value);
