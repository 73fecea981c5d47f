// Battle units kept apart (see unit_separation.h).
#include "battle/ai/unit_separation.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_grid.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

// Works out how hard overlapping battle units push each other apart, without moving them.
// SeparateWarUnitFromNeighbours compares one unit with the unit table, lets CanSeparateWarUnits
// rule out pairs, and measures the overlap against a limit made from both radii. The steps the two
// took this frame decide who is pushed and how strongly, so frameStep has to be set beforehand.
// The results add up in each unit's push sums and counts, kept apart for friends and enemies, for
// a later pass to apply.
constexpr float kSeparateEpsilon = 1.1920929e-05f;
constexpr float kSeparateMaxPush = 20.0f;
constexpr float kSeparateTouch = 0.01f;
constexpr float kSeparateFriendsCloser = 0.7f;
constexpr float kSeparateWeaponCloser = 0.3f;
// This is 75 degrees in radians.
constexpr float kSeparateSteepTurn = 1.3089969f;
constexpr int kSeparateBuildState = 15;
constexpr float kSeparateDegrees = std::numbers::pi_v<float> / 180.0f;

std::array<float, 3> SeparatePosition(const CWarUnit& unit) {
    std::array<float, 3> p{};
    GetWarUnitRecordPosition(&unit, p.data());
    return p;
}

float SeparateLength3(const std::array<float, 4>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Each push is capped by itself, so the sum may grow past the cap: (30, 40) has length 50 and
// becomes (12, 16). A negligible push is dropped before the count rises, so it does not thin out
// an average.
void SeparateAddPush(CWarUnit& unit, bool enemy, float x, float z) {
    float len = std::sqrt(x * x + z * z);
    if (len <= kSeparateEpsilon) return;
    if (len > kSeparateMaxPush) {
        x *= kSeparateMaxPush / len;
        z *= kSeparateMaxPush / len;
    }
    std::array<float, 3>& sum = enemy ? unit.pullSum : unit.pushVector;
    sum[0] += x;
    sum[2] += z;
    ++(enemy ? unit.pullCount : unit.pushCount);
}

// Radii of 100 and 100 give 200, for friends 140, and 42 if u also stands on a weapon cell. Only
// u's cell is looked at, so swapping the arguments can change the result.
float SeparateLimit(const CWarUnit& u, const CWarUnit& v, bool kind27) {
    float l = u.radius + v.radius;
    if (!kind27 && u.side == v.side && u.side < 2) l *= kSeparateFriendsCloser;
    if (u.onWeaponCell != 0) l *= kSeparateWeaponCloser;
    return l;
}

int SeparateIndex(const CWarUnit& unit) {
    const int i = unit.record != nullptr ? battle_butai_field::GetIndex(*unit.record) : -1;
    return i >= 0 && i < kWarUnitCount ? i : -1;
}

// The angle between the step (normalised) and the direction.
float SeparateAngle(const std::array<float, 4>& step, float dx, float dz) {
    const float len = SeparateLength3(step);
    // A unit without a step gets angle 0, whose cosine leaves a push at full strength.
    if (len < kSeparateEpsilon) return 0.0f;
    const float c = (step[0] * dx + step[2] * dz) / len;
    // Rounding can carry the cosine slightly past 1 or -1, where acos would return NaN.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c)));
}

}  // namespace

bool CanSeparateWarUnits(const CWarUnit* unit, const CWarUnit* other) {
    if (unit == nullptr || other == nullptr || unit->record == nullptr || other->record == nullptr) return false;
    if (IsUnderMovingTactic(unit) || IsUnderMovingTactic(other)) return false;
    if (IsWarUnitWithoutTroops(unit) || IsWarUnitWithoutTroops(other) || GetWarUnitTroops(unit) == 0 ||
        GetWarUnitTroops(other) == 0)
        return false;
    if (battle_butai_field::GetFieldState(*unit->record) == kGarrisonedState ||
        battle_butai_field::GetFieldState(*other->record) == kGarrisonedState)
        return false;
    // The order kind is tested for the first unit only, so the answer can depend on the argument
    // order.
    if (!IsBattleStageKind27()) return unit->detourActive == 0 && other->detourActive == 0 && GetOrderKind(unit, 0) != kSeparateBuildState;
    // Members of one joint formation, its leader among them, do not push each other.
    const int leader = GetJointFormationLeaderIndex(unit);
    if (leader < 0 || leader >= kWarUnitCount) return true;
    return leader != SeparateIndex(*other) && leader != GetJointFormationLeaderIndex(other);
}

