// The condition kinds, the groups and the subject lists (event_conditions.h).
#include "events/story/event_conditions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "battle/war_mode.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/item.h"
#include "data/ninmujou.h"
#include "data/player.h"
#include "data/quest.h"
#include "data/story_fields.h"
#include "data/town.h"
#include "events/story/event_census.h"
#include "events/story/event_compare.h"
#include "events/story/event_operands.h"
#include "events/story/event_records.h"
#include "events/story/event_runner.h"
#include "events/story/event_state.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/bushou_relations.h"
#include "rules/bushou_skills.h"
#include "rules/bushou_values.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/force_members.h"
#include "rules/gunzei_rules.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "text/column_orderings.h"
#include "text/columns/bushou_columns.h"
#include "text/columns/bushou_list_sort.h"
#include "turn/quest_fields.h"

namespace {

constexpr std::int64_t kConditionFalse = 0;
// Exclusive upper bound: EcFillFromRecords accepts states 0 to 7.
constexpr int kOfficerStates = 8;
constexpr std::uint8_t kCaptiveState = 4;
constexpr std::uint8_t kServingListState = 5;
constexpr std::uint8_t kHiddenPost = 17;
// Kind 1080 adds its gate number, 0 to 19, to this, which gives map places 360 to 379.
constexpr std::uint32_t kEcFirstGatePlace = 360;

using EcRecord = EventRecordView;

CGame& EcGame() { return GetGameData(); }

// The range check turns the -1 of an unresolved operand into null before the lookup, so callers
// need to test for null alone.
const CBushou* EcOfficer(int id) { return id >= 0 && id < CBushou::kCount ? FindBushou(id) : nullptr; }
// Here and in the helpers below, o is a byte offset from the start of the record, not an operand
// number. The operands of the kinds start at offset 8 and are four bytes apart.
const CBushou* EcOfficerOperand(const EcRecord& r, int o) { return EcOfficer(ResolveConditionOfficer(r.U(o))); }
const CForce* EcForceOperand(const EcRecord& r, int o) {
    const int f = ResolveEventForce(r.U(o));
    return f < 0 ? nullptr : FindForce(f);
}
const CCity* EcCityOperand(const EcRecord& r, int o) {
    const int c = ResolveEventCity(r.U(o));
    return c < 0 ? nullptr : FindCity(c);
}
int EcId(const CBushou* b) { return b == nullptr ? -1 : ReadOwnBushouId(b); }
int EcForceOf(const CBushou* b) { return b == nullptr ? -1 : GetBushouForceId(b); }
int EcForceId(const CForce* f) { return f == nullptr ? -1 : ReadForceId(f->id); }
// Ownership goes through the corps: the city names a corps and the corps names a force. A null
// city or a corps that is not found gives -1, which callers treat as ownerless.
int EcCityForce(const CCity* c) {
    if (c == nullptr) return -1;
    const CGundan* corps = FindGundan(ReadGundanId(c->gundanId));
    return corps == nullptr ? -1 : ReadForceId(corps->forceId);
}

// A null force counts as 0 cities. Kind 421 relies on this to add an optional third force without
// testing it.
int EcCityCount(const CForce* f) {
    if (f == nullptr) return 0;
    std::vector<CCity*> cities;
    return ListForceCities(f, &cities);
}

std::vector<CCity*> EcForceCities(const CForce* f) {
    std::vector<CCity*> cities;
    if (f != nullptr) (void)ListForceCities(f, &cities);
    return cities;
}

// With the captive rule 0 an officer in state 4 belongs to no force.
int EcServingForce(const CBushou* b, std::uint32_t captiveRule) {
    // Any captive rule other than 0 lets an officer in state 4 keep the force he is recorded
    // under.
    if (b == nullptr || (captiveRule == 0 && b->state == kCaptiveState)) return -1;
    return EcForceOf(b);
}

const CBushouBehavior* EcAction(const CBushou* b) {
    if (b == nullptr) return nullptr;
    // The stored id is checked against the table's size before it is used as an index; an id that
    // does not fit means the officer has no such record, and callers get null.
    const int n = ReadRecordId(b->behaviorId, CBushouBehavior::kCount);
    return n < 0 ? nullptr : &EcGame().bushouBehaviors[static_cast<std::size_t>(n)];
}
const CNinmujou* EcLetter(const CBushou* b) {
    if (b == nullptr) return nullptr;
    const int n = ReadRecordId(b->ninmujouId, CNinmujou::kCount);
    return n < 0 ? nullptr : &EcGame().ninmujous[static_cast<std::size_t>(n)];
}
// The value is directional: it is what a's record stores about officer b, so swapping the two may
// give another result. A missing officer on either side reads as a neutral 0, and a stored 120
// reads as 100.
int EcCloseness(const CBushou* a, int b) {
    if (a == nullptr || b < 0 || b >= 1000) return 0;
    return std::clamp<int>(a->intimacy[static_cast<std::size_t>(b)], -100, 100);
}
// A stored value above 4 reads as -1, below each real grade. The index is not checked here, so the
// caller must keep cls within 0 to 2, as kinds 735 and 1520 do.
int EcAptitude(const CBushou* b, std::uint32_t cls) {
    const int v = b->aptitude[cls];
    return v > 4 ? -1 : v;
}
// The army he marches in (led, or in one of its units); null for none. A troop army has mode 0.
const CGunzei* EcArmy(const CBushou* b) {
    const int id = b == nullptr ? -1 : GetBushouGunzeiId(b);
    return id < 0 ? nullptr : FindGunzei(id);
}
bool EcInTroopArmy(const CBushou& b) {
    const CGunzei* army = EcArmy(&b);
    return army != nullptr && army->mode == 0;
}

// The troop army that the officer leads, as the map's army object; null for none.
CGunzeiFunc* EcLedTroopArmy(const CBushou* b) {
    const int id = b == nullptr ? -1 : GetBushouGunzeiId(b);
    const CGunzei* army = id < 0 ? nullptr : FindGunzei(id);
    // Leading is required, not just marching: an officer in a unit of somebody else's army gets
    // null here although EcArmy finds that army. Kinds 760, 770 and 1030 therefore hold for the
    // leader alone.
    if (army == nullptr || army->mode != 0 || ReadBushouId(army->leaderId) != EcId(b)) return nullptr;
    return GetGunzeiFunc(static_cast<std::uint32_t>(id));
}
// The force a map place belongs to, -1 for none.
int EcPlaceForce(int place) {
    const CPlaceFunc* p = place < 0 ? nullptr : GetPlaceFunc(static_cast<std::uint32_t>(place));
    const CForce* f = p == nullptr ? nullptr : p->GetForce();
    return EcForceId(f);
}

// A building kind's count over a city: a column of the first three rows counts once when one of
// them holds the kind built there, a slot of the fourth row on its own.
int EcBuildingCount(const CCity& c, std::uint32_t kind) {
    // The kind and level arrays must list the three rows in the same order, since the loop pairs
    // them by row index.
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 3> kinds{&c.shougyouHouseId, &c.nougyouHouseId,
                                                                                  &c.bunkaHouseId};
    const std::array<const std::array<std::uint8_t, CCity::kHouseSlots>*, 3> built{
        &c.shougyouHouseLevel, &c.nougyouHouseLevel, &c.bunkaHouseLevel};
    int n = 0;
    for (std::size_t i = 0; i < CCity::kHouseSlots; ++i) {
        bool column = false;
        // A slot counts only when its level is not 0. If slot 2 holds the kind built in two of the
        // three rows, the column adds 1, not 2; the same kind built in the fourth row's slot 2
        // adds another 1.
        for (std::size_t row = 0; row < kinds.size(); ++row) column = column || ((*kinds[row])[i] == kind && (*built[row])[i] != 0);
        n += column ? 1 : 0;
        n += c.extraHouseId[i] == kind && c.extraHouseLevel[i] != 0 ? 1 : 0;
    }
    return n;
}

int EcEventIdBase() {
    const EventRunner* r = GetEventRunner();
    if (r == nullptr) return 0;
    // The entry whose conditions are being evaluated goes before the one that is running, so that
    // kind 40 resolves its event numbers against the script the condition belongs to.
    const EventScriptEntry* e = r->evaluated != nullptr ? r->evaluated : r->run.entry;
    return e == nullptr ? 0 : e->idBase;
}

// The player's current quest, or -1.
int EcQuest() {
    const int q = quest_fields::QuestId(EcGame().player);
    // An id past the quest table stands for no quest. The quest kinds test for -1 before they use
    // the id as an index.
    return q < CQuest::kCount ? q : -1;
}
// Money is read as 0 to 500000, whatever the record holds, for both the plain comparison (1490)
// and the quest goal (1480).
std::int64_t EcMoney() { return std::clamp<std::int64_t>(EcGame().player.money, 0, 500000); }

// ---- city values ----

std::int64_t EcClampCity(std::int64_t v, std::int64_t hi) { return std::clamp<std::int64_t>(v, 0, hi); }

// Adds up the city's parts, as many as the count function reports but no more than the array has
// slots. Each part is cut to the city's limit and then to 0 to 5000. With a limit of 3000, parts
// of 3500 and 2000 give 3000 + 2000 = 5000.
std::int64_t EcDurability(const CCity* c) {
    const int parts = GetCityTaikyuuCount(c);
    const int limit = GetCityTaikyuuLimit(c);
    std::int64_t sum = 0;
    for (int i = 0; i < static_cast<int>(CCity::kTaikyuuSlots) && i < parts; ++i)
        sum += std::clamp<std::int64_t>(std::min<std::int64_t>(c->taikyuu[static_cast<std::size_t>(i)], limit), 0, 5000);
    return sum;
}

// ---- the officer lists of the slot ----

// The game's list holds the records in use; the rule below is the one it is filtered by.
bool EcInGameList(const CBushou& b) {
    // States 0 to 4 are in, state 5 is in unless the post is 17, and higher states are out.
    return b.state < kServingListState || (b.state == kServingListState && b.post != kHiddenPost);
}

// Used by the filters and by the column sort. It keeps the order of the game's own list, which
// decides the result when a later pick takes the first officer.
void EcFillFromGameList(std::vector<int>& list) {
    for (const std::uint16_t id : EcGame().officerList) {
        const CBushou* b = EcOfficer(id);
        if (b != nullptr && EcInGameList(*b)) list.push_back(id);
    }
}

// Used by the officer groups, the closeness sort and the picks. It runs in id order and is wider
// than the game list: states up to 7 pass and the rule on post 17 does not apply.
void EcFillFromRecords(std::vector<int>& list) {
    for (int id = 0; id < CBushou::kCount; ++id) {
        const CBushou* b = EcOfficer(id);
        if (b != nullptr && b->id < CBushou::kCount && b->state < kOfficerStates) list.push_back(id);
    }
}

EventSlotState* EcSlot() { return GetActiveEventSlot(); }

// The comparison codes on the story events' 32-bit values (an operator word past 4 is false).
bool EcCompare(std::int64_t a, std::int64_t b, std::uint32_t op) {
    // The operator comes last here but stands in the middle for CompareEventValues. Both values
    // are narrowed to 32 bits, and an operator word with its top bit set turns negative and so
    // matches no comparison.
    return CompareEventValues(static_cast<std::int32_t>(a), static_cast<std::int32_t>(op), static_cast<std::int32_t>(b));
}

// A filter: the bound officer alone, or the slot's list narrowed.
std::int64_t EcFilter(const EcRecord& r, const std::function<bool(const CBushou&)>& test) {
    EventSlotState* slot = EcSlot();
    const bool negated = r.Negated();
    // While a group has an officer bound, a filter is a test of that one officer and leaves the
    // slot's list as it is.
    if (slot != nullptr && slot->boundOfficer >= 0) {
        const CBushou* b = EcOfficer(slot->boundOfficer);
        const bool v = b != nullptr && test(*b);
        return (negated ? !v : v) ? 1 : 0;
    }
    if (slot == nullptr) return kConditionFalse;
    // An empty list means not filled yet. A filter that removes everybody reads false, which ends
    // the walk of EcAllOf, so a following filter there does not get to refill the list by mistake.
    if (slot->officers.empty()) EcFillFromGameList(slot->officers);
    // Erasing in place keeps the order of those who remain, so an earlier sort survives later
    // filters. An id without a record counts as not passing.
    std::erase_if(slot->officers, [&](int id) {
        const CBushou* b = EcOfficer(id);
        const bool passes = b != nullptr && test(*b);
        return negated ? passes : !passes;
    });
    // For a negated record the answer is turned round because StepEventCondition turns it round
    // again, so the final truth says whether anybody is left. With 3, 7 and 9 listed and only 7
    // passing, the negated filter leaves 3 and 9, returns 0, and the step makes that 1.
    const bool remain = !slot->officers.empty();
    return (negated ? !remain : remain) ? 1 : 0;
}

// ---- groups ----

std::int64_t EcGroupEnd(const EcRecord& r) { return r.at + kConditionGroupHeader + std::int64_t{r.U(12)} * 4; }

// The body walked as a sequence: every record (all) or one (any).
bool EcWalkBody(const EcRecord& r, bool all) {
    // The walk stops at the first record that decides the result, so later filters, sorts and
    // picks do not run and leave the slot untouched. An empty body gives true for all and false
    // for any.
    const std::uint32_t count = r.U(8);
    std::int64_t next = r.at + kConditionGroupHeader;
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t truth = 0;
        // Recursion goes through the same step function the top level uses, so a member may itself
        // be a group. Negation of the member is already worked into truth.
        const std::int64_t after = StepEventCondition(r.set, next, &truth);
        if (all && truth == 0) return false;
        if (!all && truth != 0) return true;
        // A code that no kind has is never stepped past: the rest of the body reads false.
        if (after == next) return false;
        next = after;
    }
    return all;
}

