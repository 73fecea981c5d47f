// Stand-in until the battle's effect slots are built.
// The lasting effects on battle units that the timed statuses start and stop: until the effect
// slots land, the least: which effect kinds each battle unit (0-19) shows, and nothing drawn.
#pragma once

// Effect kind (0-255) starts on battle unit 0-19 at the scale; a second start of a shown kind
// changes nothing.
void StartWarUnitEffect(int unitIndex, int kind, float scale);
void StopWarUnitEffect(int unitIndex, int kind);
[[nodiscard]] bool IsWarUnitEffectShown(int unitIndex, int kind);
// Every unit's effects gone (the battle's start), and the count of passing effects with them.
void ResetWarUnitEffects();
// A passing effect of the kind (a spark, a hit) played at battle unit 0-19 toward the direction
// (x, z): only counted until the effect slots land.
void PlayWarUnitEffectOnce(int unitIndex, int kind, float dx, float dz);
[[nodiscard]] int CountWarUnitEffectPlays(int kind);
