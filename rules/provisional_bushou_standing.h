// Provisional until the game rules build the officer's standing (no work filed for it yet): the least that
// its callers rely on: 0 for no officer or an officer without a force, else a value of 0-30000 that grows
// with his rank class and with his post.
#pragma once

class CBushou;

[[nodiscard]] int GetBushouStanding(const CBushou* officer);
