// The commands that steer a script: the end, the jumps and the tests that choose one of two
// blocks. They change nothing but the runner's current block.
#include <array>

#include <algorithm>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "data/game.h"
#include "data/item.h"
#include "data/player.h"
#include "data/story_fields.h"
#include "events/commands/command_families.h"
#include "events/story/event_compare.h"
#include "events/story/event_manager.h"
#include "events/story/event_operands.h"
#include "events/story/event_state.h"
#include "rules/bonds.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_relations.h"
#include "rules/city_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "turn/quest_fields.h"

namespace {

// Bits 0-31 can be tested; the bound also keeps the shift in FlowFlagTest defined.
constexpr int kFlowFlagBits = 32;
// Quest ids below this count as a quest in progress.
constexpr int kFlowQuestNone = 100;
constexpr std::int32_t kFlowPurseCap = 500000;
constexpr std::int32_t kFlowQuestAmountCap = 5000000;

// The number is stored as it stands, without a comparison to blockCount; -1 becomes 4294967295.
void FlowJumpTo(EventCommandScope& s, std::int32_t block) { s.runner.currentBlock = static_cast<std::uint32_t>(block); }
// Stores a block in both cases, so a test that ends here never leaves the current block number
// untouched by choice of outcome.
void FlowBranch(EventCommandScope& s, bool holds, std::int32_t t, std::int32_t f) { FlowJumpTo(s, holds ? t : f); }

// A variable number out of range reads as 0, so a test on it still compares, with 0 as the value.
std::int32_t FlowVariable(const EventCommandScope& s, std::int32_t var) {
    return var >= 0 && var < EventContext::kVariables ? s.context.variables[static_cast<std::size_t>(var)] : 0;
}

// Block numbers run below blockCount, so this value means that no block is left. The dispatcher
// stores the same for an unknown code.
void FlowEnd(const EventCommand&, EventCommandScope& s) { s.runner.currentBlock = s.runner.blockCount; }
void FlowJump(const EventCommand& r, EventCommandScope& s) { FlowJumpTo(s, r.Operand(0)); }

void FlowFlagTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t bit = r.Operand(0);
    // The range check comes before the shift. With flags 6 (binary 110), bit 1 takes the block of
    // operand 1 and bit 0 that of operand 2.
    FlowBranch(s, bit >= 0 && bit < kFlowFlagBits && (s.context.flags >> bit & 1u) != 0, r.Operand(1), r.Operand(2));
}

void FlowVariableTest(const EventCommand& r, EventCommandScope& s) {
    FlowBranch(s, CompareEventValues(FlowVariable(s, r.Operand(0)), r.Operand(1), r.Operand(2)), r.Operand(3), r.Operand(4));
}

void FlowThreeWay(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t v = FlowVariable(s, r.Operand(0));
    // Values 0, 1 and 2 pick operands 1, 2 and 3. Another value leaves the current block as it is,
    // unlike the two-way tests, which store a block either way.
    if (v >= 0 && v <= 2) FlowJumpTo(s, r.Operand(1 + v));
}

void FlowSkipJump(const EventCommand& r, EventCommandScope& s) {
    // There is no second block: with the bit clear, the runner's block stays unchanged.
    if ((s.context.flags2 & EventContext::kSkipBit) != 0) FlowJumpTo(s, r.Operand(0));
}

