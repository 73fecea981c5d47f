// Order issuing: the pick for a pending command turned into orders through ExecuteWarCommand,
// as the planner gives its own: a unit, a gate part, a camp or a ground cell under the cursor,
// checked against the command's target mask; up to five waypoints; the move to a remembered
// point; and the gate part under the cursor.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/app_main.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/siege_queries.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "engine/system/math_types.h"
#include "render/picking.h"
#include "sound/sound_entry.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kOrdersAcceptSound = 0;
constexpr int kOrdersRefuseSound = 3;
constexpr int kOrdersWaypoints = 5;
// The weapons a construct order sets up, by the builder's second troop kind.
constexpr int kOrdersBuildRamp = 18;
constexpr int kOrdersBuildRam = 19;
constexpr int kOrdersBuildVolley = 20;
constexpr int kOrdersBuildThrower = 21;
constexpr float kOrdersParallel = 0.0000119f;
constexpr float kOrdersGateHalfWidth = 375.0f;
constexpr float kOrdersGateHeight = 750.0f;
constexpr float kOrdersGateFar = 1000000.0f;

// A tactic on the unit that blocks its orders or holds it where it stands: a unit selected
// before the tactic struck it takes no order until the tactic ends.
bool OrdersHeldByTactic(const CWarUnit* unit) { return unit->record != nullptr && HasOrderBlockingTactic(*unit->record); }

// The selected units that may take commands, in selection order.
int OrdersActing(const CWarField& root, WarUnitList& acting) {
    CWarField::EmptyList(acting);
    int n = 0;
    for (CWarUnit* unit : root.selection) {
        if (unit == nullptr) break;
        if (CanWarUnitTakeCommands(unit) && !OrdersHeldByTactic(unit)) acting[static_cast<std::size_t>(n++)] = unit;
    }
    return n;
}

int OrdersButaiId(const CWarUnit* unit) {
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr ? butai->id : 0x10000;
}

// The reset orders of every acting unit.
void OrdersReset(const WarUnitList& acting) {
    for (CWarUnit* unit : acting) {
        if (unit == nullptr) break;
        ResetOrdersKeepingKind24(unit->record);
    }
}

bool OrdersSameSide(const CWarUnit* a, const CWarUnit* b) { return a->side == b->side; }
bool OrdersOpposed(const CWarUnit* a, const CWarUnit* b) {
    return (a->side == 0 && b->side == 1) || (a->side == 1 && b->side == 0);
}

}  // namespace

void PlayWarOrderSound(int id) {
    if (!IsQuitRequested()) (void)PlaySe(id);
}

void ReleasePressedWarControl() {
    CWindowLayerSet& layers = GetWindowLayers();
    if (layers.pressed != nullptr) {
        layers.pressed->SetPressed(false);
        layers.pressed = nullptr;
    }
}

CWarUnit* PickVoicedUnit(const WarUnitList& acting) {
    CWarUnit* voiced = nullptr;
    for (CWarUnit* unit : acting) {
        if (unit == nullptr) break;
        if (voiced == nullptr || OrdersButaiId(unit) < OrdersButaiId(voiced)) voiced = unit;
    }
    return voiced;
}

int PickGatePartAlongRay(const float origin[3], const float direction[3], const std::array<SWarGatePartFace, 4>& parts) {
    int best = -1;
    float bestT = kOrdersGateFar;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const SWarGatePartFace& part = parts[n];
        if (!part.standing) continue;
        float t = 0.0f;
        float side = 0.0f;
        float along = 0.0f;
        if (std::fabs(std::fabs(part.facing[2]) - 1.0f) <= kOrdersParallel) {
            if (std::fabs(direction[2]) <= kOrdersParallel) continue;
            t = (part.position[2] - origin[2]) / direction[2];
            side = origin[0] + direction[0] * t;
            along = part.position[0];
        } else if (std::fabs(std::fabs(part.facing[0]) - 1.0f) <= kOrdersParallel) {
            if (std::fabs(direction[0]) <= kOrdersParallel) continue;
            t = (part.position[0] - origin[0]) / direction[0];
            side = origin[2] + direction[2] * t;
            along = part.position[2];
        } else {
            continue;
        }
        const float height = origin[1] + direction[1] * t;
        if (std::fabs(side - along) > kOrdersGateHalfWidth || height < part.position[1] ||
            height > part.position[1] + kOrdersGateHeight)
            continue;
        if (t < bestT) {
            bestT = t;
            best = static_cast<int>(n);
        }
    }
    return best;
}

