// The commands that change the strategic situation: city values through the cities' clamped
// setters, city ownership and the membership of whole cities and forces through the rules,
// treaties and coalitions, and armies: an event's sortie from its scratch units, a unit
// disbanded or refitted, an army sent to a place.
#include "events/commands/cmd_world.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "command/sortie_exec.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/town.h"
#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_moves.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/city_owner.h"
#include "rules/city_plan_state.h"
#include "rules/city_values.h"
#include "rules/coalition.h"
#include "rules/diplomacy_acceptance.h"
#include "rules/diplomacy_agreements.h"
#include "rules/force_end.h"
#include "rules/force_judgements.h"
#include "rules/force_members.h"
#include "rules/force_payments.h"
#include "rules/force_succession.h"
#include "rules/force_support_need.h"
#include "rules/gundan_force_change.h"
#include "rules/gunzei_orders.h"
#include "rules/record_ids.h"

namespace {

using namespace event_cmd;

// The scaling, moving and arrival commands write city fields directly instead of going through the
// clamped setters, so these ceilings are what keeps those fields in range. Changing one here does
// not change the limit inside the matching setter.
constexpr int kWldStockMax = 1000000;
constexpr int kWldSoldierMax = 100000;
constexpr int kWldSupportMax = 5000;
constexpr int kWldWorkMax = 9999;
constexpr int kWldTrainingMax = 3000;
constexpr int kWldDurabilityMax = 5000;
constexpr int kWldTroopKinds = 40;
constexpr int kWldUnitSoldiersMax = 30000;
constexpr int kWldMoraleMax = 180;
constexpr int kWldCoalitionMonthsMax = 60;
constexpr int kWldTermMax = 255;
constexpr int kWldTitles = 43;
// First place number after the towns. EventSortieTarget subtracts CCity::kCount to get a town
// index but tests against this bound, so the 60 has to agree with CCity::kCount or the index would
// run past the towns.
constexpr int kWldTowns = 60 + CTown::kCount;
constexpr int kWldPlaces = 2500;
constexpr int kWldParts = 4;
constexpr int kWldPlanTurnsMax = 1080;
constexpr int kWldPlanDays = 120;
// The due day is stored in 16 bits: 65415 + 120 = 65535, the largest value that fits, so a plan
// made any later would wrap round to a small day number.
constexpr int kWldPlanLastDay = 65415;

// Turns a city operand into a record, or null when it does not resolve. The handlers treat null as
// "do nothing", so a command naming no usable city has no effect.
CCity* WldCity(std::uint32_t operand) {
    const int id = ResolveEventCity(operand);
    return id < 0 ? nullptr : &GetGameData().cities[static_cast<std::size_t>(id)];
}
CForce* WldForce(std::uint32_t operand) {
    const int id = ResolveEventForce(operand);
    return id < 0 ? nullptr : &GetGameData().forces[static_cast<std::size_t>(id)];
}
// Reads operand n as an officer in the event's scope and gives null unless the id is valid. The id
// has to pass ValidOfficer before it is used to look up the record.
CBushou* WldOfficer(const EventCommand& r, EventCommandScope& s, int n) {
    const int id = Officer(r, s, n);
    return ValidOfficer(id) ? FindBushou(id) : nullptr;
}
// The home city comes from cityId, not from presentCityId, which is read separately in
// WldOfficerCity. This and the two readers below accept null, so lookups can be chained without a
// test at each step.
CCity* WldHome(const CBushou* o) { return o == nullptr ? nullptr : FindCity(ReadCityId(o->cityId)); }
int WldCorps(const CBushou* o) { return o == nullptr ? -1 : ReadGundanId(o->gundanId); }
int WldCityId(const CCity* c) { return c == nullptr ? -1 : ReadCityId(c->id); }

// The list is complete before the caller acts on it, so a caller may release cities or move
// officers while walking it. A negative force gives an empty list, which turns the callers' loops
// into no-ops.
std::vector<CCity*> WldForceCities(int force) {
    std::vector<CCity*> list;
    if (force >= 0) (void)ListForceCitiesById(force, &list);
    return list;
}

// A non-negative amount through the adder, the magnitude of a negative one through the
// subtracter.
template <typename Add, typename Sub>
void WldPlusMinus(CCity& c, int amount, Add add, Sub sub) {
    // Zero counts as an addition. INT32_MIN has no positive counterpart in an int and negating it
    // would overflow, so the largest int stands in for its magnitude.
    if (amount >= 0) {
        (c.*add)(amount);
    } else {
        (c.*sub)(amount == INT32_MIN ? INT32_MAX : -amount);
    }
}

// Caps the value before applying the percentage, works in 64 bits so the product cannot overflow,
// rounds down and caps again. With a ceiling of 9999, a value of 12000 at 50 percent gives 4999,
// not 6000; 8000 at 150 percent gives 12000 and is stored as 9999.
int WldScaled(int value, int ceiling, int percent) {
    const long long v = static_cast<long long>(std::min(value, ceiling)) * percent / 100;
    return static_cast<int>(std::clamp<long long>(v, 0, ceiling));
}

// --- city values ---

int WldClampMillion(int v) { return std::clamp(v, -kWldStockMax, kWldStockMax); }

// The amount is cut to a million either way before it reaches the adder or subtracter. The food
// commands and the two officer variants do the same, while soldiers, support and the work values
// pass their operand on uncut.
void WldGold(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, WldClampMillion(Int(r, 1)), &CCity::AddGold, &CCity::SubGold);
}
void WldFood(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, WldClampMillion(Int(r, 1)), &CCity::AddFood, &CCity::SubFood);
}
// Operand 1 chooses the city: 0 the officer's home, 1 the city he is in at present. Any other
// value gives null, so the gold or food command then does nothing.
CCity* WldOfficerCity(const EventCommand& r, EventCommandScope& s) {
    const CBushou* o = WldOfficer(r, s, 0);
    if (o == nullptr) return nullptr;
    if (Word(r, 1) == 0) return WldHome(o);
    if (Word(r, 1) == 1) return FindCity(ReadCityId(o->presentCityId));
    return nullptr;
}
void WldOfficerGold(const EventCommand& r, EventCommandScope& s) {
    if (CCity* c = WldOfficerCity(r, s)) WldPlusMinus(*c, WldClampMillion(Int(r, 2)), &CCity::AddGold, &CCity::SubGold);
}
void WldOfficerFood(const EventCommand& r, EventCommandScope& s) {
    if (CCity* c = WldOfficerCity(r, s)) WldPlusMinus(*c, WldClampMillion(Int(r, 2)), &CCity::AddFood, &CCity::SubFood);
}
void WldSoldiers(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, Int(r, 1), &CCity::AddHeiJinkou, &CCity::SubHeiJinkou);
}
// Population uses one adder for both directions, so a negative amount is handed to it with its
// sign instead of going through WldPlusMinus.
void WldPopulation(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->AddTamiJinkou(WldClampMillion(Int(r, 1)));
}
void WldSupport(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, Int(r, 1), &CCity::AddMinshin, &CCity::SubMinshin);
}
void WldCommerce(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, Int(r, 1), &CCity::AddShougyou, &CCity::SubShougyou);
}
void WldAgriculture(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, Int(r, 1), &CCity::AddNougyou, &CCity::SubNougyou);
}
void WldCulture(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldPlusMinus(*c, Int(r, 1), &CCity::AddBunka, &CCity::SubBunka);
}