// Operand 3 chooses what is compared: 0 the year and month together, 1 the year alone, 2 the month
// alone. Operand 0 is the comparison, and operands 4 and 5 are the blocks for true and false.
void FlowDateTest(const EventCommand& r, EventCommandScope& s) {
    const CGame& game = GetGameData();
    const int year = game.GetYear();
    const int month = game.GetMonth();
    std::int64_t left = 0;
    std::int64_t right = 0;
    switch (r.Operand(3)) {
        case 0:
            // A year weighs 14, more than the twelve months, so the year decides first: year 201
            // month 1 gives 2815, above 2812 for year 200 month 12. The 64-bit product keeps a
            // large operand from overflowing. GetMonth() is raised by one to match the operand's
            // count.
            left = std::int64_t{year} * 14 + month + 1;
            right = std::int64_t{r.Operand(1)} * 14 + r.Operand(2);
            break;
        case 1:
            left = year;
            right = r.Operand(1);
            break;
        case 2:
            left = month + 1;
            right = r.Operand(2);
            break;
        // An unknown mode goes straight to the false block, without looking at the comparison
        // code.
        default: FlowJumpTo(s, r.Operand(5)); return;
    }
    const std::int32_t op = r.Operand(0);
    // Codes 0 to 4 mean less, at most, equal, at least and greater; another code makes the test
    // fail.
    const bool holds = (op == 0 && left < right) || (op == 1 && left <= right) || (op == 2 && left == right) ||
                       (op == 3 && left >= right) || (op == 4 && left > right);
    FlowBranch(s, holds, r.Operand(4), r.Operand(5));
}

// The player's quest in progress, or 100 and more for none.
int FlowPlayerQuest() { return quest_fields::QuestId(GetGameData().player); }

void FlowQuestTest(const EventCommand& r, EventCommandScope& s) {
    FlowBranch(s, FlowPlayerQuest() < kFlowQuestNone, r.Operand(0), r.Operand(1));
}

// Holds when the player has a quest and his money covers its amount. Without a quest the test
// fails, whatever the purse holds.
void FlowQuestPaidTest(const EventCommand& r, EventCommandScope& s) {
    CPlayer& p = GetGameData().player;
    bool holds = false;
    if (FlowPlayerQuest() < kFlowQuestNone) {
        // Read as signed 32 bits, an amount with the top bit set turns negative and counts as 0
        // due.
        const std::int64_t amount = static_cast<std::int32_t>(quest_fields::QuestAmount(p));
        const std::int64_t due = amount < 0 ? 0 : (amount > kFlowQuestAmountCap ? kFlowQuestAmountCap : amount);
        const std::int32_t purse = p.GetMoney();
        // The purse is held to 0-500000 before the comparison, so a negative purse still meets an
        // amount of 0.
        holds = std::int64_t{purse < 0 ? 0 : (purse > kFlowPurseCap ? kFlowPurseCap : purse)} >= due;
    }
    FlowBranch(s, holds, r.Operand(0), r.Operand(1));
}

void FlowCounterTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t n = r.Operand(0);
    // The index check must come first, as it guards the call. A bad index fails the test outright,
    // whereas FlowVariable would supply 0 and let the comparison decide.
    const bool holds = n >= 0 && n < 64 && CompareEventValues(GetEventCounter(n), r.Operand(1), r.Operand(2));
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}

void FlowMarkTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t n = r.Operand(0);
    // Any nonzero mark counts as set; an index outside 0-31 counts as not set.
    FlowBranch(s, n >= 0 && n < 32 && GetEventMark(n) != 0, r.Operand(1), r.Operand(2));
}

void FlowValueTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t n = r.Operand(0);
    const bool holds = n >= 0 && n < 32 && CompareEventValues(GetEventValue(n), r.Operand(1), r.Operand(2));
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}


// Gives the operand's bits unsigned, the form handed to the resolvers; the plain signed operand
// serves for modes, values and block numbers.
std::uint32_t FlowWord(const EventCommand& r, int n) { return static_cast<std::uint32_t>(r.Operand(n)); }

// The officer an operand names, or null.
const CBushou* FlowOfficer(const EventCommand& r, const EventCommandScope& s, int n) {
    return FindBushou(ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, n)));
}

// Compares the officer behind operand 0 with the one behind operand 1. The two operands go through
// different resolvers, so they can't be swapped freely.
void FlowSlotTest(const EventCommand& r, EventCommandScope& s) {
    const int held = ResolveEventOfficer(s.context.officerSlots, FlowWord(r, 0));
    const int named = ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, 1));
    // Negative results are folded to -1, so two operands that both name nobody count as equal.
    FlowBranch(s, (held < 0 ? -1 : held) == (named < 0 ? -1 : named), r.Operand(2), r.Operand(3));
}

