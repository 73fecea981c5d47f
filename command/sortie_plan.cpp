/*
 * Derives the figures of a planned sortie from a few inputs: the acting officer, the target, and
 * each army's base city, units and days. Refresh works out who decides, hands the target to the
 * army plans, has each recompute itself through Recalc, then picks the supreme commander from
 * their commanders. Many queries read those stored results, so a change of input has to be
 * followed by Recalc or Refresh. A plan without a valid base city counts as unused, and Recalc
 * wipes it. The current sortie is one file-wide pointer that candidates take over and give back
 * like a stack.
 */
#include "command/sortie_plan.h"

#include <algorithm>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/address_forms.h"
#include "rules/army_command.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_proposals.h"
#include "rules/city_front.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/sortie_target_kind.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

constexpr int kPlanOfficers = 1300;
constexpr int kCities = 60;
constexpr int kArmies = 1000;
constexpr int kPlaces = 2500;
constexpr int kTroopTypes = 40;
constexpr int kPlanUnitSoldierCap = 30000;
constexpr int kSpeedCap = 250;
constexpr int kPlanFacilityStores = 8;
constexpr int kFacilitySlowMarch = 15;
constexpr int kFacilityFastMarch = 16;
constexpr int kStockCap = 1000000;
constexpr int kTextNone = 648;
constexpr int kTextSeveralCities = 947;
constexpr int kKindAttackCity = 51;

// Not owned. Each candidate that takes it over keeps the previous value in its link_, so nested
// sorties form a chain.
CCmdShutsujinParam* g_currentSortie = nullptr;

// Also the test for a filled slot: a unit whose first officer id is outside 0 to 1299 is an empty
// one.
bool IsPlanOfficer(int id) { return id >= 0 && id < kPlanOfficers; }

CBushou* Officer(int id) {
    return IsPlanOfficer(id) ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

CCity* City(int id) { return id >= 0 && id < kCities ? &GetGameData().cities[static_cast<std::size_t>(id)] : nullptr; }

// The byte is read as signed, so 255 becomes -1 and is refused just like 40 and above. Callers
// test this before using the byte as an index or asking for a price.
bool IsTroopType(std::uint8_t byte) {
    const auto v = static_cast<std::int8_t>(byte);
    return v >= 0 && v < kTroopTypes;
}

// The food an army of the soldiers needs for the days from the city.
int ProvisionsNeed(int soldiers, int days, const CCity* city) {
    // Each 90 soldiers begun eat one share a day, and the stores facility cuts the shares to 80
    // percent, rounded down before the days are multiplied in. For 1000 soldiers that is 12
    // shares, or 360 for 30 days; with the facility 12 * 80 / 100 gives 9, or 270. Changing the
    // order of the divisions changes these results.
    const int f = city != nullptr && HasCityFacility(city, kPlanFacilityStores) ? 80 : 100;
    return (soldiers + 89) / 90 * f / 100 * days;
}

// The route length an officer needs to reach his home city.
int GatherLength(const CBushou& officer) {
    const int home = officer.cityId;
    const int present = GetBushouCurrentCityId(&officer);
    // An officer staying in a city is measured from there, and one outside any city from the army
    // he marches with. With neither, the length is 0 and he does not delay the gathering.
    if (present >= 0 && present < kCities) return present == home ? 0 : GetRouteLengthBetweenCities(present, home);
    const int army = GetBushouGunzeiId(&officer);
    if (army >= 0 && army < kArmies) return GetRouteLengthFromArmy(army, home);
    return 0;
}

const char* NoneText() { return GetGameText(kTextNone); }

}  // namespace

CCmdShutsujinParam* GetCurrentSortie() { return g_currentSortie; }

CCmdShutsujinArmy::CCmdShutsujinArmy() {
    for (std::size_t i = 0; i < units.size(); ++i) units[i].id = static_cast<std::uint16_t>(i);
    Reset();
}

void CCmdShutsujinArmy::Reset() {
    target.Clear();
    baseCity = -1;
    provisionsDays = 90;
    for (CButai& unit : units) unit.Clear();
    unitCount = 0;
    soldiers = 0;
    goldCost = 0;
    provisionsNeed = 0;
    gatherLength = 0;
    commander = -1;
}

bool CCmdShutsujinArmy::IsSlotUsed(int slot) const {
    if (slot < 0 || slot >= kSortiePlanSlots) return false;
    return IsPlanOfficer(units[static_cast<std::size_t>(slot)].bushouId[0]);
}

