// Record lists for the candidate lists of the command rules and the computer forces, and a few
// small helpers about battles, tips, policy dialogs and mission letters. The lists belong to the
// caller; a builder empties the list first and appends in ascending id order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CBattleBase;
class CBushou;
class CCity;
class CTown;

// The cities of the force that the computer-force walk is handling; the count.
int ListContextForceCities(std::vector<CCity*>* list);
// The towns that pass the command rules' town test for the current context; the count.
int ListTownsForContext(std::vector<CTown*>* list);
// The officers for whom the predicate holds (all for a null predicate); the count.
using BushouPredicate = bool (*)(const CBushou*);
int ListBushouIf(std::vector<CBushou*>* list, BushouPredicate predicate);

// A unit of either side of the battle base (below 500) holds the player's officer.
[[nodiscard]] bool IsPlayerInBattleBase(int baseId);
// The class of the battle's stage: 1 a city's stage (0-59), 2 a gate's (78-85), 0 the field and
// road stages (60-77, 86-89); -1 for null or a stage of 90 or more.
[[nodiscard]] int GetBattleStageClass(const CBattleBase* record);

// The text slots of a tip window (64 bytes each) with its current index.
struct STipTextSlots {
    const std::array<char, 64>* slots = nullptr;
    std::size_t count = 0;
    int current = 0;
};
// The slot of the current index is not empty.
[[nodiscard]] bool HasCurrentTipText(const STipTextSlots& window);

// The parameter records of the council-policy dialogs: four targets of -1, then zeros.
struct SPolicyDialogParam {
    std::array<std::int32_t, 6> fields{};
};
struct SPolicyDialogParamShort {
    std::array<std::int32_t, 5> fields{};
};
void ResetPolicyDialogParam(SPolicyDialogParam* record);
void ResetPolicyDialogParamShort(SPolicyDialogParamShort* record);

// Runs the handler of the officer's mission letter at once, when he holds one.
void ProcessBushouNinmujou(int officerId);
