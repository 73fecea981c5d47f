// The planner's order block of a battle unit record: what the army-level planner last told the
// unit to do, kept with the record (and so with a save). The block lives in the record's area
// bytes, after the attachments; its signed fields are stored one above their value, so a cleared
// record reads "none" in every field.
#pragma once

#include <cstdint>

class CBattleButai;

// The kinds of a plan order.
enum WAR_PLAN_ORDER : int {
    ORDER_NONE = -1,
    ORDER_MOVE = 1,
    ORDER_TAKE_CAMP = 2,
    ORDER_ATTACK = 3,
    ORDER_ATTACK_PAIRED = 4,
    ORDER_JOIN_ATTACK = 5,
    ORDER_TAKE_WEAPON = 6,
    ORDER_INTERCEPT = 7,
    ORDER_SIEGE_CELL = 8,
    ORDER_GUARD = 9,
    ORDER_ATTACK_WEAPON = 10,
};

struct SWarPlanOrder {
    // -1 none, 1 move, 2 take a camp, 3 attack, 4 attack in a pair, 5 join an attack, 6 take a
    // siege weapon, 7 intercept, 8 siege a cell, 9 guard, 10 attack a siege weapon.
    int kind = -1;
    // Target unit 0-19, -1 none.
    int unit = -1;
    // Target cell index (x + z x grid width), 0 none.
    int cell = 0;
    // Target camp 0-11 (8-11 the gate parts), -1 none.
    int camp = -1;
    // The other unit of a pair, -1 none.
    int partner = -1;
    // Target siege weapon 0-24, -1 none.
    int weapon = -1;
    // Calls of the record timers before the unit may be paired again.
    int cooldown = 0;
    // The destination cell the order reader worked out for a move, and whether it did.
    int resolvedCell = 0;
    int resolved = 0;
};

[[nodiscard]] SWarPlanOrder GetWarPlanOrder(const CBattleButai& record);
// Each field within its width (signed fields -128..126, cells 0..65535).
void SetWarPlanOrder(CBattleButai& record, const SWarPlanOrder& order);
