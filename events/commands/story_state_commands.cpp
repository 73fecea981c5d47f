// The commands that write what later scripts and conditions test: the running event's
// variables and flags, the lasting story-event state and the story fields of the game.
#include <array>

#include "data/game.h"
#include "data/story_fields.h"
#include "events/commands/command_families.h"
#include "events/story/event_manager.h"
#include "events/story/event_operands.h"
#include "events/story/event_state.h"
#include "events/story/two_d_scene.h"
#include "rules/player.h"
#include "rules/random.h"

namespace {

// Variable reads and writes take indexes below 64; another index reads 0 and is not written.
std::int32_t* StVariable(EventCommandScope& s, std::int32_t var) {
    // A null result is how the callers learn of a bad index, so each must test it before writing.
    return var >= 0 && var < EventContext::kVariables ? &s.context.variables[static_cast<std::size_t>(var)] : nullptr;
}

void StSetVariable(const EventCommand& r, EventCommandScope& s) {
    std::int32_t* v = StVariable(s, r.Operand(0));
    if (v == nullptr) return;
    // The sum is made in 64 bits so that it cannot overflow before it is limited to 0 and
    // INT32_MAX: 2147483000 plus 1000 is stored as 2147483647, and 5 plus -8 as 0. With operand 2
    // other than 1 the value is set, not added, under the same limits.
    const std::int64_t value = r.Operand(2) == 1 ? std::int64_t{*v} + r.Operand(1) : r.Operand(1);
    *v = value < 0 ? 0 : (value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value));
}

// The drawn number is stored as it comes, without the limits StSetVariable applies.
void StRandomVariable(const EventCommand& r, EventCommandScope& s) {
    std::int32_t* v = StVariable(s, r.Operand(0));
    if (v == nullptr) return;
    *v = SeededRandomOfDay(r.Operand(1), r.Operand(2), r.Operand(3), r.Operand(4), r.Operand(5), r.Operand(6));
}

void StSetFlag(const EventCommand& r, EventCommandScope& s) {
    // The remainder keeps the shift below the width of the word, where a larger one would be
    // undefined. Flag 33 is therefore flag 1, and -1 becomes flag 31.
    const std::uint32_t mask = 1u << (static_cast<std::uint32_t>(r.Operand(0)) % 32u);
    s.context.flags = r.Operand(1) != 0 ? (s.context.flags | mask) : (s.context.flags & ~mask);
}

void StSetFlagOfPlayer(const EventCommand& r, EventCommandScope& s) {
    const int officer = ResolveCommandOfficer(s.context.officerSlots, static_cast<std::uint32_t>(r.Operand(0)));
    // For any officer but the player's the flag keeps its old value; it is not cleared. Testing
    // for a negative id first stops an unresolved officer from matching a player id that is itself
    // negative.
    if (officer < 0 || officer != GetPlayerBushouId()) return;
    const std::uint32_t mask = 1u << (static_cast<std::uint32_t>(r.Operand(1)) % 32u);
    s.context.flags = r.Operand(2) != 0 ? (s.context.flags | mask) : (s.context.flags & ~mask);
}

// Story sets A, B and C of the game state.
constexpr int kStSetA = 0;
constexpr int kStSetB = 1;
constexpr int kStSetC = 2;

void StSetStoryBit(int set, std::int32_t bit, bool on) {
    // Bits out of range are ignored, which lets the three handlers below pass their operands
    // unchecked.
    if (bit >= 0 && bit < kStorySetBits) SetStoryBit(GetGameData().state, set, bit, on);
}

// Set A can only be switched on from a script, while B and C take an on or off operand.
void StStorySetA(const EventCommand& r, EventCommandScope&) { StSetStoryBit(kStSetA, r.Operand(0), true); }
void StStorySetB(const EventCommand& r, EventCommandScope&) { StSetStoryBit(kStSetB, r.Operand(0), r.Operand(1) != 0); }
void StStorySetC(const EventCommand& r, EventCommandScope&) { StSetStoryBit(kStSetC, r.Operand(0), r.Operand(1) != 0); }

