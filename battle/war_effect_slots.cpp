/*
 * Keeps the looping effects of a battle, such as unit effects, markers and range circles, in fixed
 * tables and single cells, and hands one-shot effects straight to the render manager. A start call
 * takes the first free entry and plays the effect with the address of the entry's handle as the
 * slot's owner; a full table drops the request. That address is the shared proof of ownership: a
 * slot is moved or released only while it still names the cell. Step re-places whatever follows a
 * unit, a group or the camera, while the other markers move, if at all, by being shown again.
 * Reset lets everything kept go.
 */
#include "battle/war_effect_slots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "engine/system/matrix.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"
#include "render/view.h"
#include "render/view_module.h"
#include "render/view_set.h"

namespace {

constexpr int kSlotsLevelKind = 75;
constexpr int kSlotsLevelPlainKind = 16;
// The highest key with a kind of its own: key 3 plays kind 78, while keys 5 and 9 both play kind
// 80.
constexpr int kSlotsLevelKeys = 5;
constexpr int kSlotsTargetKind = 29;
constexpr int kSlotsCircleKind = 12;
constexpr int kSlotsReachKind = 13;
// Sizes are divided by 1000 to give a scale, so this cap holds the tactic range at a horizontal
// scale of 50.
constexpr int kSlotsRangeMax = 50000;
constexpr int kSlotsOverheadKind = 84;
constexpr int kSlotsTargetLineKind = 266;
constexpr int kSlotsHeadingKind = 1;
constexpr int kSlotsPlacedWideKind = 135;
constexpr float kSlotsLevelScale = 2.0f;
constexpr float kSlotsTargetScale = 0.5f;
constexpr float kSlotsCircleHeight = 0.5f;
constexpr float kSlotsOverheadHeight = 275.0f;
constexpr float kSlotsOverheadWidth = 6.0f;
constexpr float kSlotsOverheadTall = 1.2f;
// Lifetimes are counted down once per Step call, so they match the seconds asked for only when
// Step runs 60 times a second.
constexpr float kSlotsFramesPerSecond = 60.0f;
// The distance at which the target line has a stretch of 1: a target 1000 away gives 2.
constexpr float kSlotsLineLength = 500.0f;
constexpr float kSlotsHeadingStretch = 2.5f;
constexpr int kSlotsForwardKind = 59;
constexpr int kSlotsRollingKind = 197;
constexpr int kSlotsCampPointKind = 267;
constexpr int kSlotsCampPoints = 3;
constexpr int kSlotsGroupCount = 25;
constexpr int kSlotsUnitMarkerKind = 83;
constexpr int kSlotsUnitMarkerSetKind = 123;
constexpr float kSlotsUnitMarkerScale = 1.2f;
constexpr float kSlotsUnitMarkerSetScale = 1.5f;
constexpr float kSlotsUnitMarkerHeight = 150.0f;
constexpr int kSlotsDirectionKind = 121;
constexpr int kSlotsDirectionSetKind = 122;
constexpr float kSlotsDirectionScale = 80.0f;
// Stands in for the view module's anchor distance when there is no current module.
constexpr float kSlotsCursorDistance = 650.0f;
constexpr vhgl::S_VECTOR4 kSlotsForward{0.0f, 0.0f, 1.0f, 0.0f};

// The unit's recorded position raised by the height. A missing unit or record gives a vector of
// zeros, with w 0 as well, where a real position has w 1.
vhgl::S_VECTOR4 SlotsUnitPosition(const CWarUnit* unit, float height) {
    if (unit == nullptr || unit->record == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1] + height, p[2], 1.0f};
}

// Starts a kept effect with the handle cell as its owner.
void SlotsPlay(CEffectSlot*& handle, int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction, float horizontal,
               float vertical) {
    // The render manager keeps the address of the cell, not just its value, so the cell must stay
    // where it is while the effect runs. Moving or copying a table entry would break the ownership
    // test.
    CRenderManager* manager = GetRenderManager();
    handle = manager != nullptr ? manager->PlayEffectAt(kind, at, direction, horizontal, vertical, &handle, 0) : nullptr;
}

// With no owner cell nothing here can move or stop the effect afterwards; it has to end by itself.
void SlotsPlayOnce(int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction, float scale) {
    if (CRenderManager* manager = GetRenderManager()) (void)manager->PlayEffectScaled(kind, at, direction, scale, scale, scale, nullptr, 0);
}

// The slot is still the one the handle cell took.
bool SlotsOwned(CEffectSlot* const& handle) { return handle != nullptr && handle->IsOwnedBy(&handle); }