// Gives the address of the training field so that WldScaleTraining can write it directly. The
// numbering 0, 1, 2 must stay the same as in WldTrain's switch; other numbers give null and
// nothing is written.
std::uint16_t* WldTraining(CCity& c, std::uint32_t troop) {
    switch (troop) {
        case 0: return &c.yariJukuren;
        case 1: return &c.kibaJukuren;
        case 2: return &c.yumiJukuren;
        default: return nullptr;
    }
}

void WldTrain(const EventCommand& r, EventCommandScope&) {
    CCity* c = WldCity(Word(r, 0));
    if (c == nullptr) return;
    const int amount = Int(r, 2);
    switch (Word(r, 1)) {
        case 0: WldPlusMinus(*c, amount, &CCity::AddYariJukuren, &CCity::SubYariJukuren); break;
        case 1: WldPlusMinus(*c, amount, &CCity::AddKibaJukuren, &CCity::SubKibaJukuren); break;
        case 2: WldPlusMinus(*c, amount, &CCity::AddYumiJukuren, &CCity::SubYumiJukuren); break;
        default: break;
    }
}

template <typename Each>
void WldEachPart(std::uint32_t part, Each each) {
    // A part number of 4 or more means all the parts. The operand is unsigned, so -1 arrives as a
    // huge number and also selects all four.
    if (part >= static_cast<std::uint32_t>(kWldParts)) {
        for (unsigned n = 0; n < static_cast<unsigned>(kWldParts); ++n) each(n);
    } else {
        each(part);
    }
}

// When several parts are selected, each one gets the whole amount rather than a share: +300 on all
// parts adds up to 300 to each of the four.
void WldDurability(const EventCommand& r, EventCommandScope&) {
    CCity* c = WldCity(Word(r, 0));
    const int amount = Int(r, 2);
    if (c == nullptr) return;
    WldEachPart(Word(r, 1), [&](unsigned n) {
        if (amount >= 0) {
            c->AddTaikyuu(n, amount);
        } else {
            c->SubTaikyuu(n, amount == INT32_MIN ? INT32_MAX : -amount);
        }
    });
}

// A negative percentage counts as 0, so it empties the value instead of turning it negative.
int WldPercent(const EventCommand& r, int n) { return std::max(Int(r, n), 0); }

void WldScaleGold(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->kin = WldScaled(c->kin, kWldStockMax, WldPercent(r, 1));
}
void WldScaleFood(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->hyourou = WldScaled(c->hyourou, kWldStockMax, WldPercent(r, 1));
}
void WldScaleCommerce(const EventCommand& r, EventCommandScope&) {
    // The narrowing cast loses nothing because WldScaled never returns more than the ceiling of
    // 9999, which fits in 16 bits. The same holds for agriculture, culture and support.
    if (CCity* c = WldCity(Word(r, 0))) c->shougyou = static_cast<std::uint16_t>(WldScaled(c->shougyou, kWldWorkMax, WldPercent(r, 1)));
}
void WldScaleAgriculture(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->nougyou = static_cast<std::uint16_t>(WldScaled(c->nougyou, kWldWorkMax, WldPercent(r, 1)));
}
void WldScaleCulture(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->bunka = static_cast<std::uint16_t>(WldScaled(c->bunka, kWldWorkMax, WldPercent(r, 1)));
}
void WldScaleSupport(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->minshin = static_cast<std::uint16_t>(WldScaled(c->minshin, kWldSupportMax, WldPercent(r, 1)));
}
void WldScaleSoldiersOf(CCity& c, int percent) { c.heiJinkou = WldScaled(c.heiJinkou, kWldSoldierMax, percent); }
void WldScaleSoldiers(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldScaleSoldiersOf(*c, WldPercent(r, 1));
}
void WldScalePopulation(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->tamiJinkou = WldScaled(c->tamiJinkou, kWldStockMax, WldPercent(r, 1));
}
void WldScaleTraining(const EventCommand& r, EventCommandScope&) {
    CCity* c = WldCity(Word(r, 0));
    std::uint16_t* t = c == nullptr ? nullptr : WldTraining(*c, Word(r, 1));
    if (t == nullptr) return;
    // The starting value comes from the getter but the result goes straight into the field, so the
    // cap is applied here: 2400 at 150 percent gives 3600 and is stored as 3000.
    const long long v = static_cast<long long>(GetCityJukurenById(WldCityId(c), Int(r, 1))) * WldPercent(r, 2) / 100;
    *t = static_cast<std::uint16_t>(std::min<long long>(v, kWldTrainingMax));
}
void WldScaleDurability(const EventCommand& r, EventCommandScope&) {
    CCity* c = WldCity(Word(r, 0));
    if (c == nullptr) return;
    const int percent = WldPercent(r, 2);
    // Each part is scaled from its own current durability, so parts that differ stay in proportion
    // until one reaches the cap of 5000.
    WldEachPart(Word(r, 1), [&](unsigned n) {
        const long long v = static_cast<long long>(c->GetTaikyuu(n)) * percent / 100;
        c->SetTaikyuu(n, static_cast<int>(std::min<long long>(v, kWldDurabilityMax)));
    });
}
// The percentage is applied to each city separately, with the soldier ceiling per city and not for
// the force as a whole.
void WldScaleForceSoldiers(const EventCommand& r, EventCommandScope&) {
    for (CCity* c : WldForceCities(ResolveEventForce(Word(r, 0)))) WldScaleSoldiersOf(*c, WldPercent(r, 1));
}

