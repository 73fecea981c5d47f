// A battle unit's neighbours (see unit_contacts.h).
#include "battle/ai/unit_contacts.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/side_score.h"
#include "battle/war_field_grid.h"
#include "battle/war_helpers.h"
#include "battle/war_reach.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "rules/player.h"

namespace {

// The central cells that can hold the goal, and the goal's mark.
constexpr int kContactGoalFirstCell = 80;
constexpr int kContactGoalLastCell = 175;
constexpr int kContactGoalMark = 1;
// Both `kContactReach` and `kContactFar` are compared with the value of `GetWarUnitDistance`.
// Since the second is smaller, an enemy at 150000 is listed as near but does not become the
// nearest one.
constexpr float kContactReach = 262144.0f;
constexpr float kContactTouch = 0.01f;
constexpr float kContactFar = 100000.0f;
constexpr int kContactMaxTroops = 30000;
constexpr std::size_t kContactRowFriends = 0;
constexpr std::size_t kContactRowEnemies = 1;
constexpr std::size_t kContactRowFriendsTouching = 2;
constexpr std::size_t kContactRowEnemiesTouching = 3;

// Only sides 0 and 1 oppose each other. A unit of another side value is not an enemy to anyone, so
// `BuildWarUnitContacts` files it among the friends.
bool ContactIsEnemy(const CWarUnit& a, const CWarUnit& b) {
    return (a.side == 0 && b.side == 1) || (a.side == 1 && b.side == 0);
}

// A used entry of the row in the list's first free slot; nothing when either is full.
void ContactAdd(CWarUnit& unit, std::size_t row, std::array<SWarContact*, CWarUnit::kContacts + 1>& list, CWarUnit* other,
                float distance, bool touching) {
    SWarContact* entry = nullptr;
    for (SWarContact& c : unit.contactRows[row]) {
        if (c.used == 0) {
            entry = &c;
            break;
        }
    }
    if (entry == nullptr) return;
    // The list has one slot more than this loop fills, so its last slot stays null and readers can
    // stop at the first null even when the list is full.
    for (std::size_t n = 0; n < CWarUnit::kContacts; ++n) {
        if (list[n] != nullptr) continue;
        *entry = {other, distance, 0, static_cast<std::uint8_t>(touching ? 1 : 0), 1};
        list[n] = entry;
        return;
    }
}

// The lists are built on first use and then reused until `ClearWarUnitContacts`, so the distances
// are those of the build. The result keeps the table's order, not the order of distance, and a
// unit exactly at `distance` is left out.
void ContactList(CWarUnit* unit, float distance, WarUnitList& out, bool enemies) {
    out.fill(nullptr);
    if (unit == nullptr) return;
    if (unit->contactListsBuilt == 0) BuildWarUnitContacts(unit);
    std::size_t n = 0;
    for (const SWarContact* c : enemies ? unit->enemiesNear : unit->friendsNear) {
        if (c == nullptr || n >= kWarUnitCount) break;
        if (c->distance < distance) out[n++] = c->unit;
    }
}

}  // namespace

void BuildWarUnitContacts(CWarUnit* unit) {
    // A unit without troops, or a missing table, leaves `contactListsBuilt` at 0, so a later call
    // tries again. A second call on built lists must stop here, or each neighbour would be entered
    // twice.
    if (unit == nullptr || unit->contactListsBuilt != 0 || IsWarUnitWithoutTroops(unit)) return;
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    float nearest = kContactFar;
    for (CWarUnit* other : *table) {
        if (other == nullptr) break;
        if (other == unit || IsWarUnitWithoutTroops(other)) continue;
        const float d = GetWarUnitDistance(unit, other);
        // Written as a negation so that a distance that is not a number is dropped as well.
        if (!(d < kContactReach)) continue;
        // Radii of 100 and 120 touch at any distance below 220.01; the small margin keeps circles
        // that just meet in contact.
        const bool touching = d < unit->radius + other->radius + kContactTouch;
        if (ContactIsEnemy(*unit, *other)) {
            ContactAdd(*unit, kContactRowEnemies, unit->enemiesNear, other, d, touching);
            // A touching enemy takes two entries, one in the near row and one in the touching row,
            // each with its own limit.
            if (touching) ContactAdd(*unit, kContactRowEnemiesTouching, unit->enemiesTouching, other, d, touching);
            // Kept apart from the list: an enemy that found the row full can still be the nearest.
            // At equal distances the earlier unit of the table stays.
            if (d < nearest) {
                unit->nearestEnemy = other;
                nearest = d;
            }
        } else {
            ContactAdd(*unit, kContactRowFriends, unit->friendsNear, other, d, touching);
            if (touching) ContactAdd(*unit, kContactRowFriendsTouching, unit->friendsTouching, other, d, touching);
        }
    }
    unit->contactListsBuilt = 1;
}

