/*
 * Works out which techs a city can research now and picks one by a fixed preference.
 * ListCityTechOffers fills the list from the single open tier, and ChooseCityTech sorts it with
 * CityTechPreference and takes the front. Nothing here changes the city.
 */
#include "rules/city_research.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/list_sort.h"
#include "rules/random.h"

namespace {

constexpr unsigned kTierSize = 4;
constexpr int kKindCount = 50;
constexpr int kKansenKind = 27;
constexpr std::array<int, 8> kKansenTechCities{14, 43, 45, 46, 47, 51, 52, 55};
// The draw of the tie-break changes every 30 days.
constexpr int kDrawPeriod = 30;

// The open tier (0-2) by the acquired count; -1 at prosperity level 0 or any level above 3.
int OpenTier(const CCity& city) {
    if (city.hanei < 1 || city.hanei > 3) return -1;
    int acquired = 0;
    for (unsigned n = 0; n < CCity::kTechSlots; ++n) acquired += city.GetTechDone(n) != 0 ? 1 : 0;
    // With three techs acquired the tier is 1, so slots 4 to 7 are offered; whatever was left in
    // slots 0 to 3 is no longer on offer.
    return acquired <= 1 ? 0 : acquired <= 3 ? 1 : 2;
}

// Kinds of 50 or more become -1, which InGroup rejects, so they cannot match the -1 fillers of a
// group.
int KindOf(const CCityTech* t) { return t->effectKind < kKindCount ? t->effectKind : -1; }

// A group of effect kinds that one rule of the preference puts first (-1 fills the slots).
using KindGroup = std::array<int, 3>;
constexpr KindGroup kKansenGroup{kKansenKind, -1, -1};
// Earlier groups outrank later ones; kinds within one group, such as 0 and 1, are equal here and
// fall through to the effect value.
constexpr std::array<KindGroup, 8> kPreferredKinds{{
    {25, -1, -1}, {24, -1, -1}, {12, -1, -1}, {2, -1, -1}, {0, 1, -1}, {13, -1, -1}, {26, -1, -1}, {9, 14, 28},
}};

bool InGroup(int kind, const KindGroup& g) { return kind >= 0 && std::find(g.begin(), g.end(), kind) != g.end(); }

// 1 when only a is of the group, -1 when only b is, 0 when the group does not separate them.
int ByKinds(int a, int b, const KindGroup& g) {
    const bool hasA = InGroup(a, g);
    const bool hasB = InGroup(b, g);
    return hasA == hasB ? 0 : hasA ? 1 : -1;
}

}  // namespace

int ListCityTechOffers(const CCity* city, std::vector<const CCityTech*>* list) {
    if (list == nullptr) return 0;
    list->clear();
    if (city == nullptr) return 0;
    const int tier = OpenTier(*city);
    if (tier < 0) return 0;
    const CGame& game = GetGameData();
    for (unsigned n = kTierSize * static_cast<unsigned>(tier); n < kTierSize * static_cast<unsigned>(tier + 1); ++n) {
        const int id = city->GetTechId(n);
        if (city->GetTechDone(n) == 0 && id >= 0 && id < CCityTech::kCount) list->push_back(&game.cityTechs[static_cast<std::size_t>(id)]);
    }
    return static_cast<int>(list->size());
}

int ChooseCityTech(const CCity* city) {
    std::vector<const CCityTech*> offers;
    // The empty case leaves here, since front() needs at least one offer.
    if (ListCityTechOffers(city, &offers) == 0) return -1;
    SortRecordList(offers, CityTechPreference{city->id});
    return offers.front()->id;
}

bool CityTechPreference::IsKansenTechCity() const {
    return std::find(kKansenTechCities.begin(), kKansenTechCities.end(), cityId) != kKansenTechCities.end();
}

bool CityTechPreference::operator()(const CCityTech* a, const CCityTech* b) const {
    const int ka = KindOf(a);
    const int kb = KindOf(b);
    if (IsKansenTechCity()) {
        // In the listed cities kind 27 beats every other preference.
        if (const int r = ByKinds(ka, kb, kKansenGroup); r != 0) return r > 0;
    }
    for (const KindGroup& g : kPreferredKinds) {
        if (const int r = ByKinds(ka, kb, g); r != 0) return r > 0;
    }
    const int va = a->GetEffectValue();
    const int vb = b->GetEffectValue();
    if (va != vb) return va > vb;
    // The draw is seeded by tech and city, so repeated comparisons in one sort agree; the id
    // settles equal draws.
    const int da = SeededRandom(100, kDrawPeriod, a->id, cityId, 0, 0, 0);
    const int db = SeededRandom(100, kDrawPeriod, b->id, cityId, 0, 0, 0);
    if (da != db) return da < db;
    return a->id < b->id;
}