std::int64_t EcAllOf(const EcRecord& r) {
    EventSlotState* slot = EcSlot();
    // The busy bit marks that a selection is being built in the slot. A second group of this kind
    // inside the first reads false instead of clearing the lists that the outer one is narrowing.
    if (slot == nullptr || (slot->busy & 1u) != 0) return kConditionFalse;
    slot->busy |= 1u;
    // Each selection starts from empty lists, so that the first filter fills them afresh. The
    // bindings of earlier groups are kept.
    slot->officers.clear();
    slot->cities.clear();
    slot->towns.clear();
    const bool held = EcWalkBody(r, true);
    // The bit must be cleared before the early return below; otherwise every later group of this
    // kind in the slot would read false.
    slot->busy &= ~1u;
    if (!held) return kConditionFalse;
    const auto bind = [&](int kind, int id) {
        // An event id of -1 leaves nothing recorded, yet the group still holds. The view is set
        // again after the push so that it covers the list as it has grown.
        if (slot->eventId != -1) slot->bindings.push_back(EventCandidate{kind, slot->eventId, id});
        slot->view.candidates = slot->bindings;
        return 1;
    };
    // Holding is not enough: exactly one candidate must remain. Officers are looked at first, then
    // cities, then towns, so two officers and one city bind the city. A script that may end up
    // with several officers narrows them with a pick (1692 or 1693).
    if (slot->officers.size() == 1) return bind(0, slot->officers.front());
    if (slot->cities.size() == 1) return bind(1, slot->cities.front());
    if (slot->towns.size() == 1) return bind(2, slot->towns.front());
    return kConditionFalse;
}

std::int64_t EcOfficerGroup(const EcRecord& r, bool all) {
    EventSlotState* slot = EcSlot();
    // Outside a selection, or with an officer already bound by an outer group, the group is a
    // plain and/or over its body. This also keeps nested groups from starting a second loop over
    // the list.
    if (slot == nullptr || (slot->busy & 1u) == 0 || slot->boundOfficer >= 0) {
        if (r.U(8) == 0) return all ? 1 : 0;
        return EcWalkBody(r, all) ? 1 : 0;
    }
    if (slot->officers.empty()) EcFillFromRecords(slot->officers);
    std::vector<int> kept;
    // The loop runs over a copy because a record in the body, such as a pick or a sort, may
    // replace or reorder the slot's list while officers are being tried.
    const std::vector<int> candidates = slot->officers;
    for (const int id : candidates) {
        // Binding the officer switches the filters in the body from narrowing the list to testing
        // him, so one body can combine several tests with and/or for each candidate.
        slot->boundOfficer = id;
        bool v = r.U(8) == 0 ? all : EcWalkBody(r, all);
        if (r.Negated()) v = !v;
        if (v) kept.push_back(id);
    }
    // Unbinding has to follow the loop; otherwise later filters in the selection would go on
    // testing the last officer instead of narrowing the list.
    slot->boundOfficer = -1;
    slot->officers = std::move(kept);
    return slot->officers.empty() ? 0 : 1;
}

