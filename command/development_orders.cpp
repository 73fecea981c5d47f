/*
 * Decides whether an officer may start a development order, takes the gold for it and writes its
 * letter. CanExecuteDevelopment compares value and ceiling city by city and leaves a reason when
 * it refuses. PayDevelopmentCost and WriteDevelopmentLetter make no such check themselves; the
 * letter records the gold really paid, so the payment has to come first. City and player records
 * are read and changed in place through GetGameData.
 */
#include "command/development_orders.h"

#include <algorithm>
#include <cstddef>

#include "command/command_frame.h"
#include "data/game.h"
#include "rules/candidate_lists.h"
#include "rules/city_values.h"
#include "rules/record_ids.h"
#include "text/message_manager.h"

namespace {

constexpr int kMinshinMax = 5000;
constexpr int kMinshinCeilingBase = 1000;
constexpr int kDueDayMax = 65535;
constexpr int kWordMax = 32767;

CCity* CityOf(int cityId) {
    if (ReadRecordId(cityId, CCity::kCount) < 0) return nullptr;
    return &GetGameData().cities[static_cast<std::size_t>(cityId)];
}

}  // namespace

// An unknown city gives 0 here and 0 from GetDevelopmentCeiling, so the >= test in
// CanExecuteDevelopment treats it as full.
int GetDevelopmentValue(EDevelopmentOrder order, int cityId) {
    const CCity* city = CityOf(cityId);
    if (city == nullptr) return 0;
    switch (order) {
    case EDevelopmentOrder::kCommerce:
        // The towns' bonus is added before the clamp, so the limit holds for the sum of city and
        // towns.
        return std::clamp(city->shougyou + GetCityTownShougyouBonus(city), 0, CCity::kDevelopMax);
    case EDevelopmentOrder::kFarming:
        return std::clamp(city->nougyou + GetCityTownNougyouBonus(city), 0, CCity::kDevelopMax);
    case EDevelopmentOrder::kCulture:
        return std::clamp<int>(city->bunka, 0, CCity::kDevelopMax);
    case EDevelopmentOrder::kPopularSupport:
        return std::min<int>(city->minshin, kMinshinMax);
    }
    return 0;
}

int GetDevelopmentCeiling(EDevelopmentOrder order, int cityId) {
    const CCity* city = CityOf(cityId);
    if (city == nullptr) return 0;
    int ceiling = 0;
    switch (order) {
    case EDevelopmentOrder::kCommerce:
        ceiling = GetCityNaiseiLimit(city, 0, false) + GetCityTechBonus1(city);
        break;
    case EDevelopmentOrder::kFarming:
        ceiling = GetCityNaiseiLimit(city, 1, false) + GetCityTechBonus0(city);
        break;
    case EDevelopmentOrder::kCulture:
        ceiling = GetCityNaiseiLimit(city, 2, false);
        break;
    case EDevelopmentOrder::kPopularSupport:
        ceiling = kMinshinCeilingBase + GetCityTechBonus2(city);
        break;
    }
    return std::clamp(ceiling, 0, CCity::kDevelopMax);
}

// The first city with room, gold and an employable officer ends the search with true. Otherwise
// the reason names the furthest stage any city reached: if one city is full and another has room
// but 80 gold, the answer is noMoney with 100 in number slot 0.
bool CanExecuteDevelopment(EDevelopmentOrder order, int officerId, char* reason) {
    const SDevelopmentOrder& o = GetDevelopmentOrder(order);
    if (!CheckCommandFrame(reason, o.lock, officerId, kTestTakesOrders | kTestHasLetter)) return false;
    std::vector<CCity*> cities;
    ListBushouScopeCities(cities, officerId, o.cityListFamily, false);
    bool room = false;
    bool money = false;
    // Officers are asked for one city at a time, so an officer in a city without room or gold
    // can't satisfy the test.
    std::vector<CCity*> one(1);
    std::vector<CBushou*> officers;
    for (CCity* city : cities) {
        if (city == nullptr) continue;
        const int id = ReadCityId(city->id);
        if (GetDevelopmentValue(order, id) >= GetDevelopmentCeiling(order, id)) continue;
        room = true;
        if (std::clamp(city->kin, 0, CCity::kStockMax) < kDevelopmentUnitCost) continue;
        money = true;
        one[0] = city;
        ListEligibleBushouInCities(officerId, officers, one, o.eligibleFamily, true);
        if (!officers.empty()) return true;
    }
    if (!room) {
        SetCommandReason(reason, o.noRoom);
    } else if (!money) {
        GetMessageManager().SetNumberArg(kDevelopmentUnitCost, 0);
        SetCommandReason(reason, o.noMoney);
    } else {
        SetCommandReason(reason, o.noOfficer);
    }
    return false;
}

int PayDevelopmentCost(int cityId, int cost, bool toPlayerPurse) {
    CCity* city = CityOf(cityId);
    if (city == nullptr || cost <= 0) return 0;
    const int gold = std::clamp(city->kin, 0, CCity::kStockMax);
    // A cost of 300 against 250 gold takes 250 and leaves the city 0. For the purse, the free
    // space is a second limit, and gold that doesn't fit stays in the city.
    int taken = std::min(cost, gold);
    CPlayer& player = GetGameData().player;
    const int purse = std::clamp(player.money, 0, CPlayer::kMoneyMax);
    if (toPlayerPurse) taken = std::min(taken, CPlayer::kMoneyMax - purse);
    city->kin = gold - taken;
    if (toPlayerPurse) player.money = purse + taken;
    return taken;
}

void WriteDevelopmentLetter(CNinmujou& letter, EDevelopmentOrder order, const SDevelopmentLetter& f) {
    const SDevelopmentOrder& o = GetDevelopmentOrder(order);
    const int today = GetGameData().state.dayCount;
    letter.letterKind = static_cast<std::uint8_t>(o.letterKind);
    letter.SetTargetWord(0, o.workCode);
    letter.SetTargetWord(1, f.city);
    letter.SetTargetWord(2, std::min(f.cost, kWordMax));
    letter.SetTargetWord(3, std::min(f.units, kWordMax));
    // On day 65530 a duration of 60 would give 65590, which is stored as 65535.
    letter.SetLetterValue(std::clamp(today + f.duration, -1, kDueDayMax));
    letter.SetLetterWordA(std::clamp(f.duration, -1, kWordMax));
    letter.SetGoalWord(0, f.goal);
    letter.SetGoalWord(1, f.level);
    letter.SetLetterByte(kDevelopmentLetterByte);
    letter.letterWordB = static_cast<std::int16_t>(ReadRecordId(f.actor, CBushou::kCount));
    if (ReadRecordId(f.worker, CBushou::kCount) >= 0) letter.bushouId[0] = static_cast<std::int16_t>(f.worker);
}
