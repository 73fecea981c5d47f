// Groups and formations of battle units (see war_formations.h).
#include "battle/war_formations.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/unit_contacts.h"
#include "battle/battle_records.h"
#include "battle/war_field_grid.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "rules/butai_values.h"

namespace {

namespace fbf = battle_butai_field;

// Answers who leads a battle unit's group or formation, where the unit stands in it and where
// another unit could join. Group answers come from the battle record's member lists, where place 0
// is the leader; formation answers come from the leader index, next link and slot in the units'
// own records. Formation slots run across the leader's facing: 0 is the leader, positive numbers
// lie on one side and negative ones on the other. The code only reads units and records, and hands
// its results back through return values and out parameters.
constexpr int kFormationUnits = 20;
constexpr int kGroupPlaces = 10;
constexpr float kLooseDistance = 5000.0f;
constexpr float kFormationTurn = 1.6707964f;  // a little over a quarter turn
constexpr float kEndSlotMargin = 800.0f;
constexpr int kLooseSkill = 16;

// Gives -1 for a missing unit or record. Callers that compare two indexes must rule out -1 first,
// or two missing values would seem to match.
int FormRecordIndex(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? fbf::GetIndex(*unit->record) : -1;
}

// The unit's group on its side; -1 none.
int FormGroupOf(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || (unit->side != 0 && unit->side != 1)) return -1;
    return fbf::GetPlannerGroup(*unit->record);
}

int GroupMember(int side, int group, int k) {
    return battle_field::GetGroupMember(GetBattleRecord(), side, static_cast<unsigned>(group), static_cast<unsigned>(k));
}

bool FormInFormation(const CWarUnit* unit) {
    // A unit whose flag is set but whose wait value is not yet zero doesn't count as being in
    // formation.
    return unit != nullptr && unit->record != nullptr && fbf::GetFormationFlag(*unit->record) != 0 && fbf::GetFormationWait(*unit->record) == 0;
}

SWarVec4 FormPosition(const CWarUnit* unit) {
    float p[4];
    GetWarUnitPosition(unit, p);
    return SWarVec4{p[0], p[1], p[2], p[3]};
}

// Facing 0 points along +z and a quarter turn along +x.
SWarVec4 FormHeading(const CWarUnit* unit) { return SWarVec4{std::sin(unit->facing), 0.0f, std::cos(unit->facing), 0.0f}; }

SWarVec4 FormNormalise(SWarVec4 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A vector of almost no length is returned as it came, which avoids dividing by zero. The
    // fourth component is left alone.
    if (len > kWarEpsilon) {
        v.x /= len;
        v.y /= len;
        v.z /= len;
    }
    return v;
}

SWarVec4 FormTurnY(const SWarVec4& v, float a) {
    // Turning a heading by a is the same as adding a to its facing: (0, 0, 1) turned by a quarter
    // turn becomes (1, 0, 0).
    return SWarVec4{v.z * std::sin(a) + v.x * std::cos(a), v.y, v.z * std::cos(a) - v.x * std::sin(a), v.w};
}

// Follows the member's links toward the leader index: the number of links when the chain
// reaches it within the limit, -1 otherwise.
int LinksToLeader(const CWarUnit* member, int leaderIndex, bool countFirst) {
    // Reads the member's record unchecked, so SlotStart must have passed first, as it has in both
    // callers.
    int e = fbf::GetFormationNext(*member->record);
    int links = 0;
    // The link limit also ends the walk when the links form a ring that never meets the leader.
    while (e >= 0 && e < kFormationUnits && links < kFormationLinkLimit) {
        // With countFirst the step onto the leader is counted too: for member to X to leader the
        // result is 2, without it 1. Both readings treat a negative result as no chain.
        if (countFirst) ++links;
        if (e == leaderIndex) return links;
        const CWarUnit* next = FindWarUnitByIndex(e);
        if (next == nullptr) return -1;
        if (!countFirst) ++links;
        e = next->record != nullptr ? fbf::GetFormationNext(*next->record) : -1;
    }
    return e == leaderIndex ? links : -1;
}

// Common start of both slot readings: false for missing units or a member led elsewhere; the
// leader itself stands in slot 0.
bool SlotStart(const CWarUnit* leader, const CWarUnit* member, int* out, bool* done) {
    *out = 0;
    *done = false;
    if (leader == nullptr || member == nullptr || leader->record == nullptr || member->record == nullptr) return false;
    const int leaderIndex = fbf::GetFormationLeader(*member->record);
    // The given leader must be the very one the member's record names; a leader of another
    // formation is refused.
    if (leaderIndex < 0 || leaderIndex >= kFormationUnits || FormRecordIndex(leader) != leaderIndex) return false;
    if (FormRecordIndex(member) == leaderIndex) *done = true;
    return true;
}

}  // namespace