// ---- sorting and picking ----

// The officer list's columns that 1690 sorts by (-1 for a selector that names none).
constexpr std::array<int, 13> kEcSortColumns{26, 27, 28, 29, 98, -1, 99, 100, 101, -1, 102, 103, 108};

std::int64_t EcSortByColumn(const EcRecord& r) {
    EventSlotState* slot = EcSlot();
    const std::uint32_t selector = r.U(8);
    // Selectors 0 to 12 are accepted; a larger one fails before the list is filled.
    if (slot == nullptr || selector >= kEcSortColumns.size()) return kConditionFalse;
    if (slot->officers.empty()) EcFillFromGameList(slot->officers);
    // Selector 4 gives column 98. Selectors 5 and 9 give -1: the list keeps its order, and the
    // record still holds if anybody is listed.
    const int column = kEcSortColumns[selector];
    if (column >= 0 && !slot->officers.empty()) {
        // The officer list's own comparator and sort, its sort state put back afterwards.
        const SBushouColumnState kept = GetBushouColumnState();
        // The sort works through shared state that the officer list uses as well. Both the column
        // state and the reference are saved here and must both be put back, or a script check
        // would change how that list is sorted.
        const int keptReference = g_BushouSortReference;
        std::vector<CBushou*> list;
        for (const int id : slot->officers) list.push_back(FindBushou(id));
        SortBushouListByColumn(list, column, r.U(12) != 0);
        // Sorting changes the order and not the number of entries, so the ids are written back
        // slot by slot.
        for (std::size_t n = 0; n < list.size(); ++n) slot->officers[n] = EcId(list[n]);
        GetBushouColumnState() = kept;
        g_BushouSortReference = keptReference;
    }
    return slot->officers.empty() ? 0 : 1;
}

std::int64_t EcSortByCloseness(const EcRecord& r) {
    EventSlotState* slot = EcSlot();
    const int toward = ResolveConditionOfficer(r.U(8));
    if (slot == nullptr || toward < 0) return kConditionFalse;
    if (slot->officers.empty()) EcFillFromRecords(slot->officers);
    // An operand of 0 puts the closest first; any other value puts the most distant first.
    const bool closest = r.U(12) == 0;
    // What is compared is each listed officer's own value towards the named one, not the reverse.
    // The stable sort leaves ties in their former order, so a preceding sort by column decides
    // between equals.
    std::stable_sort(slot->officers.begin(), slot->officers.end(), [&](int a, int b) {
        const int va = EcCloseness(EcOfficer(a), toward);
        const int vb = EcCloseness(EcOfficer(b), toward);
        return closest ? va > vb : va < vb;
    });
    return slot->officers.empty() ? 0 : 1;
}

// Narrows the list to one officer, which is the state EcAllOf needs in order to bind. Without a
// draw it takes the first, so it normally follows a sort; with a draw, the order of the list still
// decides which officer an index means.
std::int64_t EcPick(const EcRecord& r, bool drawn) {
    EventSlotState* slot = EcSlot();
    if (slot == nullptr) return kConditionFalse;
    if (slot->officers.empty()) EcFillFromRecords(slot->officers);
    if (slot->officers.empty()) return kConditionFalse;
    std::size_t k = 0;
    // The four operands feed the seeded draw, so a script can tell its draws apart by giving them
    // different numbers.
    if (drawn)
        k = static_cast<std::size_t>(SeededRandom(static_cast<int>(slot->officers.size()), 1, r.I(8), r.I(12), r.I(16),
                                                  r.I(20), 0));
    // Holds the index inside the list whatever the draw returns; the list is known not to be empty
    // here, so size - 1 does not wrap.
    k = std::min(k, slot->officers.size() - 1);
    slot->officers = {slot->officers[k]};
    return 1;
}

// ---- the kinds ----

using EcEvaluate = std::int64_t (*)(const EcRecord&);

// One row of the table: the code a record carries and the function that evaluates it. A null
// function means a kind without a test, which is stepped over and reads false.
struct EcKind {
    std::int32_t code;
    EcEvaluate evaluate;
};

// The value computed from the game is the left side and the script's number the right. The offsets
// are passed in because kinds with more operands keep their operator and number further back.
bool EcCmp(const EcRecord& r, std::int64_t value, int opAt, int xAt) {
    return EcCompare(value, r.I(xAt), r.U(opAt));
}

std::int64_t EcForceValue(const EcRecord& r, CityValueKind kind, int opAt, int xAt, int scopeAt) {
    const CForce* f = EcForceOperand(r, 8);
    if (f == nullptr) return 0;
    const CityValue v = SumForceCityValue(kind, f, r.U(scopeAt));
    // A value that is not valid fails under each operator. Were it compared as 0, a test such as
    // less than 100 would hold for a city that could not be determined.
    return v.valid && EcCmp(r, v.value, opAt, xAt);
}

std::int64_t EcCityCompare(const EcRecord& r, CityValueKind kind) {
    const CCity* c = EcCityOperand(r, 8);
    // Unlike the force values, a city that does not resolve is compared as 0, so less than 100
    // holds for it.
    return EcCmp(r, c == nullptr ? 0 : ReadCityValue(kind, c), 12, 16);
}

// The first time the officer operand resolves to an officer, the test; else false.
template <typename Test>
std::int64_t EcWithOfficer(const EcRecord& r, int at, Test test) {
    // An officer who does not resolve gives a plain false, which a negated record then reads as
    // true.
    const CBushou* b = EcOfficerOperand(r, at);
    return b != nullptr && test(*b);
}

std::int64_t EcDate(const EcRecord& r) {
    const CGame& g = EcGame();
    // Both sides become a count of months. The game's month starts at 0 and the script's at 1,
    // hence the added 1: year 10 with month index 3 gives 10 * 12 + 3 + 1 = 124, the same as
    // operands 10 and 4.
    const std::int64_t now = std::int64_t{g.GetYear()} * 12 + g.GetMonth() + 1;
    const std::int64_t then = std::int64_t{r.I(8)} * 12 + r.I(12);
    // These operator codes are this kind's own and differ from CompareEventValues: 0 is up to and
    // including the month, 1 is that month, 2 is from that month on.
    switch (r.U(16)) {
        case 0: return now <= then;
        case 1: return now == then;
        case 2: return now >= then;
        default: return 0;
    }
}

int EcScenario() {
    const int s = EcGame().state.scenarioNo;
    return s >= 100 ? -1 : s;
}