// Does nothing once the slot has passed to another effect, so a stale handle can't drag a
// stranger's effect about.
void SlotsMove(CEffectSlot*& handle, const vhgl::S_VECTOR4& at) {
    if (SlotsOwned(handle)) handle->SetPosition(at);
}

// The owner is cleared even when the handle was already null, because a null owner is what marks
// the marker as free.
void SlotsReleaseOwned(CWarEffectSlots::SOwnedMarker& marker, bool soft) {
    ReleaseEffectSlot(marker.handle, soft);
    marker.owner = nullptr;
}

}  // namespace

// Decides between the two paths of the start methods: continuous kinds get a table entry, others
// are played once. Without a render manager every kind counts as not continuous, so no entry is
// taken, and the one-shot path then does nothing either.
bool IsContinuousEffectKind(int kind) {
    const CRenderManager* manager = GetRenderManager();
    if (manager == nullptr || kind < 0 || kind >= kEffectKindCount) return false;
    return (manager->kinds[static_cast<std::size_t>(kind)].flags & kEffectKindContinuous) != 0;
}

// Lets go of the effect in the cell and leaves the cell null in every case, so calling it twice is
// harmless. Soft fades the effect out, hard stops it.
void ReleaseEffectSlot(CEffectSlot*& handle, bool soft) {
    if (handle == nullptr) return;
    // The slot is copied out before the cell is nulled. The ownership test below still works
    // because it compares the cell's address, not its content.
    CEffectSlot* slot = handle;
    handle = nullptr;
    // A slot the render manager has given to another effect is not ours to let go.
    if (!slot->IsOwnedBy(&handle) || slot->IsFree()) return;
    if (slot->effect != nullptr) {
        if (soft) {
            // A soft release hands the ending to the slot's own fade; a hard one leaves a slot
            // that is already fading alone, so the fade isn't cut short.
            slot->FadeOut();
        } else if (!slot->fading) {
            slot->Stop();
        }
        // The slot lives on until its effect has ended, so it is only flagged for release. Its
        // owner is cleared because the cell may take a new effect at once, and the old slot must
        // not go on naming it.
        slot->flags |= kEffectSlotReleaseRequested;
        slot->owner = nullptr;
        return;
    }
    // No effect is attached, so there is nothing to fade or stop and the slot is made idle right
    // away.
    slot->ResetIdle(true);
}

// ---------------------------------------------------------------------------------------------
// Unit effects

int CWarEffectSlots::FindUnitEffect(int kind, const CWarUnit* unit) const {
    // A null unit never matches, as the free entries hold a null unit themselves.
    for (std::size_t i = 0; i < unitEffects.size(); ++i) {
        if (unitEffects[i].unit == unit && unitEffects[i].kind == kind && unit != nullptr) return static_cast<int>(i);
    }
    return -1;
}

void CWarEffectSlots::PlayEffectOnce(int kind, const vhgl::S_VECTOR4& position, float height, float scale) {
    if (CRenderManager* manager = GetRenderManager())
        (void)manager->PlayEffectAt(kind, {position.x, position.y + height, position.z, position.w}, kSlotsForward, scale, scale, nullptr, 0);
}

void CWarEffectSlots::PlayEffectOnceOriented(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction, float height,
                                             float scale) {
    SlotsPlayOnce(kind, {position.x, position.y + height, position.z, position.w}, direction, scale);
}

namespace {

// A kept unit effect in the first free entry (none free: nothing), the scale halved.
void SlotsKeepUnitEffect(std::array<CWarEffectSlots::SUnitEffect, CWarEffectSlots::kUnitEffects>& table, float height, int kind,
                         CWarUnit* unit, float scale, int countdown, const vhgl::S_VECTOR4& direction) {
    // The entry is taken even if no slot came back; it then holds its place with a null handle and
    // Step simply has nothing to move.
    for (CWarEffectSlots::SUnitEffect& e : table) {
        if (e.unit != nullptr) continue;
        e.kind = kind;
        e.unit = unit;
        e.height = height;
        // Only kept effects are halved: a scale of 1.2 is stored as 0.6, while the same scale on a
        // one-shot effect is used in full. Step reads the stored value, so it must not be halved
        // again there.
        e.scale = scale * 0.5f;
        e.countdown = countdown;
        SlotsPlay(e.handle, kind, SlotsUnitPosition(unit, height), direction, e.scale, e.scale);
        return;
    }
}

}  // namespace