void CCmdShutsujinArmy::Recalc() {
    // Without a base city nothing can be priced or routed, so the whole plan goes back to its
    // defaults, units and target included. Set baseCity before calling this on a freshly filled
    // plan.
    if (baseCity < 0 || baseCity >= kCities) {
        Reset();
        return;
    }
    // The used slots move to the front in order; the rest are cleared.
    std::array<CButai, kSortiePlanSlots> scratch;
    // Collected in a scratch array first, so no unit is overwritten before it has been moved. With
    // slots 0, 2 and 5 used, their units end up in 0, 1 and 2 and unitCount is 3.
    unitCount = 0;
    for (const CButai& unit : units)
        if (IsPlanOfficer(unit.bushouId[0])) scratch[unitCount++] = unit;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The writing byte belongs to the slot, not to the unit: it is saved here and put back
        // after the copy. The id likewise stays equal to the slot's index.
        const std::uint8_t writing = units[i].writing;
        if (i < unitCount) {
            units[i] = scratch[i];
        } else {
            units[i].id = 0;
            units[i].Clear();
        }
        units[i].id = static_cast<std::uint16_t>(i);
        units[i].writing = writing;
    }

    // Only the used slots count: a cleared slot's troop-type bytes name no real unit.
    const CCity* city = City(baseCity);
    soldiers = 0;
    goldCost = 0;
    for (unsigned i = 0; i < unitCount; ++i) {
        const CButai& unit = units[i];
        // Soldiers above 30000 in one unit count neither for the total nor for the price.
        const int s = std::min<int>(unit.troops, kPlanUnitSoldierCap);
        soldiers += s;
        // The main troop type is paid per hundred soldiers begun, so 250 soldiers cost three times
        // its price. The other two types are paid once per unit, whatever its size.
        if (IsTroopType(unit.heikaId)) goldCost += GetHeikaCostById(unit.heikaId, baseCity) * ((s + 99) / 100);
        if (IsTroopType(unit.heikaId2)) goldCost += GetHeikaCostById(unit.heikaId2, baseCity);
        if (IsTroopType(unit.kindId3)) goldCost += GetHeikaCostById(unit.kindId3, baseCity);
    }
    provisionsNeed = ProvisionsNeed(soldiers, provisionsDays, city);

    std::vector<CBushou*> leaders;
    for (unsigned i = 0; i < unitCount; ++i) leaders.push_back(Officer(units[i].bushouId[0]));
    std::vector<CBushou*> top;
    const int best = SelectTopBushou(leaders, &top);
    // A commander already set stays as long as he is among the top-ranked leaders, so a choice
    // between equals survives recalculation. Otherwise the best leader takes over.
    const bool keep = IsPlanOfficer(commander) &&
                      std::find(top.begin(), top.end(), Officer(commander)) != top.end();
    if (!keep) commander = best;

    gatherLength = 0;
    // The army waits for its last man, so this takes the longest way of all officers in the units,
    // not only of the leaders.
    for (unsigned i = 0; i < unitCount; ++i)
        for (const std::int16_t id : units[i].bushouId)
            if (const CBushou* officer = Officer(id); officer != nullptr)
                gatherLength = std::max(gatherLength, GatherLength(*officer));

    // Comes after the compaction because GetMarchSpeed reads the units. The base city's id serves
    // directly as its node index, and a target that is neither a place nor an army leaves the
    // length at 0.
    marchLength = 0;
    if (target.Kind() == TargetKind::Place && target.IsValid() && target.Index() < kPlaces)
        marchLength = GetRouteLengthBetweenNodes(baseCity, target.Index(), GetMarchSpeed());
    else if (target.Kind() == TargetKind::Army && target.Index() < kArmies)
        marchLength = GetRouteLengthFromCityToArmy(baseCity, target.Index(), GetMarchSpeed());
}

int CCmdShutsujinArmy::GetMarchSpeed() const {
    const CGame& game = GetGameData();
    // A negative value means that no unit with a valid troop type has been met yet; 0 cannot mark
    // that, since the clamp allows it as a speed.
    int slowest = -1;
    int factor = 100;
    bool walking = true;
    for (const CButai& unit : units) {
        if (!IsPlanOfficer(unit.bushouId[0])) continue;
        if (IsTroopType(unit.heikaId)) {
            const int speed = std::clamp<int>(game.heikas[unit.heikaId].codeC, 0, kSpeedCap);
            if (slowest < 0 || speed < slowest) slowest = speed;
        }
        // The first unit from a city that changes the march sets the factor; every unit's
        // speed still counts, so a slower unit behind it is not left out.
        if (!walking) continue;
        const CCity* city = City(unit.cityId);
        // This looks at the unit's own city, not the plan's base city. Where a city has both
        // facilities, the slowing one is found first and wins.
        if (city != nullptr && HasCityFacility(city, kFacilitySlowMarch)) {
            factor = 95;
            walking = false;
        } else if (city != nullptr && HasCityFacility(city, kFacilityFastMarch)) {
            factor = 110;
            walking = false;
        }
    }
    if (slowest < 0) return 100;
    // The percentage stays multiplied in: a slowest speed of 20 gives 2000 normally, 1900 with
    // factor 95 and 2200 with 110.
    return slowest * factor;
}

