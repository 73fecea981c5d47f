#include "dialogs/naisei_kinds.h"

#include "rules/city_economy.h"

namespace {
// What the training rule gives for a city or troop kind it does not know.
constexpr int kDlgTrainingRateNone = 1000;
}  // namespace

int GetNaiseiDisplayRate(bool useCityRate, int city, int troopKind) {
    if (!useCityRate) return kNaiseiRateWhole;
    if (troopKind >= 0 && troopKind <= 2) {
        // The rule's "none" is no rate to scale by ten: the display stays at the whole rate.
        const int rate = GetCityJukurenGainRateById(city, troopKind);
        return rate == kDlgTrainingRateNone ? kNaiseiRateWhole : rate * 10;
    }
    return GetCityHaneiGainRateById(city);
}
