#include "battle/war_effect_slots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"
#include "render/render_manager.h"

namespace {

constexpr int kSlotsLevelKind = 75;
constexpr int kSlotsLevelPlainKind = 16;
constexpr int kSlotsLevelKeys = 5;
constexpr int kSlotsTargetKind = 29;
constexpr int kSlotsCircleKind = 12;
constexpr int kSlotsReachKind = 13;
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
constexpr float kSlotsFramesPerSecond = 60.0f;
constexpr float kSlotsLineLength = 500.0f;
constexpr float kSlotsHeadingStretch = 2.5f;
constexpr vhgl::S_VECTOR4 kSlotsForward{0.0f, 0.0f, 1.0f, 0.0f};

vhgl::S_VECTOR4 SlotsUnitPosition(const CWarUnit* unit, float height) {
    if (unit == nullptr || unit->record == nullptr) return {0.0f, 0.0f, 0.0f, 0.0f};
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1] + height, p[2], 1.0f};
}

// Starts a kept effect with the handle cell as its owner.
void SlotsPlay(CEffectSlot*& handle, int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction, float horizontal,
               float vertical) {
    CRenderManager* manager = GetRenderManager();
    handle = manager != nullptr ? manager->PlayEffectAt(kind, at, direction, horizontal, vertical, &handle, 0) : nullptr;
}

void SlotsPlayOnce(int kind, const vhgl::S_VECTOR4& at, const vhgl::S_VECTOR4& direction, float scale) {
    if (CRenderManager* manager = GetRenderManager()) (void)manager->PlayEffectScaled(kind, at, direction, scale, scale, scale, nullptr, 0);
}

// The slot is still the one the handle cell took.
bool SlotsOwned(CEffectSlot* const& handle) { return handle != nullptr && handle->IsOwnedBy(&handle); }

void SlotsMove(CEffectSlot*& handle, const vhgl::S_VECTOR4& at) {
    if (SlotsOwned(handle)) handle->SetPosition(at);
}

void SlotsReleaseOwned(CWarEffectSlots::SOwnedMarker& marker, bool soft) {
    ReleaseEffectSlot(marker.handle, soft);
    marker.owner = nullptr;
}

}  // namespace

bool IsContinuousEffectKind(int kind) {
    const CRenderManager* manager = GetRenderManager();
    if (manager == nullptr || kind < 0 || kind >= kEffectKindCount) return false;
    return (manager->kinds[static_cast<std::size_t>(kind)].flags & kEffectKindContinuous) != 0;
}

void ReleaseEffectSlot(CEffectSlot*& handle, bool soft) {
    if (handle == nullptr) return;
    CEffectSlot* slot = handle;
    handle = nullptr;
    // A slot the render manager has given to another effect is not ours to let go.
    if (!slot->IsOwnedBy(&handle) || slot->IsFree()) return;
    if (slot->effect != nullptr) {
        if (soft) {
            slot->FadeOut();
        } else if (!slot->fading) {
            slot->Stop();
        }
        slot->flags |= kEffectSlotReleaseRequested;
        slot->owner = nullptr;
        return;
    }
    slot->ResetIdle(true);
}

// ---------------------------------------------------------------------------------------------
// Unit effects

int CWarEffectSlots::FindUnitEffect(int kind, const CWarUnit* unit) const {
    for (std::size_t i = 0; i < unitEffects.size(); ++i) {
        if (unitEffects[i].unit == unit && unitEffects[i].kind == kind && unit != nullptr) return static_cast<int>(i);
    }
    return -1;
}

void CWarEffectSlots::StartUnitEffect(float height, int kind, CWarUnit* unit, float scale, bool checkDuplicate, float lifetimeSeconds) {
    if (!IsContinuousEffectKind(kind)) {
        const float a = unit != nullptr ? unit->facing : 0.0f;
        SlotsPlayOnce(kind, SlotsUnitPosition(unit, height), {std::sin(a), 0.0f, std::cos(a), 0.0f}, scale);
        return;
    }
    if (unit == nullptr || (checkDuplicate && FindUnitEffect(kind, unit) >= 0)) return;
    for (SUnitEffect& e : unitEffects) {
        if (e.unit != nullptr) continue;
        e.kind = kind;
        e.unit = unit;
        e.height = height;
        e.scale = scale * 0.5f;
        e.countdown = static_cast<int>(lifetimeSeconds * kSlotsFramesPerSecond);
        SlotsPlay(e.handle, kind, SlotsUnitPosition(unit, height), kSlotsForward, e.scale, e.scale);
        return;
    }
}