bool CCmdShutsujinArmy::CanSortie(int* reason) const {
    // The tests run in a fixed order and the first failure gives the code: 1 no base city, 2
    // soldiers but no days, 3 too little food, 4 too little gold, 5 no units, 6 a unit without
    // soldiers. Soldiers and gold cost come from the last Recalc, while the food need is worked
    // out afresh. A stock exactly equal to the need is enough.
    int code = 0;
    const CCity* city = City(baseCity);
    if (city == nullptr) {
        code = 1;
    } else if (soldiers > 0 && provisionsDays <= 0) {
        code = 2;
    } else if (std::clamp(city->hyourou, 0, kStockCap) < ProvisionsNeed(soldiers, provisionsDays, city)) {
        code = 3;
    } else if (std::clamp(city->kin, 0, kStockCap) < goldCost) {
        code = 4;
    } else {
        std::vector<CButai*> list;
        // The cast only serves to reuse ListUnits, which hands out pointers and changes no unit;
        // the loop below only reads them.
        if (const_cast<CCmdShutsujinArmy*>(this)->ListUnits(&list, false) == 0) {
            code = 5;
        } else {
            for (const CButai* unit : list)
                if (unit->troops == 0) code = 6;
        }
    }
    if (reason != nullptr) *reason = code;
    return code == 0;
}

int CCmdShutsujinArmy::ListUnits(std::vector<CButai*>* list, bool withEmptySlot) {
    list->clear();
    std::size_t i = 0;
    // Stops at the first empty slot, so it relies on the compaction done by Recalc. The pointers
    // name slots, not units: a later Recalc may put another unit behind them.
    for (; i < units.size() && IsPlanOfficer(units[i].bushouId[0]); ++i) list->push_back(&units[i]);
    if (withEmptySlot && i < units.size()) list->push_back(&units[i]);
    return static_cast<int>(list->size());
}

CCmdShutsujinParam::CCmdShutsujinParam() { Reset(); }

CCmdShutsujinParam::~CCmdShutsujinParam() {
    // Only the candidate still current gives the pointer back; a copy has an unset link and leaves
    // it alone. The stored pointer is returned unchecked, so nested candidates must end in the
    // reverse order of their MakeCurrent calls.
    if (link_.current && g_currentSortie == this) g_currentSortie = link_.replaced;
}

void CCmdShutsujinParam::MakeCurrent() {
    // A second call must do nothing: it would otherwise record this candidate as its own
    // predecessor, and the destructor would restore a pointer to itself.
    if (link_.current && g_currentSortie == this) return;
    link_.replaced = g_currentSortie;
    link_.current = true;
    g_currentSortie = this;
}

void CCmdShutsujinParam::Reset() {
    // The link to the current sortie is left out on purpose of this list, so a candidate that is
    // current stays so through a reset.
    fixedPlan = false;
    privilege = false;
    actingOfficer = -1;
    superior = -1;
    decider = -1;
    callerValue = -1;
    target.Clear();
    for (CCmdShutsujinArmy& army : armies) army.Reset();
    meetingNode = -1;
    targetArmy = -1;
    sortieKind = -1;
    orderType = -1;
    supremeCommander = -1;
    supremeCommanderArmy = -1;
    armyMode = 0;
    origin.Clear();
    assignedPlace = -1;
    quiet = false;
}

void CCmdShutsujinParam::Init(int officer, int value) {
    if (officer >= kPlanOfficers) officer = GetPlayerBushouId();
    const bool mode = GetStrategyWinMgr().privilegeMode != 0;
    const int boss = GetBushouSuperiorId(officer, mode);
    // Reset clears the officer and the privilege flag, so the new values are stored after it, and
    // Refresh, which needs both, comes last.
    Reset();
    privilege = mode;
    actingOfficer = officer;
    superior = boss;
    callerValue = value;
    target.Clear();
    Refresh();
}