void StStoryValue(const EventCommand& r, EventCommandScope&) {
    const std::int32_t v = r.Operand(0);
    // The value must fit 16 unsigned bits; one outside is dropped and the old value stays, not cut
    // to the nearest end.
    if (v >= 0 && v <= 65535) SetStoryValue(GetGameData().state, v);
}

void StStorySwitch(const EventCommand& r, EventCommandScope&) { SetStorySwitch(GetGameData().state, r.Operand(0) != 0); }

void StSetCounter(const EventCommand& r, EventCommandScope&) {
    const std::int32_t n = r.Operand(0);
    if (n >= 0 && n < 64) SetEventCounter(n, r.Operand(1));
}

void StSetSwitch(const EventCommand& r, EventCommandScope&) {
    const std::int32_t n = r.Operand(0);
    const std::int32_t state = r.Operand(1);
    // The sense is turned round: operand 0 stores 1 and operand 1 stores 0. Any other state
    // changes nothing.
    if (n >= 0 && n < 64 && (state == 0 || state == 1)) SetEventSwitch(n, state == 0 ? 1 : 0);
}

void StSetValue(const EventCommand& r, EventCommandScope&) {
    const std::int32_t n = r.Operand(0);
    if (n < 0 || n >= 32) return;
    // As with the variables, operand 2 equal to 1 adds and the wide sum cannot overflow, but the
    // result is held to one byte: 250 plus 10 gives 255, and 3 plus -5 gives 0.
    const std::int64_t value = r.Operand(2) == 1 ? std::int64_t{GetEventValue(n)} + r.Operand(1) : r.Operand(1);
    SetEventValue(n, value < 0 ? 0 : (value > 255 ? 255 : static_cast<int>(value)));
}

void StSetMark(const EventCommand& r, EventCommandScope&) {
    const std::int32_t n = r.Operand(0);
    // The mark keeps only the low byte, so it wraps where StSetValue stops at the end: 300 is
    // passed on as 44 and -1 as 255.
    if (n >= 0 && n < 32) SetEventMark(n, r.Operand(1) & 0xFF);
}

// The two-dimensional scenes of the common table.
void StCommonScene(const EventCommand& r, EventCommandScope&) {
    const std::int32_t n = r.Operand(0);
    if (n >= 0 && n < CountCommonScenes()) (void)Run2DCommandScene(n);
}

// Scene n of the scenario's table, counted after the common table's scenes; a number past the
// scenario's table runs nothing.
void StScenarioScene(const EventCommand& r, EventCommandScope&) {
    const std::int32_t n = r.Operand(0);
    // The number is checked against the scenario's own table before the offset is added. With 10
    // common scenes, scenario scene 2 runs as number 12.
    if (n >= 0 && n < CountScenarioScenes()) (void)Run2DCommandScene(CountCommonScenes() + n);
}

// The array takes its length from the entries, so a new command needs only its line here.
constexpr std::array kStoryStateHandlers = {
    EventCommandHandlerEntry{40, &StSetVariable},
    EventCommandHandlerEntry{50, &StRandomVariable},
    EventCommandHandlerEntry{60, &StSetFlag},
    EventCommandHandlerEntry{560, &StCommonScene},
    EventCommandHandlerEntry{900, &StScenarioScene},
    EventCommandHandlerEntry{1110, &StStoryValue},
    EventCommandHandlerEntry{2060, &StStorySetA},
    EventCommandHandlerEntry{2210, &StStorySwitch},
    EventCommandHandlerEntry{2240, &StStorySetC},
    EventCommandHandlerEntry{2250, &StSetCounter},
    EventCommandHandlerEntry{2260, &StSetValue},
    EventCommandHandlerEntry{2270, &StSetMark},
    EventCommandHandlerEntry{2310, &StSetSwitch},
    EventCommandHandlerEntry{2380, &StStorySetB},
    EventCommandHandlerEntry{2440, &StSetFlagOfPlayer},
};

}  // namespace

std::span<const EventCommandHandlerEntry> StoryStateCommandHandlers() { return kStoryStateHandlers; }
