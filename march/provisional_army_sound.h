// Stand-in until the armies' map sounds are built.
// The armies' sound flag of the map: while it is set their sound effects rise to full volume,
// while it is clear they fade out. A map-target selection clears it for its duration. The
// stand-in keeps the flag alone. Main thread only.
#pragma once

#include <cstdint>

[[nodiscard]] std::uint8_t& ArmySoundFlag();
