// The command families not yet written list no handlers: their codes keep their sizes and do
// nothing until their files take the place of this one.
#include "events/commands/command_families.h"

std::span<const EventCommandHandlerEntry> OfficerCommandHandlers() { return {}; }
std::span<const EventCommandHandlerEntry> WorldCommandHandlers() { return {}; }
std::span<const EventCommandHandlerEntry> PurseCommandHandlers() { return {}; }
std::span<const EventCommandHandlerEntry> ContestCommandHandlers() { return {}; }