// The officer's force through his corps, -1 for none.
int FlowForceOf(const CBushou& o) { return GetBushouForceId(&o); }

// Tests up to four conditions on an officer: state, force, city and post. Operand 1 selects the
// mode: nonzero needs one condition to hold, zero needs all the given ones. With no condition
// given, the first mode fails and the second succeeds. An unknown officer takes the false block.
void FlowOfficerTest(const EventCommand& r, EventCommandScope& s) {
    const CBushou* o = FlowOfficer(r, s, 0);
    if (o == nullptr) {
        FlowJumpTo(s, r.Operand(7));
        return;
    }
    const std::int32_t state = r.Operand(2);
    const int force = ResolveEventForce(FlowWord(r, 3));
    const int city = ResolveEventCity(FlowWord(r, 4));
    const std::int32_t post = r.Operand(5);
    // A value outside its range means the condition isn't asked. State -1 with city 5 in the mode
    // for all tests the city alone.
    const bool stateGiven = state >= 0 && state <= 7;
    const bool forceGiven = force >= 0;
    const bool cityGiven = city >= 0;
    const bool postGiven = post >= 0 && post <= 19;
    const bool stateHolds = stateGiven && state == o->state;
    const bool forceHolds = forceGiven && force == FlowForceOf(*o);
    const bool cityHolds = cityGiven && city == o->GetCityId();
    const bool postHolds = postGiven && post == o->post;
    bool holds = false;
    if (r.Operand(1) != 0) {
        holds = stateHolds || forceHolds || cityHolds || postHolds;
    } else if (FlowWord(r, 3) == kOperandPlayerForce && !forceGiven) {
        holds = false;
    } else {
        holds = (!stateGiven || stateHolds) && (!forceGiven || forceHolds) && (!cityGiven || cityHolds) &&
                (!postGiven || postHolds);
    }
    FlowBranch(s, holds, r.Operand(6), r.Operand(7));
}

// Operand 3 asks for an owned city with 0 and an unowned one with 1; other values ask nothing.
// Operand 1 nonzero accepts one matching condition, zero rejects on one that is broken. An unknown
// city takes the false block.
void FlowCityOwnerTest(const EventCommand& r, EventCommandScope& s) {
    const CCity* city = FindCity(ResolveEventCity(FlowWord(r, 0)));
    if (city == nullptr) {
        FlowJumpTo(s, r.Operand(5));
        return;
    }
    const int owner = GetCityForceId(city);
    const int force = ResolveEventForce(FlowWord(r, 2));
    const std::int32_t ownership = r.Operand(3);
    bool holds = false;
    if (r.Operand(1) != 0) {
        // A force is compared only when it resolved, so a negative force can't match the negative
        // owner of an unowned city.
        holds = (force >= 0 && force == owner) || (ownership == 0 && owner >= 0) || (ownership == 1 && owner < 0);
    } else {
        holds = !((force >= 0 && force != owner) || (ownership == 0 && owner < 0) || (ownership == 1 && owner >= 0));
    }
    FlowBranch(s, holds, r.Operand(4), r.Operand(5));
}