int GetWarGroupLeaderIndex(const CWarUnit* unit) {
    const int group = FormGroupOf(unit);
    return group >= 0 ? GroupMember(unit->side, group, 0) : -1;
}

bool IsWarGroupLeader(const CWarUnit* unit) {
    const int index = FormRecordIndex(unit);
    // The index must be valid before the comparison, because both sides are -1 for a unit without
    // a record.
    return index >= 0 && index == GetWarGroupLeaderIndex(unit);
}

int GetWarGroupMemberSlot(const CWarUnit* unit) {
    const int index = FormRecordIndex(unit);
    const int group = FormGroupOf(unit);
    if (index < 0 || index >= kFormationUnits || group < 0) return -1;
    // The first place holding the index wins; place 0 means that the unit leads the group.
    for (int k = 0; k < kGroupPlaces; ++k)
        if (GroupMember(unit->side, group, k) == index) return k;
    return -1;
}

int GetWarGroupFormationId(const CWarUnit* unit) {
    const int index = FormRecordIndex(unit);
    const int group = FormGroupOf(unit);
    if (index < 0 || index >= kFormationUnits || group < 0) return -1;
    return battle_field::GetGroupFormation(GetBattleRecord(), unit->side, static_cast<unsigned>(group));
}

bool IsWarUnitGroupMarked(const CWarUnit* unit) {
    if (IsWarUnitWithoutTroops(unit)) return false;
    const int group = FormGroupOf(unit);
    // Plan 5 marks every unit of the group that has troops. Failing that, only the units in place
    // 0 of groups 0, 1 and 4 are marked.
    if (group >= 0 && battle_field::GetGroupPlan(GetBattleRecord(), unit->side, static_cast<unsigned>(group)) == 5) return true;
    const int index = FormRecordIndex(unit);
    if (unit->side != 0 && unit->side != 1) return false;
    for (const int g : {0, 1, 4})
        if (index >= 0 && GroupMember(unit->side, g, 0) == index) return true;
    return false;
}

bool HasWarGroupLooseMembers(int side, int group) {
    if ((side != 0 && side != 1) || group < 0 || group >= 25) return false;
    const CWarUnit* leader = FindWarUnitByIndex(GroupMember(side, group, 0));
    if (leader == nullptr) return false;
    // An enemy near the leader keeps the group together.
    float nearest = 0.0f;
    (void)FindNearestEnemyEntry(leader, &nearest);
    // The distance starts at 0, so if the search leaves it untouched the group counts as being
    // near an enemy.
    if (nearest < kLooseDistance) return false;
    int a = 0;
    int b = 0;
    bool markA = false;
    bool markB = false;
    for (int k = 0; k < kGroupPlaces; ++k) {
        const int index = GroupMember(side, group, k);
        if (index < 0 || index >= kFormationUnits) continue;
        const CWarUnit* member = FindWarUnitByIndex(index);
        // One listed member that can't be found settles the answer as false for the whole group,
        // while empty places are merely skipped.
        if (member == nullptr || member->record == nullptr) return false;
        const int kind = member->record->GetKindId3();
        // Loose means a value of at most 1 for the skill and not standing in formation.
        const bool loose = GetButaiSkillValueById(fbf::GetButaiId(*member->record), kLooseSkill) <= 1 && !FormInFormation(member);
        if (kind == 22 || kind == 25) {
            ++a;
            markA = markA || loose;
        } else if (kind == 23 || kind == 24) {
            ++b;
            markB = markB || loose;
        }
    }
    // The two pairs of kinds are judged apart, and each needs two members with at least one loose.
    // With kinds 22, 25 and 23, a loose 22 gives true, but a loose 23 alone does not, as b is only
    // 1.
    return (markA && a >= 2) || (markB && b >= 2);
}

SWarVec4 GetWarUnitMoveDirection(const CWarUnit* unit) {
    SWarVec4 d;
    if (unit == nullptr || unit->record == nullptr) return d;
    const SWarGridNode* lastNode = unit->path.cells.Last();
    // Without a path the unit's facing serves as its direction.
    if (lastNode == nullptr || lastNode->cell == nullptr) return FormNormalise(FormHeading(unit));
    const SWarGridCell& last = *lastNode->cell;
    // Walks back from the end of the path to the nearest cell that differs from the last one, so
    // repeated cells can't yield a zero direction. With the last cell at (12, 7) and (11, 7)
    // before it, the result is (1, 0, 0), the direction of the final stretch.
    for (const SWarGridNode* n = lastNode->prev; n != nullptr && n->cell != nullptr; n = n->prev) {
        const SWarGridCell& c = *n->cell;
        if (c.cx == last.cx && c.cz == last.cz) continue;
        return FormNormalise(SWarVec4{static_cast<float>(last.cx - c.cx), 0.0f, static_cast<float>(last.cz - c.cz), 0.0f});
    }
    const SWarVec4 p = FormPosition(unit);
    const SWarCellXZ own = WorldToCell(p.x, p.z);
    // Here the path names just one cell. The direction runs from the unit's own cell to it, or
    // follows the facing when the unit already stands there.
    if (own.x == last.cx && own.z == last.cz) d = FormHeading(unit);
    else d = SWarVec4{static_cast<float>(last.cx - own.x), 0.0f, static_cast<float>(last.cz - own.z), 0.0f};
    d = FormNormalise(d);
    d.w = 0.0f;
    return d;
}

