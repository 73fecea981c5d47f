#include "events/commands/command_families.h"

std::span<const EventCommandHandlerEntry> WorldCommandHandlers() { return {}; }
