// A council objective: what an officer proposes in a council and what the council adopts. The
// record with its reset and comparison, the goal categories a council counts over its cities,
// and the difficulty grades 0 (easiest) to 4 (hardest) that the meeting and the objective
// dialogs compute alike.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CBushou;
class CCity;

// Objective kinds.
namespace hyoujou_kind {
inline constexpr int kNone = 0;      // keep the present course
inline constexpr int kGunji = 1;     // take up to five target cities
inline constexpr int kNaisei = 2;    // commerce, agriculture and culture totals
inline constexpr int kGunbi = 3;     // spear, cavalry, bow training and popular support totals
inline constexpr int kDatou = 4;     // defeat a force
inline constexpr int kCount = 5;
}  // namespace hyoujou_kind

// Every objective the council meeting makes runs this many days.
inline constexpr int kHyoujouDuration = 360;

class CHyoujouMokuhyouParam {
public:
    CHyoujouMokuhyouParam() { Reset(); }
    // Proposer, orientation, kind, targets and difficulty -1, no votes and no supporters. The
    // duration keeps its value: every producer of an objective sets it.
    void Reset();

    int proposer = -1;
    int orientation = -1;  // 0 none, 1 military-minded, 2 domestic-minded
    int kind = -1;
    std::array<int, 5> targets{-1, -1, -1, -1, -1};
    int difficulty = -1;
    int duration = 0;
    int votes = 0;
    std::vector<CBushou*> supporters;  // in the order of their votes
};

// The orientation of a kind: 1 for kinds 1, 3, 4, 2 for kind 2, else 0.
[[nodiscard]] int GetHyoujouOrientation(int kind);

// Whether the two are the same proposal: two records without a kind 0-4 are; else orientation
// and kind must match, kind 1's target cities are compared as a set (with the first empty entry
// at the same place), kind 2's first three and kind 3's first four entries in order, kind 4's
// first. Proposer, difficulty, duration and votes do not count.
[[nodiscard]] bool IsSameHyoujouMokuhyou(const CHyoujouMokuhyouParam& a, const CHyoujouMokuhyouParam& b);

// The goal categories a council counts per city.
enum class EHyoujouGoal { kCommerce, kAgriculture, kCulture, kSpear, kCavalry, kBow, kMinshin };
// A city's value in the category and its ceiling; 0 for a null city.
[[nodiscard]] int GetHyoujouGoalValue(const CCity* city, EHyoujouGoal goal);
[[nodiscard]] int GetHyoujouGoalCeiling(const CCity* city, EHyoujouGoal goal);
// The sums over the cities (null entries count nothing).
[[nodiscard]] int SumHyoujouGoalValue(const std::vector<CCity*>& cities, EHyoujouGoal goal);
[[nodiscard]] int SumHyoujouGoalCeiling(const std::vector<CCity*>& cities, EHyoujouGoal goal);

// Domestic grade of the objective's three goals against the cities' totals (the shortfall
// below 300, 500, 900, 1300 per city), and the armament grade of its four (150, 300, 500, 700).
[[nodiscard]] int GetNaiseiNanido(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& objective);
[[nodiscard]] int GetGunbiNanido(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& objective);

// A force's strength by force id, as the military grade weighs it.
using HyoujouForceStrength = std::array<int, 60>;
// The dialogs' strength: the troops of all each force's cities.
[[nodiscard]] HyoujouForceStrength GetHyoujouCityTroopStrength();
// The military grade of taking the targets from the council's cities: the strongest owning force
// in full and the others at 80 in 100, against the council's own troops (at least 1).
[[nodiscard]] int GetGunjiNanidoWith(const std::vector<CCity*>& cities, const std::vector<CCity*>& targets,
                                     const HyoujouForceStrength& strength);
// The dialogs' variant, with GetHyoujouCityTroopStrength.
[[nodiscard]] int GetGunjiNanidoOfCities(const std::vector<CCity*>& cities, const std::vector<CCity*>& targets);
// The target entries 0-59 of the objective as a city list, in entry order.
void ListHyoujouTargetCities(std::vector<CCity*>& out, const CHyoujouMokuhyouParam& objective);
[[nodiscard]] int GetGunjiNanidoOfMokuhyou(const std::vector<CCity*>& cities, const CHyoujouMokuhyouParam& objective);