void SeparateWarUnitFromNeighbours(CWarUnit* unit, bool friendly, bool enemy) {
    if (unit == nullptr || unit->record == nullptr) return;
    const bool kind27 = IsBattleStageKind27();
    if (!kind27) {
        const BattleButaiTrack* order = battle_butai_field::GetOrder(*unit->record, 0);
        if (IsUnderMovingTactic(unit) || (order != nullptr && battle_order_field::GetValue(*order) >= 0.0f) || unit->detourActive != 0)
            return;
    }
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    const std::array<float, 3> up = SeparatePosition(*unit);
    const int lu = GetCellLevel(up[0], up[2]);
    for (CWarUnit* other : *table) {
        // The table is filled from the front; the first null ends it.
        if (other == nullptr) break;
        if (other == unit || !CanSeparateWarUnits(unit, other)) continue;
        const std::array<float, 3> vp = SeparatePosition(*other);
        const float d = GetGroundDistance(up[0], up[2], vp[0], vp[2]);
        const float l = SeparateLimit(*unit, *other, kind27);
        // The small slack keeps units that barely touch from being pushed again and again.
        if (!(d < l - kSeparateTouch)) continue;
        const int lv = GetCellLevel(vp[0], vp[2]);
        const bool same = unit->side == other->side;
        // Enemies on levels 0 and 2 still push each other, on 0 and 3 not; friends do so only when
        // both are below level 1.
        if (std::abs(lu - lv) > 2 || (same && (lu >= 1 || lv >= 1))) continue;
        const float sv = SeparateLength3(other->frameStep);
        const float su = SeparateLength3(unit->frameStep);
        // When just one of the pair moved, the mover becomes a and takes the push alone, even if
        // that is the other unit. If neither moved, enemies share the push, while among friends
        // only the unit of this call yields.
        enum { kBoth, kSingle, kWeighted } kind = kSingle;
        CWarUnit* a = unit;
        CWarUnit* b = other;
        if (sv != 0.0f && su != 0.0f) {
            kind = kWeighted;
        } else if (sv != 0.0f) {
            a = other;
            b = unit;
        } else if (su == 0.0f && !same) {
            kind = kBoth;
        }
        const std::array<float, 3> ap = SeparatePosition(*a);
        const std::array<float, 3> bp = SeparatePosition(*b);
        // The direction runs from b to a, so a is pushed along it and b against it.
        float dx = ap[0] - bp[0];
        float dz = ap[2] - bp[2];
        float len = std::sqrt(dx * dx + dz * dz);
        if (len >= kSeparateEpsilon) {
            dx /= len;
            dz /= len;
        } else if (SeparateLength3(a->frameStep) >= kSeparateEpsilon) {
            dx = a->frameStep[0];
            dz = a->frameStep[2];
        } else {
            // Two units on the same spot have no direction between them, so the index supplies
            // one: index 5 gives 500 % 360 = 140 degrees. The second modulo keeps the angle
            // positive for index -1, which gives 260.
            const int index = SeparateIndex(*unit);
            const float angle = static_cast<float>(((index * 100) % 360 + 360) % 360) * kSeparateDegrees;
            dx = std::cos(angle);
            dz = -std::sin(angle);
        }
        // Both flags filter here, so a pair of a kind not asked for leaves no push.
        const auto give = [friendly, enemy, same](CWarUnit& to, float x, float z, float scale) {
            if (same && friendly) SeparateAddPush(to, false, x * scale, z * scale);
            if (!same && enemy) SeparateAddPush(to, true, x * scale, z * scale);
        };
        if (kind == kBoth) {
            // Each takes half the overlap: with a limit of 200 and a distance of 160, about 20.
            const float m = ((l + kSeparateEpsilon) - d) * 0.5f;
            give(*b, -dx, -dz, m);
            give(*a, dx, dz, m);
        } else if (kind == kSingle) {
            const float m = (l - std::sqrt((ap[0] - bp[0]) * (ap[0] - bp[0]) + (ap[2] - bp[2]) * (ap[2] - bp[2]))) * 0.5f;
            give(*a, dx, dz, m);
        } else {
            // When both moved, friends take half the overlap each and enemies a quarter, about 10
            // in the same example.
            const float m = ((l + kSeparateEpsilon) - d) * 0.5f * (same ? 1.0f : 0.5f);
            const float ta = SeparateAngle(a->frameStep, -dx, -dz);
            const float tb = SeparateAngle(b->frameStep, dx, dz);
            // The push shrinks with the cosine of the angle between the step and the way to the
            // other unit: whole when heading straight at it, half at 60 degrees. From 75 degrees
            // on it is whole again.
            give(*a, dx, dz, ta >= kSeparateSteepTurn ? m : m * std::cos(ta));
            give(*b, -dx, -dz, tb >= kSeparateSteepTurn ? m : m * std::cos(tb));
        }
    }
}
