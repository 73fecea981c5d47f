// Provisional: the force that the computer-force walk is handling, as the record lists read it,
// until the walk lands. The value last set; -1 at first.
#pragma once

[[nodiscard]] int GetContextForceId();
void SetContextForceId(int forceId);
