/*
 * Packs a unit's plan order into bytes 53 to 63 of its record's area bytes and unpacks it again.
 * Small fields take one byte shifted by one, cells take two, and values are clamped before they
 * are stored. Changing a single field means reading the order, editing it and writing it back
 * whole.
 */
#include "battle/ai/war_plan_order.h"

#include <algorithm>
#include <cstddef>

#include "data/battle_butai.h"

namespace {

// The block follows the duel losses and the ten attachments of the area bytes (bytes 0-52), which
// the unit's set-up writes: laid over them, it would read a bogus cell and a pairing wait of 255.
enum : std::size_t {
    kPlanFirst = 53,
    kPlanKind = kPlanFirst,
    kPlanUnit = kPlanFirst + 1,
    kPlanCell = kPlanFirst + 2,  // two bytes, low first
    kPlanCamp = kPlanFirst + 4,
    kPlanPartner = kPlanFirst + 5,
    kPlanWeapon = kPlanFirst + 6,
    kPlanCooldown = kPlanFirst + 7,
    kPlanResolvedCell = kPlanFirst + 8,  // two bytes, low first
    kPlanResolved = kPlanFirst + 10,
};

// Stored one higher than its value, so a zeroed byte reads as -1, meaning none, and unit 7 is kept
// as 8.
int PlanSigned(const CBattleButai& r, std::size_t at) { return static_cast<int>(r.areaBytes[at]) - 1; }
// The upper limit is 126 because one is added afterwards: 200 is stored as 127 and reads back as
// 126.
void PutPlanSigned(CBattleButai& r, std::size_t at, int v) { r.areaBytes[at] = static_cast<std::uint8_t>(std::clamp(v, -128, 126) + 1); }
int PlanWord(const CBattleButai& r, std::size_t at) { return r.areaBytes[at] | r.areaBytes[at + 1] << 8; }
// A cell of 300 is stored as 44 and 1, and read back as 1 * 256 + 44.
void PutPlanWord(CBattleButai& r, std::size_t at, int v) {
    const int w = std::clamp(v, 0, 0xFFFF);
    r.areaBytes[at] = static_cast<std::uint8_t>(w & 0xFF);
    r.areaBytes[at + 1] = static_cast<std::uint8_t>(w >> 8);
}

}  // namespace

SWarPlanOrder GetWarPlanOrder(const CBattleButai& record) {
    SWarPlanOrder o;
    o.kind = PlanSigned(record, kPlanKind);
    o.unit = PlanSigned(record, kPlanUnit);
    o.cell = PlanWord(record, kPlanCell);
    o.camp = PlanSigned(record, kPlanCamp);
    o.partner = PlanSigned(record, kPlanPartner);
    o.weapon = PlanSigned(record, kPlanWeapon);
    o.cooldown = record.areaBytes[kPlanCooldown];
    o.resolvedCell = PlanWord(record, kPlanResolvedCell);
    o.resolved = record.areaBytes[kPlanResolved];
    return o;
}

// Overwrites every field, including cooldown and resolved state, so a caller starting from a fresh
// order instead of the stored one would lose them.
void SetWarPlanOrder(CBattleButai& record, const SWarPlanOrder& order) {
    PutPlanSigned(record, kPlanKind, order.kind);
    PutPlanSigned(record, kPlanUnit, order.unit);
    PutPlanWord(record, kPlanCell, order.cell);
    PutPlanSigned(record, kPlanCamp, order.camp);
    PutPlanSigned(record, kPlanPartner, order.partner);
    PutPlanSigned(record, kPlanWeapon, order.weapon);
    record.areaBytes[kPlanCooldown] = static_cast<std::uint8_t>(std::clamp(order.cooldown, 0, 255));
    PutPlanWord(record, kPlanResolvedCell, order.resolvedCell);
    record.areaBytes[kPlanResolved] = static_cast<std::uint8_t>(std::clamp(order.resolved, 0, 255));
}