// Operand 2 asks for a force with a ruler (0) or without one (1). The city must belong to the
// force and the officer must be its ruler. Operand 1 nonzero needs one of these, zero all that are
// given; an unknown force takes the false block.
void FlowForceTest(const EventCommand& r, EventCommandScope& s) {
    const int forceId = ResolveEventForce(FlowWord(r, 0));
    const CForce* force = FindForce(forceId);
    if (force == nullptr) {
        FlowJumpTo(s, r.Operand(6));
        return;
    }
    const int ruler = force->GetRulerId();
    const bool hasRuler = ruler >= 0;
    const std::int32_t kind = r.Operand(2);
    const int cityId = ResolveEventCity(FlowWord(r, 3));
    const CCity* city = FindCity(cityId);
    const int officer = ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, 4));
    // Needed because an officer who wasn't found could otherwise equal the negative ruler id of a
    // force without a ruler.
    const bool officerValid = FindBushou(officer) != nullptr;
    const bool owned = city != nullptr && GetCityForceId(city) == forceId;
    bool holds = false;
    if (r.Operand(1) != 0) {
        holds = (kind == 0 && hasRuler) || (kind == 1 && !hasRuler) || owned || (officerValid && officer == ruler);
    } else if ((kind == 0 && !hasRuler) || (kind == 1 && hasRuler)) {
        holds = false;
    } else {
        // A city or officer that wasn't found drops out here, while in the other mode it simply
        // can't make the test hold.
        holds = (city == nullptr || owned) && (!officerValid || officer == ruler);
    }
    FlowBranch(s, holds, r.Operand(5), r.Operand(6));
}

// A city value of the compare command, kind 0-11; false for another kind.
bool FlowCityValue(const CCity& c, std::int32_t kind, std::int32_t* value) {
    constexpr std::int32_t kValueCap = 9999;
    constexpr std::int32_t kSupportCap = 5000;
    constexpr std::int32_t kLevels = 4;
    switch (kind) {
        case 0: *value = std::min(GetCityShougyou(&c), kValueCap); return true;
        case 1: *value = std::min(GetCityNougyou(&c), kValueCap); return true;
        case 2: *value = std::min(GetCityBunka(&c), kValueCap); return true;
        case 3: *value = std::min(GetCityMinshin(&c), kSupportCap); return true;
        // Levels 0-3 pass through; a higher one becomes -1, which is still a value to compare, not
        // a failure.
        case 4: *value = c.hanei < kLevels ? c.hanei : -1; return true;
        // Stocks and soldiers are bounded on both sides, while the values of kinds 0-3 are only
        // capped from above.
        case 5: *value = std::clamp(c.kin, 0, CCity::kStockMax); return true;
        case 6: *value = std::clamp(c.hyourou, 0, CCity::kStockMax); return true;
        case 7: *value = std::clamp(c.heiJinkou, 0, CCity::kSoldierMax); return true;
        case 8: *value = std::clamp(c.fushouhei, 0, CCity::kSoldierMax); return true;
        case 9: *value = std::min<std::int32_t>(c.yariJukuren, CCity::kJukurenMax); return true;
        case 10: *value = std::min<std::int32_t>(c.kibaJukuren, CCity::kJukurenMax); return true;
        case 11: *value = std::min<std::int32_t>(c.yumiJukuren, CCity::kJukurenMax); return true;
        default: return false;
    }
}

void FlowCityValueTest(const EventCommand& r, EventCommandScope& s) {
    const CCity* city = FindCity(ResolveEventCity(FlowWord(r, 0)));
    std::int32_t value = 0;
    // The order matters: the city is dereferenced only once found, and the value is compared only
    // when the kind was known. An unknown city or kind therefore fails even if the comparison
    // would accept 0.
    const bool holds = city != nullptr && FlowCityValue(*city, r.Operand(1), &value) &&
                       CompareEventValues(value, r.Operand(2), r.Operand(3));
    FlowBranch(s, holds, r.Operand(4), r.Operand(5));
}

void FlowFamilyTest(const EventCommand& r, EventCommandScope& s) {
    const CBushou* a = FlowOfficer(r, s, 0);
    const CBushou* b = FlowOfficer(r, s, 1);
    // Both officers must exist before the relation is looked up; otherwise the false block is
    // taken.
    const bool holds = a != nullptr && b != nullptr && HasBushouRelationOfKind(a, b, r.Operand(2));
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}

// Rank ids 0-81 are ranks; 82 and above stand for no rank in the two rank tests.
constexpr int kFlowRanks = 82;