void CCmdShutsujinParam::Refresh() {
    // An invalid acting officer empties the whole plan, target and armies included.
    if (!IsPlanOfficer(actingOfficer)) {
        Reset();
        return;
    }
    // The superior decides by default. The player decides for himself only when he is the acting
    // officer and either has the privilege or holds one of the odd posts from 1 to 11.
    superior = decider = GetBushouSuperiorId(actingOfficer, privilege);
    const CBushou* acting = Officer(actingOfficer);
    if (actingOfficer == GetPlayerBushouId()) {
        const int post = acting->post;
        if (privilege || post == 1 || post == 3 || post == 5 || post == 7 || post == 9 || post == 11)
            decider = actingOfficer;
    }
    for (CCmdShutsujinArmy& army : armies) {
        // Every plan gets the target before its Recalc, which needs it for the march length.
        // Unused plans lose it again there, as Recalc resets them.
        army.target = target;
        army.Recalc();
    }
    targetArmy = target.Kind() == TargetKind::Army && target.Index() < kArmies ? target.Index() : -1;
    sortieKind = orderType = -1;
    if (!target.IsNone()) ClassifySortieTarget(target, acting, &sortieKind, &orderType);

    // Runs after the armies' Recalc, which settles their commanders. As within an army, a supreme
    // commander already set is kept while he ranks among the top.
    std::vector<CBushou*> commanders;
    for (const CCmdShutsujinArmy& army : armies)
        if (IsPlanOfficer(army.commander)) commanders.push_back(Officer(army.commander));
    std::vector<CBushou*> top;
    const int best = SelectTopBushou(commanders, &top);
    const bool keep = IsPlanOfficer(supremeCommander) &&
                      std::find(top.begin(), top.end(), Officer(supremeCommander)) != top.end();
    if (!keep) supremeCommander = best;
}

CCmdShutsujinArmy* CCmdShutsujinParam::GetArmy(int index) {
    return index >= 0 && index < kSortiePlanArmies ? &armies[static_cast<std::size_t>(index)] : nullptr;
}

CCity* CCmdShutsujinParam::GetArmyBaseCity(int index) {
    const CCmdShutsujinArmy* army = GetArmy(index);
    return army != nullptr ? City(army->baseCity) : nullptr;
}

const char* CCmdShutsujinParam::GetArmyBaseCityText(int index) {
    const char* text = NoneText();
    // Counted only when all armies are asked for; the first plan then stands for the rest. With
    // three base cities the text gives the first one's name and the number 3, with one only its
    // name.
    int count = 0;
    if (index >= kSortiePlanArmies) {
        for (const CCmdShutsujinArmy& army : armies)
            if (City(army.baseCity) != nullptr) ++count;
        index = 0;
    }
    const CCity* city = GetArmyBaseCity(index);
    if (city == nullptr) {
        FormatDataText(baseCityText.data(), baseCityText.size(), "%s", {text});
    } else if (count >= 2) {
        FormatDataText(baseCityText.data(), baseCityText.size(), GetGameText(kTextSeveralCities),
                       {city->GetName(), count});
    } else {
        FormatDataText(baseCityText.data(), baseCityText.size(), "%s", {city->GetName()});
    }
    // Points into this object's own buffer, so the next call overwrites the text.
    return baseCityText.data();
}

int CCmdShutsujinParam::GetArmyCommander(int index) const {
    return index >= 0 && index < kSortiePlanArmies ? armies[static_cast<std::size_t>(index)].commander : -1;
}

int CCmdShutsujinParam::GetArmyGatherLength(int index) const {
    return index >= 0 && index < kSortiePlanArmies ? armies[static_cast<std::size_t>(index)].gatherLength : 0;
}

int CCmdShutsujinParam::GetArmyMarchLength(int index) const {
    return index >= 0 && index < kSortiePlanArmies ? armies[static_cast<std::size_t>(index)].marchLength : 0;
}

int CCmdShutsujinParam::CountArmyUnits(int index) const {
    if (index < 0) return 0;
    int count = 0;
    for (int i = 0; i < kSortiePlanArmies; ++i) {
        // An index of 60 or more adds up every plan. A plan without a base city adds nothing in
        // either case.
        if (index < kSortiePlanArmies && i != index) continue;
        const CCmdShutsujinArmy& army = armies[static_cast<std::size_t>(i)];
        if (City(army.baseCity) != nullptr) count += static_cast<int>(army.unitCount);
    }
    return count;
}

