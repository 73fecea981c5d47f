/*
 * Turns an action kind into a numbered motion and keeps the clock that motion plays by.
 * SetActionKind stores a new kind and lets the class's ChooseMotion set the motion index.
 * SelectMotion later looks that index up in the resource set and, when the motion differs from the
 * current one, switches to it and sets new start times. StartMotion hands motion and time to the
 * motion component, and Advance reads the time back and raises the ended bit, which the next
 * switch consumes. The index can therefore be ahead of the motion pointer until SelectMotion runs.
 */
#include "battle/figures/figure_action.h"

#include <algorithm>
#include <array>

#include "battle/battle_records.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/figure_resources.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "engine/scene/motion_data.h"
#include "render/view_module.h"

namespace {

// The four field actions of a row: waiting, running, attacking, dead.
using FigureActionRow = std::array<int, 4>;

// Indexed by TroopType, then by kind 0-3. The dead column has no even step (5, 11, 16), so it has
// to be read from the table and not worked out as 6 * type + 5.
constexpr FigureActionRow kFigureActionTroopRows[3] = {{0, 1, 2, 5}, {6, 7, 8, 11}, {12, 13, 14, 16}};
constexpr FigureActionRow kFigureActionPlainRow = {0, 1, 2, 5};

// The first motion of a boat model 63-66, -1 for another model.
int FigureActionBoatBase(int model) { return model >= 63 && model <= 66 ? 132 + 5 * (model - 63) : -1; }

// The siege weapons' motions by troop kind (19, 20, 21, 26, 27, 28, any other) and action 0-3.
constexpr std::array<int, 7> kFigureActionHeikiKinds = {19, 20, 21, 26, 27, 28, -1};
// Rows stand in the order of kFigureActionHeikiKinds, so the two tables must change together. The
// last row serves any troop kind not listed.
constexpr std::array<FigureActionRow, 7> kFigureActionHeikiRows = {{{96, 97, 99, 101},
                                                                    {108, 109, 111, 113},
                                                                    {102, 103, 105, 107},
                                                                    {120, 120, 121, 123},
                                                                    {124, 124, 125, 127},
                                                                    {128, 128, 129, 131},
                                                                    {114, 115, 117, 119}}};

// Officers' first motions by motion set (0, 1, any other) and weapon group A-D.
constexpr std::array<std::array<int, 4>, 3> kFigureActionOfficerBases = {{{29, 47, 65, 83}, {23, 41, 59, 77}, {17, 35, 53, 71}}};

// One SelectMotion call moves a map piece's alpha by this much, so a full fade takes fifteen
// calls.
constexpr float kFigurePieceFadeStep = 1.0f / 15.0f;
// What the fifteen steps leave of the alpha in floats: the piece hides on the fifteenth.
constexpr float kFigurePieceFadeSlack = 1e-6f;

}  // namespace

// Only the tint goes back to its default; the kind, the motion and the clocks stay as they are.
void CUnitMdActionBase::Reset() { tint = {1.0f, 1.0f, 1.0f, 1.0f}; }

// The result is a row of kFigureActionTroopRows, or -1 to make the caller decide by model instead.
int CUnitMdActionBase::TroopType() const {
    const int kind = status != nullptr ? status->troopKind : -1;
    if (IsHeikaType0(kind)) return 0;
    if (IsHeikaType1(kind)) return 1;
    if (IsHeikaType2(kind)) return 2;
    return -1;
}

// Only the index changes here; the playing motion follows at the next switch. Since an unchanged
// kind returns early, a new model or weapon in the status does not choose a motion by itself.
void CUnitMdActionBase::SetActionKind(int kind) {
    if (kind == actionKind) return;
    actionKind = kind;
    motionIndex = ChooseMotion(kind);
}

// The troop type goes before the model: a boat model is looked at only when the troop kind has no
// type.
int CUnitMdActionBase::ChooseMotion(int kind) const {
    const int model = status != nullptr ? status->modelId : -1;
    if (kind >= 0 && kind <= 3) {
        const int type = TroopType();
        if (type >= 0) return kFigureActionTroopRows[type][static_cast<std::size_t>(kind)];
        if (const int base = FigureActionBoatBase(model); base >= 0) {
            // The dead motion is the fifth of a boat's five, so offset 3 is skipped. Model 64
            // starts at 137, and its kind 3 gives 141.
            constexpr std::array<int, 4> kBoatSteps = {0, 1, 2, 4};
            return base + kBoatSteps[static_cast<std::size_t>(kind)];
        }
        if (model == 39) return kFigureActionTroopRows[1][static_cast<std::size_t>(kind)];
        return kFigureActionPlainRow[static_cast<std::size_t>(kind)];
    }
    if (kind == kFigureActionFlag) {
        if (model == 53) return 152;
        if (model == 54) return 153;
        return motionIndex;
    }
    if (kind == 5) return model == 39 ? 7 : 154;
    return 0;
}

