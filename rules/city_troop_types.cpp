/*
 * Builds the lists of troop types a city can field by walking the troop-type table and testing its
 * records through small readers. The readers turn null records and out-of-range fields into fixed
 * values, so the list builders can compare plain numbers. The lists hold pointers into the game's
 * table, not copies, and are valid only while that table stays in place. The forms that take an id
 * pass on what FindCity returns and leave a null city to the builders.
 */
#include "rules/city_troop_types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "rules/town.h"

namespace {

// Kinds below this number double as the troop kind that GetCityJukuren takes, so the two
// numberings must stay in step.
constexpr int kBasicKinds = 3;  // spear, cavalry, bow
constexpr int kSiegeKind = 3;
constexpr int kWarshipKind = 4;
constexpr int kLastKind = 5;  // the kinds above name none of the troop classes
constexpr int kTrainingCap = 3000;
constexpr int kTechNone = 100;
constexpr int kCostMax = 5000;
constexpr int kFirstWarship = 22;
constexpr int kLastWarship = 25;
constexpr int kFirstBuiltWarship = 24;  // needs the city's own shipbuilding
// Must stay within 26-28, the kinds GetCityTechLevel answers for; outside them the level reads 0
// and warships 24 and 25 drop out.
constexpr int kShipbuildingEffect = 27;
constexpr std::uint8_t kTownHeld = 1;
constexpr std::uint8_t kLowSevenBits = 0x7F;

std::vector<const CHeika*>* Emptied(std::vector<const CHeika*>* list) {
    // Clearing comes before the builders look at the city, so a null city leaves an empty list
    // instead of the previous city's types.
    if (list != nullptr) list->clear();
    return list;
}

// A town of state 1 of the force whose kind unlocks the troop type.
bool ForceHoldsUnlockingTown(int forceId, int heikaId) {
    if (forceId < 0) return false;
    const CGame& game = GetGameData();
    for (const CTown& town : game.towns) {
        if (!town.IsValid() || town.townCode != kTownHeld || GetTownForceId(&town) != forceId) continue;
        if (town.scenarioCode >= CTownKind::kCount) continue;
        const CTownKind& kind = game.townKinds[town.scenarioCode];
        // The top bit is ignored on both sides: type 12 is unlocked by a code of 12 and also by
        // 140, which is 128 + 12.
        if ((kind.codeC & kLowSevenBits) == (static_cast<unsigned>(heikaId) & kLowSevenBits)) return true;
    }
    return false;
}

}  // namespace

int GetHeikaKind(const CHeika* heika) { return heika != nullptr && heika->attr[0] <= kLastKind ? heika->attr[0] : -1; }
int GetHeikaClassByte(const CHeika* heika) { return heika != nullptr ? heika->attr[5] : 0xFF; }
int GetHeikaRequiredTraining(const CHeika* heika) {
    return heika != nullptr ? std::min<int>(heika->valueB, kTrainingCap) : 0;
}
bool IsHeikaSpecialTownType(const CHeika* heika) { return heika != nullptr && heika->codeA != 0; }
bool IsHeikaExcluded(const CHeika* heika) { return heika != nullptr && heika->codeB != 0; }
int GetHeikaRequiredTech(const CHeika* heika) {
    return heika != nullptr && heika->attr[4] < kTechNone ? heika->attr[4] : -1;
}
int GetHeikaBaseCost(const CHeika* heika) {
    // The word is read as signed before the clamp, so 0xFFFF gives -1, while 6000 gives 5000.
    return heika != nullptr ? std::clamp<int>(static_cast<std::int16_t>(heika->valueD), -1, kCostMax) : 0;
}

int ListCityHeika(const CCity* city, std::vector<const CHeika*>* list) {
    list = Emptied(list);
    if (city == nullptr || list == nullptr) return 0;
    const int forceId = GetCityForceId(city);
    const auto& heikas = GetGameData().heikas;
    for (std::size_t id = 0; id < heikas.size(); ++id) {
        const CHeika& heika = heikas[id];
        const int kind = GetHeikaKind(&heika);
        if (kind < 0 || kind >= kBasicKinds || IsHeikaExcluded(&heika)) continue;
        const int need = GetHeikaRequiredTraining(&heika);
        // The requirement and the city's training are both capped at 3000, so a stored requirement
        // of 4000 is met by full training.
        if (need > 0 && GetCityJukuren(city, kind) < need) continue;
        // The search through the towns is left to the end, so it runs only for flagged types that
        // passed the other tests.
        if (IsHeikaSpecialTownType(&heika) && !ForceHoldsUnlockingTown(forceId, static_cast<int>(id))) continue;
        list->push_back(&heika);
    }
    return static_cast<int>(list->size());
}

int ListCityHeiki(const CCity* city, std::vector<const CHeika*>* list) {
    list = Emptied(list);
    if (city == nullptr || list == nullptr) return 0;
    for (const CHeika& heika : GetGameData().heikas) {
        if (GetHeikaKind(&heika) != kSiegeKind) continue;
        const int tech = GetHeikaRequiredTech(&heika);
        // A required id at or above CCityTech::kCount but below 100 still counts as a requirement,
        // and HasCityTech never grants it.
        if (tech >= 0 && !HasCityTech(city, tech)) continue;
        list->push_back(&heika);
    }
    return static_cast<int>(list->size());
}

int ListCityKansen(const CCity* city, std::vector<const CHeika*>* list) {
    list = Emptied(list);
    if (city == nullptr || list == nullptr) return 0;
    const bool builds = GetCityTechLevel(city, kShipbuildingEffect) > 0;
    const auto& heikas = GetGameData().heikas;
    for (int id = kFirstWarship; id <= kLastWarship; ++id) {
        const CHeika& heika = heikas[static_cast<std::size_t>(id)];
        if (GetHeikaKind(&heika) != kWarshipKind || (id >= kFirstBuiltWarship && !builds)) continue;
        list->push_back(&heika);
    }
    return static_cast<int>(list->size());
}

int ListCityHeikaById(int cityId, std::vector<const CHeika*>* list) { return ListCityHeika(FindCity(cityId), list); }
int ListCityHeikiById(int cityId, std::vector<const CHeika*>* list) { return ListCityHeiki(FindCity(cityId), list); }
int ListCityKansenById(int cityId, std::vector<const CHeika*>* list) { return ListCityKansen(FindCity(cityId), list); }