// The table is built once, on first use. StepEventCondition searches it from the top and takes the
// first match, so the rows need not be in code order, but a code entered twice would use only its
// first row.
const std::array<EcKind, 135>& EcKinds() {
    static const std::array<EcKind, 135> kinds{{
        {0, [](const EcRecord& r) -> std::int64_t { return EcCmp(r, GetEventCounter(r.I(8)), 12, 16); }},
        {10, [](const EcRecord& r) -> std::int64_t { return EcCmp(r, GetEventValue(r.I(8)), 12, 16); }},
        {20,
         [](const EcRecord& r) -> std::int64_t {
             return EcCompare(GetEventValue(r.I(8)), GetEventValue(r.I(16)), r.U(12));
         }},
        {30, [](const EcRecord& r) -> std::int64_t { return GetEventMark(r.I(8)); }},
        {40,
         [](const EcRecord& r) -> std::int64_t {
             // The script stores event numbers relative to its own base, so the same number in two
             // scripts can mean different events.
             const std::int64_t id = EcEventIdBase() + std::int64_t{r.I(8)};
             // An id outside the valid range counts as not occurred, so a record that asks for not
             // occurred (operand 0) holds for it.
             const bool set = id >= 0 && id < kEventIdLimit && IsEventOccurred(static_cast<int>(id));
             return set == (r.U(12) != 0);
         }},
        {200, [](const EcRecord& r) -> std::int64_t { return r.U(8) < 100 && TestStoryBit(EcGame().state, 0, r.I(8)); }},
        {210,
         [](const EcRecord&) -> std::int64_t {
             const int s = EcScenario();
             // Scenarios 50 to 62 fail whatever the option says. The -1 for a scenario number of
             // 100 or more lies outside that range and goes on to the option.
             return !(s >= 50 && s <= 62) && EcGame().state.option[5] == 0;
         }},
        {220, [](const EcRecord&) -> std::int64_t { return EcGame().state.specialOfficerId < CBushou::kCount; }},
        {221,
         [](const EcRecord& r) -> std::int64_t {
             const CBushou* b = EcOfficer(EcGame().state.specialOfficerId);
             const CForce* f = EcForceOperand(r, 8);
             // The home city itself is tested as well because a missing city yields force -1,
             // which must not pass as a match.
             return b != nullptr && f != nullptr && EcCityForce(FindBushouHomeCity(b)) == EcForceId(f) &&
                    FindBushouHomeCity(b) != nullptr;
         }},
        {300, &EcDate},
        {310, [](const EcRecord& r) -> std::int64_t { return EcScenario() == r.I(8); }},
        {330,
         [](const EcRecord& r) -> std::int64_t {
             // Here the script's number is the left side and the calendar the right, the reverse
             // of EcCmp. With day index 14, which is day 15, operator 0 and number 10 ask 10 < 15
             // and hold. Kind 340 does the same with months.
             return EcCompare(r.I(12), EcGame().GetDayOfMonth() + 1, r.U(8));
         }},
        {340,
         [](const EcRecord& r) -> std::int64_t { return EcCompare(r.I(12), EcGame().GetMonth() + 1, r.U(8)); }},
        {350,
         [](const EcRecord&) -> std::int64_t {
             const CWarMode* w = GetWarMode();
             return w != nullptr && w->state == 2;
         }},
        {400,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* f = EcForceOperand(r, 8);
             // Operand 1 asks for a force without a ruler; any other value asks for one that has a
             // ruler.
             return f != nullptr && f->HasRuler() != (r.U(12) == 1);
         }},
        {410,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* f = EcForceOperand(r, 8);
             const int o = ResolveConditionOfficer(r.U(12));
             return f != nullptr && o >= 0 && f->GetRulerId() == o;
         }},
        {420,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* f = EcForceOperand(r, 8);
             return f != nullptr && EcCmp(r, EcCityCount(f), 12, 16);
         }},
        {421,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* a = EcForceOperand(r, 8);
             const CForce* b = EcForceOperand(r, 16);
             if (a == nullptr || b == nullptr) return 0;
             // The third force is optional: if it does not resolve it adds 0. With 9 cities
             // against 5 and 3, operator 4 asks 9 > 8 and holds.
             return EcCompare(EcCityCount(a), EcCityCount(b) + EcCityCount(EcForceOperand(r, 20)), r.U(12));
         }},
        {430,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* f = EcForceOperand(r, 8);
             const CCity* c = EcCityOperand(r, 12);
             return f != nullptr && c != nullptr && EcCityForce(c) == EcForceId(f);
         }},
        {450,
         [](const EcRecord& r) -> std::int64_t {
             const int f = ResolveEventForce(r.U(8));
             return f >= 0 && GetPlayerForceId() == f;
         }},
        {460,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* f = EcForceOperand(r, 8);
             if (f == nullptr) return 0;
             std::int64_t towns = 0;
             for (const CCity* c : EcForceCities(f)) towns += static_cast<std::int64_t>(c->officerLists[kCityHomeTownList].Size());
             return EcCmp(r, towns, 12, 16);
         }},
        {470,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* f = EcForceOperand(r, 8);
             const std::uint32_t kind = r.U(12);
             if (f == nullptr || kind > 39) return 0;
             int n = 0;
             for (const CCity* c : EcForceCities(f)) n += EcBuildingCount(*c, kind);
             return EcCmp(r, n, 16, 20);
         }},
        {480,
         [](const EcRecord& r) -> std::int64_t {
             const int f = ResolveEventForce(r.U(8));
             const std::uint32_t ability = r.U(12);
             if (f < 0 || ability > 3) return 0;
             // The best starts at 0, so a force without officers in the game's list is compared as
             // 0 instead of failing.
             int best = 0;
             for (const std::uint16_t id : EcGame().officerList) {
                 const CBushou* b = EcOfficer(id);
                 if (b != nullptr && EcForceOf(b) == f)
                     best = std::max(best, GetBushouEffectiveAbility(b, static_cast<int>(ability), true));
             }
             return EcCmp(r, best, 16, 20);
         }},
        {490,
         [](const EcRecord& r) -> std::int64_t {
             static constexpr std::array<CityValueKind, 6> kKinds{CityValueKind::kWounded,  CityValueKind::kSupport,
                                                                  CityValueKind::kCommerce, CityValueKind::kAgriculture,
                                                                  CityValueKind::kCulture,  CityValueKind::kDurability};
             const std::uint32_t kind = r.U(12);
             // The operand is an index into the array above, so the order of that array is part of
             // the script format: 0 is wounded, 5 is durability.
             if (kind >= kKinds.size()) return 0;
             return EcForceValue(r, kKinds[kind], 16, 20, 24);
         }},
        {500, [](const EcRecord& r) -> std::int64_t { return EcForceValue(r, CityValueKind::kFood, 12, 16, 20); }},
        {510, [](const EcRecord& r) -> std::int64_t { return EcForceValue(r, CityValueKind::kSoldiers, 12, 16, 20); }},
        {520, [](const EcRecord& r) -> std::int64_t { return EcForceValue(r, CityValueKind::kCivilians, 12, 16, 20); }},
        {525,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* a = EcForceOperand(r, 8);
             const int b = ResolveEventForce(r.U(12));
             // The value is capped at 10 before the comparison, so a script number above 10 cannot
             // be reached.
             return a != nullptr && b >= 0 && EcCmp(r, std::min(a->GetDiploValue3(static_cast<unsigned>(b)), 10), 16, 20);
         }},
        {530,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t name = r.U(8);
             if (name > 42) return 0;
             // Holds when no force in the game's list bears the title: the first one found with it
             // ends the search with false.
             for (const std::uint16_t id : EcGame().forceList) {
                 const CForce* f = FindForce(id);
                 if (f != nullptr && f->titleCode == name) return 0;
             }
             return 1;
         }},
        {540,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* a = EcForceOperand(r, 8);
             const int b = ResolveEventForce(r.U(12));
             const CGame& g = EcGame();
             return a != nullptr && b >= 0 && g.state.coalitionCounter != 0 && g.state.coalitionTargetForce == b && IsCoalitionMember(*a);
         }},
        {600,
         [](const EcRecord& r) -> std::int64_t {
             const int o = ResolveConditionOfficer(r.U(8));
             return o >= 0 && o == GetPlayerBushouId();
         }},
        {605,
         [](const EcRecord& r) -> std::int64_t {
             const int f = ResolveEventForce(r.U(12));
             const int own = EcServingForce(EcOfficerOperand(r, 8), r.U(16));
             return f >= 0 && own == f;
         }},
        {606, [](const EcRecord& r) -> std::int64_t { return EcServingForce(EcOfficerOperand(r, 8), r.U(12)) >= 0; }},
        {607,
         [](const EcRecord& r) -> std::int64_t {
             const int a = EcServingForce(EcOfficerOperand(r, 8), r.U(16));
             // The test against 0 keeps two officers without a force from matching each other,
             // since both would read -1.
             return a >= 0 && a == EcServingForce(EcOfficerOperand(r, 12), r.U(16));
         }},
        {610,
         [](const EcRecord& r) -> std::int64_t {
             return r.U(12) <= 19 && EcWithOfficer(r, 8, [&](const CBushou& b) { return b.post == r.U(12); });
         }},
        {620, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, [&](const CBushou& b) { return b.rankId == r.U(12); }); }},
        {630,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(12));
             return c >= 0 && EcWithOfficer(r, 8, [&](const CBushou& b) { return ReadCityId(b.presentCityId) == c; });
         }},
        {635,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(8));
             const CBushou* p = GetPlayerBushou();
             return c >= 0 && p != nullptr && ReadCityId(p->presentCityId) == c;
         }},
        {640, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, EcInTroopArmy); }},
        {650, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, [](const CBushou& b) { return EcArmy(&b) != nullptr; }); }},
        {660,
         [](const EcRecord& r) -> std::int64_t {
             return EcWithOfficer(r, 8, [&](const CBushou& b) {
                 int empty = 0;
                 // Counts the free places, not the spouses: operator 4 with number 0 holds as long
                 // as one place is free.
                 for (const std::int16_t s : b.spouseId) empty += ReadBushouId(s) < 0 ? 1 : 0;
                 return EcCmp(r, empty, 12, 16);
             });
         }},
        {670,
         [](const EcRecord& r) -> std::int64_t {
             const CBushou* a = EcOfficerOperand(r, 8);
             const CBushou* b = EcOfficerOperand(r, 12);
             // The relation is asked in both directions, so it is enough that one of the two
             // records names the other.
             return a != nullptr && b != nullptr && (IsSpouseOf(a, b) || IsSpouseOf(b, a));
         }},
        {679, [](const EcRecord&) -> std::int64_t { return 0; }},
        {680,
         [](const EcRecord& r) -> std::int64_t {
             const CBushou* a = EcOfficerOperand(r, 8);
             const CBushou* b = EcOfficerOperand(r, 12);
             const CBushou* c = EcOfficerOperand(r, 16);
             const CBushou* d = EcOfficerOperand(r, 20);
             // The first two officers are required, the third and fourth are optional. Each
             // officer given must share the group with each of the others, and a fourth without a
             // third fails.
             if (a == nullptr || b == nullptr || !IsSameSwornGroup(a, b)) return 0;
             if (c != nullptr && !(IsSameSwornGroup(a, c) && IsSameSwornGroup(b, c))) return 0;
             if (d != nullptr && (c == nullptr || !(IsSameSwornGroup(a, d) && IsSameSwornGroup(b, d) && IsSameSwornGroup(c, d))))
                 return 0;
             return 1;
         }},
        {690,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t n = r.U(12);
             return n <= 2 && EcWithOfficer(r, 8, [&](const CBushou& b) {
                        return EcCmp(r, std::clamp<int>(b.repute[n], -5000, 5000), 16, 20);
                    });
         }},
        {695,
         [](const EcRecord& r) -> std::int64_t {
             const CBushou* a = EcOfficerOperand(r, 8);
             const std::uint32_t other = r.U(12);
             // An operand of 1000 or more is not resolved here; it becomes -1, for which the
             // closeness reads as 0 and is compared as such.
             const int b = other >= 1000 ? -1 : ResolveConditionOfficer(other);
             return a != nullptr && EcCmp(r, EcCloseness(a, b), 16, 20);
         }},
        {696, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, [&](const CBushou& b) { return EcCmp(r, b.intimacyTotal, 12, 16); }); }},
        {697,
         [](const EcRecord& r) -> std::int64_t {
             const CBushou* a = EcOfficerOperand(r, 8);
             const int b = ResolveConditionOfficer(r.U(12));
             return a != nullptr && b >= 0 && a->KnowsBushou(b);
         }},
        {700, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, [](const CBushou& b) { return EcLetter(&b) != nullptr; }); }},
        {710,
         [](const EcRecord&) -> std::int64_t {
             return EcQuest() >= 0 && quest_fields::QuestState(EcGame().player) <= 4;
         }},
        {730,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t n = r.U(12);
             return n <= 3 && EcWithOfficer(r, 8, [&](const CBushou& b) {
                        return EcCmp(r, GetBushouEffectiveAbility(&b, static_cast<int>(n), true), 16, 20);
                    });
         }},
        {735,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t c = r.U(12);
             return c <= 2 && EcWithOfficer(r, 8, [&](const CBushou& b) { return EcCmp(r, EcAptitude(&b, c), 16, 20); });
         }},
        {736, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, [&](const CBushou& b) { return EcCmp(r, std::min<int>(b.gauge, 100), 12, 16); }); }},
        {740, [](const EcRecord& r) -> std::int64_t { return EcWithOfficer(r, 8, EcInTroopArmy); }},
        {745, [](const EcRecord& r) -> std::int64_t { return r.U(12) < 8 && EcWithOfficer(r, 8, [&](const CBushou& b) { return b.state == r.U(12); }); }},
        {746,
         [](const EcRecord& r) -> std::int64_t {
             return r.U(12) <= 1 && EcWithOfficer(r, 8, [&](const CBushou& b) { return b.profileCodeF == r.U(12); });
         }},
        {750,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t kind = r.U(16);
             const int place = ResolveEventPlace(r.U(12));
             const CBushou* b = EcOfficerOperand(r, 8);
             const CGunzei* army = EcArmy(b);
             // Kind 0 asks for a troop army and 1 for an army of another mode; the officer must
             // march in an army that fits before the place is compared.
             if (kind > 1 || place < 0 || army == nullptr || (army->mode == 0) != (kind == 0)) return 0;
             return GetGunzeiCurrentPlace(GetBushouGunzeiId(b)) == place;
         }},
        {760,
         [](const EcRecord& r) -> std::int64_t {
             const CGunzeiFunc* army = EcLedTroopArmy(EcOfficerOperand(r, 8));
             return army != nullptr && GetBattlefieldManager().IsInAnyBattlefield(army);
         }},
        {770,
         [](const EcRecord& r) -> std::int64_t {
             const CGunzeiFunc* a = EcLedTroopArmy(EcOfficerOperand(r, 8));
             const CGunzeiFunc* b = EcLedTroopArmy(EcOfficerOperand(r, 12));
             return a != nullptr && b != nullptr && GetBattlefieldManager().FindBattlefieldOfPair(a, b) != nullptr;
         }},
        {780,
         [](const EcRecord& r) -> std::int64_t {
             return r.U(12) <= 1 && EcWithOfficer(r, 8, [&](const CBushou& b) { return b.profileFlag == r.U(12); });
         }},
        {790,
         [](const EcRecord& r) -> std::int64_t {
             const CBushou* b = EcOfficerOperand(r, 8);
             const CGunzei* army = EcArmy(b);
             const bool leads = army != nullptr && army->mode == 0 && ReadBushouId(army->leaderId) == EcId(b);
             // Only the leader of a troop army is credited with its troops. Any other officer is
             // compared as 0, so fewer than 1000 holds for someone who leads none.
             return b != nullptr && EcCmp(r, leads ? GetGunzeiTroops(army) : 0, 12, 16);
         }},
        {800,
         [](const EcRecord& r) -> std::int64_t {
             return r.U(12) < 30 && EcWithOfficer(r, 8, [&](const CBushou& b) {
                        return GetBushouSkillValue(&b, static_cast<int>(r.U(12))) != 0;
                    });
         }},
        {810, [](const EcRecord& r) -> std::int64_t { return r.U(12) < 300 && EcWithOfficer(r, 8, [&](const CBushou& b) { return b.auxId == r.I(12); }); }},
        {815,
         [](const EcRecord& r) -> std::int64_t {
             const int item = ResolveEventItem(r.U(12));
             const int o = ResolveConditionOfficer(r.U(8));
             return item >= 0 && o >= 0 && EcGame().items[static_cast<std::size_t>(item)].GetOwnerId() == o;
         }},
        {830,
         [](const EcRecord& r) -> std::int64_t {
             int n = 0;
             for (const std::uint16_t id : EcGame().officerList) {
                 const CBushou* b = EcOfficer(id);
                 if (b != nullptr && b->rankId == 0) ++n;
             }
             return EcCmp(r, n, 8, 12);
         }},
        {840,
         [](const EcRecord& r) -> std::int64_t {
             const int o = ResolveConditionOfficer(r.U(8));
             if (o < 0) return 0;
             const auto& three = EcGame().player.bushouRefA;
             return std::any_of(three.begin(), three.end(), [o](std::uint16_t id) { return ReadBushouId(id) == o; });
         }},
        {860,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t cls = r.U(12);
             // Stage 4 accepts a letter at any progress; the smaller stages must match exactly.
             const std::uint32_t stage = r.U(16);
             return cls <= 5 && EcWithOfficer(r, 8, [&](const CBushou& b) {
                        const CNinmujou* l = EcLetter(&b);
                        // The classes 0 to 5 stand for the letter kinds 30 to 35, so class 2 asks
                        // for a letter of kind 32.
                        if (l == nullptr || l->letterKind != 30 + cls) return false;
                        // The letter's progress: none (-1) is stage 0, 0 stage 1, 1 stage 2, 2 stage 3.
                        return stage == 4 || std::int64_t{stage} == std::int64_t{b.missionValue[1]} + 1;
                    });
         }},
        {900,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* c = EcCityOperand(r, 8);
             if (c == nullptr) return 0;
             const int f = ResolveEventForce(r.U(12));
             // A force operand that does not resolve turns the question round: the record then
             // holds for a city without an owner.
             return f >= 0 ? EcCityForce(c) == f : EcCityForce(c) < 0;
         }},
        {910,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(8));
             const CPlaceFunc* p = c < 0 ? nullptr : GetPlaceFunc(static_cast<std::uint32_t>(c));
             return p != nullptr && (p->flags & 3u) != 0;
         }},
        {920,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(8));
             const int f = ResolveEventForce(r.U(12));
             const CPlaceFunc* p = c < 0 ? nullptr : GetPlaceFunc(static_cast<std::uint32_t>(c));
             if (p == nullptr || f < 0) return 0;
             std::vector<CGunzeiFunc*> armies;
             GetBattlefieldManager().CollectPlaceBattleArmies(p, &armies);
             return std::any_of(armies.begin(), armies.end(), [f](const CGunzeiFunc* a) { return EcForceId(a->GetForce()) == f; });
         }},
        {925,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t town = r.U(8);
             if (town >= CTown::kCount) return 0;
             const int owner = EcCityForce(FindCity(ReadCityId(EcGame().towns[town].cityId)));
             const int f = ResolveEventForce(r.U(12));
             // Here an unresolved force operand asks whether the town's city has any owner at all,
             // the opposite of kind 900.
             return f >= 0 ? owner == f : owner >= 0;
         }},
        {930, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kGold); }},
        {940, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kSoldiers); }},
        {950, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kSupport); }},
        {960, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kCommerce); }},
        {970, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kAgriculture); }},
        {980, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kCulture); }},
        {1070,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* c = EcCityOperand(r, 8);
             static constexpr std::array<CityValueKind, 3> kKinds{CityValueKind::kSpearTraining,
                                                                  CityValueKind::kCavalryTraining, CityValueKind::kBowTraining};
             const std::uint32_t cls = r.U(12);
             // A missing city or a class above 2 is compared as 0 instead of failing. The classes
             // follow the array: 0 spear, 1 cavalry, 2 bow.
             const std::int64_t v = c == nullptr || cls > 2 ? 0 : ReadCityValue(kKinds[cls], c);
             return EcCmp(r, v, 16, 20);
         }},
        {990, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kDurability); }},
        {995, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kProsperity); }},
        {1000,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* c = EcCityOperand(r, 8);
             const std::int64_t v = c == nullptr ? 0
                                                 : ReadCityValue(CityValueKind::kSoldiers, c) +
                                                       ReadCityValue(CityValueKind::kCivilians, c);
             return EcCmp(r, v, 12, 16);
         }},
        {1010, [](const EcRecord& r) -> std::int64_t { return EcCityCompare(r, CityValueKind::kSoldiers); }},
        {1020,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* a = EcCityOperand(r, 8);
             const CCity* b = EcCityOperand(r, 12);
             const std::int64_t va = a == nullptr ? 0 : ReadCityValue(CityValueKind::kSoldiers, a);
             const std::int64_t vb = b == nullptr ? 0 : ReadCityValue(CityValueKind::kSoldiers, b);
             // The difference may be negative: 3000 soldiers against 4500 give -1500, so operator
             // 0 with number 0 asks whether the first city has fewer.
             return EcCmp(r, va - vb, 16, 20);
         }},
        {1030,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(8));
             const CGunzeiFunc* army = EcLedTroopArmy(EcOfficerOperand(r, 12));
             const CPlaceFunc* p = c < 0 ? nullptr : GetPlaceFunc(static_cast<std::uint32_t>(c));
             return army != nullptr && p != nullptr && GetBattlefieldManager().FindBattlefieldOfPair(army, p) != nullptr;
         }},
        {1050,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* c = EcCityOperand(r, 8);
             const int o = ResolveConditionOfficer(r.U(12));
             return c != nullptr && o >= 0 && ReadBushouId(c->taishuId) == o;
         }},
        {1060,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* c = EcCityOperand(r, 8);
             const std::uint32_t tech = r.U(12);
             if (c == nullptr || tech > 99) return 0;
             // The technology must be both present in a slot and marked done; one that is still
             // unfinished does not count. Kind 1090 below, by contrast, counts the filled slots
             // without regard to that mark.
             for (std::size_t i = 0; i < CCity::kTechSlots; ++i)
                 if (c->techId[i] == tech && c->techDone[i] != 0) return 1;
             return 0;
         }},
        {1090,
         [](const EcRecord& r) -> std::int64_t {
             const CCity* c = EcCityOperand(r, 8);
             if (c == nullptr) return 0;
             int n = 0;
             for (const std::uint8_t t : c->techId) n += t < 100 ? 1 : 0;
             return EcCmp(r, n, 12, 16);
         }},
        {1080,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t gate = r.U(8);
             if (gate >= 20) return 0;
             const int owner = EcPlaceForce(static_cast<int>(kEcFirstGatePlace + gate));
             const int f = ResolveEventForce(r.U(12));
             return owner >= 0 ? owner == f : f >= 0;
         }},
        {1240,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* a = EcForceOperand(r, 8);
             const int b = ResolveEventForce(r.U(12));
             return a != nullptr && b >= 0 && a->GetDiploValue2(static_cast<unsigned>(b)) != 0;
         }},
        {1250,
         [](const EcRecord& r) -> std::int64_t {
             const CForce* a = EcForceOperand(r, 8);
             const int b = ResolveEventForce(r.U(12));
             return a != nullptr && b >= 0 && a->GetDiploValue1(static_cast<unsigned>(b)) != 0;
         }},
        {1410,
         [](const EcRecord& r) -> std::int64_t {
             const int item = ResolveEventItem(r.U(8));
             if (item < 0) return 0;
             const CItem& it = EcGame().items[static_cast<std::size_t>(item)];
             const int f = ResolveEventForce(r.U(12));
             // A holder place below the number of forces is read as a force id; other places mean
             // that no force holds the item. An unresolved force operand is -1 as well and so
             // matches such an item.
             const int holder = it.holderPlace < CForce::kCount ? it.holderPlace : -1;
             if (holder == f) return 1;
             const CBushou* owner = EcOfficer(it.GetOwnerId());
             // With a non-zero last operand, an item in the hands of one of the force's officers
             // counts as the force's too.
             return r.U(16) != 0 && f >= 0 && owner != nullptr && EcForceOf(owner) == f;
         }},
        {1420,
         [](const EcRecord& r) -> std::int64_t {
             const int item = ResolveEventItem(r.U(8));
             const int o = ResolveConditionOfficer(r.U(12));
             return item >= 0 && o >= 0 && EcGame().items[static_cast<std::size_t>(item)].GetOwnerId() == o;
         }},
        {1430,
         [](const EcRecord& r) -> std::int64_t {
             const int item = ResolveEventItem(r.U(8));
             return item >= 0 && r.U(12) <= 2 && EcGame().items[static_cast<std::size_t>(item)].holdState == r.U(12);
         }},
        {1450, [](const EcRecord&) -> std::int64_t { return EcGame().player.requestFlag != 0; }},
        {1451,
         [](const EcRecord& r) -> std::int64_t {
             // Officers and city serve only as seeds for the draw, so an operand that does not
             // resolve becomes 0 instead of failing the record.
             const int a = std::max(0, ResolveConditionOfficer(r.U(12)));
             const int b = std::max(0, ResolveConditionOfficer(r.U(16)));
             const int c = std::max(0, ResolveEventCity(r.U(20)));
             const int k = r.U(24) >= 300 ? 0 : r.I(24);
             // The draw is made on a scale of 100 and must lie below the first operand, which
             // therefore works as a percentage.
             return SeededRandom(100, 1, a, b, c, k, 0) < r.I(8);
         }},
        {1452,
         [](const EcRecord& r) -> std::int64_t {
             const CBushouBehavior* b = EcAction(GetPlayerBushou());
             return b != nullptr && b->paramWord[0] >= 0 && b->paramWord[0] < 600 && b->paramWord[0] == r.I(8);
         }},
        {1453,
         [](const EcRecord& r) -> std::int64_t {
             const CBushouBehavior* b = EcAction(EcOfficerOperand(r, 8));
             const std::int64_t today = EcGame().GetDayCount();
             // The operands set a window: enough days since the start and enough days before the
             // due day. With start 100, due 130, and operands 5 and 10, the record holds from day
             // 105 to day 120.
             return b != nullptr && b->kind == r.U(12) && today >= std::int64_t{b->startDay} + r.I(16) &&
                    std::int64_t{b->dueDay} >= today + r.I(20);
         }},
        {1455,
         [](const EcRecord& r) -> std::int64_t {
             const int o = ResolveConditionOfficer(r.U(8));
             return o >= 0 && IsBushouOnMission(o);
         }},
        {1456,
         [](const EcRecord& r) -> std::int64_t {
             const CBushouBehavior* b = EcAction(EcOfficerOperand(r, 8));
             if (b == nullptr) return 0;
             const int first = b->GetBushouId(0);
             // Looks at the second and third officer of the action; one counts if he differs from
             // the first and his workKind is 0.
             for (int n = 1; n < 3; ++n) {
                 const CBushou* o = EcOfficer(b->GetBushouId(n));
                 if (o != nullptr && b->GetBushouId(n) != first && o->workKind == 0) return 1;
             }
             return 0;
         }},
        {1457, [](const EcRecord& r) -> std::int64_t { return GetEventCheckTiming() == r.I(8); }},
        {1458, [](const EcRecord& r) -> std::int64_t { return (EcQuest() >= 0) == (r.U(8) != 0); }},
        {1459, [](const EcRecord& r) -> std::int64_t { return EcQuest() == r.I(8); }},
        {1460,
         [](const EcRecord& r) -> std::int64_t {
             return EcQuest() >= 0 && quest_fields::QuestState(EcGame().player) == r.U(8);
         }},
        {1470,
         [](const EcRecord& r) -> std::int64_t {
             const int q = EcQuest();
             return q >= 0 && quest_fields::Kind(EcGame().quests[static_cast<std::size_t>(q)]) == r.I(8);
         }},
        {1480,
         [](const EcRecord&) -> std::int64_t {
             const std::int64_t goal = std::min<std::int64_t>(quest_fields::QuestAmount(EcGame().player), 5000000);
             return EcQuest() >= 0 && goal > 0 && EcMoney() >= goal;
         }},
        {1486,
         [](const EcRecord&) -> std::int64_t {
             const CBushou* p = GetPlayerBushou();
             const int with = ReadBushouId(quest_fields::QuestTargetOfficer(EcGame().player));
             // The field gunzeiOrButaiId is compared as an officer's id here, which is why
             // locationKind must be 2 first.
             return EcQuest() >= 0 && p != nullptr && p->locationKind == 2 && with >= 0 &&
                    ReadBushouId(p->gunzeiOrButaiId) == with;
         }},
        {1485,
         [](const EcRecord& r) -> std::int64_t {
             const int f = ResolveEventForce(r.U(8));
             // The cast to a signed 16-bit value turns a stored 0xFFFF into -1, which the range
             // test below then rejects.
             const int place = static_cast<std::int16_t>(quest_fields::QuestTargetPlace(EcGame().player));
             return EcQuest() >= 0 && f >= 0 && place >= 0 && place < CCity::kCount && EcCityForce(FindCity(place)) == f;
         }},
        {1490, [](const EcRecord& r) -> std::int64_t { return EcCmp(r, EcMoney(), 8, 12); }},
        {2000, [](const EcRecord& r) -> std::int64_t { return TestScenarioSwitch(EcGame().state, r.I(8)); }},
        {2010, [](const EcRecord& r) -> std::int64_t { return r.U(8) < 100 && TestStoryBit(EcGame().state, 1, r.I(8)); }},
        {1501,
         [](const EcRecord& r) -> std::int64_t {
             const int o = ResolveConditionOfficer(r.U(8));
             // An unresolved officer fails before the filter runs, so the slot's list is neither
             // filled nor narrowed.
             if (o < 0) return 0;
             return EcFilter(r, [o](const CBushou& b) { return EcId(&b) == o; });
         }},
        {1500, [](const EcRecord& r) -> std::int64_t { return EcFilter(r, [&](const CBushou& b) { return b.state == r.U(8); }); }},
        {1510,
         [](const EcRecord& r) -> std::int64_t {
             // The abilities of the officers the filter will test, their items read once.
             const std::uint32_t n = r.U(8);
             std::vector<int> byId(CBushou::kCount, 0);
             if (EventSlotState* slot = EcSlot(); slot != nullptr && n <= 3) {
                 // The list has to be filled before the ids are collected. EcFilter then finds it
                 // filled and tests exactly the officers whose abilities were read here.
                 if (slot->boundOfficer < 0 && slot->officers.empty()) EcFillFromGameList(slot->officers);
                 const std::vector<int> ids = slot->boundOfficer >= 0 ? std::vector<int>{slot->boundOfficer} : slot->officers;
                 std::vector<int> values(ids.size(), 0);
                 GetBushouEffectiveAbilityOf(ids, static_cast<int>(n), values);
                 // The values are stored under the officer's id because the filter's test sees the
                 // officer and not his position in the list. For an ability number above 3 this
                 // block is skipped and everybody is compared as 0.
                 for (std::size_t i = 0; i < ids.size(); ++i) byId[static_cast<std::size_t>(ids[i])] = values[i];
             }
             return EcFilter(r, [&](const CBushou& b) { return EcCmp(r, byId[static_cast<std::size_t>(EcId(&b))], 12, 16); });
         }},
        {1520,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t c = r.U(8);
             // A class above 2 compares as 0 for everybody and keeps the index in EcAptitude
             // within range.
             return EcFilter(r, [&](const CBushou& b) { return EcCmp(r, c > 2 ? 0 : EcAptitude(&b, c), 12, 16); });
         }},
        {1530,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t n = r.U(8);
             return EcFilter(r, [&](const CBushou& b) {
                 return EcCmp(r, n > 2 ? 0 : std::clamp<int>(b.repute[n], -5000, 5000), 12, 16);
             });
         }},
        {1540,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t w = r.U(8);
             // Words 1000 to 1006 are symbolic and get resolved, smaller ones are plain officer
             // ids, and larger ones name nobody: 1003 is resolved, 42 stays 42, 1200 becomes -1.
             // Kind 1550 reads its operand in the same way.
             const int o = w >= 1000 && w < 1007 ? ResolveConditionOfficer(w) : (w >= 1000 ? -1 : static_cast<int>(w));
             return EcFilter(r, [o](const CBushou& b) { return o >= 0 && b.KnowsBushou(o); });
         }},
        {1550,
         [](const EcRecord& r) -> std::int64_t {
             const std::uint32_t w = r.U(8);
             const int o = w >= 1000 && w < 1007 ? ResolveConditionOfficer(w) : (w >= 1000 ? -1 : static_cast<int>(w));
             // If the operand names nobody, the closeness is 0 for each officer, and the list is
             // still narrowed by comparing that 0.
             return EcFilter(r, [&](const CBushou& b) { return EcCmp(r, EcCloseness(&b, o), 12, 16); });
         }},
        {1560,
         [](const EcRecord& r) -> std::int64_t {
             const int visitor = ResolveConditionOfficer(r.U(8));
             return EcFilter(r, [visitor](const CBushou& b) {
                 int reason = -1;
                 // Two refusals, reasons 4 and 6, are accepted as if the visit were possible;
                 // other refusals remove the officer. The reason starts at -1 so that an untouched
                 // value cannot match either.
                 return visitor >= 0 && (CanVisitBushou(&reason, visitor, EcId(&b)) || reason == 4 || reason == 6);
             });
         }},
        {1570,
         [](const EcRecord& r) -> std::int64_t {
             return EcFilter(r, [&](const CBushou& b) { return EcCmp(r, b.post > 19 ? -1 : b.post, 8, 12); });
         }},
        {1580,
         [](const EcRecord& r) -> std::int64_t {
             const int f = ResolveEventForce(r.U(8));
             return EcFilter(r, [f](const CBushou& b) { return EcForceOf(&b) == f; });
         }},
        {1590,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(8));
             // This kind reads cityId, while 1595 below reads presentCityId; the two can differ
             // for the same officer.
             return EcFilter(r, [c](const CBushou& b) { return ReadCityId(b.cityId) == c; });
         }},
        {1595,
         [](const EcRecord& r) -> std::int64_t {
             const int c = ResolveEventCity(r.U(8));
             return EcFilter(r, [c](const CBushou& b) { return ReadCityId(b.presentCityId) == c; });
         }},
        {1600, [](const EcRecord& r) -> std::int64_t { return EcFilter(r, [&](const CBushou& b) { return EcCmp(r, b.gauge, 8, 12); }); }},
        {1610,
         [](const EcRecord& r) -> std::int64_t {
             return EcFilter(r, [&](const CBushou& b) {
                 const CNinmujou* l = EcLetter(&b);
                 // An officer without a letter reads as -1, so a script can ask for such officers
                 // with operand -1. Kind 1620 treats officers without an action alike.
                 return (l == nullptr ? -1 : l->letterKind) == r.I(8);
             });
         }},
        {1620,
         [](const EcRecord& r) -> std::int64_t {
             return EcFilter(r, [&](const CBushou& b) {
                 const CBushouBehavior* a = EcAction(&b);
                 return (a == nullptr ? -1 : a->kind) == r.I(8);
             });
         }},
        {1625, [](const EcRecord& r) -> std::int64_t { return EcFilter(r, [](const CBushou& b) { return IsBushouOnMission(EcId(&b)); }); }},
        {1630,
         [](const EcRecord& r) -> std::int64_t {
             return EcFilter(r, [](const CBushou& b) {
                 // The officer the letter names is its issuer, not its holder.
                 const CNinmujou* l = EcLetter(&b);
                 const int named = l == nullptr ? -1 : ReadBushouId(l->letterWordB);
                 // The officer named must exist, since the lookup of his superior would otherwise
                 // start from -1.
                 return named >= 0 && GetBushouSuperiorId(named, false) == GetPlayerBushouId();
             });
         }},
        {1640,
         [](const EcRecord& r) -> std::int64_t {
             // Birthplaces 0 to 47 are compared as they are; any other value reads as -1, which a
             // script can ask for.
             return EcFilter(r, [&](const CBushou& b) { return (b.birthplace < 48 ? b.birthplace : -1) == r.I(8); });
         }},
        {1690, &EcSortByColumn},
        {1691, &EcSortByCloseness},
        {1692, [](const EcRecord& r) -> std::int64_t { return EcPick(r, true); }},
        {1693, [](const EcRecord& r) -> std::int64_t { return EcPick(r, false); }},
        {kConditionAllOf, &EcAllOf},
        {kConditionEveryOf, [](const EcRecord& r) -> std::int64_t { return EcOfficerGroup(r, true); }},
        {kConditionAnyOf, [](const EcRecord& r) -> std::int64_t { return EcOfficerGroup(r, false); }},
    }};
    return kinds;
}

}  // namespace

