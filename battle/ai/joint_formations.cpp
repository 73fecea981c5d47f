// Joint formations (see joint_formations.h).
#include "battle/ai/joint_formations.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/battle_camps.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

constexpr float kJointPi = std::numbers::pi_v<float>;
constexpr float kJointTrailMargin = 500.0f;

}  // namespace

int GetJointFormationLeaderIndex(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetFormationLeader(*unit->record) : -1;
}

int GetJointFormationPredecessorIndex(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetFormationNext(*unit->record) : -1;
}

bool IsActiveJointFormationMember(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return false;
    return battle_butai_field::GetFormationFlag(*unit->record) != 0 && battle_butai_field::GetFormationWait(*unit->record) == 0;
}

const CWarUnit* GetJointFormationCentre(const CWarUnit* unit) { return GetFormationMiddleUnit(unit); }

void PlaceInJointFormation(CWarUnit* unit) {
    if (unit == nullptr) return;
    // Done before the tests below, so a unit that has no slot to take still gets its velocity
    // cleared and its start position kept.
    unit->velocity = {};
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    unit->previousPosition = {p[0], p[1], p[2], 1.0f};
    const CWarUnit* centre = GetJointFormationCentre(unit);
    const int leaderIndex = GetJointFormationLeaderIndex(unit);
    // The centre member is the fixed point the others line up on, so it is not moved itself.
    if (centre == nullptr || centre == unit || unit->record == nullptr || leaderIndex < 0 || leaderIndex >= kWarUnitCount) return;
    const CWarUnit* leader = FindWarUnitByIndex(leaderIndex);
    if (leader == nullptr) return;
    int slotCentre = 0;
    int slotUnit = 0;
    // Both slots are looked up under the same leader; only then does their difference count places
    // along one line.
    if (!GetFormationSlotOf(leader, centre, &slotCentre) || !GetFormationSlotOf(leader, unit, &slotUnit)) return;
    // Across the centre's heading: its facing turned a quarter toward +x (z' = z cos - x sin).
    const float hx = std::sin(centre->facing);
    const float hz = std::cos(centre->facing);
    // With a facing of 0 the heading is (0, 1) and this vector is (1, 0), so higher slots stand
    // toward +x.
    const float sx = hz;
    const float sz = -hx;
    float c[3];
    GetWarUnitRecordPosition(centre, c);
    // A unit in slot 3 with the centre in slot 1 stands 2 x 1600 = 3200 to that side; a lower slot
    // gives a negative distance.
    const float along = static_cast<float>(slotUnit - slotCentre) * kJointSlotSpacing;
    const float x = c[0] + sx * along;
    const float z = c[2] + sz * along;
    battle_butai_field::SetPosition(*unit->record, x, c[1], z);
    unit->facing = centre->facing;
    // Overwrites the position kept above, so the shift into the slot does not show as a distance
    // covered.
    unit->previousPosition = {x, c[1], z, 1.0f};
}

void KeepJointFormationTrail(CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    // On this stage kind only the centre member does the work for its formation.
    if (IsBattleStageKind27() && GetJointFormationCentre(unit) != unit) return;
    WarUnitList members{};
    const int count = CollectFormationMembers(battle_butai_field::GetIndex(*unit->record), members);
    for (int n = 0; n < count; ++n) {
        CWarUnit* m = members[static_cast<std::size_t>(n)];
        if (!IsActiveJointFormationMember(m)) continue;
        const int predecessor = GetJointFormationPredecessorIndex(m);
        const CWarUnit* p = predecessor >= 0 && predecessor < kWarUnitCount ? FindWarUnitByIndex(predecessor) : nullptr;
        // A member at exactly 1760 stays where it is.
        if (p == nullptr || !(GetWarUnitDistance(p, m) > kJointTrailLimit)) continue;
        // Half a turn from the predecessor's facing points behind it. The wrap keeps the angle
        // within pi: 2.0 becomes 5.14, then -1.14.
        float h = p->facing + kJointPi;
        if (h > kJointPi) h -= 2.0f * kJointPi;
        float pp[3];
        GetWarUnitRecordPosition(p, pp);
        const float qx = pp[0] + kJointSlotSpacing * std::sin(h);
        const float qz = pp[2] + kJointSlotSpacing * std::cos(h);
        // If the spot is taken the member stays put, and a later call tries again.
        if (IsSpotFreeOfUnits(qx, qz, m, predecessor, kJointTrailMargin)) battle_butai_field::SetPosition(*m->record, qx, pp[1], qz);
    }
}