CWarUnit* GetFormationLeaderUnit(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return nullptr;
    const int index = fbf::GetFormationLeader(*unit->record);
    return index >= 0 && index < kFormationUnits ? FindWarUnitByIndex(index) : nullptr;
}

int CollectFormationMembers(int leaderIndex, WarUnitList& list) {
    // The list is cleared before any check, so it holds no stale units even when 0 is returned.
    list.fill(nullptr);
    const CWarUnit* leader = leaderIndex >= 0 && leaderIndex < kFormationUnits ? FindWarUnitByIndex(leaderIndex) : nullptr;
    const WarUnitList* table = GetWarUnitTable();
    if (leader == nullptr || table == nullptr) return 0;
    int n = 0;
    for (CWarUnit* unit : *table) {
        // The first empty entry ends the scan, so units standing behind a gap in the table would
        // not be seen.
        if (unit == nullptr || n >= kFormationUnits) break;
        // The side is compared as well as the leader index. The leader itself is listed only if
        // its own record names it as leader.
        if (unit->record == nullptr || fbf::GetFormationLeader(*unit->record) != leaderIndex || unit->side != leader->side) continue;
        list[static_cast<std::size_t>(n++)] = unit;
    }
    return n;
}

bool GetFormationSlotOf(const CWarUnit* leader, const CWarUnit* member, int* outSlot) {
    int slot = 0;
    bool done = false;
    if (outSlot != nullptr) *outSlot = 0;
    if (!SlotStart(leader, member, &slot, &done)) return false;
    if (done) return true;
    // The chain is followed only to prove that the member is still linked to the leader; the slot
    // itself is the one stored in the member's record.
    if (LinksToLeader(member, FormRecordIndex(leader), false) < 0) return false;
    if (outSlot != nullptr) *outSlot = fbf::GetFormationSlot(*member->record);
    return true;
}

bool MeasureFormationSlot(const CWarUnit* leader, const CWarUnit* member, int* outSlot) {
    int slot = 0;
    bool done = false;
    if (outSlot != nullptr) *outSlot = 0;
    if (!SlotStart(leader, member, &slot, &done)) return false;
    if (done) return true;
    // Unlike GetFormationSlotOf, this ignores the stored slot: the link count gives the size and
    // the member's position gives the sign.
    const int links = LinksToLeader(member, FormRecordIndex(leader), true);
    if (links < 0) return false;
    SWarVec4 h = FormHeading(leader);
    h.y = 0.0f;
    // The turn is slightly more than a quarter, so members straight ahead or behind still get a
    // clear sign. With the leader facing 0, a member 100 ahead gives about -10 and so a negative
    // slot, and one 100 behind gives a positive slot.
    h = FormTurnY(FormNormalise(h), kFormationTurn);
    const SWarVec4 m = FormPosition(member);
    const SWarVec4 l = FormPosition(leader);
    const float side = h.x * (m.x - l.x) + h.z * (m.z - l.z);
    if (outSlot != nullptr) *outSlot = side >= 0.0f ? links : -links;
    return true;
}

CWarUnit* GetFormationMiddleUnit(const CWarUnit* unit) {
    if (unit == nullptr) return nullptr;
    if (unit->record == nullptr) return const_cast<CWarUnit*>(unit);
    const int leaderIndex = fbf::GetFormationLeader(*unit->record);
    // A unit without a formation is its own middle.
    if (leaderIndex < 0 || leaderIndex >= kFormationUnits) return const_cast<CWarUnit*>(unit);
    CWarUnit* leader = FindWarUnitByIndex(leaderIndex);
    if (leader == nullptr) return nullptr;
    WarUnitList members{};
    const int count = CollectFormationMembers(leaderIndex, members);
    // Both ends start at 0, so the leader's slot counts even if no member has a readable one.
    int high = 0;
    int low = 0;
    for (int n = 0; n < count; ++n) {
        int slot = 0;
        if (!GetFormationSlotOf(leader, members[static_cast<std::size_t>(n)], &slot)) continue;
        high = std::max(high, slot);
        low = std::min(low, slot);
    }
    // The division rounds toward 0, that is toward the leader: slots -2 to 3 give 0, and slots -1
    // to 4 give 1.
    const int middle = (high + low) / 2;
    if (middle == 0) return leader;
    for (int n = 0; n < count; ++n) {
        int slot = 0;
        if (GetFormationSlotOf(leader, members[static_cast<std::size_t>(n)], &slot) && slot == middle) return members[static_cast<std::size_t>(n)];
    }
    // Reached when no linked member holds the middle slot, so callers must be ready for null
    // although the formation exists.
    return nullptr;
}