// For example weapon 9 is group 2, and with motion set 1 the base is 59; attacking adds 3 and
// gives 62.
int CUnitMdActionBase::OfficerMotionIndex(int kind) const {
    const int weapon = status != nullptr ? status->weaponId : -1;
    if (weapon < 0 || weapon > 10) return 17;
    const int group = weapon <= 2 ? 0 : weapon <= 8 ? 1 : weapon == 9 ? 2 : 3;
    // A null status has already returned above, because its weapon counts as -1; moving this line
    // up would read through null.
    const int set = status->motionSet;
    const int row = set == 0 ? 0 : set == 1 ? 1 : 2;
    int add = 0;
    switch (kind) {
        case 1: add = 2; break;
        case 2: add = 3; break;
        case 3: add = 5; break;
        case 5: add = 2; break;
        default: break;
    }
    return kFigureActionOfficerBases[static_cast<std::size_t>(row)][static_cast<std::size_t>(group)] + add;
}

// Null covers an index outside the slots as well as a missing resource set; the switches then keep
// the current motion.
vhgl::CMotionData2* CUnitMdActionBase::IndexedMotion() const {
    if (motionIndex < 0 || motionIndex >= kFigureMotionSlots) return nullptr;
    const CFigureResourceSet* set = GetFigureResourceSet();
    return set != nullptr ? set->GetMotion(motionIndex) : nullptr;
}

bool CUnitMdActionBase::TakeEnded() {
    if ((flags & kFigureActionEnded) == 0) return false;
    time = 0.0f;
    flags = static_cast<std::uint16_t>(flags & ~kFigureActionEnded);
    return true;
}

// The ended bit is taken before the same-motion test, so a finished motion that is still wanted
// goes back to time 0 and loops. With no motion for the index, nothing changes and the bit stays
// set.
void CUnitMdActionBase::SwitchMotionFrom(float startTime) {
    vhgl::CMotionData2* slot = IndexedMotion();
    if (slot == nullptr) return;
    (void)TakeEnded();
    if (slot == motion) return;
    float start = startTime;
    if (start < 0.0f) {
        // Figures start at different frames so that neighbours do not move in step: index 10 in a
        // 60-frame motion starts at 70 % 60 = 10. A dead figure starts at 0 to play its motion
        // whole, and a motion without frames must not reach the modulo.
        const int index = status != nullptr ? status->figureIndex : 0;
        start = (actionKind == kFigureActionDead || slot->frameCount == 0)
                    ? 0.0f
                    : static_cast<float>((static_cast<long long>(index) * 7) % slot->frameCount);
    }
    time = start;
    billboardTime = start;
    if (billboard != nullptr) billboard->SetTime(start);
    motion = slot;
}

void CUnitMdActionBase::SwitchMotion() { SwitchMotionFrom(-1.0f); }

void CUnitMdActionBase::SelectMotion() { SwitchMotion(); }

void CUnitMdActionBase::StartMotion(CUnitMdMotionBase& motionComponent, bool skip) {
    if (skip || motion == nullptr || !FigureMotionHasData(motion)) return;
    // The component gets the address of this object's motion pointer, so this object must outlive
    // that use. The end of -1 asks for the motion's full length.
    motionComponent.SetMotion(&motion, time, -1.0f);
}

void CUnitMdActionBase::Advance(CUnitMdMotionBase& motionComponent, CUnitMdBillboardBase& billboardComponent, float speed) {
    // The dead kind does not raise the bit, so no switch rewinds it and the figure holds its last
    // pose.
    if (motionComponent.Advance(motionRate * speed) && actionKind != kFigureActionDead) flags |= kFigureActionEnded;
    time = motionComponent.GetTime();
    billboardComponent.AdvanceTime(motionRate);
    billboardTime = billboardComponent.GetTime() * speed;
}

// ---- the officers ----
int CUnitMdBushouAction::ChooseMotion(int kind) const {
    if (kind >= 0 && kind <= 3) return OfficerMotionIndex(kind);
    // Kind 5 is answered here and does not reach the kind 5 case of OfficerMotionIndex.
    if (kind == 5) return 154;
    return 17;
}

int CUnitMdHorseAction::ChooseMotion(int kind) const {
    switch (kind) {
        case 1: case 5: return 91;
        case 2: return 93;
        case 3: return 95;
        default: return 89;
    }
}

int CUnitMdShipAction::ChooseMotion(int kind) const {
    const int base = FigureActionBoatBase(status != nullptr ? status->modelId : -1);
    // A model that is no boat keeps the index it has.
    if (base < 0) return motionIndex;
    switch (kind) {
        case 1: case 5: return base + 1;
        case 2: return base + 2;
        case 3: return base + 4;
        default: return base;
    }
}

// ---- the siege weapons ----
int CUnitMdHeikiAction::ChooseMotion(int kind) const {
    if (kind < 0 || kind > 3) return 114;
    const int troop = status != nullptr ? status->troopKind : -1;
    std::size_t column = kFigureActionHeikiKinds.size() - 1;
    // The loop leaves out the closing -1 entry, and column already points there for a troop kind
    // that is not found. Troop 20 attacking gives row 1, motion 111.
    for (std::size_t i = 0; i + 1 < kFigureActionHeikiKinds.size(); ++i)
        if (kFigureActionHeikiKinds[i] == troop) column = i;
    return kFigureActionHeikiRows[column][static_cast<std::size_t>(kind)];
}

