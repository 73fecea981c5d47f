// The clock of the march: the hour's passes over every place and army in play, the daily siege
// step at hour 6 with the wear of besieged cities, and the frame's update of the siege effects.
#pragma once

#include <string>
#include <vector>

class CGunzeiFunc;
class CPlaceFunc;
class CTargetFunc;

// The hour of the march, in its eleven passes. Nothing runs while the strategy frame's stage
// set-up is pending.
void UpdateMapArmiesHourly();
// Hour 6: the armies besieging each city and gate, one force at a time.
void UpdateSiegesDaily();
// Hour 6, after the sieges: the development values of every besieged city drop.
void WearDownBesiegedCities();
// The besiegers' damage to the place's walls; true when it fell.
bool ApplySiegeToPlace(const std::vector<CGunzeiFunc*>& besiegers, CPlaceFunc* place);
void PlaySiegeEffects(CGunzeiFunc* army, CPlaceFunc* place);
// Once per strategy frame (nothing while the stage set-up is pending).
void UpdateMarchFrame();
void DrawMarchFigures();
void ReleaseSiegeEffects();
void CollectFightingArmies(const CTargetFunc* target, std::vector<CGunzeiFunc*>* list);
void RefreshAllEngagements();
[[nodiscard]] bool IsMapFrameFree();
// The hour's state back to its start (the siege sound fade at 1.0).
void ResetMarchHourState();
[[nodiscard]] float GetSiegeSoundFade();
// Whether the map is shown (the strategy screen's display switch; set by the screen and tests).
void SetMarchMapShown(bool shown);

// For tests: the passes of the hours run while tracing, by name.
void TraceMarchPasses(bool on);
[[nodiscard]] std::vector<std::string> TakeMarchPassTrace();