// The whole stock of one city goes to another; what the receiver cannot hold is lost.
void WldMoveStock(CCity& from, CCity& to, std::int32_t CCity::*stock) {
    // The amount is read and the source emptied before the receiver is written. If both are the
    // same city, it therefore gets its own stock back instead of doubling it. Between two cities,
    // 700000 moved onto 500000 gives 1000000 and the other 200000 is gone.
    const long long moved = from.*stock;
    from.*stock = 0;
    to.*stock = static_cast<std::int32_t>(std::min<long long>(to.*stock + moved, kWldStockMax));
}
void WldMoveGold(const EventCommand& r, EventCommandScope&) {
    CCity* a = WldCity(Word(r, 0));
    CCity* b = WldCity(Word(r, 1));
    if (a != nullptr && b != nullptr) WldMoveStock(*a, *b, &CCity::kin);
}
void WldMoveFood(const EventCommand& r, EventCommandScope&) {
    CCity* a = WldCity(Word(r, 0));
    CCity* b = WldCity(Word(r, 1));
    if (a != nullptr && b != nullptr) WldMoveStock(*a, *b, &CCity::hyourou);
}
void WldGatherStocks(int force, CCity* to, std::uint32_t what) {
    // The last operand selects the goods: 0 gold and food, 1 gold only, 2 food only. Larger
    // values, or a missing destination, stop the command before any city is emptied.
    if (to == nullptr || what > 2) return;
    for (CCity* c : WldForceCities(force)) {
        // The destination is skipped as a source. Each further city adds to what is already
        // gathered, so once the ceiling is reached the later stocks are emptied without any gain.
        if (c == to) continue;
        if (what != 2) WldMoveStock(*c, *to, &CCity::kin);
        if (what != 1) WldMoveStock(*c, *to, &CCity::hyourou);
    }
}
void WldGatherToCity(const EventCommand& r, EventCommandScope&) { WldGatherStocks(ResolveEventForce(Word(r, 0)), WldCity(Word(r, 1)), Word(r, 2)); }
void WldGatherToOfficer(const EventCommand& r, EventCommandScope& s) {
    WldGatherStocks(ResolveEventForce(Word(r, 0)), WldHome(WldOfficer(r, s, 1)), Word(r, 2));
}

// Brings in at once everything waiting in a city's pool and resets the timers with it, so nothing
// is left to arrive a second time. The pools are emptied even when the target is full: 99000 plus
// a pool of 3000 gives 100000 and 2000 are lost. Soldiers and wounded share this code with
// different pools and targets.
void WldArrive(std::array<std::int32_t, CCity::kPoolCount>& pool, std::array<std::uint8_t, CCity::kPoolCount>& timer, std::int32_t& into) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        into = static_cast<std::int32_t>(std::min<long long>(static_cast<long long>(into) + pool[i], kWldSoldierMax));
        pool[i] = 0;
        timer[i] = 0;
    }
}
void WldSoldiersArrive(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldArrive(c->troopPool, c->troopPoolTimer, c->heiJinkou);
}
void WldWoundedArrive(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) WldArrive(c->troopPool2, c->troopPool2Timer, c->fushouhei);
}
void WldLevel(const EventCommand& r, EventCommandScope&) {
    // Levels 0 to 3 are stored as given; any other value is stored as 255.
    if (CCity* c = WldCity(Word(r, 0))) c->hanei = static_cast<std::uint8_t>(Word(r, 1) <= 3 ? Word(r, 1) : 255);
}

// The city loses what it has built and learnt: 1700 every facility slot's built flag, 1730 every
// technology slot's acquired flag; the kinds in the slots stay.
void WldClearBuilt(const EventCommand& r, EventCommandScope&) {
    CCity* c = WldCity(Word(r, 0));
    if (c == nullptr) return;
    for (auto* built : {&c->shougyouHouseLevel, &c->nougyouHouseLevel, &c->bunkaHouseLevel, &c->extraHouseLevel}) built->fill(0);
}
void WldClearTech(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) c->techDone.fill(0);
}

