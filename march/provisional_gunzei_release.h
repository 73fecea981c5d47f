// Provisional: taking an army's map object off the map. Until the march logic moves armies the
// object only forgets its flags and its stack of states.
#pragma once

#include <cstdint>

// Nothing for an index of 1000 or more.
void ReleaseGunzeiFunc(std::uint32_t index);
