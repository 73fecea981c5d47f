// The duel participants' motions and movements (see duel_unit.h).
#include "events/duel/duel_unit.h"

#include <algorithm>
#include <cmath>

#include "app/shared_services.h"
#include "battle/figures/figure_motion_time.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/system/math_types.h"
#include "events/duel/duel_figures.h"
#include "events/duel/duel_timelines.h"
#include "events/match/match_camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_figures.h"
#include "events/match/match_timeline.h"

namespace ikkiuchi {

// The coin both riders share to pick their pose after a ride: -1 means not tossed. The first rider
// to finish tosses it and the other reads the same result, which holds only when both rides end in
// the same pass, since a rider still under way sets it back to -1 at the end of his update.
int g_DuelIdleCoin = -1;

namespace {

constexpr float kDuelUnitTurnToFacing = 2.443461f;  // 140 degrees past the position
// These are -20 and 160 degrees, half a turn apart, so the two riders have exactly opposite
// headings.
constexpr float kDuelUnitFaceOffA = -0.34906584f;
constexpr float kDuelUnitFaceOffB = 2.7925267f;
constexpr float kDuelUnitWinAngle = -2.8797932f;
constexpr float kDuelUnitPi = 3.14159265f;

// A straight ride: the starting distance from the centre along z, the gap between the two riders'
// lines across x, and the length in match step units.
struct SDuelPath {
    float start;
    float offset;
    int duration;
};
constexpr SDuelPath kDuelUnitEntrance{2650.0f, 110.0f, 196};
constexpr SDuelPath kDuelUnitExchange{3175.0f, 100.0f, 210};
// The duration of 0 is not tested, because UpdateAfterEffects handles the face-off motions in
// their own case, before the branch that ends a ride.
constexpr SDuelPath kDuelUnitFaceOff{134.0f, 120.0f, 0};
// The 88 units are what is left of an exchange's 210 after the blow at 122.
constexpr SDuelPath kDuelUnitSkipped{715.0f, 100.0f, 88};

bool DuelUnitRides(int motion) { return motion >= DUEL_MOTION_ENTER_A && motion <= DUEL_MOTION_EXCHANGE_LAST; }

// The angle of a direction in the ground plane: arccos of its z, negated when x is below 0.
float DuelUnitAngleOf(float x, float z) {
    const float length = std::sqrt(x * x + z * z);
    if (length <= 0.0f) return 0.0f;
    // The clamp keeps a quotient rounded slightly beyond 1 from making acos return NaN. Direction
    // (1, 0) gives a quarter turn, (-1, 0) minus a quarter turn, and (0, -1) half a turn.
    const float a = std::acos(std::clamp(z / length, -1.0f, 1.0f));
    return x < 0.0f ? -a : a;
}

// A positive turn raises the angle that DuelUnitAngleOf measures: (0, 1) turned by a quarter
// becomes (1, 0). Both results are computed before either is stored, since each needs the old x
// and z.
void DuelUnitTurn(float& x, float& z, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float nx = x * c + z * s;
    const float nz = -x * s + z * c;
    x = nx;
    z = nz;
}

// A figure of the duel in the first free slot of the unit figures at the local place; -1 when
// there are no unit figures or no free slot.
int DuelUnitCreateFigure(int model, int texture, const std::array<float, 4>& local, float heading, int motionSet, int weaponClass) {
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    const int slot = manager != nullptr ? manager->FindFreeSlot() : -1;
    if (slot < 0) return -1;
    const vhgl::S_VECTOR4 at{kMatchSceneOrigin[0] + local[0], local[1], kMatchSceneOrigin[2] + local[2], 1.0f};
    return figures::CreateOneOnOneFigure(slot, model, texture, at, heading, motionSet, weaponClass) != nullptr ? slot : -1;
}

// The slot is set to -1 even when there is no manager, so a second call does nothing. ReleaseScene
// relies on this after a fall has already removed the horse.
void DuelUnitDestroyFigure(int& slot) {
    if (slot < 0) return;
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager(); manager != nullptr) manager->DestroyFigureAt(slot);
    slot = -1;
}

}  // namespace

