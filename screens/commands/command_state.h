// The byte that tells the government office a command driver ran since its last pass: set by the
// command menus, the mission-letter window and the command dialogs when they show their layers
// again; the office lays out and enables its family buttons again on its next pass and clears it.
#pragma once

#include <cstdint>

extern std::uint8_t g_CommandExecuted;