void FlowRankEqualTest(const EventCommand& r, EventCommandScope& s) {
    const CBushou* o = FlowOfficer(r, s, 0);
    // An id of 82 or more becomes -1, so a script asks for an officer without rank with -1. A
    // missing officer gets -1 too, which is why the next line checks the pointer again.
    const int rank = o == nullptr ? -1 : (o->rankId >= kFlowRanks ? -1 : o->rankId);
    FlowBranch(s, o != nullptr && rank == r.Operand(1), r.Operand(2), r.Operand(3));
}

void FlowBondTest(const EventCommand& r, EventCommandScope& s) {
    const CBushou* a = FlowOfficer(r, s, 0);
    const CBushou* b = FlowOfficer(r, s, 1);
    constexpr int kFlowBonds = 100;
    // The lambda runs only after both pointers have passed, so reading the two ids is sound.
    const bool holds = a != nullptr && b != nullptr && [&] {
        const int bond = GetBushouKizunaIdById(a->id, b->id);
        // Only bond ids 0-99 count as a bond; an id outside that range fails like no bond at all.
        return bond >= 0 && bond < kFlowBonds;
    }();
    FlowBranch(s, holds, r.Operand(2), r.Operand(3));
}

void FlowStorySetCTest(const EventCommand& r, EventCommandScope& s) {
    constexpr int kFlowStorySetC = 2;
    const std::int32_t bit = r.Operand(0);
    // The set number is fixed; the record supplies only the bit, which is checked against
    // kStorySetBits before the lookup.
    FlowBranch(s, bit >= 0 && bit < kStorySetBits && TestStoryBit(GetGameData().state, kFlowStorySetC, bit), r.Operand(1),
               r.Operand(2));
}

void FlowStateTest(const EventCommand& r, EventCommandScope& s) {
    constexpr int kFlowStates = 8;
    const CBushou* o = FlowOfficer(r, s, 0);
    // Operands 1-8 are one switch for each state, so state 3 reads operand 4. The bound on the
    // state must stay ahead of the read: state 8 would take operand 9, a block number, for a
    // switch.
    const bool holds = o != nullptr && o->state < kFlowStates && r.Operand(1 + o->state) != 0;
    FlowBranch(s, holds, r.Operand(9), r.Operand(10));
}

// Compares an officer's class by merit. The officer is operand 1 here and the class operand 0, the
// reverse of FlowRankCompareTest.
void FlowMeritClassTest(const EventCommand& r, EventCommandScope& s) {
    constexpr int kFlowNoClass = 9;
    constexpr int kFlowMeritCap = 60000;
    const CBushou* o = FlowOfficer(r, s, 1);
    bool holds = false;
    if (o != nullptr) {
        // Class 9 covers an officer without a force, a ruler, and a class outside 0-8. It is still
        // compared, so such an officer can satisfy the test.
        int c = kFlowNoClass;
        if (FlowForceOf(*o) >= 0 && !IsBushouRuler(o)) {
            // Merit is capped before the lookup: 70000 is classed as 60000.
            const int k = GetKaikyuuByKouseki(std::min<int>(o->merit, kFlowMeritCap));
            if (k >= 0 && k < kFlowNoClass) c = k;
        }
        holds = CompareEventValues(c, r.Operand(0), r.Operand(2));
    }
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}

void FlowRankCompareTest(const EventCommand& r, EventCommandScope& s) {
    const CBushou* o = FlowOfficer(r, s, 0);
    // Ids above 82 compare as 82, so officers without rank sit numerically above every rank here,
    // not at -1 as in FlowRankEqualTest.
    const bool holds = o != nullptr && CompareEventValues(std::min<int>(o->rankId, kFlowRanks), r.Operand(1), r.Operand(2));
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}