// The development plan of a city without owner: its targets within the city's ceilings, its
// turns, kind and a due day 120 days on.
void WldPlan(const EventCommand& r, EventCommandScope&) {
    CCity* c = WldCity(Word(r, 0));
    const int id = WldCityId(c);
    // Only a city without owner takes a plan from here. A missing city has id -1, but the null
    // test comes first, so that id is never used.
    if (c == nullptr || !IsCityUnownedById(id)) return;
    // The plan state is set before the fields below, so the values written here are the ones that
    // remain, whatever the call itself does to them.
    SetCityPlanState(id, 2, 0);
    c->policyKind = 2;
    const int ceilings[3] = {GetCityShougyouLimitById(id), GetCityNougyouLimitById(id), GetCityBunkaLimitById(id)};
    for (int n = 0; n < 3; ++n) {
        // A target above the city's ceiling is lowered to it: 800 against a ceiling of 500 gives
        // 500. -1 passes through unchanged. A target below -1 or above kPolicyTargetMax is not
        // written, so the old one stays.
        const int target = std::min(Int(r, 1 + n), ceilings[n]);
        if (target >= -1 && target <= CCity::kPolicyTargetMax) c->policyTarget[static_cast<std::size_t>(n)] = target;
    }
    c->policyAmount = static_cast<std::uint16_t>(std::clamp(Int(r, 4), 0, kWldPlanTurnsMax));
    c->policySubKind = static_cast<std::uint8_t>(Word(r, 5) < 5 ? Word(r, 5) : 255);
    const int today = GetGameData().GetDayCount();
    // Past the last day that still leaves room for 120 more, the due day is left as it was,
    // although the rest of the plan has already been written.
    if (today <= kWldPlanLastDay) c->policyDueDay = static_cast<std::uint16_t>(today + kWldPlanDays);
}

// --- ownership and membership ---

void WldCityToCorps(const EventCommand& r, EventCommandScope& s) {
    CCity* c = WldCity(Word(r, 0));
    const int corps = WldCorps(WldOfficer(r, s, 1));
    // Operand 4 is passed before operand 3; the order in the call is not the order in the command.
    // The receiving corps is that of the officer in operand 1, and without one nothing happens.
    if (c != nullptr && corps >= 0) TransferCityToGundanById(WldCityId(c), corps, Int(r, 4), Int(r, 3), true);
}
void WldFoundForce(const EventCommand& r, EventCommandScope& s) {
    const CCity* c = WldCity(Word(r, 0));
    const CBushou* o = WldOfficer(r, s, 1);
    // An officer who already rules a force cannot found another one. The force in operand 2 is not
    // checked here, so an unresolved one is handed on as FoundForce receives it.
    if (c == nullptr || o == nullptr || IsBushouRuler(o)) return;
    (void)FoundForce(WldCityId(c), ReadOwnBushouId(o), ResolveEventForce(Word(r, 2)), Inverted(r, 3), true, true);
}
void WldCorpsJoinsForce(const EventCommand& r, EventCommandScope& s) {
    const int force = ResolveEventForce(Word(r, 0));
    const int corps = WldCorps(WldOfficer(r, s, 1));
    if (force >= 0 && corps >= 0) JoinGundanToForce(0, corps, force, 0);
}
void WldReleaseCity(const EventCommand& r, EventCommandScope&) {
    if (CCity* c = WldCity(Word(r, 0))) ReleaseCities({c});
}
void WldReleaseHome(const EventCommand& r, EventCommandScope& s) {
    if (CCity* c = WldHome(WldOfficer(r, s, 0))) ReleaseCities({c});
}
// Cities are compared by record address, so an unresolved entry among the kept ones is null,
// matches no city and protects nothing. The list is filtered first and released in a single call,
// and an empty list makes no call.
void WldReleaseAllBut(int force, std::initializer_list<const CCity*> kept) {
    std::vector<CCity*> list;
    for (CCity* c : WldForceCities(force))
        if (std::find(kept.begin(), kept.end(), c) == kept.end()) list.push_back(c);
    if (!list.empty()) ReleaseCities(list);
}
void WldReleaseForceBut3(const EventCommand& r, EventCommandScope&) {
    WldReleaseAllBut(ResolveEventForce(Word(r, 0)), {WldCity(Word(r, 1)), WldCity(Word(r, 2)), WldCity(Word(r, 3))});
}
// If the officer has no home city, nothing is held back and the force loses all its cities.
void WldReleaseForceButHome(const EventCommand& r, EventCommandScope& s) {
    const CCity* home = WldHome(WldOfficer(r, s, 1));
    WldReleaseAllBut(ResolveEventForce(Word(r, 0)), {home});
}

// The officers who belong to the city (states 3, 4, 2 and 1, as its lists hold them).
std::vector<int> WldCityOfficers(const CCity& c) {
    // The ids are copied out before anyone is moved, because moving officers while walking the
    // city's own lists could change those lists under the loop. The bound is inclusive, so the
    // waiting officers' list is read too. Callers still check each id.
    std::vector<int> ids;
    for (std::size_t l = 0; l <= CCity::kWaitingOfficers; ++l)
        for (const std::uint16_t id : c.officerLists[l]) ids.push_back(ReadBushouId(id));
    return ids;
}
// Collects from all the force's cities, leaving out one if given; null leaves out none. The
// officers are found through the cities they belong to, not through their own force.
std::vector<int> WldForceOfficers(int force, const CCity* except) {
    std::vector<int> ids;
    for (CCity* c : WldForceCities(force))
        if (c != except)
            for (int id : WldCityOfficers(*c)) ids.push_back(id);
    return ids;
}

// The three move flags sit in consecutive operands starting at flagAt, and the first is read
// inverted. Callers keep the kind in the operand just before: WldForceJoinsOfficer has its kind in
// operand 3 and so passes 4, which reads operands 4, 5 and 6.
void WldMove(int officer, int corps, int city, int kind, const EventCommand& r, int flagAt) {
    if (!ValidOfficer(officer)) return;
    MoveBushouToGundan(officer, corps, city, kind, Inverted(r, flagAt), Int(r, flagAt + 1) != 0, Int(r, flagAt + 2) != 0, true);
}