float CUnit::Radius() const { return std::sqrt(position[0] * position[0] + position[2] * position[2]); }

void CUnit::FaceTowards(float x, float z) { angle = DuelUnitAngleOf(x, z); }

// When the target is no farther than this step the unit stays where it is; it is not snapped onto
// the target.
void CUnit::MoveTowardsTarget(float distance) {
    const float dx = sceneValues[0] - position[0];
    const float dz = sceneValues[2] - position[2];
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length <= distance || length <= 0.0f) return;
    position[0] += dx / length * distance;
    position[2] += dz / length * distance;
}

// Side 0 of an exchange starts at x -50, z 3175 and aims at z -31750; side 1 mirrors it. The
// target lies ten times as far out on the other side, so the riders pass each other 100 apart and
// keep their heading for the whole ride.
void CUnit::SetPath(float start, float offset, int duration) {
    const float across = side == 0 ? -offset / 2.0f : offset / 2.0f;
    const float along = side == 0 ? start : -start;
    position = {across, 0.0f, along, 1.0f};
    sceneValues = {across, 0.0f, -10.0f * along, 1.0f};
    sceneWords[0] = duration;
}

// The side and the officer must be set first, as they choose the place and the look. The timeline
// context keeps the figure slots and the address of the effects, so the unit must stay where it is
// in memory until ReleaseScene.
void CUnit::SetupScene() {
    motion = -1;
    horseAction = true;
    position = side == 0 ? std::array<float, 4>{-kDuelCircleRadius, 0.0f, 0.0f, 1.0f}
                         : std::array<float, 4>{kDuelCircleRadius, 0.0f, 0.0f, 1.0f};
    angle = side == 0 ? 0.0f : kDuelUnitPi;
    const SDuelFigureLook look = DuelFigureLook(officer, side);
    horseFigure = DuelUnitCreateFigure(kDuelHorseModel, look.horseTexture, position, angle, look.motionSet, 0);
    figure = DuelUnitCreateFigure(look.riderModel, look.riderTexture, position, 0.0f, look.motionSet, look.weaponClass);
    weaponFigure = DuelUnitCreateFigure(look.weaponModel, look.weaponTexture, position, 0.0f, 0, 0);
    timeline.table = DuelTimelines();
    timeline.time = 0.0f;
    timeline.current = nullptr;
    timeline.context.side = side;
    timeline.context.officer = officer;
    timeline.context.riderFigure = figure;
    timeline.context.mountFigure = horseFigure;
    timeline.context.attachments = effects.data();
    timeline.context.attachmentCount = effects.size();
}

// The timeline lets go of the figures before they are destroyed, and the rider and the weapon are
// detached before their own slots are freed.
void CUnit::ReleaseScene() {
    timeline.context = timing_data::SRequestContext{};
    timeline.time = 0.0f;
    timeline.current = nullptr;
    figures::DetachFigure(figure);
    DuelUnitDestroyFigure(horseFigure);
    DuelUnitDestroyFigure(figure);
    figures::DetachFigure(weaponFigure);
    DuelUnitDestroyFigure(weaponFigure);
    motion = -1;
}

void CUnit::StopFigureEffects() {
    for (const int f : {horseFigure, figure})
        if (f >= 0) StopFigureAttachments(effects.data(), effects.size(), f);
}

void CUnit::SetFigureVisible(bool visible) {
    for (const int f : {figure, weaponFigure, horseFigure}) figures::SetFigureVisible(f, visible);
}

