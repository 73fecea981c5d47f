/*
 * Reads single figures from a city record and keeps no state of its own. A caller gets the
 * durability ceiling, passes it to the weakest-part search, then hands both numbers to one of the
 * two gauge functions. The development ceiling and the plate's soldiers are independent queries,
 * and a null city yields 0.
 */
#include "screens/mapinfo/city_pane_values.h"

#include <algorithm>

#include "data/city.h"
#include "dialogs/sortie_dialog_link.h"
#include "rules/city_values.h"

namespace {

constexpr int kValuesDevelopCap = 9999;
constexpr int kValuesCultureKind = 2;

}  // namespace

int GetCityWeakestTaikyuu(const CCity* city, int ceiling, int partCount) {
    if (city == nullptr) return 0;
    const int parts = std::clamp(partCount, 0, static_cast<int>(CCity::kTaikyuuSlots));
    int weakest = ceiling;
    // Starting from the ceiling also caps the result: with a ceiling of 500, parts of 620 and 480
    // give 480, while 620 and 700 give 500.
    for (int n = 0; n < parts; ++n) weakest = std::min(weakest, city->GetTaikyuu(static_cast<unsigned>(n)));
    return weakest;
}

bool GetTaikyuuGaugeRatio(int weakest, int ceiling, float* ratio) {
    // The divisor first: a ceiling of 0 has no ratio at all.
    if (ceiling <= 0) return false;
    const float value = static_cast<float>(weakest) / static_cast<float>(ceiling);
    if (value < 0.0f || value > 1.0f) return false;
    *ratio = value;
    return true;
}

float GetTaikyuuGaugeFill(int weakest, int ceiling) {
    if (ceiling <= 0) return 0.0f;
    return std::clamp(static_cast<float>(weakest) / static_cast<float>(ceiling), 0.0f, 1.0f);
}

int GetCityNaiseiCeiling(const CCity* city, int kind, const SNaiseiCeilingRule& rule) {
    if (city == nullptr || kind < 0 || kind > kValuesCultureKind) return 0;
    int ceiling = GetCityNaiseiLimit(city, kind, !rule.withTowns);
    if (rule.withTech) {
        if (kind == 0) ceiling += GetCityTechBonus1(city);
        if (kind == 1) ceiling += GetCityTechBonus0(city);
    }
    // Held to 9999 before the rule's own cap, which can therefore lower culture further but not
    // raise it.
    if (kind == kValuesCultureKind) ceiling = std::clamp(ceiling, 0, kValuesDevelopCap);
    if (rule.cap > 0) ceiling = std::min(ceiling, rule.cap);
    return ceiling;
}

int GetCitySoldiersForPlate(const CCity* city) {
    if (city == nullptr) return 0;
    const int soldiers = GetCityHeiJinkou(city);
    const SSortieDialogLink& dialog = GetSortieDialogLink();
    if (!dialog.citySoldiers) return soldiers;
    // With 5000 soldiers and 6000 handed out, the plate shows 0.
    return std::max(soldiers - dialog.citySoldiers(city->GetId()), 0);
}
