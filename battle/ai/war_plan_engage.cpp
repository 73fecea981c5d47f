/*
 * Gives the members of one group their attack orders: the line from the lead to its target splits
 * the field in two, and members are matched with nearby enemies on their own side of it.
 * StepPlanEngage runs the steps, passing short unit lists to the helpers, while the orders
 * themselves stay in the unit records and are read again wherever an earlier step may have changed
 * them. The sequence matters: orders already held decide which enemies are uncovered, the new
 * assignments feed the pairing, and the fallback comes last. Orders left by the previous call
 * carry over, except the lead's, which is rewritten.
 */
#include "battle/ai/war_group_plans.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_plan_order.h"
#include "battle/battle_records.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"

namespace ubf = battle_butai_field;

namespace {

constexpr float kEngageNear = 5000.0f;
// The search compares with a strict less-than, so an enemy exactly 10000 away is not assigned.
constexpr float kEngageAssignFar = 10000.0f;

// A working list of at most 20 units.
struct SEngageList {
    std::array<CWarUnit*, kWarUnitCount> units{};
    int count = 0;
    void Append(CWarUnit* u) {
        if (count < kWarUnitCount) units[static_cast<std::size_t>(count++)] = u;
    }
    // Shifts from the end backwards, since going forwards would overwrite entries before they were
    // copied. A full list drops the new unit silently.
    void Insert(int at, CWarUnit* u) {
        if (count >= kWarUnitCount) return;
        for (int k = count; k > at; --k) units[static_cast<std::size_t>(k)] = units[static_cast<std::size_t>(k - 1)];
        units[static_cast<std::size_t>(at)] = u;
        ++count;
    }
    // Needs 0 <= at < count. The order of the remaining units is kept, and the freed last entry is
    // cleared.
    void Remove(int at) {
        for (int k = at; k + 1 < count; ++k) units[static_cast<std::size_t>(k)] = units[static_cast<std::size_t>(k + 1)];
        units[static_cast<std::size_t>(--count)] = nullptr;
    }
};

bool EngageUnit(int v) { return v >= 0 && v < kWarUnitCount; }
// A missing unit or record gives -1, the same value an order uses for no target, so callers must
// not match it against order fields unchecked.
int EngageIndex(const CWarUnit* u) { return u != nullptr && u->record != nullptr ? ubf::GetIndex(*u->record) : -1; }

void EngageXZ(const CWarUnit* u, float* x, float* z) {
    float p[4];
    GetWarUnitPosition(u, p);
    *x = p[0];
    *z = p[2];
}

// A unit whose formation wait is still running counts as unformed.
bool EngageFormed(const CWarUnit* u) { return ubf::GetFormationFlag(*u->record) != 0 && ubf::GetFormationWait(*u->record) == 0; }
bool EngageType2(const CWarUnit* u) { return IsHeikaType2(u->record->GetHeikaId()); }

// Writes an order's fields without touching its resolved cell and state.
void EngageWrite(CWarUnit* u, int kind, int target, int partner) {
    // Reading the whole order first also preserves the cooldown, which the pairing step tests.
    SWarPlanOrder o = GetWarPlanOrder(*u->record);
    o.kind = kind;
    o.unit = target;
    o.cell = 0;
    o.camp = -1;
    o.partner = partner;
    o.weapon = -1;
    SetWarPlanOrder(*u->record, o);
}

// An index outside the unit range is stored as -1, but the kind still becomes an attack, so the
// unit no longer counts as being without an order.
void EngageAttack(CWarUnit* u, int target) { EngageWrite(u, ORDER_ATTACK, EngageUnit(target) ? target : -1, -1); }

// The enemy is covered by a plan order of the units of the list (each unit's formation members
// looked at first, the unit itself when it has none).
bool EngageCovered(const CWarUnit* enemy, const std::array<CWarUnit*, 10>& members, int count) {
    const int e = EngageIndex(enemy);
    // Without this test an enemy with index -1 would match every order that has no target.
    if (e < 0) return false;
    for (int k = 0; k < count; ++k) {
        const CWarUnit* f = members[static_cast<std::size_t>(k)];
        WarUnitList joint{};
        // Any order aimed at the enemy counts, whatever its kind, so a unit in formation covers
        // what its formation mates are aiming at.
        const int n = CollectFormationMembers(EngageIndex(f), joint);
        if (n > 0) {
            for (int j = 0; j < n; ++j) {
                const CWarUnit* m = joint[static_cast<std::size_t>(j)];
                if (m != nullptr && m->record != nullptr && GetWarPlanOrder(*m->record).unit == e) return true;
            }
        } else if (GetWarPlanOrder(*f->record).unit == e) {
            return true;
        }
    }
    return false;
}

// Greedy, in list order: the first member without an order takes its nearest enemy, even if a
// later member stands closer. With one enemy 3000 from the first and 1000 from the second, the
// first gets it and the second stays without an order.
void EngageAssign(SEngageList& own, SEngageList& enemies) {
    for (int i = 0; i < own.count; ++i) {
        CWarUnit* m = own.units[static_cast<std::size_t>(i)];
        if (GetWarPlanOrder(*m->record).kind != -1) continue;
        float mx = 0.0f;
        float mz = 0.0f;
        EngageXZ(m, &mx, &mz);
        int best = -1;
        float bestD = kEngageAssignFar;
        for (int j = 0; j < enemies.count; ++j) {
            const CWarUnit* s = enemies.units[static_cast<std::size_t>(j)];
            if (s->record == nullptr) continue;
            float sx = 0.0f;
            float sz = 0.0f;
            EngageXZ(s, &sx, &sz);
            const float d = std::hypot(sx - mx, sz - mz);
            if (d < bestD) {
                bestD = d;
                best = j;
            }
        }
        if (best < 0) continue;
        EngageAttack(m, EngageIndex(enemies.units[static_cast<std::size_t>(best)]));
        // Removing the enemy keeps the next members from choosing it too.
        enemies.Remove(best);
    }
}

// Must follow the pairing: an attack order written earlier would make these members candidates for
// partner. With no nearest enemy the attack is stored with target -1.
void EngageFallback(const SEngageList& own) {
    for (int i = 0; i < own.count; ++i) {
        CWarUnit* m = own.units[static_cast<std::size_t>(i)];
        if (GetWarPlanOrder(*m->record).kind == -1) EngageAttack(m, EngageIndex(m->nearestEnemy));
    }
}

// Whether the member looks for a partner this call.
bool EngageSeeks(const std::array<CWarUnit*, 10>& slots, std::size_t at, int clock) {
    CWarUnit* m = slots[at];
    const SWarPlanOrder o = GetWarPlanOrder(*m->record);
    if (o.kind == -1) return true;
    // The draw depends on the clock and the unit's index, so now and then a member seeks a partner
    // whatever order it holds.
    if (SeededRandom(60, 1, clock, 5, EngageIndex(m), 0, 0) == 0) return true;
    if (o.kind != ORDER_ATTACK || !EngageUnit(o.unit)) return false;
    for (std::size_t j = 0; j < slots.size(); ++j) {
        const CWarUnit* other = slots[j];
        if (j == at || other == nullptr) continue;
        const SWarPlanOrder oo = GetWarPlanOrder(*other->record);
        if (oo.unit != o.unit) continue;
        // For two members attacking the same enemy from slots 2 and 4, slot 2 finds the later one
        // and seeks. Slot 4 meets slot 2 first, and seeks only if that unit is not type 2.
        if (j < at) return !EngageType2(other);
        if (oo.kind != ORDER_ATTACK) return true;
    }
    return false;
}

}  // namespace