void WldForceToCorpsAt(int force, int corps, const CCity* city, std::uint32_t kind, const EventCommand& r, int flagAt) {
    // A kind above 7, a missing city or a missing corps rejects the whole command, so a force is
    // never left half moved because of a bad operand.
    if (city == nullptr || kind > 7 || corps < 0) return;
    for (int id : WldForceOfficers(force, nullptr)) WldMove(id, corps, WldCityId(city), static_cast<int>(kind), r, flagAt);
}
void WldForceJoinsOfficer(const EventCommand& r, EventCommandScope& s) {
    const CBushou* o = WldOfficer(r, s, 1);
    WldForceToCorpsAt(ResolveEventForce(Word(r, 0)), WldCorps(o), WldCity(Word(r, 2)), Word(r, 3), r, 4);
}
void WldForceJoinsOfficerHome(const EventCommand& r, EventCommandScope& s) {
    const CBushou* o = WldOfficer(r, s, 1);
    WldForceToCorpsAt(ResolveEventForce(Word(r, 0)), WldCorps(o), WldHome(o), Word(r, 2), r, 3);
}
// The joining officers go to the corps that holds the city. A city without a corps yields a
// negative number, which WldForceToCorpsAt refuses.
void WldForceJoinsCity(const EventCommand& r, EventCommandScope&) {
    const CCity* c = WldCity(Word(r, 1));
    WldForceToCorpsAt(ResolveEventForce(Word(r, 0)), c == nullptr ? -1 : ReadGundanId(c->gundanId), c, Word(r, 2), r, 3);
}
void WldCityJoinsOfficer(const EventCommand& r, EventCommandScope& s) {
    const CCity* a = WldCity(Word(r, 0));
    const CCity* to = WldCity(Word(r, 2));
    const int corps = WldCorps(WldOfficer(r, s, 1));
    // Unlike the other joining commands, this one also refuses a destination equal to the source.
    // Only the first flag comes from the command; the other two are fixed in the call below.
    if (a == nullptr || to == nullptr || a == to || Word(r, 3) > 7 || corps < 0) return;
    for (int id : WldCityOfficers(*a))
        if (ValidOfficer(id)) MoveBushouToGundan(id, corps, WldCityId(to), Int(r, 3), Inverted(r, 4), true, false, true);
}
void WldCityJoinsAtHome(const EventCommand& r, EventCommandScope& s) {
    const CCity* a = WldCity(Word(r, 0));
    const int corps = WldCorps(WldOfficer(r, s, 1));
    if (a == nullptr || Word(r, 2) > 7) return;
    // The officers change corps, but each one is sent to his own home city, looked up when his
    // turn comes, so there is no shared destination.
    for (int id : WldCityOfficers(*a)) WldMove(id, corps, WldCityId(WldHome(FindBushou(id))), Int(r, 2), r, 3);
}
void WldCityGoesFree(const EventCommand& r, EventCommandScope&) {
    const CCity* a = WldCity(Word(r, 0));
    const CCity* b = WldCity(Word(r, 1));
    // The destination must belong to no corps, because the officers are moved with corps -1 and
    // become part of none.
    if (a == nullptr || b == nullptr || Word(r, 2) > 7 || ReadGundanId(b->gundanId) >= 0) return;
    for (int id : WldCityOfficers(*a)) WldMove(id, -1, WldCityId(b), Int(r, 2), r, 3);
}

void WldGatherOfficers(int force, const CCity* city, const EventCommand& r) {
    // The gathering city must belong to the force itself; otherwise nobody moves.
    if (city == nullptr || force < 0 || GetCityForceIdById(WldCityId(city)) != force) return;
    for (int id : WldForceOfficers(force, city)) {
        const CBushou* o = FindBushou(id);
        // The city lists also hold officers who are not in service, so state and force are tested
        // again for each one before he is transferred.
        if (o == nullptr || o->state != kBushouServing || GetBushouForceId(o) != force) continue;
        // Operand 2 is read inverted and operand 4 goes before operand 3. WldCityMovesTo passes
        // its operands straight and in order, so the two calls cannot be swapped for each other.
        TransferBushouToCity(id, WldCityId(city), Inverted(r, 2), Int(r, 4) != 0, Int(r, 3) != 0);
    }
}
void WldGatherToCityOfficers(const EventCommand& r, EventCommandScope&) { WldGatherOfficers(ResolveEventForce(Word(r, 0)), WldCity(Word(r, 1)), r); }
void WldGatherToHomeOfficers(const EventCommand& r, EventCommandScope& s) {
    WldGatherOfficers(ResolveEventForce(Word(r, 0)), WldHome(WldOfficer(r, s, 1)), r);
}
// Moves everyone in the city's lists, whatever their state or force, and does not ask who owns
// either city.
void WldCityMovesTo(const CCity* a, const CCity* b, const EventCommand& r) {
    if (a == nullptr || b == nullptr) return;
    for (int id : WldCityOfficers(*a))
        if (ValidOfficer(id)) TransferBushouToCity(id, WldCityId(b), Int(r, 2) != 0, Int(r, 3) != 0, Int(r, 4) != 0);
}
void WldCityMoves(const EventCommand& r, EventCommandScope&) { WldCityMovesTo(WldCity(Word(r, 0)), WldCity(Word(r, 1)), r); }
void WldCityMovesHome(const EventCommand& r, EventCommandScope& s) { WldCityMovesTo(WldCity(Word(r, 0)), WldHome(WldOfficer(r, s, 1)), r); }

void WldForceGauge(const EventCommand& r, EventCommandScope&) {
    const int force = ResolveEventForce(Word(r, 0));
    const int delta = Int(r, 1);
    const int most = Int(r, 2);
    const int least = Int(r, 3);
    if (force < 0 || delta == 0) return;
    std::vector<CBushou*> list;
    (void)ListForceBushouById(force, &list, true, false);
    for (CBushou* o : list) {
        // The ruler and officers not in service keep their gauge.
        if (o->state != kBushouServing || IsBushouRuler(o)) continue;
        const long long g = o->gauge;
        // -1 means no change. A rise touches only gauges below the upper bound: with +20 and a
        // bound of 80, 70 becomes 80 and 85 stays. A fall touches only those above the lower
        // bound: with -20 and a bound of 30, 40 becomes 30 and 25 stays. A rise that ends below
        // the lower bound is lifted to it.
        long long v = -1;
        if (delta > 0 && g < most) v = std::max<long long>(least, std::min<long long>(most, g + delta));
        if (delta < 0 && g > least) v = std::max<long long>(0, std::min<long long>(most, std::max<long long>(least, g + delta)));
        if (v >= 0 && v < 256) o->SetGauge(static_cast<int>(v));
    }
}

