// The commands that stage a duel or a debate between two officers and keep its outcome (0 the
// first officer won, 1 the second, 2 even) in an event variable for the script to branch on.
#include <array>

#include "events/commands/cmd_common.h"
#include "events/commands/command_families.h"
#include "events/match/match_entry.h"

namespace {

using namespace event_cmd;

// Each handler resolves two officer words, gives up unless both ids lie in 0 to 1299, fills a
// request on the stack and runs the contest through it before returning. The result code then goes
// through StoreResult, which drops it when the variable number is 32 or more.
// ContestCommandHandlers hands out the table that ties command numbers to handlers.
constexpr int kContestDebateKindMax = 3;

void ContestDuel(const EventCommand& r, EventCommandScope& s) {
    const int a = Officer(r, s, 0);
    const int b = Officer(r, s, 1);
    if (!ValidOfficer(a) || !ValidOfficer(b)) return;
    DuelRequest request;
    request.Init(a, b, 0, 0, 0, 0, -1, nullptr);
    const MatchResult* result = request.StartDuel();
    // A result not marked valid leaves the variable at its earlier value.
    if (result->valid != 0) StoreResult(s, Word(r, 2), result->result);
}

void ContestDebate(const EventCommand& r, EventCommandScope& s) {
    const int a = Officer(r, s, 0);
    const int b = Officer(r, s, 1);
    if (!ValidOfficer(a) || !ValidOfficer(b)) return;
    DebateRequest request;
    request.Init(a, b, 0, kContestDebateKindMax, 0);
    StoreResult(s, Word(r, 2), request.StartDebate()->result);
}

void ContestDebateEx(const EventCommand& r, EventCommandScope& s) {
    const int a = Officer(r, s, 0);
    const int b = Officer(r, s, 1);
    if (!ValidOfficer(a) || !ValidOfficer(b)) return;
    const std::uint32_t kind = Word(r, 5);
    DebateRequest request;
    // The kind is read unsigned, so 7 and -1 both become 3; a zero operand 2 passes 1 as the last
    // argument.
    request.Init(a, b, 0, kind > kContestDebateKindMax ? kContestDebateKindMax : static_cast<int>(kind), Int(r, 2) == 0 ? 1 : 0);
    if (Int(r, 3) != 0) {
        request.advantage = Int(r, 3);
        // Operand 4 picks who is favoured: zero the first officer, anything else the second.
        request.advantaged = Int(r, 4) != 0 ? b : a;
    }
    StoreResult(s, Word(r, 6), request.StartDebate()->result);
}

constexpr std::array<EventCommandHandlerEntry, 3> kContestHandlers{{
    {840, ContestDuel},
    {850, ContestDebate},
    {1560, ContestDebateEx},
}};

}  // namespace

std::span<const EventCommandHandlerEntry> ContestCommandHandlers() { return kContestHandlers; }
