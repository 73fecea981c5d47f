// The codes the loaded story scripts use: every condition kind of the entries' condition lists
// (inside groups too), every entry action of their action lists and every command of the loaded
// command scripts, each with the number of records that carry it, and whether the game has
// work for it. The headless driver prints it, so that a script using a code that does nothing
// shows.
#pragma once

#include <cstdint>
#include <map>

struct EventCodeCensus {
    std::map<std::int32_t, int> conditions;
    std::map<std::int32_t, int> actions;
    std::map<std::int32_t, int> commands;
};

// The census of the scripts the runner and the event manager hold now; empty without them.
[[nodiscard]] EventCodeCensus TakeEventCodeCensus();

// Whether a condition kind reads the game (a kind without a test of its own is false in both
// forms), an entry action is one of the table's, and a command has a handler. A command that
// is stated to have no effect (it keeps its size and only resolves its operands) is told apart.
[[nodiscard]] bool IsEventConditionBuilt(std::int32_t code);
[[nodiscard]] bool IsEntryActionBuilt(std::int32_t code);
[[nodiscard]] bool IsEventCommandBuilt(std::int32_t code);
[[nodiscard]] bool IsEventCommandWithoutEffect(std::int32_t code);