void ClearWarUnitContacts(CWarUnit* unit) {
    if (unit == nullptr) return;
    // The lists point into these rows, so rows and lists are emptied together; the flag at the end
    // lets the next query build them anew.
    for (auto& row : unit->contactRows) row.fill(SWarContact{});
    unit->friendsNear.fill(nullptr);
    unit->enemiesNear.fill(nullptr);
    unit->friendsTouching.fill(nullptr);
    unit->enemiesTouching.fill(nullptr);
    unit->nearestEnemy = nullptr;
    unit->contactListsBuilt = 0;
}

void ListFriendsWithin(CWarUnit* unit, float distance, WarUnitList& out) { ContactList(unit, distance, out, false); }
void ListEnemiesWithin(CWarUnit* unit, float distance, WarUnitList& out) { ContactList(unit, distance, out, true); }

// Reads the list as it stands and does not build it. With nothing found, or before a build, the
// result is null and `distance` receives 100000.
CWarUnit* FindNearestEnemyEntry(const CWarUnit* unit, float* distance) {
    float best = kContactFar;
    CWarUnit* found = nullptr;
    if (unit != nullptr) {
        for (const SWarContact* c : unit->enemiesNear) {
            if (c == nullptr) break;
            if (c->used != 0 && c->distance < best) {
                best = c->distance;
                found = c->unit;
            }
        }
    }
    if (distance != nullptr) *distance = best;
    return found;
}

CWarUnit* FindWeakestEnemyInReach(const CWarUnit* unit) {
    if (unit == nullptr) return nullptr;
    // One above the troop cap, so that a unit at the full 30000 can still be chosen. On a tie the
    // earlier entry stays.
    int fewest = kContactMaxTroops + 1;
    CWarUnit* found = nullptr;
    const float reach = GetWarUnitReach(unit);
    for (const SWarContact* c : unit->enemiesNear) {
        if (c == nullptr) break;
        if (c->used == 0 || !CanEngageUnit(unit, c->unit, false, reach)) continue;
        const int troops = GetWarUnitTroops(c->unit);
        if (troops < fewest) {
            fewest = troops;
            found = c->unit;
        }
    }
    return found;
}

int GetWarUnitTroops(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr ? std::clamp<int>(butai->troops, 0, kContactMaxTroops) : 0;
}

bool IsWarUnitWithoutTroops(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai == nullptr || butai->troops == 0;
}

bool IsWarUnitEngaged(const CWarUnit* unit) {
    if (unit == nullptr) return false;
    return std::any_of(unit->attackers.begin(), unit->attackers.end(), [](const SWarAttacker& a) { return a.unit != nullptr && a.close != 0; });
}

// The fourth component is 1 for a real position, while a unit without a record gives four zeros.
// The difference of two real positions thus has 0 there.
void GetWarUnitPosition(const CWarUnit* unit, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (unit == nullptr || unit->record == nullptr) return;
    GetWarUnitRecordPosition(unit, out);
    out[3] = 1.0f;
}

bool IsInGoalArea(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const SWarCellXZ c = WorldToCell(p[0], p[2]);
    // The goal lies within a square of 96 by 96 cells. Cell (79, 100) fails here, before its mark
    // is read.
    if (c.x < kContactGoalFirstCell || c.x > kContactGoalLastCell || c.z < kContactGoalFirstCell || c.z > kContactGoalLastCell)
        return false;
    return GetCellMark(c.x, c.z) == kContactGoalMark;
}

namespace {

constexpr float kContactShortSum = 0.0000119f;
constexpr int kContactMoraleCap = 20000;

bool ContactListed(const WarUnitList& list, int n, const CWarUnit* unit) {
    for (int i = 0; i < n; ++i)
        if (list[static_cast<std::size_t>(i)] == unit) return true;
    return false;
}

}  // namespace

// Struck units come first, then the attackers not yet listed: with A and B struck and B and C
// attacking, the list is A, B, C and the result 3. The struck units end at their first null,
// whereas empty attacker slots are skipped.
int ListCombatPartners(const CWarUnit* unit, WarUnitList& out) {
    out.fill(nullptr);
    if (unit == nullptr) return 0;
    int n = 0;
    for (CWarUnit* s : unit->struckUnits) {
        if (s == nullptr || n >= kWarUnitCount) break;
        out[static_cast<std::size_t>(n++)] = s;
    }
    for (const SWarAttacker& a : unit->attackers) {
        if (a.unit == nullptr || n >= kWarUnitCount || ContactListed(out, n, a.unit)) continue;
        out[static_cast<std::size_t>(n++)] = a.unit;
    }
    return n;
}

bool HasCloseAttacker(const CWarUnit* unit) { return IsWarUnitEngaged(unit); }

