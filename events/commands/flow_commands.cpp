// The commands that steer a script: the end, the jumps and the tests that choose one of two
// blocks. They change nothing but the runner's current block.
#include <array>

#include "data/game.h"
#include "data/player.h"
#include "events/commands/command_families.h"
#include "events/story/event_compare.h"
#include "events/story/event_manager.h"
#include "events/story/event_state.h"
#include "rules/player.h"
#include "turn/quest_fields.h"

namespace {

constexpr int kFlowFlagBits = 32;
constexpr int kFlowQuestNone = 100;
constexpr std::int32_t kFlowPurseCap = 500000;
constexpr std::int32_t kFlowQuestAmountCap = 5000000;

void FlowJumpTo(EventCommandScope& s, std::int32_t block) { s.runner.currentBlock = static_cast<std::uint32_t>(block); }
void FlowBranch(EventCommandScope& s, bool holds, std::int32_t t, std::int32_t f) { FlowJumpTo(s, holds ? t : f); }

std::int32_t FlowVariable(const EventCommandScope& s, std::int32_t var) {
    return var >= 0 && var < EventContext::kVariables ? s.context.variables[static_cast<std::size_t>(var)] : 0;
}

void FlowEnd(const EventCommand&, EventCommandScope& s) { s.runner.currentBlock = s.runner.blockCount; }
void FlowJump(const EventCommand& r, EventCommandScope& s) { FlowJumpTo(s, r.Operand(0)); }

void FlowFlagTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t bit = r.Operand(0);
    FlowBranch(s, bit >= 0 && bit < kFlowFlagBits && (s.context.flags >> bit & 1u) != 0, r.Operand(1), r.Operand(2));
}

void FlowVariableTest(const EventCommand& r, EventCommandScope& s) {
    FlowBranch(s, CompareEventValues(FlowVariable(s, r.Operand(0)), r.Operand(1), r.Operand(2)), r.Operand(3), r.Operand(4));
}

void FlowThreeWay(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t v = FlowVariable(s, r.Operand(0));
    if (v >= 0 && v <= 2) FlowJumpTo(s, r.Operand(1 + v));
}

void FlowSkipJump(const EventCommand& r, EventCommandScope& s) {
    if ((s.context.flags2 & EventContext::kSkipBit) != 0) FlowJumpTo(s, r.Operand(0));
}

void FlowDateTest(const EventCommand& r, EventCommandScope& s) {
    const CGame& game = GetGameData();
    const int year = game.GetYear();
    const int month = game.GetMonth();
    std::int64_t left = 0;
    std::int64_t right = 0;
    switch (r.Operand(3)) {
        case 0:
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
        default: FlowJumpTo(s, r.Operand(5)); return;
    }
    const std::int32_t op = r.Operand(0);
    const bool holds = (op == 0 && left < right) || (op == 1 && left <= right) || (op == 2 && left == right) ||
                       (op == 3 && left >= right) || (op == 4 && left > right);
    FlowBranch(s, holds, r.Operand(4), r.Operand(5));
}

// The player's quest in progress, or 100 and more for none.
int FlowPlayerQuest() { return quest_fields::QuestId(GetGameData().player); }

void FlowQuestTest(const EventCommand& r, EventCommandScope& s) {
    FlowBranch(s, FlowPlayerQuest() < kFlowQuestNone, r.Operand(0), r.Operand(1));
}

void FlowQuestPaidTest(const EventCommand& r, EventCommandScope& s) {
    CPlayer& p = GetGameData().player;
    bool holds = false;
    if (FlowPlayerQuest() < kFlowQuestNone) {
        const std::int64_t amount = static_cast<std::int32_t>(quest_fields::QuestAmount(p));
        const std::int64_t due = amount < 0 ? 0 : (amount > kFlowQuestAmountCap ? kFlowQuestAmountCap : amount);
        const std::int32_t purse = p.GetMoney();
        holds = std::int64_t{purse < 0 ? 0 : (purse > kFlowPurseCap ? kFlowPurseCap : purse)} >= due;
    }
    FlowBranch(s, holds, r.Operand(0), r.Operand(1));
}

void FlowCounterTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t n = r.Operand(0);
    const bool holds = n >= 0 && n < 64 && CompareEventValues(GetEventCounter(n), r.Operand(1), r.Operand(2));
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}

void FlowMarkTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t n = r.Operand(0);
    FlowBranch(s, n >= 0 && n < 32 && GetEventMark(n) != 0, r.Operand(1), r.Operand(2));
}

void FlowValueTest(const EventCommand& r, EventCommandScope& s) {
    const std::int32_t n = r.Operand(0);
    const bool holds = n >= 0 && n < 32 && CompareEventValues(GetEventValue(n), r.Operand(1), r.Operand(2));
    FlowBranch(s, holds, r.Operand(3), r.Operand(4));
}

constexpr std::array kFlowHandlers = {
    EventCommandHandlerEntry{0, &FlowEnd},
    EventCommandHandlerEntry{10, &FlowJump},
    EventCommandHandlerEntry{20, &FlowFlagTest},
    EventCommandHandlerEntry{30, &FlowVariableTest},
    EventCommandHandlerEntry{890, &FlowThreeWay},
    EventCommandHandlerEntry{910, &FlowDateTest},
    EventCommandHandlerEntry{1280, &FlowSkipJump},
    EventCommandHandlerEntry{1910, &FlowQuestTest},
    EventCommandHandlerEntry{2280, &FlowCounterTest},
    EventCommandHandlerEntry{2290, &FlowMarkTest},
    EventCommandHandlerEntry{2300, &FlowValueTest},
    EventCommandHandlerEntry{2520, &FlowQuestPaidTest},
};

}  // namespace

std::span<const EventCommandHandlerEntry> FlowCommandHandlers() { return kFlowHandlers; }