void CWarEffectSlots::StopUnitEffect(int kind, const CWarUnit* unit, bool soft) {
    for (SUnitEffect& e : unitEffects) {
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
    for (SLevelMarker& m : levelMarkers) {
        if (m.owner != owner || m.key != key || owner == nullptr) continue;
        if ((m.variant != 0) == variant) {
            SlotsMove(m.handle, position);
            return;
        }
        ReleaseEffectSlot(m.handle, false);
        m = SLevelMarker{};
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
void CWarEffectSlots::ShowTacticRange(CWarUnit* unit, const vhgl::S_VECTOR4& position, int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (t == nullptr || tacticRange.owner != nullptr) return;
    if (IsBattleStageKind27() && tactic_field::GetFlag(*t, tactic_field::kStage27Flag)) return;
    const int radius = tactic_field::GetWord(*t, tactic_field::kRadiusLow);
    const int reach = tactic_field::GetWord(*t, tactic_field::kReachLow);
    const int kind = reach != 0 ? kSlotsReachKind : kSlotsCircleKind;
    const int size = std::min(reach != 0 ? reach : radius, kSlotsRangeMax);
    if (size == 0) return;
    tacticRange.owner = unit;
    SlotsPlay(tacticRange.handle, kind, position, kSlotsForward, static_cast<float>(size) / 1000.0f, kSlotsCircleHeight);
}
void CWarEffectSlots::HideTacticRange() { SlotsReleaseOwned(tacticRange, false); }

void CWarEffectSlots::ShowOverheadMarker(CWarUnit* unit, const vhgl::S_VECTOR4& direction) {
    const vhgl::S_VECTOR4 at = SlotsUnitPosition(unit, kSlotsOverheadHeight);
    if (overheadMarker.owner == nullptr) {
        overheadMarker.owner = unit;
        SlotsPlay(overheadMarker.handle, kSlotsOverheadKind, at, direction, kSlotsOverheadWidth, kSlotsOverheadTall);
        return;
    }
    if (SlotsOwned(overheadMarker.handle))
        overheadMarker.handle->SetMatrix(EffectPlacement(at, direction, kSlotsOverheadWidth, kSlotsOverheadTall, kSlotsOverheadWidth));
}
void CWarEffectSlots::HideOverheadMarker() { SlotsReleaseOwned(overheadMarker, false); }

void CWarEffectSlots::ShowCursorEffect(const vhgl::S_VECTOR4& point, const vhgl::S_VECTOR4& direction, int variant) {
    if (cursorEffect.owner != nullptr) return;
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
// The frame

void CWarEffectSlots::Step(std::uint32_t /*elapsed*/) {
    for (SUnitEffect& e : unitEffects) {
        if (e.unit == nullptr) continue;
        bool expired = false;
        if (e.countdown != 0) {
            expired = e.countdown == 1;
            --e.countdown;
        }
        const CBattleButai* record = e.unit->record;
        if (record == nullptr) expired = true;
        int target = -1;
        if (!expired && e.kind == kSlotsTargetLineKind) {
            // The line to the unit's target: an index outside 0-19 ends it.
            target = battle_butai_field::GetTargetUnit(*record);
            const CWarUnit* other = target >= 0 && target < kWarUnitCount ? FindWarUnitByIndex(target) : nullptr;
            if (other == nullptr || other->record == nullptr) expired = true;
        }
        if (expired) {
            ReleaseEffectSlot(e.handle, true);
            e = SUnitEffect{};
            continue;
        }
        const vhgl::S_VECTOR4 at = SlotsUnitPosition(e.unit, e.height);
        vhgl::S_MATRIX m{};
        if (e.kind == kSlotsTargetLineKind) {
            float to[3];
            GetWarUnitRecordPosition(FindWarUnitByIndex(target), to);
            const vhgl::S_VECTOR4 d{to[0] - at.x, 0.0f, to[2] - at.z, 0.0f};
            const float length = std::sqrt(d.x * d.x + d.z * d.z);
            m = EffectPlacement(at, d, 1.0f, 1.0f, 1.0f);
            // Stretched along its own axis from the unit to the target.
            const float scales[3] = {e.scale, e.scale, length / kSlotsLineLength};
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) m.m[r][c] *= scales[r];
        } else {
            const vhgl::S_VECTOR4 h{std::sin(e.unit->heading), 0.0f, std::cos(e.unit->heading), 0.0f};
            const float wide = e.kind == kSlotsHeadingKind ? kSlotsHeadingStretch * e.scale : e.scale;
            m = EffectPlacement(at, h, wide, e.scale, wide);
        }
        if (SlotsOwned(e.handle)) e.handle->SetMatrix(m);
    }
    if (tacticRange.owner != nullptr && SlotsOwned(tacticRange.handle))
        tacticRange.handle->SetPosition(SlotsUnitPosition(static_cast<const CWarUnit*>(tacticRange.owner), 0.0f));
}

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
    if (index < 0 || index >= kPlacedEffects) return;
    ReleaseEffectSlot(placedEffects[static_cast<std::size_t>(index)], true);
}

void CWarEffectSlots::Reset() {
    for (CEffectSlot*& handle : placedEffects) ReleaseEffectSlot(handle, false);
    for (SUnitEffect& e : unitEffects) {
        ReleaseEffectSlot(e.handle, false);
        e = SUnitEffect{};
    }
    ReleaseLevelMarkers();
    HideTacticRange();
    HideRangeCircle();
    HideInputRangeCircle();
    ReleaseTargetMarkers();
    HideOverheadMarker();
    HideCursorEffect(false);
}