// --- forces and treaties ---

bool WldPair(const EventCommand& r, int* a, int* b) {
    *a = ResolveEventForce(Word(r, 0));
    *b = ResolveEventForce(Word(r, 1));
    // Both forces must resolve and must differ, so no force can make or end a treaty with itself.
    return *a >= 0 && *b >= 0 && *a != *b;
}

void WldAlliance(const EventCommand& r, EventCommandScope&) {
    int a = 0, b = 0;
    if (!WldPair(r, &a, &b)) return;
    const int term = Int(r, 3);
    // The term is passed on one higher than given and capped at 255: 12 becomes 13 and 300 becomes
    // 255. -1 would come out as 0, so it is passed as 1, the same as a term of 0.
    AcceptDoumei(a, b, Inverted(r, 2), term == -1 ? 1 : std::min(term + 1, kWldTermMax), true);
}
void WldTruce(const EventCommand& r, EventCommandScope&) {
    int a = 0, b = 0;
    if (!WldPair(r, &a, &b)) return;
    AcceptTeisen(b, a, Inverted(r, 2));
    const int term = Int(r, 3);
    // The months are written after the truce has been accepted, so the event's own term replaces
    // whatever was set there. Both forces' records get the same number and must stay equal. A term
    // of 0 becomes 1, and 300 becomes 255.
    const auto months = static_cast<std::uint8_t>(term == 0 ? 1 : std::clamp(term, 0, kWldTermMax));
    GetGameData().forces[static_cast<std::size_t>(a)].diploValue2[static_cast<std::size_t>(b)] = months;
    GetGameData().forces[static_cast<std::size_t>(b)].diploValue2[static_cast<std::size_t>(a)] = months;
}
void WldEndAlliance(const EventCommand& r, EventCommandScope&) {
    int a = 0, b = 0;
    if (WldPair(r, &a, &b)) EndGaikouAlliance(b, a, false, true);
}
void WldEndTruce(const EventCommand& r, EventCommandScope&) {
    int a = 0, b = 0;
    if (WldPair(r, &a, &b)) EndGaikouTruce(b, a, false, true);
}
void WldEndEveryTruce(const EventCommand&, EventCommandScope&) {
    // Starting j above i visits each pair of forces once and never pairs a force with itself.
    for (int i = 0; i < CForce::kCount; ++i)
        for (int j = i + 1; j < CForce::kCount; ++j)
            if (GetGameData().forces[static_cast<std::size_t>(i)].IsValid() && GetGameData().forces[static_cast<std::size_t>(j)].IsValid())
                EndGaikouTruce(j, i, false, true);
}
void WldJoinForce(const EventCommand& r, EventCommandScope&) {
    int a = 0, b = 0;
    if (WldPair(r, &a, &b)) AbsorbForce(a, b, Inverted(r, 2), true);
}
// The list lives in the event's context and lasts from one command to the next: 1760 empties it,
// 1770 adds one force at a time and 1750 uses it. Nothing here filters out a force added twice.
void WldListAdd(const EventCommand& r, EventCommandScope& s) {
    const int f = ResolveEventForce(Word(r, 0));
    if (f >= 0) s.context.forceList.push_back(f);
}
void WldListClear(const EventCommand&, EventCommandScope& s) { s.context.forceList.clear(); }
void WldCoalition(const EventCommand& r, EventCommandScope& s) {
    int a = 0, b = 0;
    if (!WldPair(r, &a, &b)) return;
    std::vector<int>& list = s.context.forceList;
    // Without a prepared list, force a stands alone. Otherwise b, against whom the coalition
    // forms, is taken out and a is added if absent: {3, 7, 9} with a = 5 and b = 7 becomes {3, 9,
    // 5}. The list is changed in place, so later commands see the edited version.
    if (list.empty()) {
        list.push_back(a);
    } else {
        list.erase(std::remove(list.begin(), list.end(), b), list.end());
        if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
    }
    const int months = Int(r, 2);
    std::vector<CForce*> members;
    for (const int f : list)
        if (CForce* member = FindForce(f)) members.push_back(member);
    // Any negative duration is passed as -1; others are capped at 60 months.
    FormCoalition(members, a, b, months < 0 ? -1 : std::min(months, kWldCoalitionMonthsMax), true);
}
void WldSucceed(const EventCommand& r, EventCommandScope& s) {
    CForce* f = WldForce(Word(r, 0));
    if (f == nullptr) return;
    const int ruler = ReadBushouId(f->rulerId);
    if (ruler < 0) return;
    int successor = Officer(r, s, 1);
    // A valid officer in operand 1 is taken as he is. Only without one are operands 2 to 4 tried
    // in order, and the first who serves in this force and is not its ruler is chosen. If none
    // fits, -1 is passed on and the choice is left to SucceedForceRuler.
    if (!ValidOfficer(successor)) {
        successor = -1;
        for (int n = 2; n <= 4 && successor < 0; ++n) {
            const CBushou* c = WldOfficer(r, s, n);
            if (c != nullptr && c != FindBushou(ruler) && c->state == kBushouServing && GetBushouForceId(c) == ReadForceId(f->id))
                successor = ReadOwnBushouId(c);
        }
    }
    (void)SucceedForceRuler(f, ruler, successor, nullptr, Inverted(r, 5));
}
void WldDisbandForceUnits(const EventCommand& r, EventCommandScope&) {
    // The operand is used here as a plain force number, without ResolveEventForce, which the other
    // force commands go through.
    if (Word(r, 0) < CForce::kCount) DestroyForceButai(Int(r, 0));
}
void WldTitle(const EventCommand& r, EventCommandScope&) {
    if (CForce* f = WldForce(Word(r, 0))) f->titleCode = static_cast<std::uint8_t>(Word(r, 1) < kWldTitles ? Word(r, 1) : 255);
}
// The force's war policy: its policy force (none 255), its algorithm type (0-3) and its war policy
// (0-2); a value out of range is stored as 255.
void WldPolicyForce(const EventCommand& r, EventCommandScope&) {
    if (CForce* f = WldForce(Word(r, 0))) SetForcePolicyForce(*f, ResolveEventForce(Word(r, 1)));
}
void WldAlgoType(const EventCommand& r, EventCommandScope&) {
    if (CForce* f = WldForce(Word(r, 0))) SetForceAlgoType(*f, Word(r, 1) < 4 ? static_cast<int>(Word(r, 1)) : 255);
}
void WldWarPolicy(const EventCommand& r, EventCommandScope&) {
    if (CForce* f = WldForce(Word(r, 0))) SetForceWarPolicy(*f, Word(r, 1) < 3 ? static_cast<int>(Word(r, 1)) : 255);
}
void WldForceCityByte(const EventCommand& r, EventCommandScope&) {
    CForce* f = WldForce(Word(r, 0));
    const int city = ResolveEventCity(Word(r, 1));
    // The array is indexed by city, despite its name. Only the low byte of the value is kept, so
    // 300 would be stored as 44.
    if (f != nullptr && city >= 0) f->perForceCode[static_cast<std::size_t>(city)] = static_cast<std::uint8_t>(Word(r, 2) & 0xFF);
}

