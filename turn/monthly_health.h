// The month step of the officers' health: those past their life-end year fall ill, the ill may
// die, and the ill recover with a chance that falls with age. Illness and death wait for the
// second game year and are switched off by the lifespan setting 2; recovery always runs.
#pragma once

void ProcessMonthlyHealth();

// The lifespan setting 0-2 chosen at set-up (the second play option).
[[nodiscard]] int GetLifespanSetting();