std::int64_t StepEventCondition(std::span<const std::uint8_t> set, std::int64_t at, std::uint8_t* truth) {
    *truth = 0;
    const EcRecord r{set, at};
    const std::int32_t code = r.Code();
    // A linear search over the table for each record. The evaluation may call back into this
    // function for the members of a group, which works because the position is passed along and
    // not shared.
    for (const EcKind& kind : EcKinds()) {
        if (kind.code != code) continue;
        // A kind without a test of its own reads false in its plain and its negated form alike.
        if (kind.evaluate == nullptr) return IsConditionGroup(code) ? EcGroupEnd(r) : at + EventConditionBytes(code);
        const std::int64_t v = kind.evaluate(r);
        // The clamp comes before the narrowing to a byte: a result of 256 would otherwise become 0
        // and read false. Negative results read as 0.
        const auto plain = static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255));
        *truth = r.Negated() ? (plain == 0 ? 1 : 0) : plain;
        // The next offset depends on the record's size alone, so a false record is stepped over
        // just as a true one is.
        return IsConditionGroup(code) ? EcGroupEnd(r) : at + EventConditionBytes(code);
    }
    // Returning the same offset is the sign for an unknown code. EcWalkBody relies on it to stop,
    // and the truth stays 0 even for a negated record.
    return at;
}

