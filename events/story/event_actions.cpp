// The entry actions of the event scripts (event_conditions.h).
#include <algorithm>
#include <array>
#include <cstring>

#include "app/field_operate.h"
#include "data/bushou.h"
#include "data/bushou_behavior.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "data/player.h"
#include "data/story_fields.h"
#include "events/story/event_census.h"
#include "events/story/event_conditions.h"
#include "events/story/event_manager.h"
#include "events/story/event_operands.h"
#include "events/story/event_records.h"
#include "events/story/event_runner.h"
#include "events/story/event_state.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_merit.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "setup/hero_story.h"
#include "turn/quest_fields.h"

namespace {

// Upper limits used when the player's money (kind 2000) and his quest's amount (kind 2010) are
// copied into event values.
constexpr std::int64_t kActionMoneyCap = 500000;
constexpr std::int64_t kActionGoalCap = 5000000;
// The most gold or food that kinds 990 and 991 leave in a city.
constexpr int kActionStockMax = 1000000;
// Compared with the operand read as unsigned, so a negative year counts as too large and is
// refused.
constexpr int kActionYearMax = 350;
// Script numbers run from 0 to 599 for kind 1600 and for the behavior parameter checked by kind
// 1620.
constexpr int kActionScripts = 600;
constexpr int kHeroFailMessageA = 32032;
constexpr int kHeroFailMessageB = 32033;

using EaRecord = EventRecordView;

GameStateBlock& EaState() { return GetGameData().state; }
// Operands lie four apart behind the code at 0. One that does not resolve gives null, which the
// kinds using it have to test for.
CBushou* EaOfficer(const EaRecord& r, int at) {
    const int id = ResolveConditionOfficer(r.U(at));
    return id < 0 ? nullptr : FindBushou(id);
}
CCity* EaCity(const EaRecord& r, int at) {
    const int id = ResolveEventCity(r.U(at));
    return id < 0 ? nullptr : FindCity(id);
}

// The bit groups of the command-enable set: the bits each group sets and clears.
struct EaBitGroup {
    int first;
    int last;
    // One more bit, outside first to last, that is set with the group. Clearing the group does not
    // touch it.
    int extraSet;   // -1 none
    int lastClear;  // the clearing's last bit
};
// A row's position is its operand minus 100, so inserting or moving a row would change what
// existing scripts mean. Rows 10 and 11 share bit 66: operand 110 sets it along with 49 to 58, and
// clearing 111 clears it along with 59 to 65. Rows 16 and 17 split the bits of row 2 into 6 to 7
// and 8 to 11.
constexpr std::array<EaBitGroup, 18> kEaBitGroups{{
    {0, 2, -1, 2},     {3, 5, -1, 5},     {6, 11, -1, 11},   {12, 18, -1, 18}, {19, 21, -1, 21}, {22, 28, -1, 28},
    {29, 32, -1, 32},  {33, 35, -1, 35},  {36, 37, -1, 37},  {40, 48, -1, 48}, {49, 58, 66, 58}, {59, 65, -1, 66},
    {67, 68, -1, 68},  {69, 70, -1, 70},  {80, 86, -1, 85},  {90, 91, -1, 91}, {6, 7, -1, 7},    {8, 11, -1, 11},
}};
constexpr std::uint32_t kEaFirstGroup = 100;

// An operand below 100 names one bit, 100 to 117 name a group, and anything higher is ignored.
void EaCommandBits(std::uint32_t n, bool on) {
    GameStateBlock& s = EaState();
    if (n < 100) {
        SetStoryBit(s, kStoryCommandEnableSet, static_cast<int>(n), on);
        return;
    }
    if (n < kEaFirstGroup || n >= kEaFirstGroup + kEaBitGroups.size()) return;
    const EaBitGroup& g = kEaBitGroups[n - kEaFirstGroup];
    // Setting and clearing may end at different bits: operand 114 sets 80 to 86 but clears only 80
    // to 85.
    for (int b = g.first; b <= (on ? g.last : g.lastClear); ++b) SetStoryBit(s, kStoryCommandEnableSet, b, on);
    if (on && g.extraSet >= 0) SetStoryBit(s, kStoryCommandEnableSet, g.extraSet, true);
}

// A joins the force of B: into the corps of its ruler, at the city of that corps's leader.
void EaJoinForceOf(CBushou* a, const CBushou* b, std::uint32_t state, std::uint32_t value) {
    // Only states 0 to 7 are accepted. The lookups go from B to his force, its ruler, the ruler's
    // corps and that corps's leader, and if no leader is found nothing has been moved yet.
    if (a == nullptr || b == nullptr || state > 7) return;
    const CForce* force = FindBushouForce(b);
    const CBushou* ruler = force == nullptr ? nullptr : FindBushou(force->GetRulerId());
    const CGundan* corps = FindBushouGundan(ruler);
    const CBushou* leader = corps == nullptr ? nullptr : FindBushou(ReadBushouId(corps->leaderId));
    if (leader == nullptr) return;
    MoveBushouToGundan(ReadOwnBushouId(a), ReadGundanId(ruler->gundanId), ReadCityId(leader->presentCityId),
                       static_cast<int>(state), value != 0, false, false, false);
}

// Takes 64 bits so that callers can add 32-bit counts and operands without wrapping before the
// range is tested. Whether the script started is not reported back.
void EaStartScript(std::int64_t n) {
    if (n >= 0 && n <= INT32_MAX) (void)StartCommandScript(static_cast<int>(n));
}

// Moves the whole stock of one kind. The source is set to 0 before the target is credited, and
// naming the same city twice changes nothing.
void EaMoveStock(CCity* from, CCity* to, bool gold) {
    if (from == nullptr || to == nullptr || from == to) return;
    if (gold) {
        const int amount = from->kin;
        from->kin = 0;
        (void)to->AddGold(amount);
    } else {
        const int amount = from->hyourou;
        from->hyourou = 0;
        (void)to->AddFood(amount);
    }
}

// Guards kinds 1730 to 1750, which do nothing in other scenarios.
bool EaHeroScenario() { return IsHeroScenario(GetGameData().state.scenarioNo); }

using EaPerform = void (*)(const EaRecord&);
// Pairs an action code with the function that carries it out. The function returns nothing, so a
// kind that refuses its operands looks to the stepper just like one that acted.
struct EaKind {
    std::int32_t code;
    EaPerform perform;
};

// The codes are all different, so the order of the rows does not affect the lookup. The size must
// equal the number of rows: with one row too few, the array would end in an entry of code 0 with a
// null function, and the listed codes would gain a false 0.
const std::array<EaKind, 38>& EaKinds() {
    static const std::array<EaKind, 38> kinds{{
        {0,
         [](const EaRecord& r) {
             // The operand at 8 picks the work: 0 sets the switch, 1 clears it, 2 loads a counter
             // with the operand at 12.
             switch (r.U(8)) {
                 case 0: SetEventSwitch(r.I(4), 1); break;
                 case 1: SetEventSwitch(r.I(4), 0); break;
                 case 2: SetEventCounter(r.I(4), r.I(12)); break;
                 default: break;
             }
         }},
        {10,
         [](const EaRecord& r) {
             // Mode 0 stores the value and mode 1 adds to it; other modes leave it alone.
             if (r.U(12) == 0) SetEventValue(r.I(4), r.I(8));
             if (r.U(12) == 1) AddEventValue(r.I(4), r.I(8));
         }},
        {20, [](const EaRecord& r) { SetEventMark(r.I(4), static_cast<int>(r.U(8) & 0xFF)); }},
        {30,
         [](const EaRecord& r) {
             // Works only while an entry is running and a slot is active. The unsigned test limits
             // the operand to 0 to 255, so negative ones are refused too.
             const EventRunner* runner = GetEventRunner();
             EventSlotState* slot = GetActiveEventSlot();
             if (runner == nullptr || runner->run.entry == nullptr || slot == nullptr || r.U(4) >= 256) return;
             // When the queue is full the new request is dropped and the waiting ones keep their
             // places.
             if (slot->rearmQueue.size() >= kRearmQueueLimit) return;
             // The operand is relative to the running entry: with an idBase of 1000, operand 5
             // queues 1005.
             slot->rearmQueue.push_back(runner->run.entry->idBase + r.I(4));
         }},
        {100,
         [](const EaRecord& r) {
             // The context's scripts are numbered in consecutive runs of countA, countB and
             // countC. This kind starts one from the second run: with countA 10 and countB 4,
             // operand 3 starts script 13 and operand 4 starts none.
             const EventContext* c = GetEventContext();
             if (c != nullptr && r.U(4) < c->countB) EaStartScript(std::int64_t{c->countA} + r.U(4));
         }},
        {110,
         [](const EaRecord& r) {
             // The same for the third run, which begins after the first two: with countA 10 and
             // countB 4, operand 0 starts script 14.
             const EventContext* c = GetEventContext();
             if (c != nullptr && r.U(4) < c->countC) EaStartScript(std::int64_t{c->countA} + c->countB + r.U(4));
         }},
        {600, [](const EaRecord& r) { EaJoinForceOf(EaOfficer(r, 4), EaOfficer(r, 8), r.U(12), r.U(16)); }},
        {630,
         [](const EaRecord& r) {
             // Writes the officer's state and city directly instead of going through
             // MoveBushouToGundan, so his corps stays as it was. The city's lists are rebuilt
             // last, once both fields hold their new values.
             CBushou* b = EaOfficer(r, 4);
             CCity* c = EaCity(r, 8);
             if (b == nullptr || c == nullptr) return;
             b->state = 2;
             b->cityId = c->id;
             RebuildCityLists(c);
         }},
        {640,
         [](const EaRecord& r) {
             CBushou* b = EaOfficer(r, 4);
             CCity* c = EaCity(r, 8);
             // Only a move within the officer's own corps is made: a city of another corps, or the
             // one he is already in, ends the action. His corps and state are handed on unchanged.
             if (b == nullptr || c == nullptr || b->cityId == c->id || c->gundanId != b->gundanId) return;
             MoveBushouToGundan(ReadOwnBushouId(b), ReadGundanId(b->gundanId), ReadCityId(c->id), b->state, false, false,
                                false, false);
         }},
        {650,
         [](const EaRecord& r) {
             CBushou* b = EaOfficer(r, 4);
             // A year above 350 is refused, not clamped, and the old one stays.
             if (b != nullptr && r.U(8) <= kActionYearMax) b->thirdYear = static_cast<std::uint16_t>(r.U(8));
         }},
        {660,
         [](const EaRecord& r) {
             CBushou* b = EaOfficer(r, 4);
             if (b != nullptr && r.U(8) <= kActionYearMax) b->secondYear = static_cast<std::uint16_t>(r.U(8));
         }},
        {750,
         [](const EaRecord& r) {
             const CBushou* a = EaOfficer(r, 4);
             const CBushou* b = EaOfficer(r, 8);
             const CForce* fa = FindBushouForce(a);
             // The officer at 8 serves only as a condition: the first officer joins the force of
             // the one at 12 if he and the officer at 8 now serve the same force. Testing for null
             // first keeps two officers without a force from counting as sharing one.
             if (fa == nullptr || fa != FindBushouForce(b)) return;
             EaJoinForceOf(EaOfficer(r, 4), EaOfficer(r, 12), r.U(16), r.U(20));
         }},
        {874,
         [](const EaRecord& r) {
             CBushou* b = EaOfficer(r, 4);
             if (b != nullptr) AddBushouKouseki(b, r.I(8), true, true, true, true, true);
         }},
        {986,
         [](const EaRecord& r) {
             CCity* c = EaCity(r, 4);
             if (c == nullptr) return;
             const std::int64_t own = std::min<std::int64_t>(std::int64_t{c->shougyou} + GetCityTownShougyouBonus(c), 9999);
             // Added in 64 bits, as the operand may be any 32-bit number and the sum must not
             // overflow before it is limited.
             const std::int64_t v = std::min<std::int64_t>(GetCityShougyouLimit(c), own + r.I(8));
             // The lower bound keeps a large loss from wrapping in the 16-bit field: 550 with a
             // change of -700 is stored as 0.
             c->shougyou = static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 9999));
         }},
        {987,
         [](const EaRecord& r) {
             CCity* c = EaCity(r, 4);
             if (c == nullptr) return;
             const std::int64_t own = std::min<std::int64_t>(std::int64_t{c->nougyou} + GetCityTownNougyouBonus(c), 9999);
             // Follows the steps of kind 986, with the limit for nougyou.
             const std::int64_t v = std::min<std::int64_t>(GetCityNougyouLimit(c), own + r.I(8));
             c->nougyou = static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 9999));
         }},
        {990,
         [](const EaRecord& r) {
             // The sum is limited, not refused: 900000 gold with 200000 more is stored as 1000000,
             // and a loss larger than the stock leaves 0.
             if (CCity* c = EaCity(r, 4))
                 c->kin = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{c->kin} + r.I(8), 0, kActionStockMax));
         }},
        {991,
         [](const EaRecord& r) {
             if (CCity* c = EaCity(r, 4))
                 c->hyourou =
                     static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{c->hyourou} + r.I(8), 0, kActionStockMax));
         }},
        {993, [](const EaRecord& r) { EaMoveStock(EaCity(r, 4), EaCity(r, 8), true); }},
        {994, [](const EaRecord& r) { EaMoveStock(EaCity(r, 4), EaCity(r, 8), false); }},
        {1295,
         [](const EaRecord& r) {
             const int a = ResolveEventForce(r.U(4));
             const int b = ResolveEventForce(r.U(8));
             CForce* fa = a < 0 ? nullptr : FindForce(a);
             if (fa == nullptr || b < 0 || a == b) return;
             // The old value counts as 10 at most before the change is added, so a stored 15 with
             // a change of -3 becomes 7, not 12. Only the first force's value towards the second
             // is written.
             const std::int64_t v = std::int64_t{std::min(fa->GetDiploValue3(static_cast<unsigned>(b)), 10)} + r.I(12);
             (void)fa->SetDiploValue3(static_cast<unsigned>(b), static_cast<int>(std::clamp<std::int64_t>(v, 0, 10)));
         }},
        {1600,
         [](const EaRecord& r) {
             // The operand is the script's own number here, not an offset into the context's runs
             // as in kinds 100 and 110.
             if (r.U(4) < kActionScripts) EaStartScript(r.U(4));
         }},
        {1610,
         [](const EaRecord& r) {
             // An officer that does not resolve leaves the slot as it was.
             const int id = ResolveConditionOfficer(r.U(4));
             // The unsigned test also rejects negative slots, so the same operand read as signed
             // is a slot in range.
             if (id >= 0 && r.U(8) < static_cast<std::uint32_t>(kEventOfficerSlotCount)) SetEventContextSlot(r.I(8), id);
         }},
        {1630,
         [](const EaRecord& r) {
             // The officers of the player's current quest: 0 the one it sends him to, 1 its giver.
             if (r.U(8) >= static_cast<std::uint32_t>(kEventOfficerSlotCount) || r.U(4) > 1) return;
             CPlayer& player = GetGameData().player;
             // Whatever ReadBushouId returns goes into the slot, without the test that kind 1610
             // makes.
             const int id = ReadBushouId(r.U(4) == 0 ? quest_fields::QuestTargetOfficer(player) : quest_fields::QuestGiver(player));
             SetEventContextSlot(r.I(8), id);
         }},
        {1620,
         [](const EaRecord& r) {
             CPlayer& player = GetGameData().player;
             // Operand 0 withdraws the request and needs neither a context nor an officer.
             if (r.U(4) == 0) {
                 player.requestFlag = 0;
                 return;
             }
             const EventContext* c = GetEventContext();
             const std::uint32_t index = r.U(8);
             if (c == nullptr || index > 11) return;
             const CBushou* b = FindBushou(ResolveEventOfficer(c->officerSlots, index));
             // The way leads from the context slot to its officer and on to his behavior record; a
             // break anywhere along it leaves the request flag unchanged.
             const int action = b == nullptr ? -1 : ReadRecordId(b->behaviorId, CBushouBehavior::kCount);
             if (action < 0) return;
             CBushouBehavior& behavior = GetGameData().bushouBehaviors[static_cast<std::size_t>(action)];
             // The parameter is brought into 0 to 599 before the flag is raised, so the flag set
             // here does not go with a script number out of range: 700 becomes 0.
             if (behavior.paramWord[0] < 0 || behavior.paramWord[0] >= kActionScripts) behavior.paramWord[0] = 0;
             player.requestFlag = static_cast<std::uint8_t>(r.U(4) & 0xFF);
         }},
        {2000,
         [](const EaRecord& r) {
             // Limited in 64 bits before the narrowing to int, so the event value lies between 0
             // and 500000.
             SetEventValue(r.I(4), static_cast<int>(std::clamp<std::int64_t>(GetGameData().player.money, 0, kActionMoneyCap)));
         }},
        {2010,
         [](const EaRecord& r) {
             // Limited only from above: an amount of 6000000 is stored as 5000000.
             const std::int64_t goal = std::min<std::int64_t>(quest_fields::QuestAmount(GetGameData().player), kActionGoalCap);
             SetEventValue(r.I(4), static_cast<int>(goal));
         }},
        {2020,
         [](const EaRecord&) {
             // The strategy loop is paused and the refresh count restarted before the city window
             // is shown.
             StrategyLoopMode = kLoopPaused;
             CStrategyWinMgr& screen = GetStrategyWinMgr();
             screen.cityInfoRefresh = 1;
             screen.cityInfoRefreshCounter = 0;
             screen.ShowCityInfoWin(true);
         }},
        {1700, [](const EaRecord& r) { SetScenarioSwitch(EaState(), r.I(4), r.U(8) != 0); }},
        {1710, [](const EaRecord& r) { EaCommandBits(r.U(4), true); }},
        {1720, [](const EaRecord& r) { EaCommandBits(r.U(4), false); }},
        {1760, [](const EaRecord& r) { SetStoryBit(EaState(), kStoryForceSet, r.I(4), true); }},
        {1770, [](const EaRecord& r) { SetStoryBit(EaState(), kStoryForceSet, r.I(4), false); }},
        {1790, [](const EaRecord& r) { SetGameSwitch(EaState(), 1, static_cast<int>(r.U(4) & 0xFF)); }},
        {1800, [](const EaRecord& r) { SetGameSwitch(EaState(), 2, static_cast<int>(r.U(4) & 0xFF)); }},
        {1780, [](const EaRecord& r) { SetGameSwitch(EaState(), 0, static_cast<int>(r.U(4) & 0xFF)); }},
        {1730,
         [](const EaRecord&) {
             if (EaHeroScenario()) CompleteHeroScenario();
         }},
        {1740,
         [](const EaRecord&) {
             if (EaHeroScenario()) FailHeroScenario(kHeroFailMessageA);
         }},
        {1750,
         [](const EaRecord&) {
             if (EaHeroScenario()) FailHeroScenario(kHeroFailMessageB);
         }},
    }};
    return kinds;
}

}  // namespace