bool GetFormationSlotPoint(SWarVec4* outPoint, const CWarUnit* leader, int slot) {
    if (leader == nullptr || outPoint == nullptr) return false;
    if (leader->record == nullptr) {
        *outPoint = SWarVec4{};
    } else {
        float p[3];
        // The base point comes from the record's position, while the direction below uses the
        // unit's current facing.
        battle_butai_field::GetPosition(*leader->record, p);
        *outPoint = SWarVec4{p[0], p[1], p[2], 1.0f};
    }
    if (slot != 0) {
        const SWarVec4 across = FormTurnY(FormNormalise(SWarVec4{std::sin(leader->facing), 0.0f, std::cos(leader->facing), 0.0f}),
                                      std::numbers::pi_v<float> / 2.0f);
        // With the leader facing 0, slot 1 lies one spacing along +x and slot -2 two spacings
        // along -x. The height stays the leader's.
        outPoint->x += static_cast<float>(slot) * kFormationSlotSpacing * across.x;
        outPoint->z += static_cast<float>(slot) * kFormationSlotSpacing * across.z;
    }
    return true;
}

bool FindFormationEndSlot(int* outIndex, SWarVec4* outPoint, int* outSlot, const CWarUnit* unit, int leaderIndex) {
    // Only the index is reset at the start; the point and the slot are written on success alone.
    if (outIndex != nullptr) *outIndex = -1;
    const WarUnitList* table = GetWarUnitTable();
    CWarUnit* leader = nullptr;
    if (table != nullptr)
        for (CWarUnit* u : *table) {
            if (u == nullptr) break;
            if (FormRecordIndex(u) == leaderIndex) {
                leader = u;
                break;
            }
        }
    if (leader == nullptr) return false;
    WarUnitList members{};
    const int count = CollectFormationMembers(leaderIndex, members);
    // Finds the outermost slot on each side and the unit holding it. A leader standing alone is
    // both ends, which makes slots 1 and -1 the candidates.
    int e = 0;
    int g = 0;
    const CWarUnit* endE = leader;
    const CWarUnit* endG = leader;
    for (int n = 0; n < count; ++n) {
        int slot = 0;
        const CWarUnit* m = members[static_cast<std::size_t>(n)];
        // Members whose link chain is broken are passed over, so their slots don't push the ends
        // outward.
        if (!GetFormationSlotOf(leader, m, &slot)) continue;
        if (slot > e) {
            e = slot;
            endE = m;
        }
        if (slot < g) {
            g = slot;
            endG = m;
        }
    }
    SWarVec4 a;
    SWarVec4 b;
    (void)GetFormationSlotPoint(&a, leader, g - 1);
    (void)GetFormationSlotPoint(&b, leader, e + 1);
    float p[3] = {0.0f, 0.0f, 0.0f};
    if (unit != nullptr && unit->record != nullptr) battle_butai_field::GetPosition(*unit->record, p);
    const auto dist = [&p](const SWarVec4& q) {
        return std::sqrt((q.x - p[0]) * (q.x - p[0]) + (q.y - p[1]) * (q.y - p[1]) + (q.z - p[2]) * (q.z - p[2]));
    };
    struct Candidate {
        SWarVec4 point;
        int slot;
        const CWarUnit* end;
    };
    const Candidate towardB{b, e + 1, endE};
    const Candidate towardA{a, g - 1, endG};
    // The end nearer to the joining unit is tried first, and equal distances favour the positive
    // side. With slots -1 to 2 taken, the candidates are 3 and -2.
    const bool bFirst = !(dist(b) > dist(a));
    for (const Candidate& c : {bFirst ? towardB : towardA, bFirst ? towardA : towardB}) {
        // A spot that isn't free sends the search to the other end; false is returned only when
        // both are blocked.
        if (!IsSpotFreeOfUnits(c.point.x, c.point.z, unit, leaderIndex, kEndSlotMargin)) continue;
        if (outSlot != nullptr) *outSlot = c.slot;
        if (outIndex != nullptr) {
            // The index handed out is that of the unit now standing at the chosen end, next to the
            // new slot.
            const int index = FormRecordIndex(c.end);
            *outIndex = index >= 0 && index < kFormationUnits ? index : -1;
        }
        if (outPoint != nullptr) *outPoint = c.point;
        return true;
    }
    return false;
}
