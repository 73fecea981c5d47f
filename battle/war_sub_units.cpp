// A battle unit's sub-units and their figures (see war_sub_units.h).
#include "battle/war_sub_units.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/war_grid.h"
#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/war_field.h"
#include "battle/war_figures.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "march/ground_height.h"
#include "render/view_module.h"
#include "rules/bushou_getters.h"
#include "rules/random.h"

namespace {

constexpr float kSubUnitEpsilon = 1.1920929e-05f;
constexpr float kSubUnitSpacing = 60.0f;
constexpr float kSubUnitHalfSpacing = 30.0f;
constexpr float kSubUnitTurnStep = 0.0872665f;
// A moving figure's phase grows by 145 modulo 143, that is by 2 a move. As 143 is odd, the phase
// visits all 143 values before repeating, and 32 of them fall in the slow window: about 22 moves
// in 100 run at an eighth of the speed.
constexpr int kSubUnitSlowCycle = 143;
constexpr int kSubUnitSlowAdvance = 145;
constexpr int kSubUnitSlowWindow = 32;
constexpr float kSubUnitLeastSlowSpeed = 0.2f;
// The crew of the ship kinds 22-25 and the attachment point of the first of them.
constexpr std::array<int, 4> kSubUnitCrewCount{6, 12, 14, 52};
// Crew figure c takes point first + c, so the last kind's 52 figures use points 20 to 71. Both
// tables are indexed by ship kind - 22 and must stay in step.
constexpr std::array<int, 4> kSubUnitCrewPoint{10, 12, 10, 20};

bool SubUnitFigureIndexValid(int figure) { return IsWarFigureSlot(figure); }

// The battle side whose colours the soldiers wear (0 the first, 1 the other).
int SubUnitSide(const CWarUnit* owner) { return owner != nullptr && owner->side == 1 ? 1 : 0; }

// The result is -1 when there is no owner, no record or no leader below kSubUnitNoOfficer, and the
// figure calls receive that value as the force.
int SubUnitForce(const CWarUnit* owner) {
    if (owner == nullptr || owner->record == nullptr) return -1;
    const int leader = GetBattleButaiLeader(owner->record);
    return leader >= 0 && leader < kSubUnitNoOfficer ? GetBushouForceIdById(static_cast<std::uint32_t>(leader)) : -1;
}

// Figures a sub-unit of soldiers holds for each of its troops per sub-unit.
int SubUnitFiguresPerTroops(int troopKind) {
    // The test for kinds from 40 up comes first, so those kinds get the full number of slots
    // whatever the two type tests would say.
    if (troopKind >= 40) return kWarSubUnitSlots;
    if (IsHeikaType1(troopKind)) return 2;
    if (IsHeikaType4(troopKind)) return 1;
    return kWarSubUnitSlots;
}

// The whole trail is filled with the starting place, so slots that read older trail entries have a
// valid centre before the sub-unit has moved.
void SubUnitPlaceFigures(SWarSubUnit& s, const vhgl::S_VECTOR4& at, float heading) {
    s.head = at;
    s.headHeading = heading;
    for (int t = 0; t < kWarSubUnitSlots; ++t) {
        const auto i = static_cast<std::size_t>(t);
        s.trail[i] = at;
        s.trailHeading[i] = heading;
        s.figures[i].drawn = at;
        s.figures[i].target = at;
        s.figures[i].lastValid = at;
        s.figures[i].heading = heading;
        s.figures[i].targetHeading = heading;
        s.figures[i].bannerHeading = heading;
    }
}

// Steps 1-4 of the set-up; the figure count (0 when the sub-unit makes none).
int SubUnitLayOut(SWarSubUnit& s, int troopKind, int soldiers, const vhgl::S_VECTOR4& at, float heading, CWarUnit* owner,
                  bool sideFlag, int layoutIndex, int officer, bool extra) {
    // This resets the struct without releasing any figure, so a sub-unit that still holds figures
    // has to go through ReleaseSubUnit first or their ids are lost.
    InitWarSubUnit(s);
    SubUnitPlaceFigures(s, at, heading);
    s.owner = owner;
    s.troopKind = troopKind;
    s.soldiers = soldiers;
    s.sideFlag = sideFlag;
    s.layoutIndex = layoutIndex;
    s.officer = officer;
    s.extra = extra;
    s.cavalryLayout = IsHeikaType1(troopKind);
    const bool single = officer < kSubUnitNoOfficer || extra;
    // Multiplying before dividing keeps part sub-units: with 100 troops per sub-unit and 2
    // figures, 50 soldiers give 1 figure, while 49 give 98 / 100 = 0 and none is made.
    int count = single ? 1 : soldiers * SubUnitFiguresPerTroops(troopKind) / GetTroopsPerSubUnit(troopKind);
    if (count > kWarSubUnitSlots) count = kWarSubUnitSlots;
    s.singleFigure = single || IsHeikaType4(troopKind);
    if (count < 1) return 0;
    // Both numbers are drawn for all slots, even those beyond count, so the number of draws does
    // not depend on the soldiers. A single figure draws none. Changing the count or order of draws
    // shifts the results of later NextBattleRandom calls.
    for (int t = 0; t < kWarSubUnitSlots; ++t) {
        vhgl::S_VECTOR4& j = s.jitter[static_cast<std::size_t>(t)];
        j = {0.0f, 0.0f, 0.0f, 1.0f};
        if (single) continue;
        j.x = static_cast<float>(NextBattleRandom(100));
        j.z = static_cast<float>(NextBattleRandom(100) - 50);
    }
    for (int t = 0; t < kWarSubUnitSlots; ++t) {
        const auto i = static_cast<std::size_t>(t);
        float x = 0.0f;
        float z = 0.0f;
        if (!single) {
            const vhgl::S_VECTOR4& j = s.jitter[i];
            // Riders alternate sides by even and odd slot; slots 0 and 3 stand in front and the
            // others 1.5 * 60 = 90 behind. Otherwise slots 0 to 2 form one file and the rest the
            // other, in rows 60 apart: slot 4 gets x - 30 and z - 60.
            if (s.cavalryLayout) {
                x = j.x + (t % 2 == 0 ? kSubUnitHalfSpacing : -kSubUnitHalfSpacing);
                z = (t == 0 || t == 3) ? j.z : j.z - 1.5f * kSubUnitSpacing;
            } else {
                x = j.x + (t < 3 ? kSubUnitHalfSpacing : -kSubUnitHalfSpacing);
                z = j.z - kSubUnitSpacing * static_cast<float>(t % 3);
            }
        }
        // The offset is kept as radius and angle so that GetFigureSlotTarget can turn it with the
        // sub-unit by adding the trail heading.
        const float r = std::sqrt(x * x + z * z);
        s.slotRadius[i] = r;
        s.slotAngle[i] = GetDirectionAngle(x, z);
    }
    return count;
}

// A ship of the kind with its crew.
int SubUnitCreateShip(SSubUnitFigure& f, int shipKind, float heading, int side) {
    f.mainFigure = CreateWarShipFigure(f.drawn, heading, shipKind, figures::GetTroopFigureModel(shipKind), side);
    // Without a ship figure there is nothing to attach a crew to, and the crew tables cover kinds
    // 22 to 25 only.
    if (f.mainFigure < 0 || shipKind < 22 || shipKind > 25) return f.mainFigure;
    const auto k = static_cast<std::size_t>(shipKind - 22);
    const int crewModel = figures::GetTroopFigureModel(0);
    for (int c = 0; c < kSubUnitCrewCount[k]; ++c)
        f.crew[static_cast<std::size_t>(c)] = CreateWarCrewFigure(f.mainFigure, kSubUnitCrewPoint[k] + c, crewModel, side);
    return f.mainFigure;
}

// The slot's place comes from the trail, radius and angle, so SubUnitLayOut has to run first. An
// officer takes precedence over the extra flag, and the extra flag over the ship kinds.
void SubUnitCreateSlot(SWarSubUnit& s, int t, bool modelVariant) {
    const auto i = static_cast<std::size_t>(t);
    SSubUnitFigure& f = s.figures[i];
    f.drawn = GetFigureSlotTarget(s, t);
    f.target = f.drawn;
    f.lastValid = f.drawn;
    const float h = f.heading;
    const int force = SubUnitForce(s.owner);
    const int side = SubUnitSide(s.owner);
    const int kind = s.troopKind;
    if (s.officer < kSubUnitNoOfficer) {
        f.secondFigure = CreateWarMountFigure(f.drawn, h, s.officer);
        f.mainFigure = CreateWarOfficerFigure(f.drawn, h, s.officer);
        // Mount and rider must both exist before they are joined.
        MountWarFigure(f.secondFigure, f.mainFigure);
        vhgl::S_VECTOR4 b = f.drawn;
        b.y += f.bannerOffset.y;
        f.bannerFigure = CreateWarBannerFigure(b, h, s.officer, force);
        return;
    }
    if (!s.extra && IsHeikaType4(kind)) {
        // Kinds 24 and 25 sail the plain ship but in the first slots of the line.
        const bool own = s.layoutIndex == 0 || s.layoutIndex == 10 || s.layoutIndex == 11;
        (void)SubUnitCreateShip(f, (kind == 24 || kind == 25) && !own ? 22 : kind, h, side);
        return;
    }
    const int m = figures::GetTroopFigureModel(kind);
    int m2 = m;
    // Models 20 to 39 get a second model number: model 20 gives 4 * 20 + 14 = 94 with the variant
    // and 95 without. For other models both numbers are the same.
    if (m >= 20 && m <= 39) m2 = 4 * m + 14 + (modelVariant ? 0 : 1);
    f.mainFigure = CreateWarSoldierFigure(f.drawn, h, kind, m, m2, IsHeikaType2(kind) ? 13 : 11, side, force);
    f.variant = modelVariant;
    if (s.extra) {
        vhgl::S_VECTOR4 b = f.drawn;
        b.y += f.bannerOffset.y;
        f.bannerFigure = CreateWarBannerFigure(b, h, -1, force);
        return;
    }
    // Alternate slots are reduced, and the choice flips with the layout index: an even index
    // reduces slots 0, 2 and 4, an odd one 1, 3 and 5. SubUnitApplyDetail uses the same test, and
    // the two must agree.
    const bool reduced = (t % 2 == 1) != (s.layoutIndex % 2 == 0);
    if (reduced) SetWarFigureReduced(f.mainFigure, true);
    // The flag records that the alternating pattern is in force, not that this slot is reduced;
    // StepSubUnit compares it with the requested detail.
    s.reduced = true;
}

// Slot i's sally out from its place along its trail heading.
vhgl::S_VECTOR4 SubUnitAhead(const SWarSubUnit& s, int i, float distance) {
    vhgl::S_VECTOR4 p = GetFigureSlotTarget(s, i);
    const float h = s.trailHeading[static_cast<std::size_t>(i)];
    p.x += std::sin(h) * distance;
    p.z += std::cos(h) * distance;
    p.y = GetGroundHeight(p.x, p.z);
    return p;
}

// The skirmish (mode 1) or jostle (mode 2) target of slot i and its speed.
vhgl::S_VECTOR4 SubUnitSallyTarget(SWarSubUnit& s, int i, bool skirmish, float* speed) {
    SSubUnitFigure& f = s.figures[static_cast<std::size_t>(i)];
    std::int32_t& state = s.slotStates[static_cast<std::size_t>(i)];
    vhgl::S_VECTOR4 place = GetFigureSlotTarget(s, i);
    place.y = GetGroundHeight(place.x, place.z);
    const float out = skirmish ? 200.0f : 30.0f;
    const float back = skirmish ? 4.0f : 3.0f;
    const float fast = skirmish ? 12.0f : 3.0f;
    switch (state) {
        case 0:
            // The random number is drawn only for a figure that has arrived. In the waiting state
            // speed is not written, so the sub-unit's own speed stands.
            if (f.arrived && NextBattleRandom(kWarSubUnitSlots) == i) {
                state = 1;
                *speed = fast;
                return SubUnitAhead(s, i, out);
            }
            return place;
        case 1:
            if (f.arrived) {
                state = 2;
                *speed = back;
                return place;
            }
            *speed = fast;
            // A skirmisher is sent towards 200 on the first step and towards 150 from then on; a
            // jostling figure keeps 30 throughout.
            return SubUnitAhead(s, i, skirmish ? 150.0f : out);
        default:
            *speed = back;
            if (f.arrived) state = 0;
            return place;
    }
}

float SubUnitDistance(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void SubUnitPose(int figure, const vhgl::S_VECTOR4& at, float heading) {
    if (SubUnitFigureIndexValid(figure)) figures::SetFigurePose(figure, at, heading);
}

void SubUnitApplyDetail(SWarSubUnit& s, bool reduced) {
    for (int t = 0; t < kWarSubUnitSlots; ++t) {
        // Without reduction r is false for all slots, which brings the full figures back.
        const bool r = reduced && (t % 2 == 1) != (s.layoutIndex % 2 == 0);
        SetFigureReduced(s.figures[static_cast<std::size_t>(t)], r);
    }
    s.reduced = reduced;
}

}  // namespace

// The result lies above -pi and at most at pi, so a difference of headings becomes the shorter
// turn: 1.5 pi becomes -0.5 pi.
float WrapSubUnitAngle(float a) {
    constexpr float pi = std::numbers::pi_v<float>;
    while (a > pi) a -= 2.0f * pi;
    while (a <= -pi) a += 2.0f * pi;
    return a;
}

void InitSubUnitFigure(SSubUnitFigure& f) { f = SSubUnitFigure{}; }

void InitWarSubUnit(SWarSubUnit& s) {
    s = SWarSubUnit{};
    for (vhgl::S_VECTOR4& j : s.jitter) j = {0.0f, 0.0f, 0.0f, 1.0f};
}

void SetUpSubUnit(SWarSubUnit& s, int troopKind, int soldiers, const vhgl::S_VECTOR4& at, float heading, CWarUnit* owner,
                  bool sideFlag, int layoutIndex, bool modelVariant, int officer, bool extra) {
    const int count = SubUnitLayOut(s, troopKind, soldiers, at, heading, owner, sideFlag, layoutIndex, officer, extra);
    for (int t = 0; t < count; ++t) SubUnitCreateSlot(s, t, modelVariant);
}

// Slot 0 gets its figure whatever count the layout returns, even 0, so a sub-unit with few
// soldiers still shows one.
void SetUpSubUnitStage27(SWarSubUnit& s, int troopKind, int soldiers, const vhgl::S_VECTOR4& at, float heading,
                         CWarUnit* owner, bool sideFlag, int layoutIndex, bool modelVariant, int officer, bool extra) {
    (void)SubUnitLayOut(s, troopKind, soldiers, at, heading, owner, sideFlag, layoutIndex, officer, extra);
    s.singleFigure = true;
    SubUnitCreateSlot(s, 0, modelVariant);
}

void ReleaseSubUnitFigure(SSubUnitFigure& f) {
    // The crew is detached while the ship figure still exists and released only after it. Setting
    // the ids to -1 marks the slot as empty for the functions that test mainFigure.
    for (const std::int32_t c : f.crew)
        if (SubUnitFigureIndexValid(c)) figures::DetachFigure(c);
    for (const std::int32_t id : {f.bannerFigure, f.secondFigure, f.mainFigure})
        if (SubUnitFigureIndexValid(id)) ReleaseWarFigure(id);
    for (std::int32_t& c : f.crew) {
        if (SubUnitFigureIndexValid(c)) ReleaseWarFigure(c);
        c = -1;
    }
    f.bannerFigure = -1;
    f.secondFigure = -1;
    f.mainFigure = -1;
}

void ReleaseSubUnit(SWarSubUnit& s) {
    for (SSubUnitFigure& f : s.figures) ReleaseSubUnitFigure(f);
}

// Only the main figure decides whether a slot counts; mounts, banners and crew are ignored.
int CountSubUnitFigures(const SWarSubUnit& s) {
    int n = 0;
    for (const SSubUnitFigure& f : s.figures) n += f.mainFigure != -1 ? 1 : 0;
    return n;
}

bool IsSubUnitLive(const SWarSubUnit& s) { return CountSubUnitFigures(s) > 0; }

// Slot i reads trail entry i, so higher slots follow where the head was more steps ago. With
// heading 0, angle pi / 2 and radius 30 the place is 30 along x from the trail point; y is taken
// from the trail.
vhgl::S_VECTOR4 GetFigureSlotTarget(const SWarSubUnit& s, int i) {
    const auto n = static_cast<std::size_t>(i);
    const vhgl::S_VECTOR4& c = s.trail[n];
    const float a = s.trailHeading[n] + s.slotAngle[n];
    return {c.x + std::sin(a) * s.slotRadius[n], c.y, c.z + std::cos(a) * s.slotRadius[n], 1.0f};
}

namespace {

// A figure can stand in the cell: it is not blocked and its height level is within 1 of the level
// of the last valid position.
bool IsFigureCellValid(const SWarCellXZ& cell, int lastValidLevel) {
    if (IsCellBlocked(cell.x, cell.z)) return false;
    const int d = GetCellLevel(cell.x, cell.z) - lastValidLevel;
    return d >= -1 && d <= 1;
}

}  // namespace

bool IsFigurePositionValid(const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& lastValid) {
    return IsFigureCellValid(WorldToCell(at.x, at.z), GetHeightLevel(lastValid.x, lastValid.z));
}

// The head has to be set before the call, since it is what enters the trail. A call moves the
// trail by one entry however large elapsedSteps is, and by none when it is 0.
void StepSubUnit(SWarSubUnit& s, const vhgl::S_VECTOR4& fallback, bool snap, bool keepHeading, unsigned elapsedSteps) {
    if (elapsedSteps > 0) {
        // Copying from the back keeps each entry intact until it has been passed on; from the
        // front, the first entry would fill the whole trail.
        for (int t = kWarSubUnitSlots - 1; t > 0; --t) {
            s.trail[static_cast<std::size_t>(t)] = s.trail[static_cast<std::size_t>(t - 1)];
            s.trailHeading[static_cast<std::size_t>(t)] = s.trailHeading[static_cast<std::size_t>(t - 1)];
        }
        s.trail[0] = s.head;
        s.trailHeading[0] = s.headHeading;
    }
    const float n = static_cast<float>(elapsedSteps);
    for (int t = 0; t < kWarSubUnitSlots; ++t) {
        SSubUnitFigure& f = s.figures[static_cast<std::size_t>(t)];
        if (f.mainFigure == -1) continue;
        if (s.motionMode > 5 || s.motionMode < 0) s.motionMode = 0;
        float speed = s.speed;
        if (s.motionMode == 1 || s.motionMode == 2) {
            f.target = SubUnitSallyTarget(s, t, s.motionMode == 1, &speed);
        } else {
            f.target = GetFigureSlotTarget(s, t);
        }
        // With no time elapsed the figures stay put unless snap is set. This branch also keeps n =
        // 0 away from the division in mode 5.
        if (elapsedSteps == 0) {
            speed = 0.0f;
        } else if (s.motionMode == 4) {
            // Mode 4 speeds up from the figure's last speed. With one step and a full speed of 12
            // the gain is 12 / 60 * 0.5 = 0.1 a step. The first figure to pass full speed ends the
            // mode for the whole sub-unit, including the slots after it in this loop.
            speed = (n + 1.0f) * 0.5f * s.speed / 60.0f * 0.5f + f.speed;
            if (speed > s.speed) {
                speed = s.speed;
                s.motionMode = 0;
            }
        } else if (s.motionMode == 5) {
            const float d = SubUnitDistance(f.drawn, f.target);
            // Mode 5 slows down with the distance left. At speed 12 and one step a is 720, so a
            // figure 360 away moves at 6. The floor of 0.2 keeps it from creeping for ever, and
            // the mode ends once a step would cover the distance.
            const float a = s.speed / n * 60.0f;
            if (d < a) {
                speed = std::fmax(s.speed * d / a, kSubUnitLeastSlowSpeed);
                if (d < speed) s.motionMode = 0;
            }
            if (d == 0.0f) s.motionMode = 0;
        }
        // The mode is read again here because the branches above may have ended it.
        const int mode = s.motionMode;
        if ((mode == 0 || mode == 4 || mode == 5) && !keepHeading) {
            const float dx = f.target.x - f.drawn.x;
            const float dz = f.target.z - f.drawn.z;
            // Too short a distance gives no usable direction, so the former target heading stays.
            if (std::sqrt(dx * dx + dz * dz) >= kSubUnitEpsilon) f.targetHeading = GetDirectionAngle(dx, dz);
        } else {
            f.targetHeading = s.trailHeading[static_cast<std::size_t>(t)];
        }
        // This must come before the move, which uses lastValid both as the height reference and as
        // the place to fall back to.
        f.lastValid = fallback;
        MoveSubUnitFigure(f, speed, snap);
        // The stored speed is what mode 4 builds on in the next step; a snap or mode 0 makes it
        // start again from 0.
        f.speed = snap || mode == 0 ? 0.0f : speed;
    }
    if (s.officer < kSubUnitNoOfficer || s.extra) return;
    const FigureDetailRequest request = GetFigureDetailRequest();
    if (request == FigureDetailRequest::kKeep) return;
    const bool reduced = request == FigureDetailRequest::kReduced;
    if (reduced != s.reduced) SubUnitApplyDetail(s, reduced);
}

void MoveSubUnitFigure(SSubUnitFigure& f, float speed, bool snap) {
    // The target and then the drawn place are checked against the same last valid position; a
    // drawn place in the cell of a valid target is valid as well.
    const int lastValidLevel = GetHeightLevel(f.lastValid.x, f.lastValid.z);
    const SWarCellXZ targetCell = WorldToCell(f.target.x, f.target.z);
    const bool targetValid = IsFigureCellValid(targetCell, lastValidLevel);
    // From here on the figure heads for the last valid position, which is not itself tested.
    if (!targetValid) f.target = f.lastValid;
    if (snap) {
        f.drawn = f.target;
        f.heading = f.targetHeading;
        f.arrived = true;
    } else if (speed != 0.0f) {
        f.slowPhase = static_cast<std::uint8_t>((f.slowPhase + kSubUnitSlowAdvance) % kSubUnitSlowCycle);
        // The seed shifts each figure's slow window, so figures with different seeds do not slow
        // down together.
        if ((f.slowSeed + f.slowPhase) % kSubUnitSlowCycle < kSubUnitSlowWindow) speed *= 0.125f;
        const float dx = f.target.x - f.drawn.x;
        const float dy = f.target.y - f.drawn.y;
        const float dz = f.target.z - f.drawn.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The last stretch is covered in one go, so the figure cannot overshoot and swing around
        // its target.
        if (d > speed) {
            f.drawn.x += dx / d * speed;
            f.drawn.y += dy / d * speed;
            f.drawn.z += dz / d * speed;
            f.arrived = false;
        } else {
            f.drawn = f.target;
            f.arrived = true;
        }
        const float turn = WrapSubUnitAngle(f.targetHeading - f.heading);
        // A move turns the figure by at most about 5 degrees. From 3.1 to -3.1 the wrapped turn is
        // about 0.083, within the step, so the heading is set directly instead of going the long
        // way round.
        f.heading = std::fabs(turn) <= kSubUnitTurnStep ? f.targetHeading : WrapSubUnitAngle(f.heading + (turn > 0.0f ? kSubUnitTurnStep : -kSubUnitTurnStep));
    }
    const SWarCellXZ drawnCell = WorldToCell(f.drawn.x, f.drawn.z);
    const bool inTargetCell = targetValid && drawnCell.x == targetCell.x && drawnCell.z == targetCell.z;
    if (!inTargetCell && !IsFigureCellValid(drawnCell, lastValidLevel)) {
        f.drawn = f.lastValid;
        // Counting as arrived lets the sally states go on after a figure has been put back.
        f.arrived = true;
    }
    f.bannerHeading = f.heading;
    SubUnitPose(f.secondFigure, f.drawn, f.heading);
    SubUnitPose(f.mainFigure, f.drawn, f.heading);
    vhgl::S_VECTOR4 b = f.drawn;
    b.x += f.bannerOffset.x;
    b.y += f.bannerOffset.y;
    b.z += f.bannerOffset.z;
    SubUnitPose(f.bannerFigure, b, f.bannerHeading);
}

void SetSubUnitAnimState(SWarSubUnit& s, int state, bool selected, bool highlighted, bool marked, bool ownSide) {
    const int flags = (selected ? kWarFigureSelected : 0) | (highlighted ? kWarFigureHighlighted : 0) |
                      (marked ? kWarFigureMarked : 0) | (ownSide ? kWarFigureOwnSide : 0);
    for (SSubUnitFigure& f : s.figures) {
        if (f.mainFigure == -1) continue;
        // A figure still on its way plays state 1 whatever was asked for, except in mode 3, where
        // the requested state holds.
        const int st = f.arrived || s.motionMode == 3 ? state : 1;
        // The seed changes only on entering state 1, so animState must still hold the old state
        // here. The figure id among the inputs gives the figures of a sub-unit seeds of their own.
        if (st == 1 && f.animState != 1)
            f.slowSeed = static_cast<std::uint8_t>(SeededRandom(100, 1, GetWarClock(), 2, f.mainFigure, 0, 0));
        for (const std::int32_t c : f.crew)
            if (SubUnitFigureIndexValid(c)) figures::PlayFigureAction(c, st == 2 ? 2 : 0);
        f.animState = st;
        if (SubUnitFigureIndexValid(f.mainFigure)) {
            figures::PlayFigureAction(f.mainFigure, st);
            SetWarFigureStatusFlags(f.mainFigure, flags);
        }
        if (SubUnitFigureIndexValid(f.secondFigure)) SetWarFigureStatusFlags(f.secondFigure, flags);
    }
}

// Slots without a main figure are skipped, so an empty sub-unit counts as arrived.
bool AreSubUnitFiguresArrived(const SWarSubUnit& s) {
    for (const SSubUnitFigure& f : s.figures)
        if (f.mainFigure != -1 && !f.arrived) return false;
    return true;
}

void SetSubUnitFigureVisible(SSubUnitFigure& f, bool visible) {
    // A figure that comes into view is put at its target instead of walking there from where it
    // was hidden. The new place reaches the figure's pose with the next MoveSubUnitFigure.
    if (visible && !f.visible) {
        f.drawn = f.target;
        f.heading = f.targetHeading;
    }
    f.visible = visible;
    for (const std::int32_t id : {f.mainFigure, f.secondFigure, f.bannerFigure})
        if (SubUnitFigureIndexValid(id)) SetUnitFigureVisible(id, visible);
}

void RecolourBanner(SSubUnitFigure& f, int officer) {
    if (SubUnitFigureIndexValid(f.bannerFigure)) RecolourWarBanner(f.bannerFigure, officer);
}

void SetFigureReduced(SSubUnitFigure& f, bool reduced) {
    if (SubUnitFigureIndexValid(f.mainFigure)) SetWarFigureReduced(f.mainFigure, reduced);
}

// On a battle of ships the ships are the sub-units and stand close; on land the kinds stand
// their own spacing, the columns widened by the scale.
float GetSubUnitSpacing(int troopKind, float scale) {
    if (IsBattleStageKind27()) {
        if (troopKind == 22) return 250.0f;
        if (troopKind >= 23 && troopKind <= 25) return 310.0f;
        return 60.0f;
    }
    if (troopKind == 22) return 500.0f * scale;
    if (troopKind >= 23 && troopKind <= 25) return 620.0f * scale;
    return 120.0f * scale;
}

float GetSubUnitDepth(int troopKind) {
    if (IsBattleStageKind27()) {
        if (troopKind == 22) return 250.0f;
        if (troopKind >= 23 && troopKind <= 25) return 310.0f;
        return 60.0f;
    }
    // These depths are 1.5 times the unscaled spacings of GetSubUnitSpacing: 500 gives 750, 620
    // gives 930 and 120 gives 180.
    if (troopKind == 22) return 750.0f;
    if (troopKind >= 23 && troopKind <= 25) return 930.0f;
    return 180.0f;
}

int GetMaxSubUnits(int troopKind) {
    if (troopKind == 22) return 20;
    if (troopKind >= 23 && troopKind <= 25) return 15;
    return 48;
}

int GetBattleTroopScale() {
    const CWarField* root = GetWarField();
    return root != nullptr ? root->strengthRef : 0;
}

// A strength of 4800 gives 4800 / 48 = 100 troops for a common kind and 4800 / 20 = 240 for kind
// 22. The result is at least 1, even without a field, and SubUnitLayOut divides by it.
int GetTroopsPerSubUnit(int troopKind) {
    const int q = GetBattleTroopScale() / GetMaxSubUnits(troopKind);
    return q < 2 ? 1 : q;
}

void SetUnitFigureVisible(int figureId, bool visible) { SetWarFigureVisible(figureId, visible); }

bool IsUnitFigureVisible(int figureId) { return IsWarFigureVisible(figureId); }
