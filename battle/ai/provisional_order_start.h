// Stand-in until the battle AI is built.
// What the order queue asks of the battle AI: starting the order at the front of a unit's queue.
// Until the AI lands no order can be started.
#pragma once

class CWarUnit;

// Starts the unit's current order; false when it cannot (always, for now).
[[nodiscard]] bool StartCurrentOrder(CWarUnit* unit);
