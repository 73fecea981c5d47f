// The tactic command on the field: the use of a tactic chosen from a unit's list (at once when it
// needs no target), its range marker, the preview of the units a hovered list entry would reach,
// the preview of the pending tactic under the cursor, and the pick that starts a tactic with a
// target (a unit, a cell, a camp, or the user's own facing).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "battle/ai/tactic_assist.h"
#include "battle/battle_camps.h"
#include "battle/ai/unit_paths.h"
#include "battle/order_queue.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/unit_commands.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/tactics.h"
#include "engine/system/math_types.h"
#include "march/battle_record_fields.h"

namespace {

// Drives a tactic from the unit's list to the order that carries it out. Hovering an entry draws
// its range and marks the units it would reach. Choosing one either acts at once, for a tactic
// aimed at its own user, or leaves the command pending, and the pending tactic is then previewed
// under the cursor until a pick issues it. previewTactic holds the tactic whose hover markers are
// up and decides when they are redrawn, while commandParam and selection supply the pending tactic
// and its users. Unit lists are read up to their first null entry, so a list must have no gaps.
constexpr int kTargetingTactics = 300;
constexpr int kTargetingValueMax = 50000;
constexpr float kTargetingMarkerHeight = 350.0f;
constexpr float kTargetingSamePoint = 1.1920929e-5f;
constexpr int kTargetingAcceptSound = 0;
constexpr int kTargetingRefuseSound = 3;

// The radius is capped at 50000: a stored 60000 gives 50000, a stored 1200 stays 1200.
int TargetingRadius(const CTactics& t) { return std::min(tactic_field::GetWord(t, tactic_field::kRadiusLow), kTargetingValueMax); }

bool TargetingOwnArea(int tactic) {
    const CTactics* t = GetUsableTacticRecord(tactic);
    return t != nullptr && tactic_field::GetFlag(*t, tactic_field::kOwnAreaFlag);
}

// Reads through the record without a test, so a caller must make sure that both the unit and its
// record exist.
int TargetingIndex(const CWarUnit* unit) { return battle_butai_field::GetIndex(*unit->record); }

void TargetingMark(CWarEffectSlots& slots, const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    slots.ShowTargetMarker(unit, vhgl::S_VECTOR4{p[0], p[1] + kTargetingMarkerHeight, p[2], 1.0f});
}

// The tactic's side rule: 1 the user's side, 2 the other side, anything else either.
bool TargetingSidePasses(int filter, const CWarUnit* user, const CWarUnit* target) {
    if (filter == 1) return target->side == user->side;
    // Only sides 0 and 1 oppose each other here. With filter 2 a user of side 0 reaches a target
    // of side 1, but a unit of some third side neither reaches nor is reached.
    if (filter == 2) return (user->side == 0 && target->side == 1) || (user->side == 1 && target->side == 0);
    return true;
}

// The range markers, the circle and the target markers of a tactic go.
void TargetingHidePreviews() {
    if (CWarEffectSlots* slots = GetWarEffectSlots()) {
        slots->HideTacticRange();
        slots->HideRangeCircle();
        slots->ReleaseTargetMarkers();
    }
}

}  // namespace

// Draws the range marker for a hovered or chosen tactic and leaves previewTactic as it was; the
// caller updates it afterwards. An id outside 0-299 or a null unit just takes the marker down.
void CWarField::ShowTacticRangeFor(int tactic, CWarUnit* unit) {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr) return;
    if (tactic < 0 || tactic >= kTargetingTactics || unit == nullptr) {
        slots->HideTacticRange();
        return;
    }
    // The tactic alone is compared, not the unit, so a repeated hover costs nothing. To draw the
    // same tactic for another unit, previewTactic has to change first.
    if (tactic == previewTactic) return;
    if (previewTactic >= 0 && previewTactic < kTargetingTactics) slots->HideTacticRange();
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    slots->ShowTacticRange(unit, vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f}, tactic);
}

