// The 25 unit commands of the battle (0-24): one table row each of a shown test (the command
// appears in the unit's command list), an enabled test (it may be chosen now) and an execute
// operation. The player's orders, the root's order handling and the army-level planner all give
// their orders through `ExecuteWarCommand`; a command writes the unit record's current command
// and its order queue, which the unit's mind carries out frame by frame.
//
// Both tests and the execution share one gate: a command of 0-24 for a unit with its record, not
// taken off the field (field state 2) and under no tactic that blocks its orders. Main thread
// only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/war_command_entry.h"
#include "battle/war_field.h"

class CWarUnit;

inline constexpr int kWarCommandStop = 0;
inline constexpr int kWarCommandOrder = 1;
inline constexpr int kWarCommandRetreat = 17;
inline constexpr int kWarCommandReleaseGroup = 20;
inline constexpr int kWarCommandTake = 24;
inline constexpr int kWarCommandCount = 25;

// What a command's target is.
inline constexpr int kWarTargetNone = 0;
inline constexpr int kWarTargetUnit = 1;
inline constexpr int kWarTargetCell = 2;
inline constexpr int kWarTargetCamp = 4;
inline constexpr int kWarTargetHeiki = 8;
inline constexpr int kWarTargetGatePart = 16;

// The targets a command takes: the mask of target kinds (above; 0 runs at once from the list),
// whether its cursor points at the ground, and whether it aims at enemy units.
struct SWarCommandTarget {
    std::uint8_t mask = 0;
    std::uint8_t groundCursor = 0;
    std::uint8_t enemyTarget = 0;
};
[[nodiscard]] const std::array<SWarCommandTarget, kWarCommandCount>& GetWarCommandTargets();

// What the execute operation of a row reads: the acting unit, the target kind and value, the
// target cell (-1 none) and the target unit (null none).
struct SWarCommandContext {
    CWarUnit* unit = nullptr;
    int targetKind = kWarTargetNone;
    int targetValue = -1;
    int targetCell = -1;
    CWarUnit* targetUnit = nullptr;
};
[[nodiscard]] SWarCommandContext& GetWarCommandContext();

using WarCommandTest = bool (*)(const CWarUnit*);
using WarCommandExecute = void (*)();
// A row: a null test counts as true, a null execute does nothing.
struct SWarCommandRow {
    WarCommandTest shown = nullptr;
    WarCommandTest enabled = nullptr;
    WarCommandExecute execute = nullptr;
};
[[nodiscard]] const std::array<SWarCommandRow, kWarCommandCount>& GetWarCommandHandlers();

[[nodiscard]] bool IsWarCommandShown(const CWarUnit* unit, int kind);
// The gate, then on a battle of ships no command while the unit's formation counts run, then the
// row's test.
[[nodiscard]] bool IsWarCommandEnabled(const CWarUnit* unit, int kind);
// Every shown command but 1 in order, with its enabled flag; false when none (or no unit).
bool BuildWarCommandList(std::vector<SWarCommandEntry>& list, const CWarUnit* unit);
// The unit and its record exist, and on a battle of ships its formation counts are run out.
[[nodiscard]] bool CanWarUnitTakeCommands(const CWarUnit* unit);
// Carries the command out for the unit (on a battle of ships for its whole group): false when
// the kind is above 24, the unit cannot take commands or the gate refuses it. targetCell -1 lets
// a camp target take the camp's own cell; clearGroupOrders empties a group's orders first.
bool ExecuteWarCommand(CWarUnit* unit, int kind, int targetKind, int targetValue, int targetCell, CWarUnit* targetUnit, bool withVoice,
                       bool clearGroupOrders);
// The acknowledgement of a player's command, spoken by the unit's leader (the voice it cuts short
// stopped first); the battle root keeps its channel.
void PlayWarCommandVoice(const CBattleButai* record);