// A one-shot kind is played at the unit's place, turned to its facing; a continuous kind is kept
// and followed by Step. With checkDuplicate off, the same unit may hold several entries of one
// kind, and StopUnitEffect ends them all.
void CWarEffectSlots::StartUnitEffect(float height, int kind, CWarUnit* unit, float scale, bool checkDuplicate, float lifetimeSeconds) {
    if (!IsContinuousEffectKind(kind)) {
        const float a = unit != nullptr ? unit->facing : 0.0f;
        // The height is already in the position, so 0 is passed on to keep it from being added
        // twice. A facing of 0 gives the direction (0, 0, 1).
        PlayEffectOnceOriented(kind, SlotsUnitPosition(unit, height), {std::sin(a), 0.0f, std::cos(a), 0.0f}, 0.0f, scale);
        return;
    }
    if (unit == nullptr || (checkDuplicate && FindUnitEffect(kind, unit) >= 0)) return;
    // The product is cut to whole frames: 1.5 seconds gives 90. A result of 0 means no time limit,
    // so a lifetime shorter than one frame runs until it is stopped.
    SlotsKeepUnitEffect(unitEffects, height, kind, unit, scale, static_cast<int>(lifetimeSeconds * kSlotsFramesPerSecond), kSlotsForward);
}

// Unlike StartUnitEffect, this always refuses a duplicate and sets no time limit. For a kept
// effect the direction holds only until the next Step, which turns it to the unit's heading or
// target.
void CWarEffectSlots::StartUnitEffectDir(int kind, CWarUnit* unit, float scale, const vhgl::S_VECTOR4& direction, float height) {
    if (!IsContinuousEffectKind(kind)) {
        PlayEffectOnceOriented(kind, SlotsUnitPosition(unit, height), direction, 0.0f, scale);
        return;
    }
    if (unit == nullptr || FindUnitEffect(kind, unit) >= 0) return;
    SlotsKeepUnitEffect(unitEffects, height, kind, unit, scale, 0, direction);
}

void CWarEffectSlots::StopUnitEffect(int kind, const CWarUnit* unit, bool soft) {
    for (SUnitEffect& e : unitEffects) {
        // The null test keeps a null unit from matching the free entries. The loop goes on after a
        // match, since one unit may hold the kind more than once.
        if (e.unit != unit || e.kind != kind || unit == nullptr) continue;
        ReleaseEffectSlot(e.handle, soft);
        e = SUnitEffect{};
    }
}

void CWarEffectSlots::StopUnitEffects(const CWarUnit* unit) {
    for (SUnitEffect& e : unitEffects) {
        if (e.unit != unit || unit == nullptr) continue;
        ReleaseEffectSlot(e.handle, false);
        e = SUnitEffect{};
    }
}

// ---------------------------------------------------------------------------------------------
// Markers

void CWarEffectSlots::ShowLevelMarker(const void* owner, int key, bool variant, const vhgl::S_VECTOR4& position) {
    // A marker is known by its owner and key together, so one owner can show several at once. The
    // same variant is only moved; another variant needs a different effect kind, so the old marker
    // is stopped and a new one started below.
    for (SLevelMarker& m : levelMarkers) {
        if (m.owner != owner || m.key != key || owner == nullptr) continue;
        if ((m.variant != 0) == variant) {
            SlotsMove(m.handle, position);
            return;
        }
        ReleaseEffectSlot(m.handle, false);
        m = SLevelMarker{};
        // Leaves the loop with the entry freed, so the search below is sure to find room.
        break;
    }
    for (SLevelMarker& m : levelMarkers) {
        if (m.owner != nullptr) continue;
        m.owner = owner;
        m.key = key;
        m.variant = variant ? 1 : 0;
        const int kind = variant ? kSlotsLevelKind + std::clamp(key, 0, kSlotsLevelKeys) : kSlotsLevelPlainKind;
        SlotsPlay(m.handle, kind, position, kSlotsForward, kSlotsLevelScale, kSlotsLevelScale);
        return;
    }
}

void CWarEffectSlots::HideLevelMarker(const void* owner, int key) {
    for (SLevelMarker& m : levelMarkers) {
        if (m.owner != owner || m.key != key) continue;
        ReleaseEffectSlot(m.handle, false);
        m = SLevelMarker{};
    }
}

void CWarEffectSlots::ReleaseLevelMarkers() {
    for (SLevelMarker& m : levelMarkers) {
        ReleaseEffectSlot(m.handle, false);
        m = SLevelMarker{};
    }
}