void CUnit::SetMotion(int next) {
    motion = next;
    if (next >= 0 && next < kDuelMotionCount) timeline.Choose(next);
    switch (next) {
    case DUEL_MOTION_IDLE_A:
        position = {-kDuelCircleRadius, 0.0f, 0.0f, 1.0f};
        break;
    case DUEL_MOTION_IDLE_B:
        position = {kDuelCircleRadius, 0.0f, 0.0f, 1.0f};
        break;
    case DUEL_MOTION_FACE_OFF:
        position = side == 0 ? std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f} : std::array<float, 4>{0.0f, 0.0f, 1400.0f, 1.0f};
        angle = side == 0 ? kDuelUnitFaceOffA : kDuelUnitFaceOffB;
        break;
    case DUEL_MOTION_WIN:
    case 20:
        position = {120.0f, 0.0f, 420.0f, 1.0f};
        angle = kDuelUnitWinAngle;
        break;
    case DUEL_MOTION_WIN_KILLED:
        position = {300.0f, 0.0f, 0.0f, 1.0f};
        angle = 0.0f;
        sceneValues = {300.0f, 0.0f, 30000.0f, 1.0f};
        break;
    // With the horse's slot at -1, UpdateScene no longer puts the rider back in the saddle, and
    // UpdateAfterEffects places the rider's figure itself.
    case DUEL_MOTION_LOSE:
    case DUEL_MOTION_LOSE_KILLED:
        position = {0.0f, 0.0f, 0.0f, 1.0f};
        angle = 0.0f;
        // Knocked from his horse for the rest of the duel.
        figures::DetachFigure(figure);
        DuelUnitDestroyFigure(horseFigure);
        timeline.context.mountFigure = -1;
        break;
    // No angle is set here; UpdateAfterEffects turns each rider towards the centre, so side 0 at z
    // 400 faces half a turn and side 1 at z -400 faces 0.
    case DUEL_MOTION_EVEN:
        position = side == 0 ? std::array<float, 4>{0.0f, 0.0f, 400.0f, 1.0f} : std::array<float, 4>{0.0f, 0.0f, -400.0f, 1.0f};
        break;
    default:
        break;
    }
    // The idle motions were just placed on the circle, so this matters for the setup motion, which
    // keeps its former place and is moved along its own radius onto the circle. A unit at the
    // centre has no direction and stays there.
    if (next == DUEL_MOTION_IDLE_A || next == DUEL_MOTION_IDLE_B || next == DUEL_MOTION_SETUP) {
        const float r = Radius();
        if (r > 0.0f) {
            position[0] *= kDuelCircleRadius / r;
            position[2] *= kDuelCircleRadius / r;
        }
    }
    if ((next >= 0 && next <= DUEL_MOTION_SETUP) || next == 20 || next == DUEL_MOTION_WIN ||
        (next >= DUEL_MOTION_LOSE && next <= DUEL_MOTION_EVEN))
        sceneWords[0] = 0;
    if (next == DUEL_MOTION_ENTER_A || next == DUEL_MOTION_ENTER_B) SetPath(kDuelUnitEntrance.start, kDuelUnitEntrance.offset, kDuelUnitEntrance.duration);
    if (next >= DUEL_MOTION_EXCHANGE_FIRST && next <= DUEL_MOTION_EXCHANGE_LAST)
        SetPath(kDuelUnitExchange.start, kDuelUnitExchange.offset, kDuelUnitExchange.duration);
    if (next == DUEL_MOTION_FACE_OFF_A || next == DUEL_MOTION_FACE_OFF_B)
        SetPath(kDuelUnitFaceOff.start, kDuelUnitFaceOff.offset, kDuelUnitFaceOff.duration);
    clock = 0.0f;
}

