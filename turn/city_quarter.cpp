/*
 * Holds the quarterly income of gold and food and the growth of the population. The gold step
 * first gives the gauge care notice, then for each city held by a corps raises the officers'
 * gauges and pays them from the treasury. The food step covers the same held cities, while the
 * population step covers every city. History entries are still written during a field battle, but
 * the messages are held back.
 */
#include "turn/city_quarter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/bushou_seniority.h"
#include "rules/bushou_values.h"
#include "rules/city_economy.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "rules/stratagem_rules.h"
#include "text/column_orderings.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "turn/city_notices.h"

namespace {

constexpr int kServing = 3;
constexpr int kGaugeCap = 100;
constexpr int kGaugeCareFacility = 1;
constexpr int kGaugeCareSkill = 1;
constexpr int kMsgUnpaid = 10201;
constexpr int kMsgShortfall = 10202;
constexpr int kGaugeCareText = 19134;

// The cities that a corps holds, in index order.
std::vector<CCity*> HeldCities() {
    // The pointers lead into the game's own city table, so the callers change the real records.
    std::vector<CCity*> held;
    for (CCity& city : GetGameData().cities) {
        if (ReadGundanId(city.gundanId) >= 0) held.push_back(&city);
    }
    return held;
}

// ---------------------------------------------------------------------------------------------
// The gauge care notice

enum class CareLevel { kForce, kCorps, kCity };

struct SCareLevel {
    CareLevel level;
    int historyMessage;
    int shownMessage;
};
constexpr std::array<SCareLevel, 3> kCareLevels{{
    {CareLevel::kForce, 10203, 10206},
    {CareLevel::kCorps, 10204, 10207},
    {CareLevel::kCity, 10205, 10208},
}};

bool SameLevel(CareLevel level, const CBushou& officer, const CBushou& player) {
    switch (level) {
        case CareLevel::kForce: {
            const CForce* force = FindBushouForce(&player);
            // The null test keeps two officers without a force from counting as members of the
            // same one.
            return force != nullptr && FindBushouForce(&officer) == force;
        }
        // Checking the player's id is enough, because the officer's must equal it.
        case CareLevel::kCorps: return ReadGundanId(player.gundanId) >= 0 && officer.gundanId == player.gundanId;
        case CareLevel::kCity: return ReadCityId(player.cityId) >= 0 && officer.cityId == player.cityId;
    }
    return false;
}

// Some serving officer of the level, in id order, still needs the gauge care.
bool LevelNeedsCare(CareLevel level, const CBushou& player) {
    for (const CBushou& officer : GetGameData().bushous) {
        if (officer.state == kServing && SameLevel(level, officer, player) && !IsBushouLoyaltyExempt(&officer) &&
            officer.gauge < kGaugeCap)
            return true;
    }
    return false;
}

// The level's three heads in order: ruler or corps leader or governor, then two key retainers.
std::array<int, 3> LevelHeads(CareLevel level, const CBushou& player) {
    // A level the player does not belong to leaves all three at -1, and then no speaker is found.
    std::array<int, 3> heads{-1, -1, -1};
    switch (level) {
        case CareLevel::kForce:
            if (const CForce* force = FindBushouForce(&player)) {
                heads = {force->GetRulerId(), ReadBushouId(force->juushinId[0]), ReadBushouId(force->juushinId[1])};
            }
            break;
        case CareLevel::kCorps:
            if (const CGundan* corps = FindBushouGundan(&player)) {
                heads = {corps->GetLeaderId(), ReadBushouId(corps->juushinId[0]), ReadBushouId(corps->juushinId[1])};
            }
            break;
        case CareLevel::kCity:
            if (const CCity* city = FindBushouHomeCity(&player)) {
                heads = {city->GetTaishuId(), city->GetJuushinId(0), city->GetJuushinId(1)};
            }
            break;
    }
    return heads;
}

// Gives at most one notice a quarter, and only if the player's home city has the care facility.
// Force, corps and city are tried in that order, and the first level with both an officer below
// 100 and a head with the care skill speaks. It has to run before the gauges rise, or an officer
// at 99 would already be full and no longer count.
void AnnounceGaugeCare() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr || player->state != kServing) return;
    const CCity* home = FindBushouHomeCity(player);
    if (!HasCityFacilityKind(home, kGaugeCareFacility)) return;
    for (const SCareLevel& level : kCareLevels) {
        if (!LevelNeedsCare(level.level, *player)) continue;
        int speaker = -1;
        for (const int id : LevelHeads(level.level, *player)) {
            const CBushou* head = FindBushou(id);
            if (head != nullptr && head->juushinSkillId == kGaugeCareSkill) {
                speaker = id;
                break;
            }
        }
        if (speaker < 0) continue;
        const int playerId = ReadOwnBushouId(player);
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(playerId, 0);
        m.SetStringArg(GetGameText(kGaugeCareText), 0);
        AddCityHistoryEntry(home->GetId(), level.historyMessage);
        if (!IsFieldBattleRunning()) {
            // The shown text also takes the speaker as officer 1, which the history text does not
            // get.
            m.ClearArgs();
            m.SetBushouArg(playerId, 0);
            m.SetBushouArg(speaker, 1);
            m.SetStringArg(GetGameText(kGaugeCareText), 0);
            ShowStepMessage(level.shownMessage);
        }
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Income and pay

void RaiseCityGauges(const CCity& city) {
    // Comes before the pay, so an unpaid officer gains his point first: a gauge of 50 goes to 51,
    // and a loss of 4 then leaves 47.
    if (!HasCityFacilityKind(&city, kGaugeCareFacility)) return;
    const CityIdList* officers = GetCityBushouList(&city);
    if (officers == nullptr) return;
    for (const std::uint16_t id : *officers) {
        CBushou* officer = FindBushou(id);
        if (officer != nullptr && !IsBushouLoyaltyExempt(officer) && officer->gauge < kGaugeCap) {
            officer->SetGauge(officer->gauge + 1);
        }
    }
}

// What an unpaid officer loses: 6 less his first valuation byte (0-4); nothing for another byte.
int UnpaidGaugeLoss(const CBushou& officer) {
    const int valuation = officer.reputeCode[0];
    return valuation <= 4 ? 6 - valuation : 0;
}

// Pays the officers one after another in order of priority. A pay that cannot be met still empties
// the treasury, so with 100 gold and pays of 60, 60 and 20 the first is paid, the second finds 40
// and goes unpaid, and the third finds nothing, unless waiting income refills the treasury in
// between.
void PayCity(CCity& city) {
    const int playerId = GetPlayerBushouId();
    const CityIdList* officers = GetCityBushouList(&city);
    std::vector<CBushou*> payroll;
    bool playerInCity = false;
    if (officers != nullptr) {
        for (const std::uint16_t id : *officers) {
            CBushou* officer = FindBushou(id);
            if (officer == nullptr) continue;
            // Noted before the pay test, so the player hears of a shortfall in his city even if he
            // draws no pay himself.
            if (playerId >= 0 && id == playerId) playerInCity = true;
            // A score of 0 or less keeps an officer off the payroll, so every pay below is
            // positive.
            if (GetBushouSeniorityScore(officer) > 0) payroll.push_back(officer);
        }
    }
    SortRecordList(payroll, CompareBushouByPayPriority);

    // The income that does not fit under the cap waits in the remainder and refills the treasury
    // after each payment.
    const long long income = GetCityKinIncome(&city);
    const long long gold = std::clamp<long long>(city.kin, 0, CCity::kStockMax);
    // With room for 100 under the cap and an income of 250, 100 goes in now and 150 waits.
    const long long take = std::min<long long>(income, CCity::kStockMax - gold);
    long long treasury = gold + take;
    long long remainder = income - take;
    bool shortfall = false;
    for (CBushou* officer : payroll) {
        const long long pay = GetBushouSeniorityScore(officer);
        const bool isPlayer = ReadOwnBushouId(officer) == playerId && playerId >= 0;
        if (treasury < pay) {
            shortfall = true;
            (void)officer->SubGauge(UnpaidGaugeLoss(*officer));
            if (isPlayer && !IsFieldBattleRunning()) {
                GetMessageManager().ClearArgs();
                ShowStepMessage(kMsgUnpaid);
            }
        }
        // The unpaid player's officer still takes what is left.
        if (isPlayer) (void)GetGameData().player.AddMoney(std::min(treasury, pay));
        const long long before = treasury;
        treasury -= pay;
        // An unmet pay takes the treasury below zero, and this sets it back to empty.
        if (treasury < 0 || treasury > before) treasury = 0;
        if (remainder > 0) {
            // Takes no more than fits under the cap again. What still waits after the last payment
            // is not stored anywhere and is lost, as is the whole surplus of a city with an empty
            // payroll.
            const long long refill = std::min(remainder, CCity::kStockMax - treasury);
            remainder -= refill;
            treasury += refill;
        }
    }
    if (treasury >= 0 && treasury <= CCity::kStockMax) city.kin = static_cast<std::int32_t>(treasury);

    if (!shortfall || IsFieldBattleRunning()) return;
    // The player hears of it if he is among the city's officers, leads its corps or rules its
    // force.
    const bool concerned = playerInCity || (playerId >= 0 && (GetCityGundanLeaderId(&city) == playerId ||
                                                              GetCityRulerId(&city) == playerId));
    if (!concerned) return;
    SetCityMessageArgs(city.GetId());
    ShowStepMessage(kMsgShortfall);
}

// Population growth: the totals of the whole land are taken once, before any city changes.
struct SLandTotals {
    std::uint32_t support = 1;
    std::uint32_t growthBase = 0;
};

}  // namespace