void CWarEffectSlots::ShowTargetMarker(const void* owner, const vhgl::S_VECTOR4& position) {
    if (owner == nullptr) return;
    for (const SOwnedMarker& m : targetMarkers) {
        // A second call for the same owner changes nothing, not even the position; hide the marker
        // first to place it elsewhere.
        if (m.owner == owner) return;
    }
    for (SOwnedMarker& m : targetMarkers) {
        if (m.owner != nullptr) continue;
        m.owner = owner;
        SlotsPlay(m.handle, kSlotsTargetKind, position, kSlotsForward, kSlotsTargetScale, kSlotsTargetScale);
        return;
    }
}

void CWarEffectSlots::HideTargetMarker(const void* owner) {
    for (SOwnedMarker& m : targetMarkers) {
        if (m.owner == owner) SlotsReleaseOwned(m, false);
    }
}

void CWarEffectSlots::ReleaseTargetMarkers() {
    for (SOwnedMarker& m : targetMarkers) SlotsReleaseOwned(m, false);
}

namespace {

// Shared by both range circles. While a circle is shown, a call only moves it, whatever owner or
// size it brings, so the circle must be hidden before its size can change. A size of 2500 gives a
// horizontal scale of 2.5.
void SlotsShowCircle(CWarEffectSlots::SOwnedMarker& circle, const void* owner, const vhgl::S_VECTOR4& position, float size) {
    if (circle.owner != nullptr) {
        SlotsMove(circle.handle, position);
        return;
    }
    circle.owner = owner;
    SlotsPlay(circle.handle, kSlotsCircleKind, position, kSlotsForward, size / 1000.0f, kSlotsCircleHeight);
}

}  // namespace

void CWarEffectSlots::ShowRangeCircle(const void* owner, const vhgl::S_VECTOR4& position, float size) {
    SlotsShowCircle(rangeCircle, owner, position, size);
}
void CWarEffectSlots::HideRangeCircle() { SlotsReleaseOwned(rangeCircle, false); }
void CWarEffectSlots::ShowInputRangeCircle(const void* owner, const vhgl::S_VECTOR4& position, float size) {
    SlotsShowCircle(inputRangeCircle, owner, position, size);
}
void CWarEffectSlots::HideInputRangeCircle() { SlotsReleaseOwned(inputRangeCircle, false); }
// Shows the tactic's range once; further calls are ignored until HideTacticRange, and Step carries
// it along with the unit.
void CWarEffectSlots::ShowTacticRange(CWarUnit* unit, const vhgl::S_VECTOR4& position, int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (t == nullptr || tacticRange.owner != nullptr) return;
    if (IsBattleStageKind27() && tactic_field::GetFlag(*t, tactic_field::kStage27Flag)) return;
    const int radius = tactic_field::GetWord(*t, tactic_field::kRadiusLow);
    const int reach = tactic_field::GetWord(*t, tactic_field::kReachLow);
    // A reach other than zero wins over the radius and selects its own effect kind. With both at
    // zero there is nothing to show, and the owner is left unset so that a later call can still
    // start one.
    const int kind = reach != 0 ? kSlotsReachKind : kSlotsCircleKind;
    const int size = std::min(reach != 0 ? reach : radius, kSlotsRangeMax);
    if (size == 0) return;
    tacticRange.owner = unit;
    SlotsPlay(tacticRange.handle, kind, position, kSlotsForward, static_cast<float>(size) / 1000.0f, kSlotsCircleHeight);
}
void CWarEffectSlots::HideTacticRange() { SlotsReleaseOwned(tacticRange, false); }

void CWarEffectSlots::ShowOverheadMarker(CWarUnit* unit, const vhgl::S_VECTOR4& direction) {
    // The marker isn't followed by Step, so the caller has to call this again whenever the unit or
    // the direction changes.
    const vhgl::S_VECTOR4 at = SlotsUnitPosition(unit, kSlotsOverheadHeight);
    if (overheadMarker.owner == nullptr) {
        overheadMarker.owner = unit;
        SlotsPlay(overheadMarker.handle, kSlotsOverheadKind, at, direction, kSlotsOverheadWidth, kSlotsOverheadTall);
        return;
    }
    // Later calls rebuild the whole matrix from the unit given now; the owner stays the one from
    // the first call and serves only as the taken mark.
    if (SlotsOwned(overheadMarker.handle))
        overheadMarker.handle->SetMatrix(EffectPlacement(at, direction, kSlotsOverheadWidth, kSlotsOverheadTall, kSlotsOverheadWidth));
}
void CWarEffectSlots::HideOverheadMarker() { SlotsReleaseOwned(overheadMarker, false); }