// --- units and armies ---

void WldFillUnit(CButai& u, EventCommandScope& s, const EventCommand& r, int from, bool kindsOnly) {
    // With officers, three operands are read first and the rest shift by three. WldScratchFill
    // starts at 1: officers in 1 to 3, soldiers in 4, kinds in 5 to 7. WldRefitUnit starts at 2
    // without officers: soldiers in 2, kinds in 3 to 5.
    if (!kindsOnly) {
        for (int n = 0; n < 3; ++n) u.bushouId[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(Officer(r, s, from + n) < 1300 ? Officer(r, s, from + n) : -1);
        from += 3;
    }
    // A soldier count above 30000 leaves the unit's number as it is, whereas a kind outside 0 to
    // 39 is overwritten with 255.
    if (Word(r, from) <= static_cast<std::uint32_t>(kWldUnitSoldiersMax)) u.troops = static_cast<std::uint16_t>(Word(r, from));
    auto kind = [&](int n) { return static_cast<std::uint8_t>(Word(r, n) < static_cast<std::uint32_t>(kWldTroopKinds) ? Word(r, n) : 255); };
    u.heikaId = kind(from + 1);
    u.heikaId2 = kind(from + 2);
    u.kindId3 = kind(from + 3);
}
// The scratch units outlast the command that fills them, and a sortie does not empty them. An
// event that prepares a second army has to reset them or the old units march again.
void WldScratchReset(const EventCommand&, EventCommandScope& s) {
    for (CButai& u : s.context.scratchUnits) u = CButai{};
}
void WldScratchFill(const EventCommand& r, EventCommandScope& s) {
    const std::uint32_t slot = Word(r, 0);
    if (slot >= s.context.scratchUnits.size()) return;
    CButai& u = s.context.scratchUnits[slot];
    u = CButai{};
    WldFillUnit(u, s, r, 1, false);
}

// Finds the unit by its first officer only; someone in the second or third position does not count
// as leading it.
CButai* WldLedUnit(const CBushou* o) {
    const int id = ReadOwnBushouId(o);
    if (id < 0) return nullptr;
    for (CButai& u : GetGameData().butais)
        if (u.IsValid() && ReadBushouId(u.bushouId[0]) == id) return &u;
    return nullptr;
}
void WldDisbandUnit(const EventCommand& r, EventCommandScope& s) {
    if (const CButai* u = WldLedUnit(WldOfficer(r, s, 0))) DestroyButai(u->id, Inverted(r, 1));
}
void WldRefitUnit(const EventCommand& r, EventCommandScope& s) {
    CButai* u = WldLedUnit(WldOfficer(r, s, 0));
    // A unit that is in a battle is left alone. A morale above 180 keeps the present one but does
    // not stop the rest of the refit.
    if (u == nullptr || FindButaiBattle(u->id, nullptr) >= 0) return;
    if (Word(r, 1) <= static_cast<std::uint32_t>(kWldMoraleMax)) u->counter = static_cast<std::uint8_t>(Word(r, 1));
    WldFillUnit(*u, s, r, 2, true);
}
void WldMarch(const EventCommand& r, EventCommandScope& s) {
    const int army = GetBushouGunzeiId(WldOfficer(r, s, 0));
    const int place = ResolveEventPlace(Word(r, 1));
    // The army number is checked against the table size before it is used, since an officer need
    // not be in an army.
    if (army < 0 || army >= CGunzei::kCount || place < 0) return;
    const STargetRef target = STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place)));
    if (!target.IsNone()) OrderGunzeiTarget(army, target, false, false);
}

