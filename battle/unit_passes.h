// The battle units' passes of every battle frame: their sizes, their computer side, a combat
// cycle every 30 ticks, movement and spacing, attack and aim, the losses of the frame with their
// effect on the survivors, and the removal of the units that have left the field. The work inside
// each unit's step belongs to the battle's unit behaviour (battle/ai/); these passes fix when each
// step runs, for which units and in which order. Main thread.
#pragma once

#include <array>
#include <cstdint>

inline constexpr unsigned kWarCombatPeriod = 30;
inline constexpr float kWarUnitRadiusCap = 560.0f;
// The morale a unit of a side loses when its side's commander is lost, and when another of its
// units is; withheld for 2400 frames in a morale recovery slot.
inline constexpr int kWarCommanderLostShock = 3000;
inline constexpr int kWarUnitLostShock = 1000;

// What the battle root keeps for the passes between frames.
struct SWarUnitPasses {
    // Damage done by the combat cycle, applied later in the frame.
    std::array<int, 8> campDamage{};
    std::array<int, 4> gateDamage{};
    std::array<int, 25> weaponDamage{};
    // The battle unit index of the first side-1 unit in the goal area; above 19 none.
    int goalUnit = 20;
    // Set when units joined or left; the scripted officer talks then run once.
    std::uint8_t unitChange = 0;
    // How many combat cycles ran (the last one's period number).
    int combatCycles = 0;
    unsigned lastCycle = 0;

    void Clear() { *this = SWarUnitPasses{}; }
};

void UpdateUnitRadii();
void StepWarUnitsAi(unsigned elapsed);
// Runs when this frame crossed a period boundary of the battle time (which already counts it).
void StepCombatCycle(SWarUnitPasses& passes, unsigned elapsed);
void StepUnitMotion(unsigned elapsed);
void StepUnitLosses(SWarUnitPasses& passes, unsigned elapsed);
void RemoveLeftUnits();
void StepUnitUpkeep(SWarUnitPasses& passes);
// A marker on the minimap at the point, unless it is the origin.
void AddWarMinimapMarker(float x, float y, float z);
// The markers added since the last reset (at most 50).
[[nodiscard]] int GetWarMinimapMarkerCount();
void ResetWarMinimapMarkers();