void CWarEffectSlots::ShowCursorEffect(const vhgl::S_VECTOR4& point, const vhgl::S_VECTOR4& direction, int variant) {
    if (cursorEffect.owner != nullptr) return;
    // The owner is just a taken mark here. The effect starts at the origin, and the next Step puts
    // it in front of the camera from the stored point.
    cursorEffect.owner = this;
    cursorPoint = point;
    constexpr float kScale = 0.06f;
    CRenderManager* manager = GetRenderManager();
    cursorEffect.handle = manager != nullptr ? manager->PlayEffectScaled(variant == 1 ? 142 : 143, {0.0f, 0.0f, 0.0f, 1.0f}, direction,
                                                                         kScale, kScale, kScale, &cursorEffect.handle, kWarCursorEffectLayer)
                                             : nullptr;
}
void CWarEffectSlots::HideCursorEffect(bool soft) {
    SlotsReleaseOwned(cursorEffect, soft);
    cursorPoint = {0.0f, 0.0f, 0.0f, 1.0f};
}

// ---------------------------------------------------------------------------------------------
// Groups, camps and the unit's own markers

namespace {

// The position starts as the origin with w 1, which covers whatever the lookup doesn't write.
vhgl::S_VECTOR4 SlotsGroupPosition(int group, float height) {
    float p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetWarGroupPosition(static_cast<unsigned>(group), p);
    return {p[0], p[1] + height, p[2], p[3]};
}

// Camps 0-7 at their position, gate parts 8-11 at the first corner of their bounds.
vhgl::S_VECTOR4 SlotsCampPosition(int camp) {
    if (camp >= kWarCamps) {
        std::array<float, 4> at{};
        // Gate part numbers start at 0, so camp 9 asks for part 1. Without a gate manager the
        // position stays at the origin.
        if (const CWarGateManager* gates = GetWarGateManager()) (void)gates->GetPartBounds(camp - kWarCamps, &at, nullptr);
        return {at[0], at[1], at[2], 1.0f};
    }
    SWarVec4 at{};
    (void)GetBattleCampPosition(camp, &at);
    return {at.x, at.y, at.z, 1.0f};
}

void SlotsPlayPlaced(CEffectSlot*& handle, int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction, float horizontal,
                     float vertical) {
    CRenderManager* manager = GetRenderManager();
    handle = manager != nullptr ? manager->PlayEffectScaled(kind, at, direction, horizontal, vertical, horizontal, &handle, 0) : nullptr;
}

// The world point ahead of the camera through the screen point, at the view module's anchor
// distance.
vhgl::S_VECTOR4 SlotsCursorPosition(const vhgl::S_VECTOR4& point) {
    // Takes the point back through the inverse view matrix, then walks from the eye along the line
    // to it. With the eye at (0, 1000, 0), a point found at (0, 1000, 5) and a distance of 650,
    // the result is (0, 1000, 650). Only the direction of the point counts, not how far away it
    // was.
    const CView& view = GetMainView();
    const CViewModuleBase* module = GetCurrentViewModule();
    const float distance = module != nullptr ? module->GetScreenAnchorDistance() : kSlotsCursorDistance;
    vhgl::S_MATRIX inverse{};
    // A view matrix that can't be inverted falls back to identity instead of leaving the inverse
    // unset.
    if (!vhgl::MatrixInverse(inverse, view.rolledView)) inverse = vhgl::MatrixIdentity();
    vhgl::S_VECTOR4 p = vhgl::Vec4Transform(point, inverse);
    if (p.w != 0.0f) p = {p.x / p.w, p.y / p.w, p.z / p.w, 1.0f};
    vhgl::S_VECTOR4 d{p.x - view.eye.x, p.y - view.eye.y, p.z - view.eye.z, 0.0f};
    vhgl::Vec3Normalize(d, d);
    return {view.eye.x + d.x * distance, view.eye.y + d.y * distance, view.eye.z + d.z * distance, 1.0f};
}

// The slot's translation and its effect's, when the slot is still the cell's.
void SlotsTranslate(CEffectSlot*& handle, const vhgl::S_VECTOR4& at) {
    if (!SlotsOwned(handle)) return;
    // Starts from the slot's present matrix and replaces only the translation row, so rotation and
    // scale survive the move.
    vhgl::S_MATRIX m = handle->worldMatrix;
    m.m[3][0] = at.x;
    m.m[3][1] = at.y;
    m.m[3][2] = at.z;
    m.m[3][3] = 1.0f;
    handle->SetMatrix(m);
}

}  // namespace

