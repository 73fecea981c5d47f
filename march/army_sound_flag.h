// The armies' sound flag of the map: while it is set the looping sounds of the places and armies
// on the map rise step by step to full volume, while it is clear they fade out (the march's
// frame step moves their volume factor, GetSiegeSoundFade). A map-target selection clears it for
// its duration. Main thread only.
#pragma once

#include <cstdint>

[[nodiscard]] std::uint8_t& ArmySoundFlag();