void CollectQuarterKin() {
    // Taken before the notice and the payments, so one fixed list of cities serves the whole step.
    const std::vector<CCity*> held = HeldCities();
    AnnounceGaugeCare();
    for (CCity* city : held) {
        RaiseCityGauges(*city);
        PayCity(*city);
    }
}

void CollectQuarterHyourou() {
    for (CCity* city : HeldCities()) {
        // The stock is brought into range before the income is added, so a negative one counts as
        // 0.
        const long long food = std::clamp<long long>(city->hyourou, 0, CCity::kStockMax);
        city->hyourou = static_cast<std::int32_t>(std::clamp<long long>(GetCityHyourouIncome(city) + food, 0, CCity::kStockMax));
    }
}

// Each city keeps 95 percent of its people and gains a share of the land's growth and 80 percent
// of its tech growth. With land totals of 20000 and 1000000, a city with support 100 gets 350 *
// 1000000 / 35000 = 10000; 50000 people and a tech growth of 500 then make 10000 + 47500 + 400 =
// 57900.
void UpdateCityPopulation() {
    SLandTotals totals;
    GetLandJinkouTotals(&totals.support, &totals.growthBase, nullptr);
    // The added 15000 keeps the divisor above zero whatever the total, and the cast keeps the sum
    // from wrapping.
    const std::uint64_t divisor = std::uint64_t{totals.support} + 15000u;
    for (CCity& city : GetGameData().cities) {
        const long long people = std::clamp<long long>(city.tamiJinkou, 0, CCity::kStockMax);
        // Thanks to the added 250, a city without any support still draws a share.
        const std::uint64_t support = std::min<std::uint64_t>(city.minshin, CCity::kMinshinMax) + 250u;
        const long long techGrowth = GetCityTechBonus12(&city);
        // 64-bit: the support share of a land of some 15 million people at full support would wrap
        // in 32 bits.
        const long long share = static_cast<long long>(support * totals.growthBase / divisor);
        const long long grown = share + people * 950 / 1000 + techGrowth * 80 / 100;
        city.tamiJinkou = static_cast<std::int32_t>(std::clamp<long long>(grown, 0, CCity::kStockMax));
        // Worked out after the new number of people is stored, so keep this order if the soldiers'
        // growth is to see it.
        const long long pool = std::clamp<long long>(city.heiJinkou, 0, CCity::kSoldierMax) + GetCityHeiJinkouGrowth(&city);
        city.heiJinkou = static_cast<std::int32_t>(std::min<long long>(pool, CCity::kSoldierMax));
    }
}