void CUnit::SkipMotionToImpact() {
    if (motion < DUEL_MOTION_EXCHANGE_FIRST || motion > DUEL_MOTION_EXCHANGE_LAST) return;
    // The rider's motion is advanced by the time still missing, 82 units at a clock of 40, so this
    // has to come before the clock is cleared. The shorter path then starts its own count from 0.
    // Motions outside the exchange are left alone.
    timeline.time = kDuelImpactTime;
    // The rider's own motion jumps with his timeline, so his pose is the blow's.
    figures::AdvanceFigureMotionTime(figure, kDuelImpactTime - clock);
    // The camera goes to the blow with the riders.
    GetMatchCamera().JumpTo(kDuelImpactTime / 60.0f);
    SetPath(kDuelUnitSkipped.start, kDuelUnitSkipped.offset, kDuelUnitSkipped.duration);
    clock = 0.0f;
}

void CUnit::UpdateScene() {
    // The attachments are renewed on each update, the rider to the horse before the weapon to the
    // rider's hand; an empty slot drops its own link.
    if (horseFigure >= 0) figures::AttachFigure(horseFigure, figure, kDuelSaddleNode);
    if (figure >= 0) figures::AttachFigure(figure, weaponFigure, kDuelHandNode);
    timeline.Step();
}

void CUnit::UpdateAfterEffects() {
    const float s = GetMatchStep();
    switch (motion) {
    case DUEL_MOTION_IDLE_A:
    case DUEL_MOTION_IDLE_B: {
        // Arc length divided by radius gives the angle, so the rider covers s units of distance
        // along the circle whatever its size. The rescaling below removes the drift that repeated
        // turns would build up.
        DuelUnitTurn(position[0], position[2], s / kDuelCircleRadius);
        float fx = position[0];
        float fz = position[2];
        // Side 0 starts at an angle of -90 degrees and so faces 50: a quarter turn would be
        // straight along the circle, and the further 50 degrees turn him in towards the centre.
        DuelUnitTurn(fx, fz, kDuelUnitTurnToFacing);
        FaceTowards(fx, fz);
        const float r = Radius();
        if (r > 0.0f) {
            position[0] *= kDuelCircleRadius / r;
            position[2] *= kDuelCircleRadius / r;
        }
        horseAction = true;
        break;
    }
    case DUEL_MOTION_FACE_OFF:
    case 20:
    case DUEL_MOTION_WIN:
        horseAction = true;
        break;
    case DUEL_MOTION_WIN_KILLED:
        horseAction = true;
        MoveTowardsTarget(kDuelRideSpeed * s);
        break;
    case DUEL_MOTION_EVEN:
        horseAction = true;
        FaceTowards(-position[0], -position[2]);
        break;
    case DUEL_MOTION_FACE_OFF_A:
    case DUEL_MOTION_FACE_OFF_B:
        horseAction = false;
        FaceTowards(sceneValues[0], sceneValues[2]);
        break;
    default:
        if (DuelUnitRides(motion)) {
            horseAction = false;
            MoveTowardsTarget(kDuelRideSpeed * s);
            FaceTowards(sceneValues[0], sceneValues[2]);
            // Tests the time this step reaches: with a step of 1, a ride of 210 ends at clock 209.
            // A toss of 1 sends the rider to the face-off, otherwise he goes to his own side's
            // idle circle.
            if (clock + s >= static_cast<float>(sceneWords[0])) {
                if (g_DuelIdleCoin < 0) g_DuelIdleCoin = NextRandom(2);
                SetMotion(g_DuelIdleCoin == 1 ? DUEL_MOTION_FACE_OFF : side == 0 ? DUEL_MOTION_IDLE_A : DUEL_MOTION_IDLE_B);
            }
        }
        break;
    }
    // The fallen rider stands alone; otherwise the horse carries the rider.
    PlaceMatchFigure(motion == DUEL_MOTION_LOSE || motion == DUEL_MOTION_LOSE_KILLED ? figure : horseFigure, position, angle);
    if (motion != DUEL_MOTION_IDLE_A && motion != DUEL_MOTION_IDLE_B && motion != DUEL_MOTION_FACE_OFF) g_DuelIdleCoin = -1;
}

}  // namespace ikkiuchi