void CUnitMdHeikiAction::SwitchMotion() {
    vhgl::CMotionData2* slot = IndexedMotion();
    if (slot == nullptr) return;
    // An ended motion only gets its index set back to waiting here; the pointer changes at the
    // next call. If the figure was waiting already, SetActionKind does nothing and the rewound
    // time makes the motion loop.
    if (TakeEnded() && slot == motion) {
        SetActionKind(0);
        return;
    }
    if (slot == motion) return;
    time = 0.0f;
    billboardTime = 0.0f;
    if (billboard != nullptr) billboard->SetTime(0.0f);
    motion = slot;
}

void CUnitMdHeikiAction::Advance(CUnitMdMotionBase& motionComponent, CUnitMdBillboardBase& billboardComponent, float /*speed*/) {
    const float speed = HeikiFigureSpeed();
    if (motionComponent.Advance(motionRate * speed)) flags |= kFigureActionEnded;
    time = motionComponent.GetTime();
    billboardComponent.AdvanceTime(motionRate);
    billboardTime = billboardComponent.GetTime();
}

float HeikiFigureSpeed() {
    const CWarField* root = GetWarField();
    if (root == nullptr) return 1.0f;
    // Negative step counts become 0, so the clock cannot run backwards.
    return IsBattlePaused() ? 0.0f : static_cast<float>(std::max(root->UpdateSteps(), 0));
}

// ---- the map units ----
int CUnitMdMapUnitAction::ChooseMotion(int kind) const {
    const int model = status != nullptr ? status->modelId : -1;
    // Map units have no dead motion of their own: kind 3 and other unlisted kinds show waiting,
    // and kind 5 shows running.
    const auto step = [kind]() { return kind >= 0 && kind <= 2 ? kind : kind == 5 ? 1 : 0; };
    if (model == 39) return 6 + step();
    if (model == 40) return 89 + 2 * step();
    if (const int base = FigureActionBoatBase(model); base >= 0) return base + step();
    if (status != nullptr && status->figureKind == 11) return OfficerMotionIndex(kind);
    const int troop = status != nullptr ? status->troopKind : -1;
    if (troop > 39) return 154;
    const int type = TroopType();
    if (type < 0) return motionIndex;
    // The product is enough here because step() stays within 0-2, where the troop rows are evenly
    // spaced: type 2 running gives 13.
    return 6 * type + step();
}

// ---- the map piece ----
void CUnitMdKomaAction::SelectMotion() {
    if (IsPieceView()) {
        // Shown from the first step of the fade in, while fading out hides the piece only once the
        // alpha has reached zero.
        if (status != nullptr) status->hidden = 0;
        const float next = tint.w + kFigurePieceFadeStep;
        tint.w = next >= 1.0f - kFigurePieceFadeSlack ? 1.0f : next;
    } else {
        const float next = tint.w - kFigurePieceFadeStep;
        if (next <= kFigurePieceFadeSlack) {
            if (status != nullptr) status->hidden = 1;
            tint.w = 0.0f;
        } else {
            tint.w = next;
        }
    }
    SwitchMotion();
}

// ---- the duel figures ----
void CUnitMdIkkiuchiAction::SelectMotion() { SwitchMotionFrom(std::max(0.0f, startTime)); }

int CUnitMdIkkiuchiAction::ChooseMotion(int kind) const {
    // The motion set is clamped because it indexes three-entry tables below.
    const int row = std::clamp(status != nullptr ? status->motionSet : 0, 0, 2);
    const int column = status != nullptr ? status->GetDuelColumn() : 0;
    if (kind >= 6 && kind <= 10) return 155 + (kind - 6);
    if (kind >= 11 && kind <= 27) {
        const int n = kind - 11;
        int c = std::clamp(column, 0, 3);
        // Kinds 11 and 12 have no separate motion for column 3 and use those of column 0.
        if ((kind == 11 || kind == 12) && c == 3) c = 0;
        // This one case takes the slot just after row 1's seventeen motions (228-244), which is
        // why row 2 starts at 246.
        if (kind == 16 && row == 1 && c == 2) return 245;
        constexpr std::array<int, 3> kFirst = {160, 177, 194};
        constexpr std::array<int, 3> kOther = {211, 228, 246};
        return (c == 0 ? kFirst : kOther)[static_cast<std::size_t>(row)] + n;
    }
    if (kind >= 28 && kind <= 49) {
        const int n = kind - 28;
        const int c = std::clamp(column, 0, 1);
        if (row == 0) return 263 + n;
        if (row == 1) return 285 + n;
        // The second debate set of row 2 stops at kind 43, which gives 344, the last motion slot;
        // later kinds fall back to the first set.
        return (c == 1 && kind <= 43) ? 329 + n : 307 + n;
    }
    return motionIndex;
}
