// A battle unit's sub-units in formation: their number by the troops, their slots in rows behind
// the front (the ships' own layouts on a battle of ships), the push of a charging enemy passing
// through them, and the skirmish and jostle of the fighting figures (see war_unit.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_cues.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/tactic_use.h"
#include "battle/war_field_grid.h"
#include "battle/war_sub_units.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/ground_height.h"

namespace {

// Ground distance from the charging enemy within which a sub-unit is pushed aside.
constexpr float kSubUnitsChargeReach = 300.0f;
// Length of the shift a pushed sub-unit gets in each step.
constexpr float kSubUnitsChargePush = 10.0f;
// A slot whose ground differs from the leader's height by more than this takes the leader's height
// instead.
constexpr float kSubUnitsHeightJump = 500.0f;
// Spacing factor of a unit on a weapon cell; it narrows the columns and leaves the depth of the
// rows alone.
constexpr float kSubUnitsWeaponSqueeze = 0.05f;
// Share of the unit's radius at which the extra figures stand from its centre.
constexpr float kSubUnitsExtraReach = 0.6f;
// Radians from the unit's facing: 90 and 15 degrees to either side.
constexpr std::array<float, 4> kSubUnitsExtraAngles{1.5707964f, 0.2617994f, -0.2617994f, -1.5707964f};
// A permutation of 0-19 over a grid five wide. Slot 0 takes place 12, column 2 of row 2, so the
// first slots fill the middle and the later ones the rim.
constexpr std::array<int, 20> kSubUnitsOrder3{12, 7, 11, 13, 16, 18, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 14, 15, 17, 19};
// The same for 15 places in three rows of five: slot 0 takes place 7, the centre.
constexpr std::array<int, 15> kSubUnitsOrder4{7, 2, 6, 8, 11, 13, 0, 1, 3, 4, 5, 9, 10, 12, 14};
// Places 0-2 form the middle row of three and 3-14 two rows of six; slot 0 takes place 1, the
// middle of the three.
constexpr std::array<int, 15> kSubUnitsOrder5{1, 4, 7, 10, 11, 13, 3, 5, 6, 8, 0, 2, 9, 12, 14};

vhgl::S_VECTOR4 SubUnitsRecordPosition(const CWarUnit& unit) {
    float p[3];
    GetWarUnitRecordPosition(&unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

// The slot states go back to zero with each mode set here, so the new mode does not start from
// what the last one left in them.
void SubUnitsSetMotion(SWarSubUnit& s, int mode) {
    s.motionMode = mode;
    s.slotStates.fill(0);
}

// An order-table layout's slot: the order table's entry of the slot, or the slot itself past it.
template <std::size_t N>
int SubUnitsOrdered(const std::array<int, N>& table, int slot) {
    return slot >= 0 && slot < static_cast<int>(N) ? table[static_cast<std::size_t>(slot)] : slot;
}

// The highest and the lowest slot height of the build so far (the first slot sets both).
void SubUnitsKeepHeight(CWarUnit& unit, int slot, float y) {
    if (slot == 0) {
        unit.groundHeight = y;
        unit.groundHeight2 = y;
    }
    unit.groundHeight = std::fmax(unit.groundHeight, y);
    unit.groundHeight2 = std::fmin(unit.groundHeight2, y);
}

}  // namespace

// The id comes from a different record field on stage kind 27, so the two ranges must not be
// mixed; -1 means no record.
int CWarUnit::GetFigureTroopKind() const {
    if (record == nullptr) return -1;
    return IsBattleStageKind27() ? record->GetKindId3() : record->GetHeikaId();
}

// Adds rows until rows times columns hold the count. Ten sub-units at factor 1.5 try 1 x 2, 2 x 3
// and 3 x 5, and stop at three rows of five. A count of zero still gives one row of two, so the
// column number can be divided by.
int CWarUnit::CountFormationRows(int* cols, int* rows, bool countAll) const {
    const int n = countAll ? subUnitCount : liveSubUnitCount;
    const float x = IsHeikaType4(GetFigureTroopKind()) ? 1.0f : 1.5f;
    int r = 1;
    int c = 0;
    for (;; ++r) {
        c = static_cast<int>(static_cast<float>(r) * x) + (r % 2 == 1 ? 1 : 0);
        if (r * c >= n) break;
    }
    if (cols != nullptr) *cols = c;
    if (rows != nullptr) *rows = r;
    // The result depends on the flag: the places of the whole block (15 in the example) when all
    // are counted, the rows (3) when only the live ones are.
    return countAll ? r * c : r;
}

// Turns an offset in the unit's own frame into a place on the field: its direction is added to the
// facing and its length kept. Angle 0 points along +z, so a positive offset z lies ahead of the
// unit. The height is read from the ground at the turned point; the offset's own y is not used.
void CWarUnit::SetSubUnitSlot(const vhgl::S_VECTOR4& offset, vhgl::S_VECTOR4* point, float* outHeading, bool ownHeading) const {
    const float len = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const float a = GetDirectionAngle(offset.x, offset.z) + facing;
    // With ownHeading the slot looks outward along its own direction, otherwise the way the unit
    // faces.
    if (outHeading != nullptr) *outHeading = ownHeading ? a : facing;
    const vhgl::S_VECTOR4 at = SubUnitsRecordPosition(*this);
    const float x = at.x + len * std::sin(a);
    const float z = at.z + len * std::cos(a);
    if (point != nullptr) *point = {x, GetGroundHeight(x, z), z, 1.0f};
}

// The build lays the rows out by the full count and StepSubUnits by the live one, so the block
// shrinks as sub-units are lost.
void CWarUnit::LayoutFormationRows(int slot, vhgl::S_VECTOR4* point, float* outHeading, bool countAll) const {
    int cols = 1;
    int rows = 1;
    (void)CountFormationRows(&cols, &rows, countAll);
    const int k = GetFigureTroopKind();
    const float f = onWeaponCell != 0 ? kSubUnitsWeaponSqueeze : 1.0f;
    const int row = slot / cols;
    // Five columns run from -2 to 2. An even number leans to one side: six run from -3 to 2.
    const int column = slot % cols - cols / 2;
    const float depth = GetSubUnitDepth(k);
    // Rows are centred on the unit with row 0 in front: three rows stand at one depth ahead, at
    // the centre and one depth behind.
    const vhgl::S_VECTOR4 offset{GetSubUnitSpacing(k, f) * static_cast<float>(column), 0.0f,
                                 depth * static_cast<float>(rows - 1) * 0.5f - depth * static_cast<float>(row), 1.0f};
    SetSubUnitSlot(offset, point, outHeading, false);
}

// Each kind turns the slot into a place through its order table, then scales the place by the
// troop kind's spacing and depth.
void CWarUnit::LayoutFormationShips(int slot, vhgl::S_VECTOR4* point, float* outHeading, int kind) const {
    const int k = GetFigureTroopKind();
    const float f = onWeaponCell != 0 ? kSubUnitsWeaponSqueeze : 1.0f;
    vhgl::S_VECTOR4 offset{0.0f, 0.0f, 0.0f, 1.0f};
    if (kind == 3) {
        const int i = SubUnitsOrdered(kSubUnitsOrder3, slot);
        // Slot 0 takes place 12, column 2 and row 2, which puts it 0.22 spacings to the negative
        // side and 0.45 depths behind the centre.
        offset.x = GetSubUnitSpacing(k, f) * (static_cast<float>(i % 5) - 2.2f) * 1.1f;
        offset.z = GetSubUnitDepth(k) * (static_cast<float>(i / 5) - 1.7f) * -1.5f;
    } else if (kind == 4) {
        const int i = SubUnitsOrdered(kSubUnitsOrder4, slot);
        offset.x = GetSubUnitSpacing(k, f) * (static_cast<float>(i % 5) - 2.3f) * 0.9f;
        offset.z = GetSubUnitDepth(k) * (static_cast<float>(i / 5) - 1.0f) * -1.5f;
    } else {
        const int i = SubUnitsOrdered(kSubUnitsOrder5, slot);
        if (i < 3) {
            const float fi = static_cast<float>(i);
            // The three places keep offset z at 0. Their x is -1.5, -0.1 and 1.3 spacings for kind
            // 24 and -2.1, -0.3 and 1.5 for the others.
            offset.x = k == 24 ? GetSubUnitSpacing(24, f) * (1.4f * fi - 1.5f) : GetSubUnitSpacing(k, f) * (1.8f * fi - 2.1f);
        } else {
            const int c = (i - 3) % 6;
            const int r = (i - 3) / 6;
            // The rows of six use the sizes of troop kind 0, whatever the unit's own kind. Place 3
            // stands 2.4 depths ahead and place 9 the same distance behind.
            offset.x = GetSubUnitSpacing(0, f) * (1.8f - 0.8f * static_cast<float>(c));
            offset.z = GetSubUnitDepth(0) * (2.4f - 4.8f * static_cast<float>(r));
        }
    }
    SetSubUnitSlot(offset, point, outHeading, false);
}

void CWarUnit::LayoutFormation(int slot, vhgl::S_VECTOR4* point, float* outHeading, int kind) const {
    if (kind >= 3 && kind <= 5) {
        LayoutFormationShips(slot, point, outHeading, kind);
    } else {
        // Any other kind falls back to rows, sized by the live sub-units.
        LayoutFormationRows(slot, point, outHeading, false);
    }
}

// Fills the sub-units from the front slot on, each with as many soldiers as it can hold and the
// last with the rest. With 1000 to a sub-unit, 2500 troops make three of 1000, 1000 and 500.
void CWarUnit::BuildSubUnits(bool mode, const float position[3]) {
    const int k = GetFigureTroopKind();
    const int troops = record != nullptr ? std::min(record->GetTroops(), 30000) : 0;
    const int per = GetTroopsPerSubUnit(k);
    // Division rounding up, so a remainder gets a sub-unit of its own; zero troops give none.
    int n = (troops + per - 1) / per;
    // Troops beyond the full sub-units are not shown: the loop stops at the highest number
    // allowed.
    if (n > GetMaxSubUnits(k)) n = GetMaxSubUnits(k);
    subUnitCount = n;
    liveSubUnitCount = n;
    const float h = facing;
    if (troops > 0) {
        int remaining = troops;
        for (int g = 0; g < n; ++g) {
            SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
            const int soldiers = std::min(remaining, per);
            remaining -= soldiers;
            vhgl::S_VECTOR4 at{};
            // Laid out by the full count, because the live count may drop within this loop and
            // would shift the later slots.
            LayoutFormationRows(g, &at, nullptr, true);
            SubUnitsKeepHeight(*this, g, at.y);
            SetUpSubUnit(s, k, soldiers, at, h, this, g == 0, g, mode, kSubUnitNoOfficer, false);
            if (!IsSubUnitLive(s)) --liveSubUnitCount;
        }
    }
    const vhgl::S_VECTOR4 at{position[0], position[1], position[2], 1.0f};
    // The leader and the extra figures all start on the unit's own point with one soldier each;
    // StepSubUnits then spreads the extra ones around it.
    SetUpSubUnit(leaderFigure, k, 1, at, h, this, false, 0, mode, GetBattleButaiLeader(record), false);
    for (int e = 0; e < kExtraFigures; ++e)
        SetUpSubUnit(extraFigures[static_cast<std::size_t>(e)], k, 1, at, h, this, false, e, mode, kSubUnitNoOfficer, true);
    CreateUnitFigureIfNone(this, at);
}

// Here the number comes from the figure budget and not from the troops, capped by the size of the
// sub-unit array. The leader goes into sub-unit 0, and the separate leader figure is not set up.
void CWarUnit::BuildSubUnitsStage27(bool mode, const float position[3]) {
    const int k = GetFigureTroopKind();
    const int n = std::min(GetFigureBudgetStage27(), kSubUnits);
    subUnitCount = n;
    liveSubUnitCount = n;
    const float h = facing;
    // Layout 0 stands for plain rows, used for a kind without a layout of its own.
    const int layout = k == 22 ? 3 : k == 23 ? 4 : (k == 24 || k == 25) ? 5 : 0;
    for (int i = 0; i < n; ++i) {
        SWarSubUnit& s = subUnits[static_cast<std::size_t>(i)];
        vhgl::S_VECTOR4 at{};
        if (layout != 0) {
            LayoutFormationShips(i, &at, nullptr, layout);
        } else {
            LayoutFormationRows(i, &at, nullptr, true);
        }
        SubUnitsKeepHeight(*this, i, at.y);
        SetUpSubUnitStage27(s, k, 1, at, h, this, i == 0, i, mode, i == 0 ? GetBattleButaiLeader(record) : kSubUnitNoOfficer, false);
        if (!IsSubUnitLive(s)) --liveSubUnitCount;
    }
    CreateUnitFigureIfNone(this, {position[0], position[1], position[2], 1.0f});
}

// Runs in three passes: the push by a charging enemy, the choice of the fighting mode, then the
// places of the slots. The last pass must follow the first, since it leaves pushed sub-units where
// the push put them.
void CWarUnit::StepSubUnits() {
    if (GetFigureBudget() <= 0) return;
    const vhgl::S_VECTOR4 me = SubUnitsRecordPosition(*this);
    const CWarUnit* charger = FindTouchingMovingEnemy(this);
    vhgl::S_VECTOR4 b{};
    float bs = 0.0f;
    float bc = 0.0f;
    if (charger != nullptr) {
        b = SubUnitsRecordPosition(*charger);
        bs = std::sin(charger->facing);
        bc = std::cos(charger->facing);
    }
    for (int g = 0; g < subUnitCount; ++g) {
        SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
        if (charger == nullptr) {
            // The charge is over: the mode returns to 0 and the last pass sets the head back on
            // its slot.
            if (s.motionMode == 3) s.motionMode = 0;
            continue;
        }
        const float dx = s.head.x - b.x;
        const float dz = s.head.z - b.z;
        // Out of reach the mode is left alone, so a sub-unit already pushed stays in mode 3 while
        // there is still a charger.
        if (std::sqrt(dx * dx + dz * dz) >= kSubUnitsChargeReach) continue;
        SubUnitsSetMotion(s, 3);
        // Aside from the charge's line of march, to the side the sub-unit stands on.
        const bool right = bc * dx - bs * dz >= 0.0f;
        // A charger facing +z has the side vector (1, 0): a sub-unit 50 to its +x side moves 10
        // further along +x, one on the other side 10 along -x.
        const float px = right ? bc : -bc;
        const float pz = right ? -bs : bs;
        s.head.x += kSubUnitsChargePush * px;
        s.head.z += kSubUnitsChargePush * pz;
    }
    const int k = GetFigureTroopKind();
    int cols = 1;
    (void)CountFormationRows(&cols, nullptr, false);
    // The unit must be in combat, have made no step at all this frame and be at a detail level
    // other than 0.
    const bool fighting = inCombat != 0 && frameStep[0] == 0.0f && frameStep[1] == 0.0f && frameStep[2] == 0.0f && detailLevel != 0;
    for (int g = 0; g < subUnitCount; ++g) {
        SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
        if (!fighting) {
            // Only the two fighting modes are ended here; a push in mode 3 is left to the first
            // pass.
            if (s.motionMode == 1 || s.motionMode == 2) SubUnitsSetMotion(s, 0);
            continue;
        }
        // A mode is chosen from rest alone, once the figures have arrived, so modes 1 and 2 then
        // last until the fighting stops.
        if (s.motionMode != 0 || !AreSubUnitFiguresArrived(s)) continue;
        if (IsHeikaType2(k)) {
            SubUnitsSetMotion(s, 2);
        } else if (formationKind == 0) {
            // In rows the front row takes mode 1 and the others mode 2: with five columns, layout
            // indices 0-4 are the front. The ships' layouts keep mode 0.
            SubUnitsSetMotion(s, s.layoutIndex < cols ? 1 : 2);
        }
    }
    // Read before the leader is moved below, so the slots are compared with the leader's height of
    // the step before.
    const float leaderY = leaderFigure.head.y;
    for (int g = 0; g < subUnitCount; ++g) {
        SWarSubUnit& s = subUnits[static_cast<std::size_t>(g)];
        if (!IsSubUnitLive(s)) continue;
        vhgl::S_VECTOR4 p{};
        float h = 0.0f;
        LayoutFormation(s.layoutIndex, &p, &h, formationKind);
        s.unitHeading = facing;
        // A pushed sub-unit takes the new facing but keeps its shifted head; writing the slot here
        // would undo the push.
        if (s.motionMode == 3) continue;
        if (std::fabs(p.y - leaderY) > kSubUnitsHeightJump) p.y = leaderY;
        s.head = p;
        s.headHeading = h;
    }
    leaderFigure.head = me;
    leaderFigure.headHeading = facing;
    leaderFigure.unitHeading = facing;
    for (int e = 0; e < kExtraFigures; ++e) {
        SWarSubUnit& x = extraFigures[static_cast<std::size_t>(e)];
        const float a = WrapSubUnitAngle(facing + kSubUnitsExtraAngles[static_cast<std::size_t>(e)]);
        float y = me.y;
        if (std::fabs(y - leaderY) > kSubUnitsHeightJump) y = leaderY;
        // With a radius of 100 the figures stand 60 from the centre; at facing 0 the first of them
        // is straight out along +x.
        x.head = {me.x + kSubUnitsExtraReach * radius * std::sin(a), y, me.z + kSubUnitsExtraReach * radius * std::cos(a), 1.0f};
        x.headHeading = facing;
        x.unitHeading = facing;
    }
}