void StepPlanEngage(int side, int group) {
    const battle_field::SSavedPlanGroup g = battle_field::GetSavedPlanGroup(GetBattleRecord(), side, static_cast<unsigned>(group));
    CWarUnit* lead = FindPresentGroupMember(g.units[0]);
    // Without a lead on the field or a target the line is not known: nothing changes.
    if (lead == nullptr || !EngageUnit(g.stepUnit)) return;
    float lx = 0.0f;
    float lz = 0.0f;
    float tx = 0.0f;
    float tz = 0.0f;
    EngageXZ(lead, &lx, &lz);
    EngageXZ(FindWarUnitByIndex(g.stepUnit), &tx, &tz);
    const float dx = tx - lx;
    const float dz = tz - lz;
    // The sign of a cross product tells the side. With the lead at (0, 0) and the target at (10,
    // 0), the point (3, 5) gives 50 and is on side A, while (3, -5) gives -50 and is on side B.
    // Points on the line itself go to side A.
    auto sideA = [lx, lz, dx, dz](float x, float z) { return (z - lz) * dx - (x - lx) * dz >= 0.0f; };

    std::array<CWarUnit*, 10> slots{};
    for (std::size_t k = 0; k < g.units.size(); ++k) slots[k] = FindPresentGroupMember(g.units[k]);

    // 1. The split.
    SEngageList ea;
    SEngageList eb;
    WarUnitList near{};
    ListEnemiesWithin(lead, kEngageNear, near);
    for (CWarUnit* e : near) {
        // The list is filled from the front, so the first null ends it.
        if (e == nullptr) break;
        if (e->record != nullptr && ubf::GetFieldState(*e->record) == 1) continue;
        float x = 0.0f;
        float z = 0.0f;
        // An enemy without a record is sorted as if at (0, 0); it does no harm, because the
        // assignment skips it.
        if (e->record != nullptr) EngageXZ(e, &x, &z);
        (sideA(x, z) ? ea : eb).Append(e);
    }
    SEngageList oa;
    SEngageList ob;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        CWarUnit* m = slots[k];
        if (m == nullptr) continue;
        const SWarPlanOrder o = GetWarPlanOrder(*m->record);
        // A member already in combat drops its partner and goes on attacking the same target
        // alone. Only its own record changes here, not the partner's.
        if (m->inCombat != 0 && EngageUnit(o.partner)) EngageWrite(m, ORDER_ATTACK, o.unit, -1);
        // The lead attacks the group's target and stays out of both lists, so assignment and
        // fallback never touch it. It can still take part in the pairing.
        if (k == 0) {
            EngageAttack(m, g.stepUnit);
            continue;
        }
        float x = 0.0f;
        float z = 0.0f;
        EngageXZ(m, &x, &z);
        SEngageList& list = sideA(x, z) ? oa : ob;
        // Formed units go ahead of unformed ones, each kind in slot order, so they choose their
        // enemies first. Slots 1 unformed, 2 formed and 3 formed end up as 2, 3, 1.
        if (EngageFormed(m)) {
            int at = 0;
            while (at < list.count && EngageFormed(list.units[static_cast<std::size_t>(at)])) ++at;
            list.Insert(at, m);
        } else {
            list.Append(m);
        }
    }

    // 2. The enemies nobody covers yet: those of side A looked at by side A's members, and the
    // same for side B.
    auto uncovered = [](const SEngageList& enemies, const SEngageList& own) {
        // Ten entries are enough, as a list holds at most the nine slots after the lead.
        std::array<CWarUnit*, 10> members{};
        int n = 0;
        for (int i = 0; i < own.count && n < 10; ++i) members[static_cast<std::size_t>(n++)] = own.units[static_cast<std::size_t>(i)];
        SEngageList out;
        for (int i = 0; i < enemies.count; ++i) {
            CWarUnit* e = enemies.units[static_cast<std::size_t>(i)];
            if (!EngageCovered(e, members, n)) out.Append(e);
        }
        return out;
    };
    SEngageList xa = uncovered(ea, oa);
    SEngageList xb = uncovered(eb, ob);

    // 3. The assignment.
    EngageAssign(oa, xa);
    EngageAssign(ob, xb);

    // 4-5. The pairing.
    const int clock = battle_field::GetBattleTime(GetBattleRecord());
    for (std::size_t k = 0; k < slots.size(); ++k) {
        CWarUnit* m = slots[k];
        if (m == nullptr || EngageType2(m)) continue;
        // Read afresh for each slot, because an earlier pass of this loop may have turned this
        // member into someone's partner.
        const SWarPlanOrder o = GetWarPlanOrder(*m->record);
        if (o.cooldown != 0) continue;
        // In a formation only the leader looks for a partner.
        if (EngageFormed(m) && ubf::GetFormationLeader(*m->record) != EngageIndex(m)) continue;
        if (!EngageSeeks(slots, k, clock)) continue;
        const CWarUnit* target = FindPresentGroupMember(o.unit);
        if (target == nullptr || ubf::GetFieldState(*target->record) == 3) continue;
        CWarUnit* partner = nullptr;
        double bestD = 4294967296.0;
        for (std::size_t j = 0; j < slots.size(); ++j) {
            CWarUnit* c = slots[j];
            if (j == k || c == nullptr) continue;
            const SWarPlanOrder co = GetWarPlanOrder(*c->record);
            // Only a plain attack qualifies. Both units of a new pair get other kinds below, so
            // neither can be picked again in this loop.
            if (co.kind != ORDER_ATTACK || co.cooldown != 0 || EngageType2(c)) continue;
            const double d = GetWarUnitDistance(m, c);
            if (d < bestD) {
                bestD = d;
                partner = c;
            }
        }
        if (partner == nullptr) continue;
        // The seeker gives up its own target for the partner's. If unit 3 attacks 12 and picks
        // unit 5, which attacks 14, then 3 joins the attack on 14 with partner 5, and 5 keeps 14
        // with partner 3.
        const int pu = GetWarPlanOrder(*partner->record).unit;
        EngageWrite(m, ORDER_JOIN_ATTACK, EngageUnit(pu) ? pu : -1, EngageIndex(partner));
        EngageWrite(partner, ORDER_ATTACK_PAIRED, pu, EngageIndex(m));
    }

    // 6. Whoever is still without an order attacks its own nearest enemy.
    EngageFallback(oa);
    EngageFallback(ob);
}