// Looks up the code at the record's start, performs it and returns the position of the next
// record. An unknown code leaves handled false and returns at unchanged, so a caller that loops
// must test handled or it would read the same record again.
std::int64_t StepEventEntryAction(std::span<const std::uint8_t> set, std::int64_t at, bool* handled) {
    *handled = false;
    const EaRecord r{set, at};
    const std::int32_t code = r.I(0);
    for (const EaKind& kind : EaKinds()) {
        if (kind.code != code) continue;
        kind.perform(r);
        *handled = true;
        // The length depends on the code alone, so the script moves on even when the kind refused
        // its operands.
        return at + EventActionBytes(code);
    }
    return at;
}

// Holds the 38 kinds plus the repeated 991, which makes 39. The index is not checked against the
// size, so a new kind needs this array, its return type and the table enlarged together.
std::array<std::int32_t, 39> EventEntryActionStepperCodes() {
    std::array<std::int32_t, 39> codes{};
    std::size_t n = 0;
    for (const EaKind& kind : EaKinds()) {
        codes[n++] = kind.code;
        // The second kind under 991 follows the first and is never reached.
        if (kind.code == 991) codes[n++] = 991;
    }
    return codes;
}

// Answers from the table itself, so it agrees with what StepEventEntryAction will handle.
bool IsEntryActionBuilt(std::int32_t code) {
    const auto& kinds = EaKinds();
    return std::any_of(kinds.begin(), kinds.end(), [code](const EaKind& k) { return k.code == code; });
}