bool EvaluateConditionList(std::span<const std::uint8_t> set, std::int64_t at) {
    // A negative offset means that the entry has no such list, which reads false and not true.
    if (at < 0) return false;
    // Only the record at the offset is evaluated; a list of several conditions has to be wrapped
    // in a group. A plain result above 1 also counts as true.
    std::uint8_t truth = 0;
    (void)StepEventCondition(set, at, &truth);
    return truth != 0;
}

std::array<std::int32_t, kEventConditionSteppers> EventConditionStepperCodes() {
    std::array<std::int32_t, kEventConditionSteppers> codes{};
    std::size_t n = 0;
    // The table's 135 codes come first and five more follow, so the returned array needs room for
    // at least 140. Adding a row to EcKinds means raising kEventConditionSteppers with it.
    for (const EcKind& kind : EcKinds()) codes[n++] = kind.code;
    // The table's unreached slots.
    for (const std::int32_t code : {490, 925, 925, 1070, 540}) codes[n++] = code;
    return codes;
}

// Brings each stored figure into its valid range, so that a script sees the same limits whatever
// the record holds. The upper limits differ by kind: soldiers stop at 100000, civilians at
// 1000000.
std::int64_t ReadCityValue(CityValueKind kind, const CCity* c) {
    if (c == nullptr) return 0;
    switch (kind) {
        case CityValueKind::kGold: return EcClampCity(c->kin, 1000000);
        case CityValueKind::kFood: return EcClampCity(c->hyourou, 1000000);
        case CityValueKind::kSoldiers: return EcClampCity(c->heiJinkou, 100000);
        case CityValueKind::kCivilians: return EcClampCity(c->tamiJinkou, 1000000);
        case CityValueKind::kWounded: return EcClampCity(c->fushouhei, 100000);
        case CityValueKind::kSupport: return std::min<std::int64_t>(c->minshin, 5000);
        case CityValueKind::kCommerce:
            // The city's own figure is capped before the towns' bonus is added, and the sum is
            // capped again: 9800 with a bonus of 400 gives 9999, not 10200. Agriculture works in
            // the same way.
            return EcClampCity(std::int64_t{std::min<int>(c->shougyou, 9999)} + GetCityTownShougyouBonus(c), 9999);
        case CityValueKind::kAgriculture:
            return EcClampCity(std::int64_t{std::min<int>(c->nougyou, 9999)} + GetCityTownNougyouBonus(c), 9999);
        case CityValueKind::kCulture: return std::min<std::int64_t>(c->bunka, 9999);
        case CityValueKind::kSpearTraining: return std::min<std::int64_t>(c->yariJukuren, 3000);
        case CityValueKind::kCavalryTraining: return std::min<std::int64_t>(c->kibaJukuren, 3000);
        case CityValueKind::kBowTraining: return std::min<std::int64_t>(c->yumiJukuren, 3000);
        case CityValueKind::kDurability: return EcDurability(c);
        // Levels 0 to 3 are valid; a larger stored value reads as -1, below each real level.
        case CityValueKind::kProsperity: return c->hanei >= 4 ? -1 : c->hanei;
    }
    return 0;
}