// Returns the table index of a kept effect, or -1 when the kind plays once, the table is full or
// no slot was given. A failed start leaves the cell null and thus free for the next call.
int CWarEffectSlots::StartAreaEffect(int kind, const vhgl::S_VECTOR4& position) {
    if (!IsContinuousEffectKind(kind)) {
        PlayEffectOnce(kind, position, 0.0f, 1.0f);
        return -1;
    }
    for (std::size_t i = 0; i < areaEffects.size(); ++i) {
        CEffectSlot*& handle = areaEffects[i];
        if (handle != nullptr) continue;
        SlotsPlayPlaced(handle, kind, position, kSlotsForward, 1.0f, 1.0f);
        return handle != nullptr ? static_cast<int>(i) : -1;
    }
    return -1;
}

void CWarEffectSlots::StartGroupEffect(float height, int kind, int group, float scale) {
    if (!IsContinuousEffectKind(kind)) {
        // The height goes in through PlayEffectOnce, so the group position is asked for with 0;
        // the kept path below does it the other way round.
        PlayEffectOnce(kind, SlotsGroupPosition(group, 0.0f), height, scale);
        return;
    }
    if (group < 0 || group >= kSlotsGroupCount) return;
    for (const SGroupEffect& e : groupEffects) {
        if (e.kind == kind && e.group == group) return;
    }
    for (SGroupEffect& e : groupEffects) {
        // A negative group marks a free entry, because group 0 is a real one.
        if (e.group >= 0) continue;
        e.kind = kind;
        e.group = group;
        e.height = height;
        e.scale = scale * 0.5f;
        SlotsPlay(e.handle, kind, SlotsGroupPosition(group, height), kSlotsForward, e.scale, e.scale);
        return;
    }
}

void CWarEffectSlots::StopGroupEffect(int group) {
    for (SGroupEffect& e : groupEffects) {
        // Ends only the rolling kind; any other effect on the group keeps running until Reset.
        if (e.kind != kSlotsRollingKind || e.group != group) continue;
        ReleaseEffectSlot(e.handle, true);
        e = SGroupEffect{};
    }
}

// Camp numbers run on into the gate parts, and both are accepted. The marker is placed once and
// not followed by Step, and one kind can stand only once on a camp.
void CWarEffectSlots::ShowCampMarker(float height, int kind, int camp, float scale) {
    if (camp < 0 || camp >= kWarCamps + CWarGateManager::kParts) return;
    for (const SCampMarker& m : campMarkers) {
        if (m.kind == kind && m.camp == camp) return;
    }
    const vhgl::S_VECTOR4 c = SlotsCampPosition(camp);
    const vhgl::S_VECTOR4 at{c.x, c.y + height, c.z, 1.0f};
    if (!IsContinuousEffectKind(kind)) {
        PlayEffectOnce(kind, at, 0.0f, scale);
        return;
    }
    for (SCampMarker& m : campMarkers) {
        if (m.camp >= 0) continue;
        m.kind = kind;
        m.camp = camp;
        m.height = height;
        m.scale = scale * 0.5f;
        SlotsPlay(m.handle, kind, at, kSlotsForward, m.scale, m.scale);
        return;
    }
}

void CWarEffectSlots::HideCampMarker(int kind, int camp) {
    for (SCampMarker& m : campMarkers) {
        if (m.kind != kind || m.camp != camp) continue;
        ReleaseEffectSlot(m.handle, false);
        m = SCampMarker{};
    }
}

void CWarEffectSlots::ShowCampPointMarker(int camp, int point) {
    for (const SCampPointMarker& m : campPointMarkers) {
        if (m.kind == kSlotsCampPointKind && m.camp == camp && m.point == point) return;
    }
    // No points exist for the gate parts: their marker stays at the origin.
    SWarVec4 p{0.0f, 0.0f, 0.0f, 1.0f};
    if (camp >= 0 && camp < kWarCamps && point >= 0 && point < kSlotsCampPoints) (void)GetCampMarkerPoint(camp, point, &p);
    for (SCampPointMarker& m : campPointMarkers) {
        if (m.camp >= 0 && m.point >= 0) continue;
        m.kind = kSlotsCampPointKind;
        m.camp = camp;
        m.point = point;
        SlotsPlay(m.handle, kSlotsCampPointKind, {p.x, p.y, p.z, 1.0f}, kSlotsForward, 1.0f, 1.0f);
        return;
    }
}