// Acts on the list choice by the tactic's target kind. Unit, cell, around and camp tactics return
// early and stay pending for a pick on the field; the others run down to CancelCommand at the end.
// The calls written with :: go to the free function that uses the tactic, not back into this
// method.
void CWarField::UseTactic(CWarUnit* unit, int tactic) {
    if (unit == nullptr || unit->record == nullptr || tactic < 0 || tactic >= kTargetingTactics) {
        CancelCommand(false);
        return;
    }
    if (IsBattleStageKind27() && TargetingOwnArea(commandParam)) return;
    const int kind = GetTacticTargetKind(tactic);
    if (kind == kTacticTargetUnit || kind == kTacticTargetCell || kind == kTacticTargetAround) {
        ShowTacticRangeFor(tactic, unit);
        // Forgetting the previewed tactic while its range marker stays up makes the next hover
        // draw everything again, even for the same tactic.
        previewTactic = -1;
        return;
    }
    if (kind == kTacticTargetCamp) return;
    if (kind == kTacticTargetSelf) {
        if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->ReleaseLevelMarkers();
        TargetingHidePreviews();
        (void)::UseTactic(unit, tactic, TargetingIndex(unit), 0.0f);
        const WarCommandExecute execute = GetWarCommandHandlers()[kWarCommandTactics].execute;
        // The record is tested again after the tactic has been used. On a stage of kind 27 a unit
        // with a countdown running is not executed here.
        if (unit->record != nullptr && (!IsBattleStageKind27() || !HasUnitCountdown(unit)) && execute != nullptr) {
            WarUnitList acting{};
            const int leader = battle_butai_field::GetFormationLeader(*unit->record);
            // On a stage of kind 27 a unit with a valid formation leader acts together with the
            // whole formation; otherwise the list holds just the unit. Paths and orders are
            // cleared for the formation only, and for all its listed members before the first one
            // executes.
            if (IsBattleStageKind27() && leader >= 0 && leader < kWarUnitCount) {
                (void)CollectFormationMembers(leader, acting);
                for (CWarUnit* member : acting) {
                    if (member == nullptr) break;
                    ClearWarUnitPath(member);
                    ResetOrdersKeepingKind24(member->record);
                }
            } else {
                acting[0] = unit;
            }
            for (CWarUnit* member : acting) {
                if (member == nullptr) break;
                // The handler takes no arguments and reads the shared command context instead, so
                // the context must be filled again for each member right before the call.
                GetWarCommandContext() = SWarCommandContext{member, kWarTargetNone, tactic, 0, nullptr};
                execute();
            }
        }
    }
    CancelCommand(false);
}

// Rebuilds the target markers when the hovered entry changes. The range marker comes first because
// ShowTacticRangeFor compares against the old previewTactic, which is replaced only on the way
// out.
void CWarField::PreviewHoveredTactic(CWarUnit* unit, int tactic) {
    ShowTacticRangeFor(tactic, unit);
    if (tactic == previewTactic) return;
    // The bonded ally that would join the tactic, previewed for the list.
    ApplyTacticAssistMark(tactic, unit);
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots == nullptr) return;
    if (tactic < 0 || tactic >= kTargetingTactics || unit == nullptr) {
        slots->ReleaseTargetMarkers();
        previewTactic = tactic;
        return;
    }
    // Marks of the previous entry go before the new ones are set; otherwise units reached only by
    // the old tactic would stay marked.
    if (previewTactic >= 0 && previewTactic < kTargetingTactics) slots->ReleaseTargetMarkers();
    const int kind = GetTacticTargetKind(tactic);
    const int camp = GetSideMainCamp(unit->side);
    for (CWarUnit* q : units) {
        if (q == nullptr) break;
        bool reached = false;
        switch (kind) {
        // The index passed on differs by kind: a self tactic is centred on the user, so each unit
        // is tested against the user's index, while a unit tactic is tested with the candidate as
        // its own target. That second case reads the candidate's record, hence the null test
        // before it.
        case kTacticTargetSelf: reached = IsTacticTargetByUnit(tactic, unit, q, TargetingIndex(unit)); break;
        case kTacticTargetUnit: reached = q->record != nullptr && IsTacticTargetByUnit(tactic, unit, q, TargetingIndex(q)); break;
        case kTacticTargetAround: reached = IsTacticTargetAroundUser(tactic, unit, q); break;
        // Each unit is tested itself: testing the user for every unit would mark all or none.
        case kTacticTargetCamp: reached = IsTacticTargetByCamp(tactic, unit, q, camp); break;
        default: break;
        }
        if (reached) TargetingMark(*slots, q);
    }
    // Set last, since the steps above need the old value to know which markers to take down.
    previewTactic = tactic;
}