CityValue GetCityValue(CityValueKind kind, int cityId) {
    // An id out of range gives an empty CityValue and not one marked valid, so that EcForceValue
    // can tell a city that is not there from one whose figure is 0.
    if (cityId < 0 || cityId >= CCity::kCount) return {};
    return CityValue{ReadCityValue(kind, FindCity(cityId)), true};
}

CityValue SumForceCityValue(CityValueKind kind, const CForce* force, std::uint32_t scope) {
    if (force == nullptr) return {};
    switch (scope) {
        case 0: {
            // Scope 0 reads the city of the player's own officer, and it gives no value when the
            // force asked about is the player's.
            if (GetPlayerForceId() == EcForceId(force)) return {};
            const CBushou* p = GetPlayerBushou();
            return p == nullptr ? CityValue{} : GetCityValue(kind, ReadCityId(p->cityId));
        }
        case 1: {
            const CBushou* ruler = EcOfficer(force->GetRulerId());
            // Scope 1 stands or falls with the ruler: without one, or with no valid city in his
            // record, there is no value to compare.
            return ruler == nullptr ? CityValue{} : GetCityValue(kind, ReadCityId(ruler->cityId));
        }
        case 2: {
            std::int64_t sum = 0;
            // Scope 2 adds up the capped figures of the single cities, so the sum may exceed the
            // limit of one city. A force without cities gives a valid 0, which is compared.
            for (const CCity* c : EcForceCities(force)) sum += ReadCityValue(kind, c);
            return CityValue{sum, true};
        }
        // An unknown scope is compared as 0 and does not fail the record by itself.
        default: return CityValue{0, true};
    }
}

bool IsEventConditionBuilt(std::int32_t code) {
    const auto& kinds = EcKinds();
    const auto it = std::find_if(kinds.begin(), kinds.end(), [code](const EcKind& k) { return k.code == code; });
    // Being in the table is not enough; a row whose function is null is stepped over by
    // StepEventCondition but tests nothing.
    return it != kinds.end() && it->evaluate != nullptr;
}
