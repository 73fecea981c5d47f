// What the command families share: operand words read unsigned, officer words through the
// running event's slots, the inverted flags the rules take, and the event variables.
#pragma once

#include <cstdint>

#include "events/commands/event_command.h"
#include "events/story/event_manager.h"
#include "events/story/event_operands.h"

namespace event_cmd {

inline constexpr int kResultVariables = 32;

[[nodiscard]] inline std::uint32_t Word(const EventCommand& r, int n) { return static_cast<std::uint32_t>(r.Operand(n)); }
[[nodiscard]] inline int Int(const EventCommand& r, int n) { return r.Operand(n); }
// The rule's switch for a flag operand: on when the operand is 0.
[[nodiscard]] inline bool Inverted(const EventCommand& r, int n) { return r.Operand(n) == 0; }
[[nodiscard]] inline int Officer(const EventCommand& r, EventCommandScope& s, int n) {
    return ResolveCommandOfficer(s.context.officerSlots, Word(r, n));
}
[[nodiscard]] inline bool ValidOfficer(int id) { return id >= 0 && id < 1300; }
// Stores a result in variable var when var is below 32.
inline void StoreResult(EventCommandScope& s, std::uint32_t var, int value) {
    if (var < static_cast<std::uint32_t>(kResultVariables)) s.context.variables[var] = value;
}

}  // namespace event_cmd