bool CWarField::PickGatePart(int& part) const {
    part = -1;
    const CWarGateManager* gates = GetWarGateManager();
    if (gates == nullptr) return false;
    std::array<SWarGatePartFace, 4> faces{};
    bool any = false;
    for (int n = 0; n < CWarGateManager::kParts; ++n) {
        std::array<float, 4> front{};
        std::array<float, 4> normal{};
        SWarGatePartFace& face = faces[static_cast<std::size_t>(n)];
        if (gates->GetDurability(n) <= 0 || !gates->GetPartBounds(n, &front, &normal)) continue;
        face.standing = true;
        face.position = {front[0], front[1], front[2]};
        face.facing = {normal[0], normal[1], normal[2]};
        any = true;
    }
    if (!any) return false;
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    GetWarPointerRay(origin, direction);
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    part = PickGatePartAlongRay(o, d, faces);
    return part >= 0;
}

bool CWarField::PickWeapon(int& entry) const {
    entry = -1;
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    if (weapons == nullptr) return false;
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    GetWarPointerRay(origin, direction);
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    float best = 0.0f;
    for (int n = 0; n < CWarHeikiManager::kEntries; ++n) {
        float distance = 0.0f;
        if (!weapons->HitTestRay(n, o, d, &distance) || (entry >= 0 && distance >= best)) continue;
        best = distance;
        entry = n;
    }
    return entry >= 0;
}

void CWarField::IssueWaypoints() {
    if (command < 0 || command >= kWarCommandCount) return;
    const int kind = command == kWarCommandAttack || command == kWarCommandConstruct ? kWarCommandOrder : command;
    for (int w = 0; w < waypointCount && w < kOrdersWaypoints; ++w) {
        const auto& p = waypoints[static_cast<std::size_t>(w)];
        const int cell = WorldToCellIndex(p[0], p[2]);
        for (CWarUnit* unit : selection) {
            if (unit == nullptr) break;
            if (OrdersHeldByTactic(unit)) continue;
            (void)ExecuteWarCommand(unit, kind, kWarTargetCell, cell, -1, nullptr, false, w == 0);
        }
    }
}

// After an issued order: the command dropped, the window closed, the input back on its layer.
void CWarField::FinishIssuedOrder() {
    CancelCommand(false);
    if (unitCmdWin.IsOpen()) CloseUnitCmdWindow(false, false);
    balloonRefresh = 1;
    if (CWarOperate* input = GetWarOperate()) input->AttachToLayer();
}

// The same sequence for a camp, gate part or siege-weapon target: orders reset, waypoints, then
// each acting unit ordered; a unit that cannot take the order is stopped alone.
void CWarField::IssueToPlace(int kind, int value) {
    ReleasePressedWarControl();
    WarUnitList acting{};
    if (OrdersActing(*this, acting) == 0) return;
    PlayWarOrderSound(kOrdersAcceptSound);
    OrdersReset(acting);
    IssueWaypoints();
    const CWarUnit* voiced = PickVoicedUnit(acting);
    const bool clear = waypointCount == 0;
    for (CWarUnit* unit : acting) {
        if (unit == nullptr) break;
        if (!ExecuteWarCommand(unit, command, kind, value, -1, nullptr, unit == voiced, clear)) {
            ResetOrdersKeepingKind24(unit->record);
            (void)ExecuteWarCommand(unit, kWarCommandStop, kWarTargetNone, 0, -1, nullptr, false, true);
        }
        (void)RenumberOrderGroup();
    }
    FinishIssuedOrder();
}

void CWarField::IssueMoveOrder() {
    WarUnitList acting{};
    int n = 0;
    for (CWarUnit* unit : selection) {
        if (unit == nullptr) break;
        if (unit->record == nullptr || (IsBattleStageKind27() && HasUnitCountdown(unit)) || OrdersHeldByTactic(unit)) continue;
        acting[static_cast<std::size_t>(n++)] = unit;
    }
    if (n > 0) {
        PlayWarOrderSound(kOrdersAcceptSound);
        OrdersReset(acting);
        IssueWaypoints();
        const int cell = WorldToCellIndex(commandPoint[0], commandPoint[2]);
        const CWarUnit* voiced = PickVoicedUnit(acting);
        const bool clear = waypointCount == 0;
        for (CWarUnit* unit : acting) {
            if (unit == nullptr) break;
            (void)ExecuteWarCommand(unit, command, kWarTargetCell, cell, -1, nullptr, unit == voiced, clear);
        }
    }
    FinishIssuedOrder();
}

bool CWarField::IsConstructSpotInvalid() const {
    float ground[4] = {};
    if (!GetCursorGroundPoint(ground)) return false;
    if (IsBlockedAt(ground[0], ground[2])) return true;
    const CWarUnit* first = selection[0];
    if (command != kWarCommandConstruct || first == nullptr || first->record == nullptr) return false;
    switch (first->record->GetKindId2()) {
    case kOrdersBuildRamp: return !IsWallRampSiteAt(ground[0], ground[2], first->side);
    case kOrdersBuildRam: return !HasGateRamFacingAt(ground[0], ground[2], first->side);
    case kOrdersBuildVolley:
    case kOrdersBuildThrower: return !CanPlaceSiegeWeaponAt(ground[0], ground[2], first->side);
    default: return false;
    }
}

