// The debate hall's places, the participants' actions and the lamps.
#include "events/debate/debate_hall.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/figures/unit_model_manager.h"
#include "engine/system/math_types.h"
#include "events/match/match_camera.h"
#include "events/match/match_entry.h"
#include "rules/bushou_figures.h"

namespace zessen {

namespace {

constexpr float kHallPi = std::numbers::pi_v<float>;
// Distance per match time unit: the walk-in lasts 148 units, so a party covers about 197 along its
// facing.
constexpr float kHallWalkSpeed = 1.3333f;
constexpr int kHallLampLead = 19;
constexpr int kHallSpecialOfficer = 283;
constexpr int kHallSpecialGear = 10;
constexpr int kHallModelBase = 278;
constexpr int kHallTextureBase = 366;
// Figure kinds 21 to 37 have two textures, picked by the unit's variant; a kind outside the range
// has one.
constexpr int kHallFirstVariantKind = 21;
constexpr int kHallLastVariantKind = 37;
constexpr int kHallExtraModel = 389;
constexpr int kHallExtraTexture = 457;
// The node of the figure the extra figure is held by.
constexpr int kHallExtraNode = 22;
// The figures' gestures follow the one-on-one motions: motion code n plays figure action 28 + n.
constexpr int kHallFirstGesture = 28;
constexpr int kHallGestures = 22;

// x and z of each seat for kind 0, kinds 1 and 3, kind 2.
constexpr std::array<std::array<std::array<float, 2>, 3>, kSeatCount> kHallSeats{{
    {{{0, -700}, {0, -630}, {0, -380}}},
    {{{140, -520}, {140, -450}, {140, -280}}},
    {{{0, 500}, {0, 500}, {0, 600}}},
    {{{250, -300}, {250, -300}, {250, -100}}},
    {{{-250, -300}, {-250, -300}, {-250, -100}}},
    {{{250, -150}, {250, -150}, {250, 50}}},
    {{{-250, -150}, {-250, -150}, {-250, 50}}},
    {{{250, 0}, {250, 0}, {250, 200}}},
    {{{-250, 0}, {-250, 0}, {-250, 200}}},
}};
// Angle 0 faces +z and pi faces -z, as the walk-in's sine and cosine expect; side seats at +x get
// -pi/2 and so look toward the middle.
constexpr std::array<float, kSeatCount> kHallSeatAngles{0.0f,           0.0f,           kHallPi,
                                                         -kHallPi / 2,   kHallPi / 2,    -kHallPi / 2,
                                                         kHallPi / 2,    -kHallPi / 2,   kHallPi / 2};

bool g_hallFiguresShown = false;

// A figure of the hall in the first free slot of the unit figures; -1 while the hall is not
// shown, without unit figures or without a free slot.
int HallCreateFigure(int model, int texture, const std::array<float, 4>& at, float angle, int motionSet, int column) {
    // A null manager stands for the hidden hall as well, so the single slot test below covers that
    // case, a missing manager and a full table.
    figures::CUnitModelManager* manager = g_hallFiguresShown ? figures::GetUnitModelManager() : nullptr;
    const int slot = manager != nullptr ? manager->FindFreeSlot() : -1;
    if (slot < 0) return -1;
    const vhgl::S_VECTOR4 where{at[0], at[1], at[2], 1.0f};
    return figures::CreateOneOnOneFigure(slot, model, texture, where, angle, motionSet, column) != nullptr ? slot : -1;
}

// The slot is cleared even when the manager is gone, so a second call does nothing and MakeFigure
// may fill it again.
void HallDestroyFigure(int& slot) {
    if (slot < 0) return;
    if (figures::CUnitModelManager* manager = figures::GetUnitModelManager(); manager != nullptr) manager->DestroyFigureAt(slot);
    slot = -1;
}

bool HallHasExtraFigure(int officer) {
    return officer == kHallSpecialOfficer && GetBushouFigureGearAById(officer, 2) == kHallSpecialGear;
}

// Kinds 1 and 3, and a kind that is not listed, share the middle column, so the index never leaves
// the table.
std::size_t HallColumn(int kind) {
    if (kind == 0) return 0;
    return kind == 2 ? 2 : 1;
}

}  // namespace

void SetDebateFiguresShown(bool shown) { g_hallFiguresShown = shown; }

bool AreDebateFiguresShown() { return g_hallFiguresShown; }

// A seat outside 0 to 8 gives the hall's origin; the caller adds the scene origin.
SHallPoint GetSeatPoint(int seat, int kind) {
    if (seat < 0 || seat >= kSeatCount) return {};
    const auto& xz = kHallSeats[static_cast<std::size_t>(seat)][HallColumn(kind)];
    return SHallPoint{xz[0], 0.0f, xz[1]};
}

float GetSeatAngle(int seat) { return seat < 0 || seat >= kSeatCount ? 0.0f : kHallSeatAngles[static_cast<std::size_t>(seat)]; }

SHallPoint GetDebaterPlacePoint(bool nearPlace, int kind) {
    if (nearPlace) {
        if (kind == 0) return SHallPoint{0.0f, 10.0f, -630.0f};
        return SHallPoint{0.0f, 0.0f, kind == 2 ? -380.0f : -340.0f};
    }
    return SHallPoint{0.0f, 0.0f, kind == 2 ? 440.0f : 340.0f};
}

float GetDebaterPlaceAngle(bool nearPlace) { return nearPlace ? 0.0f : kHallPi; }

SHallPoint GetLampPoint(int lamp, int kind) {
    if (lamp < 0 || lamp >= kLampCount) return {};
    const float x = (lamp % 2 == 0) ? 140.0f : -140.0f;
    if (lamp >= 2) return SHallPoint{x, 0.0f, kind == 2 ? 470.0f : 370.0f};
    // The near lamps differ by kind; kind 3 takes the default, which has kind 0's depth without
    // its height of 11.
    switch (kind) {
        case 0: return SHallPoint{x, 11.0f, -660.0f};
        case 1: return SHallPoint{x, 0.0f, -370.0f};
        case 2: return SHallPoint{x, 0.0f, -410.0f};
        default: return SHallPoint{x, 0.0f, -660.0f};
    }
}

SDebateAction GetDebateAction(int action) {
    switch (action) {
        case 0:
        case 1: return SDebateAction{-1, 0, -1};
        case 2: return SDebateAction{11, 0, -1};
        case 3: return SDebateAction{12, 148, kActionArrive};
        case 4: return SDebateAction{13, 120, kActionSeated};
        case 5: return SDebateAction{14, 130, kActionSeated};
        case 6: return SDebateAction{15, 120, kActionSeated};
        case 7: return SDebateAction{16, 100, kActionSeated};
        case 8: return SDebateAction{17, 100, kActionSeated};
        case 9: return SDebateAction{18, 120, kActionSeated};
        // Length -1 makes SetAction keep the previous action's length; with no follower, the
        // action holds until another is set.
        case 10: return SDebateAction{19, -1, -1};
        case 11: return SDebateAction{20, 90, kActionSeated};
        case 12: return SDebateAction{21, 0, -1};
        case 13: return SDebateAction{22, 120, kActionStand};
        case 14: return SDebateAction{23, 120, kActionStand};
        case 15: return SDebateAction{24, -1, -1};
        case 16: return SDebateAction{25, 90, kActionStand};
        case 17: return SDebateAction{26, 0, -1};
        case 18: return SDebateAction{27, 120, kActionIdleA};
        default: break;
    }
    // The motion is still the action plus 9, as in the cases above: action 20 plays motion code
    // 29.
    if (action >= 19 && action < kActionCount) return SDebateAction{action + 9, 0, -1};
    return SDebateAction{-1, 0, -1};
}

// Side 1 has one idle motion whatever the action, class or hall; side 0 and the seated parties
// (side -1) pick by all three.
int GetIdleMotion(int idleAction, int side, int figureClass, int kind) {
    if (side == 1) return 10;
    const bool b = idleAction == kActionIdleB;
    if (figureClass == 6) {
        if (b) return kind == 2 ? 6 : 7;
        if (kind == 0) return 8;
        return kind == 1 ? 9 : 5;
    }
    if (b) return kind == 2 ? 1 : 2;
    return kind == 1 ? 4 : 0;
}

// Steps alternate between two sounds: steps 0 to 3 give 1152, 1153, 1152, 1153, or 1158 and 1159
// in kind 2.
int GetFootstepSound(int step, int kind) {
    const int base = kind == 2 ? 1158 : 1152;
    return base + (step % 2);
}

int CUnit::SetAction(int newAction) {
    const SDebateAction entry = GetDebateAction(newAction);
    // The action table holds -1 for both idle actions, because their motion depends on the unit
    // and the hall.
    const int motion = newAction == kActionIdleA || newAction == kActionIdleB
                           ? GetIdleMotion(newAction, side, figureClass, kind)
                           : entry.motion;
    action = newAction;
    clock = 0.0f;
    if (entry.length >= 0) actionLength = entry.length;
    const auto it = std::find(motions.begin(), motions.end(), motion);
    motionEntry = it == motions.end() ? -1 : static_cast<int>(it - motions.begin());
    // Code 11 starts figure action 39. With a code missing from the list no gesture starts, yet
    // the clock and length above are set, so the following action still comes.
    if (figure >= 0 && motionEntry >= 0) figures::PlayFigureAction(figure, kHallFirstGesture + motions[static_cast<std::size_t>(motionEntry)]);
    return motionEntry;
}

void CUnit::PlaceAtSeat(int seatIndex, int hallKind, int partyOfficer, bool hostIsPlayer) {
    seat = seatIndex;
    kind = hallKind;
    officer = partyOfficer;
    side = -1;
    const SHallPoint p = GetSeatPoint(seatIndex, hallKind);
    position = {kMatchSceneOrigin[0] + p.x, p.y, kMatchSceneOrigin[2] + p.z, 1.0f};
    angle = GetSeatAngle(seatIndex);
    // The officer, place, facing and variant must be set before MakeFigure, which reads them and
    // does nothing once a figure exists.
    variant = seatIndex == kSeatHost ? !hostIsPlayer : hostIsPlayer;
    MakeFigure(!(seatIndex == kSeatEnvoy && hallKind == 0));
}

void CUnit::PlaceAsDebater(int hallKind, bool swapped) {
    kind = hallKind;
    flagB = swapped;
    // Exactly one of the two conditions gives the near place: side 0 unswapped or side 1 swapped.
    // The variant below follows the side alone.
    const bool nearPlace = (side == 0) != swapped;
    const SHallPoint p = GetDebaterPlacePoint(nearPlace, hallKind);
    position = {kMatchSceneOrigin[0] + p.x, p.y, kMatchSceneOrigin[2] + p.z, 1.0f};
    angle = GetDebaterPlaceAngle(nearPlace);
    variant = side == 1;
}

void CUnit::SetupScene() {
    action = -1;
    PlaceAsDebater(g_CurrentDebateRequest.kind, g_CurrentDebateRequest.flagB != 0);
    MakeFigure(true);
}

void CUnit::MakeFigure(bool withExtra) {
    if (figure >= 0 || officer < 0) return;
    const int c = GetBushouFigureKindById(officer, 1);
    const bool sided = c >= kHallFirstVariantKind && c <= kHallLastVariantKind;
    // Kind 21 uses texture 404, or 405 as the variant; kind 5 uses 371.
    const int texture = sided ? 2 * c + (variant ? 363 : 362) : kHallTextureBase + c;
    const bool extra = HallHasExtraFigure(officer);
    figure = HallCreateFigure(kHallModelBase + c, texture, position, angle, figures::GetOfficerMotionSet(officer), extra ? 1 : 0);
    if (figure < 0) return;
    // The figure's gestures, in the order of its motion list.
    motions.clear();
    for (int n = 0; n < kHallGestures; ++n) motions.push_back(n);
    // The extra figure starts at the same place and is tied to the main figure's node later, in
    // UpdateScene.
    if (extra && withExtra) extraFigure = HallCreateFigure(kHallExtraModel, kHallExtraTexture, position, angle, 0, 0);
}

void CUnit::ReleaseScene() {
    timeline = STimelinePlayer{};
    // The extra figure is detached and destroyed before the figure that holds it.
    figures::DetachFigure(extraFigure);
    HallDestroyFigure(extraFigure);
    HallDestroyFigure(figure);
    action = -1;
}

void CUnit::SetFigureVisible(bool visible) {
    for (const int f : {figure, extraFigure}) figures::SetFigureVisible(f, visible);
}

// Just the main figure gets the pose; the extra one follows through its attachment.
void CUnit::MoveFigures() {
    if (figure >= 0) figures::SetFigurePose(figure, vhgl::S_VECTOR4{position[0], position[1], position[2], 1.0f}, angle);
}

void CUnit::UpdateScene() {
    // The extra figure is held by the figure's node.
    if (figure >= 0 && extraFigure >= 0) figures::AttachFigure(figure, extraFigure, kHallExtraNode);
    MoveFigures();
}

void CUnit::UpdateAfterEffects() {
    // The list holds one update's footsteps, so it is emptied before new ones are added.
    sounds.clear();
    const float s = GetMatchStep();
    const SDebateAction entry = GetDebateAction(action);
    if (action == kActionWalkIn) {
        position[0] += std::sin(angle) * s * kHallWalkSpeed;
        position[2] += std::cos(angle) * s * kHallWalkSpeed;
        for (std::size_t i = 0; i < kWalkInStepTimes.size(); ++i) {
            const float t = static_cast<float>(kWalkInStepTimes[i]);
            // A step falls in the half-open span from clock to clock + s, so it sounds once: with
            // s = 2, time 25 is caught at clock 24 and not at 26.
            if (clock <= t && t < clock + s) sounds.push_back(GetFootstepSound(static_cast<int>(i), kind));
        }
        // The walk ends in the update that would reach its length (clock 146 with s = 2); other
        // actions wait until the clock itself has reached it.
        if (clock + s >= static_cast<float>(actionLength)) (void)SetAction(kActionArrive);
    } else if (entry.next >= 0 && actionLength > 0 && clock >= static_cast<float>(actionLength)) {
        // The table names idle A as the follower for both idles, so the request's flag B picks the
        // real one here.
        const int idle = g_CurrentDebateRequest.flagB != 0 ? kActionIdleB : kActionIdleA;
        (void)SetAction(entry.next == kActionIdleA ? idle : entry.next);
    }
    MoveFigures();
}

std::array<int, kLampCount> ComputeLampStates(const SLampInput& in) {
    std::array<int, kLampCount> states{};
    if (in.negotiation) {
        states.fill(1);
        return states;
    }
    const bool running = in.round < 5 && in.pointsA > 0 && in.pointsB > 0;
    const int lead = in.pointsA - in.pointsB;
    // With 80 against 60 points in a running debate the lead of 20 lights the leader's lamps; 79
    // against 60 leaves all neutral. After the end 61 against 60 is enough.
    const int margin = running ? kHallLampLead : 0;
    int leader = -1;
    // The margin is never negative, so at most one of these two tests holds, and equal points
    // leave no leader.
    if (lead > margin) leader = 0;
    if (-lead > margin) leader = 1;
    for (int lamp = 0; lamp < kLampCount; ++lamp) {
        // Without flag B lamps 0 and 1 are side 0's; with it lamps 2 and 3 are, matching the
        // swapped places of the debaters.
        const int lampSide = (lamp < 2) != in.flagB ? 0 : 1;
        int state = 1;
        if (leader == lampSide) state = 2;
        else if (leader >= 0) state = running ? 0 : -1;
        states[static_cast<std::size_t>(lamp)] = state;
    }
    return states;
}

// State 2 gives effect 208, or 205 in kind 3; a state outside 0 to 2 has no effect.
int GetLampEffect(int state, int kind) {
    if (state < 0 || state > 2) return -1;
    return (kind == 3 ? 203 : 206) + state;
}

bool LampKeepsSound(int state, int kind, bool negotiation) {
    return kind == 3 && state >= 0 && !(negotiation && state == 1);
}

}  // namespace zessen
