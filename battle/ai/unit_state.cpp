// A battle unit's start place, its appearance on the field, its detail level and its fade in and
// out of the camera's view (see war_unit.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "app/frustum_planes.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_paths.h"
#include "battle/ai/war_plan_order.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/battle_setup.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "render/view_module.h"
#include "render/view_set.h"

namespace {

// Order camps 8 to 11 name gate parts; taking 8 off gives the part index 0-3 that GetPartBounds is
// asked for.
constexpr int kStateFirstGatePart = 8;
constexpr int kStateLastGatePart = 11;
// Weapon indices run from 0 to 24.
constexpr int kStateWeapons = 25;
// How far a unit starting at a gate part stands from the gate's front, along its normal.
constexpr float kStateGateFront = 1000.0f;
// Negative, so a unit not of side 1 starts 2000 against the normal, on the other side of the
// gate's front.
constexpr float kStateGateBehind = -2000.0f;
// The camera distances that bound the detail levels 0, 1 and 2.
constexpr std::array<float, 3> kStateDetailBands{3000.0f, 10000.0f, 30000.0f};
// Counting the distance bands gives 0 to 3, so level 4 marks the free camera alone.
constexpr int kStateFreeCameraDetail = 4;
// A full fade in or out takes 60 calls of UpdateViewFade.
constexpr float kStateFadeStep = 1.0f / 60.0f;

}  // namespace

// The order is tried as a cell, then a unit, a weapon, a gate part and a camp, and the first that
// applies decides. The point begins as the unit's present position, so a lookup that finds nothing
// leaves the unit where it stands.
void CWarUnit::PlaceAtStart() {
    if (record == nullptr) return;
    const SWarPlanOrder order = GetWarPlanOrder(*record);
    float at[3];
    GetWarUnitRecordPosition(this, at);
    // Cell index 0 stands for no cell order.
    if (order.cell != 0) {
        const SWarVec4 c = CellIndexToWorld(order.cell);
        at[0] = c.x;
        at[1] = c.y;
        at[2] = c.z;
    } else if (order.unit >= 0 && order.unit < kWarUnitCount) {
        if (const CBattleButai* other = GetBattleButaiRecord(order.unit)) battle_butai_field::GetPosition(*other, at);
    } else if (order.camp > kStateLastGatePart) {
        // A weapon index out of the table leaves the unit where it stands, as none does.
        if (order.weapon >= 0 && order.weapon < kStateWeapons) {
            float p[4];
            GetWarGroupPosition(static_cast<unsigned>(order.weapon), p);
            at[0] = p[0];
            at[1] = p[1];
            at[2] = p[2];
        }
    } else if (order.camp >= kStateFirstGatePart) {
        std::array<float, 4> front{};
        std::array<float, 4> normal{};
        const CWarGateManager* gates = GetWarGateManager();
        if (gates != nullptr && gates->GetPartBounds(order.camp - kStateFirstGatePart, &front, &normal)) {
            // With a normal of (0, 0, 1) and a front at z 5000, side 1 starts at z 6000 and the
            // other side at z 3000.
            const float push = side == 1 ? kStateGateFront : kStateGateBehind;
            battle_butai_field::SetPosition(*record, front[0] + normal[0] * push, front[1] + normal[1] * push,
                                            front[2] + normal[2] * push);
            GarrisonWarUnit(this, order.camp);
        }
        // A gate start ends here even when the part has no bounds: neither the search for a free
        // place nor the new path of the other cases is run.
        return;
    } else if (order.camp >= 0) {
        SWarVec4 camp;
        if (GetBattleCampPosition(order.camp, &camp)) {
            at[0] = camp.x;
            at[1] = camp.y;
            at[2] = camp.z;
        }
    }
    // Without a free place nearby the unit keeps the point.
    battle_butai_field::SetPosition(*record, at[0], at[1], at[2]);
    PlaceUnitNear(this, at[0], at[1], at[2]);
    (void)ReplanWarUnitPath(this);
}

// The detail level is worked out on each call, while the sub-units are built only as long as the
// unit has none.
bool CWarUnit::UpdateDetailAndSpawn() {
    if (IsFreeCameraCurrent()) {
        detailLevel = kStateFreeCameraDetail;
    } else {
        float p[3];
        GetWarUnitRecordPosition(this, p);
        const vhgl::S_VECTOR4& eye = GetMainView().eye;
        const float d = std::sqrt((p[0] - eye.x) * (p[0] - eye.x) + (p[1] - eye.y) * (p[1] - eye.y) + (p[2] - eye.z) * (p[2] - eye.z));
        // The level is the number of bands reached: a distance of 12000 passes 3000 and 10000 and
        // gives 2, and 30000 or more gives 3.
        detailLevel = static_cast<int>(std::count_if(kStateDetailBands.begin(), kStateDetailBands.end(), [d](float band) { return d >= band; }));
    }
    if (subUnitCount > 0 || IsWarUnitWithoutTroops(this)) return true;
    float p[3];
    GetWarUnitRecordPosition(this, p);
    const float ground = GetGroundHeight(p[0], p[2]);
    battle_butai_field::SetPosition(*record, p[0], ground, p[2]);
    // Both heights start at the ground under the unit; the build replaces them from its first slot
    // on, so they stay only if no slot is laid out.
    groundHeight = ground;
    groundHeight2 = ground;
    UpdateFormationKind();
    const CWarUnit* player = FindPlayerWarUnit();
    const bool playerSide = player != nullptr && player->side == side;
    const float at[3] = {p[0], ground, p[2]};
    if (IsBattleStageKind27()) {
        BuildSubUnitsStage27(playerSide, at);
    } else {
        BuildSubUnits(playerSide, at);
    }
    return true;
}

// Without planes the unit counts as in view and fades in.
void CWarUnit::UpdateViewFade(const FrustumPlanes* planes) {
    inView = 1;
    if (planes != nullptr) {
        float p[3];
        GetWarUnitRecordPosition(this, p);
        for (const int n : {kLeftFrustumPlane, kRightFrustumPlane, kNearFrustumPlane, kFarFrustumPlane}) {
            const vhgl::S_PLANE& plane = (*planes)[static_cast<std::size_t>(n)];
            // The test runs on the ground with the plane's height term left out. A unit is out of
            // view once its centre lies more than its radius behind one of the four planes.
            if (plane.a * p[0] + plane.c * p[2] + plane.d < -radius) inView = 0;
        }
    }
    viewFade = inView != 0 ? std::min(1.0f, viewFade + kStateFadeStep) : std::max(0.0f, viewFade - kStateFadeStep);
}

// Kind 0 means plain rows and 3 to 5 the ships' layouts. BuildSubUnitsStage27 maps the same kind
// ids itself, so the two must agree, or the sub-units would be built in one layout and stepped in
// another.
void CWarUnit::UpdateFormationKind() {
    formationKind = 0;
    if (record == nullptr || !IsBattleStageKind27()) return;
    switch (record->GetKindId3()) {
        case 22: formationKind = 3; break;
        case 23: formationKind = 4; break;
        case 24:
        case 25: formationKind = 5; break;
        default: break;
    }
}