void CCmdShutsujinParam::ListArmyUnits(int index, std::vector<CButai*>* list) {
    list->clear();
    CCmdShutsujinArmy* army = GetArmy(index);
    if (army == nullptr) return;
    for (CButai& unit : army->units)
        if (IsPlanOfficer(unit.bushouId[0])) list->push_back(&unit);
}

int CCmdShutsujinParam::ListArmyBushou(int index, std::vector<CBushou*>* list) const {
    if (list != nullptr) list->clear();
    if (index < 0) return 0;
    int count = 0;
    for (int i = 0; i < kSortiePlanArmies; ++i) {
        const CCmdShutsujinArmy& army = armies[static_cast<std::size_t>(i)];
        // A single plan is listed even without a base city; when all are asked for, those without
        // one are skipped.
        if (index < kSortiePlanArmies ? i != index : City(army.baseCity) == nullptr) continue;
        for (const CButai& unit : army.units)
            for (const std::int16_t id : unit.bushouId) {
                if (!IsPlanOfficer(id)) continue;
                // Counts every officer of a unit, not just its leader, and does not remove
                // repeats. With a null list the call only counts.
                ++count;
                if (list != nullptr) list->push_back(Officer(id));
            }
    }
    return count;
}

int CCmdShutsujinParam::GetTotalSoldiers() const {
    int total = 0;
    for (const CCmdShutsujinArmy& army : armies) total += army.soldiers;
    return total;
}

void CCmdShutsujinParam::SetArmyDays(int index, int days) {
    CCmdShutsujinArmy* army = GetArmy(index);
    if (army == nullptr) return;
    army->provisionsDays = days;
    // The food need depends on the days. On a plan without a base city this resets everything, so
    // the days go back to 90.
    army->Recalc();
}

const char* CCmdShutsujinParam::GetSortieKindText() const {
    return sortieKind >= 50 && sortieKind <= 56 ? GetNinmuName(sortieKind) : "";
}

const char* CCmdShutsujinParam::GetSupremeCommanderName() const {
    const CBushou* officer = Officer(supremeCommander);
    return officer != nullptr ? officer->GetFullName() : NoneText();
}

void CCmdShutsujinParam::SetOriginCity(const CCity* city) {
    origin.Clear();
    if (city != nullptr) origin.SetCity(city);
}

void CCmdShutsujinParam::SetOriginArmy(const CGunzeiFunc* army) { origin.SetArmy(army); }

void CCmdShutsujinParam::SetOriginNode(const CNode* node) { origin.SetNode(node); }

bool CCmdShutsujinParam::HasPlayerBushou() const {
    const int player = GetPlayerBushouId();
    if (!IsPlanOfficer(player)) return false;
    // The player is looked for in all positions of a unit, but only where the unit has a leader.
    for (const CCmdShutsujinArmy& army : armies)
        for (const CButai& unit : army.units)
            if (IsPlanOfficer(unit.bushouId[0]) &&
                std::find(unit.bushouId.begin(), unit.bushouId.end(), player) != unit.bushouId.end())
                return true;
    return false;
}

bool CCmdShutsujinParam::CanAllArmiesSortie() const {
    // Unused plans are passed over, so this flag keeps a sortie with no base city at all from
    // counting as ready.
    bool any = false;
    for (const CCmdShutsujinArmy& army : armies) {
        if (City(army.baseCity) == nullptr) continue;
        any = true;
        if (!army.CanSortie(nullptr)) return false;
    }
    return any;
}

int CCmdShutsujinParam::ListBaseCityCandidates(std::vector<CCity*>* list) const {
    return ListSortieCities(actingOfficer, list, privilege);
}

bool CCmdShutsujinParam::ShouldInvitePlayer() const {
    const int playerId = GetPlayerBushouId();
    CBushou* acting = Officer(actingOfficer);
    CBushou* player = Officer(playerId);
    // The invitation needs every test to pass: another officer acts, the sortie is of kind 51,
    // both men are in their home cities, and the player is one of the acting officer's key
    // retainers, holds none of the posts 2, 6 and 10, and has a relation level of at least 4.
    if (acting == nullptr || player == nullptr || actingOfficer == playerId) return false;
    if (sortieKind != kKindAttackCity) return false;
    if (GetBushouCurrentCityId(player) != player->cityId || GetBushouCurrentCityId(acting) != acting->cityId)
        return false;
    std::vector<CBushou*> retainers;
    ListBushouKeyRetainers(&retainers, acting, false);
    if (std::find(retainers.begin(), retainers.end(), player) == retainers.end()) return false;
    if (player->post == 2 || player->post == 6 || player->post == 10) return false;
    return GetBushouRelationLevel(acting, player) > 3;
}