void CWarField::IssueCommand() {
    const int c = command;
    if (c < 0 || c >= kWarCommandCount) return;
    const SWarCommandTarget target = GetWarCommandTargets()[static_cast<std::size_t>(c)];
    CWarUnit* hovered = GetHoveredWarUnit();
    CWarUnit* first = selection[0];
    float ground[4] = {};
    const bool onGround = GetCursorGroundPoint(ground);
    // The camp, gate part or weapon the battle input keeps as the pointer's, for a pick that finds
    // none of its kind under the pointer.
    const auto hoveredTarget = [this](int kind) { return plates.hoveredKind == kind ? plates.hoveredIndex : -1; };

    // 1. A waypoint while Shift is held.
    if (target.groundCursor != 0 && IsShiftKeyDown()) {
        if (!onGround || IsBlockedAt(ground[0], ground[2])) return;
        if (waypointCount < kOrdersWaypoints) {
            waypoints[static_cast<std::size_t>(waypointCount++)] = {ground[0], ground[1], ground[2], ground[3]};
            PlayWarOrderSound(kOrdersAcceptSound);
        }
        return;
    }
    // The tactics command is picked through its tactic's own target rules.
    if (c == kWarCommandTactics) {
        (void)IssueTacticCommand();
        return;
    }

    // 2. A unit.
    if ((target.mask & kWarTargetUnit) != 0 && hovered != nullptr && first != nullptr) {
        bool passes = false;
        if (c == kWarCommandDefection) {
            passes = HoldsOurOfficer(first, hovered);
        } else if (c == kWarCommandJoinGroup) {
            passes = OrdersSameSide(first, hovered) && hovered != first;
        } else {
            passes = OrdersOpposed(first, hovered);
        }
        if (passes) {
            ReleasePressedWarControl();
            PlayWarOrderSound(kOrdersAcceptSound);
            WarUnitList acting{};
            (void)OrdersActing(*this, acting);
            OrdersReset(acting);
            IssueWaypoints();
            const CWarUnit* voiced = PickVoicedUnit(acting);
            const bool clear = waypointCount == 0;
            const int index = static_cast<int>(hovered - unitStore.data());
            for (CWarUnit* unit : acting) {
                if (unit == nullptr) break;
                (void)ExecuteWarCommand(unit, c, kWarTargetUnit, index, -1, nullptr, unit == voiced, clear);
                (void)RenumberOrderGroup();
            }
            FinishIssuedOrder();
            return;
        }
    }
    // 3. A gate part: only side 1 attacks the gates.
    int part = -1;
    if (!PickGatePart(part)) part = hoveredTarget(kHoverGate);
    if ((target.mask & kWarTargetGatePart) != 0 && first != nullptr && first->side == 1 && part >= 0) {
        IssueToPlace(kWarTargetCamp, kBattleCamps + part);
        return;
    }
    // 4. A camp: the one whose area holds the ground point, else the one the pointer rests on through
    // its plate (a keep behind its wall shows its plate where the ground under the pointer is the
    // wall's).
    int campAtPoint = -1;
    if (onGround && !FindCampAt(ground[0], ground[2], &campAtPoint)) campAtPoint = -1;
    const int camp = campAtPoint >= 0 ? campAtPoint : hoveredTarget(kHoverCamp);
    if ((target.mask & kWarTargetCamp) != 0 && camp >= 0 && camp < kBattleCamps && first != nullptr &&
        (c != kWarCommandAttack || CanTakeCamp(first, true, camp))) {
        IssueToPlace(kWarTargetCamp, camp);
        return;
    }
    // 5. A siege weapon: one's own to work it (the general order and the move), else the enemy's.
    int weapon = -1;
    if (!PickWeapon(weapon)) weapon = hoveredTarget(kHoverHeiki);
    if ((target.mask & kWarTargetHeiki) != 0 && first != nullptr && weapon >= 0) {
        const CWarHeikiManager* weapons = GetWarHeikiManager();
        const bool own = c == kWarCommandOrder || c == kWarCommandMove;
        if (weapons != nullptr && (own ? weapons->IsFriendOf(first, weapon) : weapons->IsEnemyOf(first, weapon))) {
            IssueToPlace(kWarTargetHeiki, weapon);
            return;
        }
    }
    // 6. A cell.
    if ((target.mask & kWarTargetCell) != 0) {
        if (!onGround) return;
        if (IsBlockedAt(ground[0], ground[2]) || (c == kWarCommandConstruct && IsConstructSpotInvalid())) {
            PlayWarOrderSound(kOrdersRefuseSound);
            return;
        }
        commandPoint = {ground[0], ground[1], ground[2], ground[3]};
        if (campAtPoint >= 0 && campAtPoint < kBattleCamps) {
            SWarVec4 centre;
            if (GetBattleCampPosition(campAtPoint, &centre)) commandPoint = {centre.x, centre.y, centre.z, 1.0f};
        }
        (void)RenumberOrderGroup();
        IssueMoveOrder();
    }
}