// Refreshes the markers of the pending tactic from the current cursor position. Only unit tactics
// and cell tactics with a radius draw something here; the other kinds leave the markers as they
// are.
void CWarField::PreviewPendingTactic() {
    CWarEffectSlots* slots = GetWarEffectSlots();
    const int tactic = commandParam;
    const CTactics* t = GetUsableTacticRecord(tactic);
    if (slots == nullptr || t == nullptr) return;
    CWarUnit* first = selection[0];
    const int kind = GetTacticTargetKind(tactic);
    const int radius = TargetingRadius(*t);
    const int filter = GetTacticSideFilter(tactic);
    const float reach = GetTacticReach(tactic);
    if (kind == kTacticTargetUnit) {
        const CWarUnit* hovered = GetHoveredWarUnit();
        if (hovered == nullptr || hovered->record == nullptr) {
            slots->ReleaseTargetMarkers();
            return;
        }
        float h[3];
        GetWarUnitRecordPosition(hovered, h);
        // With a radius, the hovered unit is the centre of the area and its neighbours are marked
        // by the side filter. Without one, the hovered unit alone can be marked.
        if (radius > 0) {
            for (const CWarUnit* q : units) {
                if (q == nullptr) break;
                if (q->record == nullptr) continue;
                if ((filter == 1 && !IsPlayerSideUnit(q)) || (filter == 2 && IsPlayerSideUnit(q))) continue;
                float p[3];
                GetWarUnitRecordPosition(q, p);
                // Height counts in this distance: offsets of 30, 0 and 40 give 50, and a further
                // height difference of 120 makes it 130.
                const float dx = p[0] - h[0];
                const float dy = p[1] - h[1];
                const float dz = p[2] - h[2];
                if (std::sqrt(dx * dx + dy * dy + dz * dz) <= static_cast<float>(radius)) TargetingMark(*slots, q);
            }
            return;
        }
        if ((filter == 1 || filter == 2) && !IsPlayerSideUnit(hovered) && first != nullptr &&
            GetWarUnitDistance(first, hovered) < reach) {
            TargetingMark(*slots, hovered);
        } else {
            slots->ReleaseTargetMarkers();
        }
        return;
    }
    if (kind != kTacticTargetCell || radius == 0) return;
    float ground[4] = {};
    // The tests run left to right, so the ground point is asked for only when there is a user to
    // measure from, and it is read below only when it was found.
    bool shown = first != nullptr && first->record != nullptr && GetCursorGroundPoint(ground);
    if (shown) {
        float s[3];
        GetWarUnitRecordPosition(first, s);
        // The point must lie within reach of the first selected unit, measured on x and z alone,
        // and a tactic of the own area also needs ground clear of class 0.
        shown = GetGroundDistance(s[0], s[2], ground[0], ground[2]) < reach &&
                (!tactic_field::GetFlag(*t, tactic_field::kOwnAreaFlag) || IsClearOfGroundClass0At(ground[0], ground[2]));
    }
    if (!shown) {
        slots->HideRangeCircle();
        slots->ReleaseTargetMarkers();
        return;
    }
    slots->ShowRangeCircle(first, vhgl::S_VECTOR4{ground[0], ground[1], ground[2], 1.0f}, static_cast<float>(radius));
    const SWarCellXZ cell = WorldToCell(ground[0], ground[2]);
    for (const CWarUnit* q : units) {
        if (q == nullptr) break;
        if (IsTacticTargetByCell(tactic, first, q, cell.x, cell.z)) {
            TargetingMark(*slots, q);
        } else {
            // Marks are dropped unit by unit here, so those still inside the circle keep theirs as
            // the cursor moves.
            slots->HideTargetMarker(q);
        }
    }
}

// Gives the angle from the unit to the cursor. The result is false only for a null unit or when
// another command is active; with no ground under the cursor it is still true and the angle is the
// unit's present facing.
bool CWarField::GetTacticAimAngle(float& angle, const CWarUnit* unit) {
    if (unit == nullptr || command != kWarCommandTactics) return false;
    angle = unit->facing;
    float ground[4] = {};
    if (!GetCursorGroundPoint(ground)) return true;
    aimMarker = 0;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const float dx = ground[0] - p[0];
    const float dz = ground[2] - p[2];
    // A cursor on the unit itself gives no direction, so the facing set above stands.
    if (std::sqrt(dx * dx + dz * dz) > kTargetingSamePoint) angle = GetDirectionAngle(dx, dz);
    return true;
}