void CWarEffectSlots::ShowUnitMarker(CWarUnit* unit, bool variant, const vhgl::S_VECTOR4& direction) {
    // The call that starts the marker fixes its kind. Later calls only place it again, with the
    // scale of the variant given then, so hide it first to get the other kind.
    const int kind = variant ? kSlotsUnitMarkerSetKind : kSlotsUnitMarkerKind;
    const float scale = variant ? kSlotsUnitMarkerSetScale : kSlotsUnitMarkerScale;
    const vhgl::S_VECTOR4 at = SlotsUnitPosition(unit, kSlotsUnitMarkerHeight);
    if (unitMarker.owner == nullptr) {
        unitMarker.owner = unit;
        SlotsPlay(unitMarker.handle, kind, at, direction, scale, scale);
        return;
    }
    if (SlotsOwned(unitMarker.handle)) unitMarker.handle->SetMatrix(EffectPlacement(at, direction, scale, scale, scale));
}
void CWarEffectSlots::HideUnitMarker() { SlotsReleaseOwned(unitMarker, false); }

void CWarEffectSlots::ShowDirectionMarker(const CWarUnit* unit, bool variant, const vhgl::S_VECTOR4& direction) {
    if (unit == nullptr) return;
    for (const SDirectionMarker& m : directionMarkers) {
        // A unit has one direction marker at most, and a repeated call leaves its direction and
        // variant as they are; hide it first to change them.
        if (m.unit == unit) return;
    }
    for (SDirectionMarker& m : directionMarkers) {
        if (m.unit != nullptr) continue;
        m.unit = unit;
        m.direction = direction;
        m.variant = variant ? 1 : 0;
        SlotsPlay(m.handle, variant ? kSlotsDirectionSetKind : kSlotsDirectionKind, SlotsUnitPosition(unit, 0.0f), direction,
                  kSlotsDirectionScale, kSlotsDirectionScale);
        return;
    }
}

void CWarEffectSlots::HideDirectionMarker(const CWarUnit* unit) {
    for (SDirectionMarker& m : directionMarkers) {
        if (m.unit != unit || unit == nullptr) continue;
        ReleaseEffectSlot(m.handle, false);
        m = SDirectionMarker{};
    }
}

// ---------------------------------------------------------------------------------------------
// The frame

void CWarEffectSlots::Step(std::uint32_t /*elapsed*/) {
    // Each entry is first tested for its end, then has its matrix rebuilt from the unit's present
    // state. The frame's elapsed steps are not used: countdowns drop by one per call.
    for (SUnitEffect& e : unitEffects) {
        if (e.unit == nullptr) continue;
        bool expired = false;
        // Zero means no time limit. A countdown of 90 lasts through 89 calls and expires in the
        // 90th.
        if (e.countdown != 0) {
            expired = e.countdown == 1;
            --e.countdown;
        }
        const CBattleButai* record = e.unit->record;
        // A unit that has lost its record ends its effects. This has to come before the target
        // lookup, which reads through the record.
        if (record == nullptr) expired = true;
        int target = -1;
        if (!expired && e.kind == kSlotsTargetLineKind) {
            // The line to the unit's target: an index outside 0-19 ends it.
            target = battle_butai_field::GetTargetUnit(*record);
            const CWarUnit* other = target >= 0 && target < kWarUnitCount ? FindWarUnitByIndex(target) : nullptr;
            if (other == nullptr || other->record == nullptr) expired = true;
        }
        if (expired) {
            // Entries that end by themselves fade out, and the entry is reset at once so that it
            // can be used again while the old slot is still fading.
            ReleaseEffectSlot(e.handle, true);
            e = SUnitEffect{};
            continue;
        }
        const vhgl::S_VECTOR4 at = SlotsUnitPosition(e.unit, e.height);
        vhgl::S_MATRIX m{};
        if (e.kind == kSlotsTargetLineKind) {
            float to[3];
            GetWarUnitRecordPosition(FindWarUnitByIndex(target), to);
            // The height difference is dropped, so the line stays level at the unit's height and
            // its length is measured on the ground plane.
            const vhgl::S_VECTOR4 d{to[0] - at.x, 0.0f, to[2] - at.z, 0.0f};
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            // Placed at scale 1 because the three axes get their own scales next; scaling rows 0
            // to 2 leaves the translation in row 3 untouched.
            m = EffectPlacement(at, d, 1.0f, 1.0f, 1.0f);
            // Stretched along its own axis from the unit to the target.
            const float scales[3] = {e.scale, e.scale, length / kSlotsLineLength};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) m.m[r][c] *= scales[r];
        } else {
            const vhgl::S_VECTOR4 h{std::sin(e.unit->heading), 0.0f, std::cos(e.unit->heading), 0.0f};
            // The heading kind is widened on both horizontal axes only: a stored scale of 0.5
            // gives 1.25 across and 0.5 in height.
            const float wide = e.kind == kSlotsHeadingKind ? kSlotsHeadingStretch * e.scale : e.scale;
            m = EffectPlacement(at, h, wide, e.scale, wide);
            if (e.kind == kSlotsForwardKind) {
                // Carried ahead of the unit by its forward distance.
                const float length = std::hypot(h.x, h.z);
                if (length > 0.0f) {
                    // With a heading of 0 and a step distance of 30 the effect lies 30 further
                    // along z than the unit.
                    m.m[3][0] += h.x / length * e.unit->stepDistance;
                    m.m[3][2] += h.z / length * e.unit->stepDistance;
                }
            }
        }
        if (SlotsOwned(e.handle)) e.handle->SetMatrix(m);
    }
    // The cast holds because ShowTacticRange is the only place that sets this owner, and it stores
    // a unit.
    if (tacticRange.owner != nullptr && SlotsOwned(tacticRange.handle))
        tacticRange.handle->SetPosition(SlotsUnitPosition(static_cast<const CWarUnit*>(tacticRange.owner), 0.0f));
    // Worked out anew on each call, so the effect keeps its place on the screen while the camera
    // moves.
    if (cursorEffect.handle != nullptr) SlotsTranslate(cursorEffect.handle, SlotsCursorPosition(cursorPoint));
    for (SGroupEffect& e : groupEffects) {
        if (e.group >= 0) SlotsTranslate(e.handle, SlotsGroupPosition(e.group, e.height));
    }
}

