// Stand-in until the battle's effect slots are built.
// The lasting effects on battle units that the timed statuses start and stop: until the effect
// slots land, the least: which effect kinds each battle unit (0-19) shows, and nothing drawn.
#pragma once

// Effect kind (0-255) starts on battle unit 0-19 at the scale; a second start of a shown kind
// changes nothing.
void StartWarUnitEffect(int unitIndex, int kind, float scale);
void StopWarUnitEffect(int unitIndex, int kind);
[[nodiscard]] bool IsWarUnitEffectShown(int unitIndex, int kind);
// Every unit's effects gone (the battle's start).
void ResetWarUnitEffects();