// Tries the pick as a unit, a camp, a cell and last as a facing. A unit or camp tactic that finds
// no fitting target falls through to the facing test, whereas a cell tactic always returns from
// its own branch. True means that the order was issued.
bool CWarField::IssueTacticCommand() {
    const int tactic = commandParam;
    const CTactics* t = GetUsableTacticRecord(tactic);
    CWarUnit* first = selection[0];
    if (t == nullptr || first == nullptr || first->record == nullptr) return false;
    int kind = GetTacticTargetKind(tactic);
    float range = GetTacticReach(tactic);
    // On a stage of kind 27 a tactic of the own area is aimed at a unit, at any distance.
    if (IsBattleStageKind27() && tactic_field::GetFlag(*t, tactic_field::kOwnAreaFlag)) {
        kind = kTacticTargetUnit;
        // A range of 0 switches off the distance test in the unit branch below.
        range = 0.0f;
    }
    float ground[4] = {};
    const bool onGround = GetCursorGroundPoint(ground);
    float s[3];
    GetWarUnitRecordPosition(first, s);

    // A unit.
    CWarUnit* hovered = GetHoveredWarUnit();
    if (kind == kTacticTargetUnit && hovered != nullptr && hovered->record != nullptr &&
        TargetingSidePasses(GetTacticSideFilter(tactic), first, hovered) && (range <= 0.0f || GetWarUnitDistance(first, hovered) <= range)) {
        ReleasePressedWarControl();
        PlayWarOrderSound(kTargetingAcceptSound);
        // The order carries the target unit's index. The tactic itself is used once, by the first
        // selected unit, while the command is executed for each selected unit that can take
        // commands.
        const int index = TargetingIndex(hovered);
        (void)::UseTactic(first, tactic, index, 0.0f);
        WarUnitList acting{};
        int n = 0;
        for (CWarUnit* unit : selection) {
            if (unit == nullptr) break;
            // Packed without gaps, because the loop below stops at the first null entry.
            if (CanWarUnitTakeCommands(unit)) acting[static_cast<std::size_t>(n++)] = unit;
        }
        IssueWaypoints();
        // One unit of the group is picked to answer, so a large selection does not speak all at
        // once.
        const CWarUnit* voiced = PickVoicedUnit(acting);
        for (CWarUnit* unit : acting) {
            if (unit == nullptr) break;
            (void)ExecuteWarCommand(unit, kWarCommandTactics, kWarTargetUnit, index, -1, nullptr, unit == voiced, waypointCount == 0);
            (void)RenumberOrderGroup();
        }
        FinishIssuedOrder();
        return true;
    }
    // A camp the user's side holds.
    int camp = -1;
    if (kind == kTacticTargetCamp) {
        // A camp's state is the holder's side plus one: a user of side 0 needs state 1, a user of
        // side 1 needs state 2.
        if (onGround && FindCampAt(ground[0], ground[2], &camp) && camp >= 0 && camp < kBattleCamps &&
            GetCampState(camp) == first->side + 1) {
            PlayWarOrderSound(kTargetingAcceptSound);
            (void)::UseTactic(first, tactic, camp, 0.0f);
            FinishIssuedOrder();
            return true;
        }
    }
    // A cell.
    if (kind == kTacticTargetCell) {
        if (!onGround) return false;
        bool refused = IsBlockedAt(ground[0], ground[2]);
        if (!refused && tactic_field::GetFlag(*t, tactic_field::kOwnAreaFlag)) refused = !IsClearOfGroundClass0At(ground[0], ground[2]);
        const SWarCellXZ cell = WorldToCell(ground[0], ground[2]);
        // A tactic with area mode 1 and a side filter is refused when the cell would reach no
        // unit, so it is not spent on empty ground.
        if (!refused && tactic_field::GetByte(*t, tactic_field::kAreaMode) == 1 && GetTacticSideFilter(tactic) >= 1) {
            WarUnitList hit{};
            refused = CollectTacticTargetsByCell(hit, tactic, first, cell.x, cell.z) == 0;
        }
        // A range of 0 means no limit.
        if (!refused && range > 0.0f) refused = GetGroundDistance(s[0], s[2], ground[0], ground[2]) > range;
        if (refused) {
            PlayWarOrderSound(kTargetingRefuseSound);
            return false;
        }
        TargetingHidePreviews();
        ReleasePressedWarControl();
        PlayWarOrderSound(kTargetingAcceptSound);
        const int index = WorldToCellIndex(ground[0], ground[2]);
        // The loop runs over a copy, so its list stays fixed whatever happens to the selection
        // while orders are given.
        WarUnitList ordered = selection;
        for (CWarUnit* unit : ordered) {
            if (unit == nullptr) break;
            (void)::UseTactic(unit, tactic, index, 0.0f);
            (void)ExecuteWarCommand(unit, kWarCommandTactics, kWarTargetUnit, index, -1, nullptr, true, true);
            (void)RenumberOrderGroup();
        }
        FinishIssuedOrder();
        return true;
    }
    // The user's own facing, turned toward the cursor.
    if (!tactic_field::GetFlag(*t, tactic_field::kSelfFlag)) return false;
    float angle = 0.0f;
    if (!GetTacticAimAngle(angle, first)) return false;
    // fmod keeps the sign of its input, so a negative rest is lifted by one turn: -90 degrees
    // becomes 270, and 450 becomes 90. The angle handed on lies between 0 and a full turn.
    angle = std::fmod(angle, 2.0f * std::numbers::pi_v<float>);
    if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
    TargetingHidePreviews();
    ReleasePressedWarControl();
    // The cell comes from commandPoint, not from the cursor, which here only sets the angle.
    const int index = WorldToCellIndex(commandPoint[0], commandPoint[2]);
    WarUnitList ordered = selection;
    for (CWarUnit* unit : ordered) {
        if (unit == nullptr) break;
        (void)::UseTactic(unit, tactic, index, angle);
        (void)ExecuteWarCommand(unit, kWarCommandTactics, kWarTargetUnit, index, -1, nullptr, true, true);
        (void)RenumberOrderGroup();
    }
    FinishIssuedOrder();
    return true;
}
