// Stand-in until the computer side's unit timers are built.
// What the field plates read of them: the three action timers and the waiting
// and special flags of a unit (all clear until the unit AI keeps them), and the unit's morale with
// its timed bonuses (the record's morale until the statuses add to it). Main thread only.
#pragma once

#include <array>

class CWarUnit;

[[nodiscard]] std::array<int, 3> GetWarUnitActionTimers(const CWarUnit* unit);
[[nodiscard]] bool IsWarUnitWaiting(const CWarUnit* unit);
[[nodiscard]] bool IsWarUnitSpecial(const CWarUnit* unit);
// 0 without a record.
[[nodiscard]] int GetWarUnitEffectiveMorale(const CWarUnit* unit);
