// The families of event commands, each listing its handlers by code in its own file. The
// dispatcher (event_command.h) gathers them once; a code no family lists does nothing.
#pragma once

#include <span>

#include "events/commands/event_command.h"

// Ends, jumps and the tests that choose a block.
[[nodiscard]] std::span<const EventCommandHandlerEntry> FlowCommandHandlers();
// Variables, event flags and the story state.
[[nodiscard]] std::span<const EventCommandHandlerEntry> StoryStateCommandHandlers();
// Commands that change officers.
[[nodiscard]] std::span<const EventCommandHandlerEntry> OfficerCommandHandlers();
// Commands that change cities, forces and armies.
[[nodiscard]] std::span<const EventCommandHandlerEntry> WorldCommandHandlers();
// The player's purse, quests, items and records.
[[nodiscard]] std::span<const EventCommandHandlerEntry> PurseCommandHandlers();
// Duels and debates.
[[nodiscard]] std::span<const EventCommandHandlerEntry> ContestCommandHandlers();
// Messages, questions, choices, message arguments, the result dialog and the story texts.
[[nodiscard]] std::span<const EventCommandHandlerEntry> MessageCommandHandlers();
// Screen fades and waits, layers, still backgrounds, the event scene, the map camera and films.
[[nodiscard]] std::span<const EventCommandHandlerEntry> ScreenCommandHandlers();
// Music and sound effects.
[[nodiscard]] std::span<const EventCommandHandlerEntry> SoundCommandHandlers();