void FlowItemHolderTest(const EventCommand& r, EventCommandScope& s) {
    const int itemId = ResolveEventItem(FlowWord(r, 0));
    const CGame& game = GetGameData();
    bool holds = false;
    // The id indexes the item table directly, so both bounds are needed; an item outside it fails
    // the test.
    if (itemId >= 0 && itemId < static_cast<int>(game.items.size())) {
        const CItem& item = game.items[static_cast<std::size_t>(itemId)];
        const bool h = item.GetOwnerId() == ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, 2));
        const bool g = ReadForceId(item.holderPlace) == ResolveEventForce(FlowWord(r, 3));
        // Operand 1 is the mode: 0 needs both the owner and the force to match, 1 needs either,
        // and another value fails.
        holds = r.Operand(1) == 0 ? (h && g) : (r.Operand(1) == 1 && (h || g));
    }
    FlowBranch(s, holds, r.Operand(4), r.Operand(5));
}

// Holds when the officer serves one of two forces, operands 1 and 2, and is neither of the two
// officers excluded by operands 3 and 4.
void FlowServesTest(const EventCommand& r, EventCommandScope& s) {
    const int officer = ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, 0));
    const CBushou* o = FindBushou(officer);
    bool holds = false;
    if (o != nullptr && officer != ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, 3)) &&
        officer != ResolveCommandOfficer(s.context.officerSlots, FlowWord(r, 4))) {
        const int force = GetBushouForceIdById(static_cast<std::uint32_t>(officer));
        // The range check keeps an officer without a force from matching a force operand that
        // resolved to nothing. If he serves force 12 and the operands give 12 and -1, the test
        // holds.
        holds = force >= 0 && force < 60 &&
                (force == ResolveEventForce(FlowWord(r, 1)) || force == ResolveEventForce(FlowWord(r, 2)));
    }
    FlowBranch(s, holds, r.Operand(5), r.Operand(6));
}

// A handler may read only operands its record size covers. Code 2320 has 48 bytes, the code word
// and operands 0-10, and FlowStateTest uses them up to the last.
constexpr std::array kFlowHandlers = {
    EventCommandHandlerEntry{0, &FlowEnd},
    EventCommandHandlerEntry{10, &FlowJump},
    EventCommandHandlerEntry{20, &FlowFlagTest},
    EventCommandHandlerEntry{30, &FlowVariableTest},
    EventCommandHandlerEntry{270, &FlowSlotTest},
    EventCommandHandlerEntry{570, &FlowOfficerTest},
    EventCommandHandlerEntry{580, &FlowCityOwnerTest},
    EventCommandHandlerEntry{590, &FlowForceTest},
    EventCommandHandlerEntry{740, &FlowCityValueTest},
    EventCommandHandlerEntry{890, &FlowThreeWay},
    EventCommandHandlerEntry{910, &FlowDateTest},
    EventCommandHandlerEntry{920, &FlowFamilyTest},
    EventCommandHandlerEntry{1280, &FlowSkipJump},
    EventCommandHandlerEntry{1910, &FlowQuestTest},
    EventCommandHandlerEntry{1970, &FlowRankEqualTest},
    EventCommandHandlerEntry{2030, &FlowBondTest},
    EventCommandHandlerEntry{2220, &FlowStorySetCTest},
    EventCommandHandlerEntry{2280, &FlowCounterTest},
    EventCommandHandlerEntry{2290, &FlowMarkTest},
    EventCommandHandlerEntry{2300, &FlowValueTest},
    EventCommandHandlerEntry{2320, &FlowStateTest},
    EventCommandHandlerEntry{2330, &FlowMeritClassTest},
    EventCommandHandlerEntry{2340, &FlowRankCompareTest},
    EventCommandHandlerEntry{2360, &FlowItemHolderTest},
    EventCommandHandlerEntry{2520, &FlowQuestPaidTest},
    EventCommandHandlerEntry{2540, &FlowServesTest},
};

}  // namespace

// The span refers to an array with static lifetime, so it stays valid after the call.
std::span<const EventCommandHandlerEntry> FlowCommandHandlers() { return kFlowHandlers; }