// Returns the index to give to StopPlacedEffect, or -1 if nothing was kept. Kind 135 has its own,
// smaller scales. A one-shot kind ignores the direction and faces forward.
int CWarEffectSlots::StartPlacedEffect(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction) {
    const float horizontal = kind == kSlotsPlacedWideKind ? 0.19444445f : 0.25f;
    const float vertical = kind == kSlotsPlacedWideKind ? 0.375f : 0.75f;
    CRenderManager* manager = GetRenderManager();
    if (!IsContinuousEffectKind(kind)) {
        if (manager != nullptr) (void)manager->PlayEffectAt(kind, position, kSlotsForward, horizontal, vertical, nullptr, 0);
        return -1;
    }
    for (std::size_t i = 0; i < placedEffects.size(); ++i) {
        CEffectSlot*& handle = placedEffects[i];
        if (handle != nullptr) continue;
        handle = manager != nullptr ? manager->PlayEffectScaled(kind, position, direction, horizontal, vertical, horizontal, &handle, 0) : nullptr;
        return handle != nullptr ? static_cast<int>(i) : -1;
    }
    return -1;
}

void CWarEffectSlots::StopPlacedEffect(int index) {
    // Accepts the -1 of a failed start and does nothing with it. Stopping frees the index for the
    // next placed effect, so a caller must forget it afterwards or it may stop someone else's.
    if (index < 0 || index >= kPlacedEffects) return;
    ReleaseEffectSlot(placedEffects[static_cast<std::size_t>(index)], true);
}

namespace {

template <typename Entry, std::size_t N>
void SlotsReleaseTable(std::array<Entry, N>& table) {
    for (Entry& e : table) {
        // Release comes before the entry is overwritten; the other way round the handle would be
        // lost and the effect would run on with no one to stop it.
        ReleaseEffectSlot(e.handle, false);
        e = Entry{};
    }
}

}  // namespace

// Stops everything hard, without fades, and leaves all tables and cells free. One-shot effects are
// not tracked here and play to their end.
void CWarEffectSlots::Reset() {
    for (CEffectSlot*& handle : placedEffects) ReleaseEffectSlot(handle, false);
    for (CEffectSlot*& handle : areaEffects) ReleaseEffectSlot(handle, false);
    SlotsReleaseTable(unitEffects);
    SlotsReleaseTable(campMarkers);
    SlotsReleaseTable(campPointMarkers);
    SlotsReleaseTable(groupEffects);
    ReleaseLevelMarkers();
    HideTacticRange();
    HideRangeCircle();
    HideInputRangeCircle();
    ReleaseTargetMarkers();
    HideUnitMarker();
    HideOverheadMarker();
    SlotsReleaseTable(directionMarkers);
    HideCursorEffect(false);
}