void WldSortie(const EventCommand& r, EventCommandScope& s) {
    CCity* city = WldCity(Word(r, 0));
    // The first officer of scratch slot 0 gives the order, so that slot must be filled even if
    // others are; otherwise there is no sortie.
    const int acting = s.context.scratchUnits[0].bushouId[0];
    if (city == nullptr || !ValidOfficer(acting)) return;
    CCmdShutsujinExec candidate;
    candidate.Init(acting, -1);
    candidate.SetOriginCity(city);
    // Capping at 2500 keeps the cast from going negative and gives a place just outside the range
    // EventSortieTarget accepts, so an oversized operand names no place.
    candidate.target = EventSortieTarget(Officer(r, s, 3), static_cast<int>(std::min<std::uint32_t>(Word(r, 2), kWldPlaces)));
    candidate.Refresh();
    // The army is filled in only after Refresh, so the values written here are the ones Recalc and
    // Apply work with. Recalc has to come after the units are in place.
    CCmdShutsujinArmy& plan = candidate.armies[0];
    plan.baseCity = WldCityId(city);
    plan.target = candidate.target;
    const std::uint32_t morale = Word(r, 1);
    std::size_t next = 0;
    for (const CButai& scratch : s.context.scratchUnits) {
        // Empty scratch slots are skipped and the plan's units are filled without gaps: slots 0
        // and 2 become units 0 and 1. Units beyond the plan's capacity are dropped.
        if (!ValidOfficer(scratch.bushouId[0]) || next >= plan.units.size()) continue;
        CButai& u = plan.units[next++];
        u.cityId = city->id;
        if (morale <= static_cast<std::uint32_t>(kWldMoraleMax)) u.counter = static_cast<std::uint8_t>(morale);
        u.bushouId = scratch.bushouId;
        u.troops = std::min<std::uint16_t>(scratch.troops, kWldUnitSoldiersMax);
        u.heikaId = scratch.heikaId < kWldTroopKinds ? scratch.heikaId : 255;
        u.heikaId2 = scratch.heikaId2 < kWldTroopKinds ? scratch.heikaId2 : 255;
        u.kindId3 = scratch.kindId3 < kWldTroopKinds ? scratch.kindId3 : 255;
    }
    plan.Recalc();
    (void)candidate.Apply();
}

// The size must match the number of entries: too small does not compile, and too large leaves
// blank entries at the end. The entries are not sorted by command number, so a lookup must not
// rely on their order.
constexpr std::array<EventCommandHandlerEntry, 73> kWorldHandlers{{
    {360, WldGold},               {370, WldOfficerGold},         {630, WldReleaseCity},        {640, WldSoldiers},
    {650, WldFood},               {660, WldOfficerFood},         {610, WldForceJoinsOfficer},  {620, WldForceGauge},
    {760, WldScaleGold},          {770, WldScaleFood},           {780, WldMoveGold},           {790, WldMoveFood},
    {810, WldCityJoinsOfficer},   {600, WldFoundForce}, {800, WldCorpsJoinsForce}, {820, WldCityToCorps},         {930, WldForceJoinsOfficerHome}, {940, WldReleaseForceBut3},
    {950, WldGatherToCity},       {960, WldGatherToOfficer},     {1160, WldScaleCommerce},     {1170, WldScaleAgriculture},
    {1180, WldScaleCulture},      {1190, WldScaleSupport},       {1290, WldGatherToCityOfficers}, {1300, WldGatherToHomeOfficers},
    {1340, WldAlliance},          {1380, WldScratchReset},       {1390, WldScratchFill},       {1400, WldSortie},
    {1410, WldDisbandForceUnits}, {1480, WldSucceed},            {1510, WldCityMoves},         {1520, WldCityMovesHome},
    {1580, WldDisbandUnit},       {1590, WldRefitUnit},          {1630, WldJoinForce},         {1660, WldScaleSoldiers},
    {1670, WldScalePopulation},   {1680, WldSoldiersArrive},     {1690, WldWoundedArrive},     {1710, WldLevel},
    {1720, WldScaleTraining},     {1740, WldTruce},              {1750, WldCoalition},         {1760, WldListClear},
    {1770, WldListAdd},           {1780, WldEndEveryTruce},      {1800, WldMarch},             {1810, WldTitle},
    {1820, WldForceCityByte},     {1920, WldEndAlliance},        {1930, WldEndTruce},          {1980, WldReleaseForceButHome},
    {1990, WldScaleForceSoldiers}, {2010, WldReleaseHome},       {2070, WldPopulation},        {2080, WldSupport},
    {2090, WldCommerce},          {2100, WldAgriculture},        {2110, WldCulture},           {2120, WldTrain},
    {2130, WldDurability},        {2140, WldScaleDurability},    {2150, WldCityJoinsAtHome},   {2160, WldForceJoinsCity},
    {2170, WldCityGoesFree},     {2510, WldPlan},               {1700, WldClearBuilt},        {1730, WldClearTech},
    {1830, WldPolicyForce},       {1840, WldAlgoType},           {1850, WldWarPolicy},
}};

}  // namespace

// An officer who is out with an army takes precedence, and the target is then that army. If he is
// missing, elsewhere or in no usable army, the place number decides: cities first, then towns,
// then other places below 2500. Anything outside that range returns an empty reference, which the
// caller has to expect.
STargetRef EventSortieTarget(int officer, int place) {
    const CBushou* o = ValidOfficer(officer) ? FindBushou(officer) : nullptr;
    if (o != nullptr && o->locationKind == 4) {
        const int army = GetBushouGunzeiId(o);
        if (army >= 0 && army < CGunzei::kCount) {
            const STargetRef ref = STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(army)));
            if (!ref.IsNone()) return ref;
        }
    }
    STargetRef ref;
    CGame& game = GetGameData();
    if (place >= 0 && place < CCity::kCount) {
        ref.SetCity(&game.cities[static_cast<std::size_t>(place)]);
    } else if (place >= CCity::kCount && place < kWldTowns) {
        ref.SetTown(&game.towns[static_cast<std::size_t>(place - CCity::kCount)]);
    } else if (place >= kWldTowns && place < kWldPlaces) {
        ref = STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place)));
    }
    return ref;
}

// The span points at the constant table, which exists for the whole run, so callers may keep it.
std::span<const EventCommandHandlerEntry> WorldCommandHandlers() { return kWorldHandlers; }