int ListPressingAttackers(const CWarUnit* unit, WarUnitList& out) {
    out.fill(nullptr);
    // An encircled unit reports no pressing attackers, so both direction queries below answer
    // false for it.
    if (unit == nullptr || unit->encircled != 0) return 0;
    int n = 0;
    for (const SWarAttacker& a : unit->attackers) {
        if (a.unit == nullptr || n >= kWarUnitCount) continue;
        // The same three exclusions as for an encircler in `CWarUnit::UpdateCondition`, but
        // without its check that the attacker's order targets this unit.
        if (IsHeikaType2(GetWarUnitTroopKind(a.unit)) || a.unit->encircled != 0 || IsWarUnitHoldingCamp(a.unit)) continue;
        out[static_cast<std::size_t>(n++)] = a.unit;
    }
    return n;
}

bool IsWarUnitPressedFrom(const CWarUnit* unit, float dx, float dz) {
    WarUnitList pressing{};
    const int n = ListPressingAttackers(unit, pressing);
    if (n == 0) return false;
    float u[3];
    GetWarUnitRecordPosition(unit, u);
    for (int i = 0; i < n; ++i) {
        float a[3];
        GetWarUnitRecordPosition(pressing[static_cast<std::size_t>(i)], a);
        // True for an attacker at 90 degrees or more from the given direction, the angle at which
        // two attackers encircle a unit. Only the sign counts, so the direction needs no unit
        // length. For (1, 0), an attacker offset by (-300, 50) gives -300 and passes; one at (200,
        // 500) gives 200 and does not.
        if (dx * (a[0] - u[0]) + dz * (a[2] - u[2]) <= 0.0f) return true;
    }
    return false;
}

bool GetWarUnitPushAwayDirection(const CWarUnit* unit, float out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    WarUnitList pressing{};
    const int n = ListPressingAttackers(unit, pressing);
    if (n == 0) return false;
    float u[4];
    GetWarUnitPosition(unit, u);
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        float a[4];
        GetWarUnitPosition(pressing[static_cast<std::size_t>(i)], a);
        // Offsets are added at full length, so a farther attacker weighs more. Offsets (300, 0, 0)
        // and (0, 0, 400) sum to length 500 and give the direction (-0.6, 0, -0.8).
        for (std::size_t k = 0; k < 4; ++k) sum[k] += a[k] - u[k];
    }
    const float len = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    // Attackers on opposite sides can cancel out. The division is then avoided, and `out` keeps
    // its zeros.
    if (len < kContactShortSum) return false;
    out[0] = -sum[0] / len;
    out[1] = -sum[1] / len;
    out[2] = -sum[2] / len;
    out[3] = sum[3];
    return true;
}

// A missing unit or record counts as routing, so a false result also tells the caller that the
// record exists.
bool IsWarUnitRouting(const CWarUnit* unit) { return unit == nullptr || unit->record == nullptr || battle_butai_field::GetRoutTimer(*unit->record) != 0; }

bool IsWarUnitHoldingCamp(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && battle_butai_field::GetFieldState(*unit->record) == kGarrisonedState;
}

bool HasPlayerOfficer(const CWarUnit* unit) {
    const int player = GetPlayerBushouId();
    if (unit == nullptr || unit->record == nullptr || player < 0) return false;
    for (unsigned n = 0; n < battle_butai_field::kOfficers; ++n)
        if (unit->record->GetBushouId(n) == player) return true;
    return false;
}

int GetWarUnitCappedMorale(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || unit->GetButai() == nullptr) return 0;
    // The lowest of three values: a count of 25000 with a score of 26000 gives 20000, and a count
    // of 18000 with a score of 15000 gives 15000.
    return std::min(std::min(unit->record->GetThirdCount(), kContactMoraleCap), ScoreWarUnit(unit));
}

void GetWarUnitFacingVector(const CWarUnit* unit, float out[4]) {
    // Reads the field `heading`, while `GetWarUnitHeadingVector` reads `facing` through
    // `GetWarUnitHeading`; the two vectors can differ. Angle 0 points along +z and a quarter turn
    // along +x, so no unit yields (0, 0, 1).
    const float h = unit != nullptr ? unit->heading : 0.0f;
    out[0] = std::sin(h);
    out[1] = 0.0f;
    out[2] = std::cos(h);
    out[3] = 0.0f;
}

void GetWarUnitHeadingVector(const CWarUnit* unit, float out[4]) {
    const float h = GetWarUnitHeading(unit);
    out[0] = std::sin(h);
    out[1] = 0.0f;
    out[2] = std::cos(h);
    out[3] = 0.0f;
}

float GetWarUnitHeading(const CWarUnit* unit) { return unit != nullptr && unit->record != nullptr ? unit->facing : 0.0f; }

void SetWarUnitHeading(CWarUnit* unit, float angle) {
    // Stores the angle unwrapped in `facing`. The change shows in `GetWarUnitHeadingVector` but
    // not in `GetWarUnitFacingVector`.
    if (unit != nullptr && unit->record != nullptr) unit->facing = angle;
}
