// A battle unit's path (see unit_paths.h).
#include "battle/ai/unit_paths.h"

#include <cmath>
#include <numbers>
#include <cstdint>

#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_path_search.h"
#include "battle/order_queue.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

// Plans the route a battle unit walks and keeps the unit's heading and life cycle in step with it.
// ReplanWarUnitPath turns the current order into a goal, has the field grid fill the unit's path
// and way points, and picks the node to head for. FaceNextWaypoint then reads that node to turn
// the unit, and StopAndReplan starts the planning again when a command changes what the unit does.
// Setup and Release bracket a unit's use, and both empty the path through ClearWarUnitPath.
constexpr int kPathTries = 3;
constexpr std::int32_t kPathGoalShift = 250;
constexpr int kPathCommandNone = 0;
constexpr int kPathCommandKeep = 21;
constexpr int kPathTargetUnit = 1;

const BattleButaiTrack* PathCurrentOrder(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetOrder(*unit->record, 0) : nullptr;
}

// For these kinds the goal is read from the order's target unit; for the others it is the order's
// cell.
bool PathFollowsUnit(int kind) {
    return kind == kAiAttack || kind == kAiChase || kind == kAiEngage || kind == kAiClash;
}

// Init is used here in place of the clearing calls of ClearWarUnitPath, so every pointer into the
// nodes has to be reset by hand as well.
void PathForget(CWarUnit& unit) {
    unit.path.cells.Init();
    unit.path.legs.Init();
    unit.path.legEnds.fill(nullptr);
    unit.path.firstNode = nullptr;
    unit.wayPoints.Init();
    unit.waypoint = nullptr;
    unit.lookaheadWaypoint = nullptr;
}

}  // namespace

bool ReplanWarUnitPath(CWarUnit* unit) {
    CWarGrid* grid = GetWarGrid();
    // This return comes before the clearing, so without a grid the unit keeps the path it had.
    if (grid == nullptr) return true;
    ClearWarUnitPath(unit);
    const BattleButaiTrack* order = PathCurrentOrder(unit);
    if (order == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    const auto sx = static_cast<std::int32_t>(p[0]);
    const auto sz = static_cast<std::int32_t>(p[2]);
    const int kind = battle_order_field::GetKind(*order);
    if (kind == kAiIdle) return false;
    std::int32_t gx = 0;
    std::int32_t gz = 0;
    if (PathFollowsUnit(kind)) {
        // The goal is where the target stands now; if it moves on, the path still leads to the old
        // place until the next planning.
        const int index = battle_order_field::GetTargetUnit(*order);
        const CWarUnit* target = index >= 0 && index < kWarUnitCount ? FindWarUnitByIndex(index) : nullptr;
        if (target == nullptr || target->record == nullptr) return false;
        float t[3];
        GetWarUnitRecordPosition(target, t);
        gx = static_cast<std::int32_t>(t[0]);
        gz = static_cast<std::int32_t>(t[2]);
    } else {
        const int cx = battle_order_field::GetCellX(*order);
        const int cz = battle_order_field::GetCellZ(*order);
        if (cx < 0 || cz < 0) return false;
        const SWarVec4 centre = CellIndexToWorld(CellIndexOf(cx, cz));
        gx = static_cast<std::int32_t>(centre.x);
        gz = static_cast<std::int32_t>(centre.z);
    }
    // The searches run from strictest wish to loosest and stop at the first success. With a goal
    // at x 1000, the retries aim at 1250, 1500 and 1750, with z unchanged.
    bool found = grid->SearchPath(unit->path, sx, sz, gx, gz, unit, war_search::kUnitPath, &unit->wayPoints) ||
                 grid->SearchPath(unit->path, sx, sz, gx, gz, unit, war_search::kUnitPathGates, &unit->wayPoints);
    for (int k = 1; k <= kPathTries && !found; ++k)
        found = grid->SearchPath(unit->path, sx, sz, gx + k * kPathGoalShift, gz, unit, war_search::kUnitPathGates,
                                 &unit->wayPoints);
    // Success is judged by whether the path holds a node, not by the search result.
    SWarGridNode* first = unit->path.cells.First();
    if (first == nullptr) return false;
    unit->waypoint = first;
    const SWarGridCell* cell = first->cell;
    // A first node in the cell the unit already stands in is skipped, as heading for it could turn
    // the unit back to that cell's centre. A path of one node keeps it.
    if (cell != nullptr && first->next != nullptr && WorldToCellIndex(p[0], p[2]) == CellIndexOf(cell->cx, cell->cz))
        unit->waypoint = first->next;
    return true;
}

void ClearWarUnitPath(CWarUnit* unit) {
    if (unit == nullptr) return;
    unit->path.ClearAll();
    unit->wayPoints.Clear();
    unit->waypoint = nullptr;
    unit->lookaheadWaypoint = nullptr;
}

bool IsWarUnitInCentralArea(const CWarUnit* unit) {
    const CWarAreaGrid* areas = GetWarAreaGrid();
    if (GetWarGrid() == nullptr || areas == nullptr || unit == nullptr) return false;
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    // Any non-zero value in byte 2 of the unit's cell counts as the mark.
    const SWarCellXZ c = WorldToCell(p[0], p[2]);
    return areas->GetCellByte(c.x, c.z, 2) != 0;
}

void ForgetWarUnitPaths() {
    for (int i = 0; i < kWarUnitCount; ++i) {
        if (CWarUnit* unit = GetWarUnitObject(i)) PathForget(*unit);
    }
}

void CWarUnit::Reset() {
    ClearWarUnitPath(this);
    // The assignment through the base overwrites only the SWarUnitState part; anything CWarUnit
    // adds itself keeps its value unless reset here.
    static_cast<SWarUnitState&>(*this) = SWarUnitState{};
    for (SWarSubUnit& s : subUnits) InitWarSubUnit(s);
    InitWarSubUnit(leaderFigure);
    for (SWarSubUnit& s : extraFigures) InitWarSubUnit(s);
}

bool CWarUnit::Setup(CBattleButai* battleRecord, int battleSide) {
    Reset();
    record = battleRecord;
    side = battleSide;
    facing = side == 1 ? std::numbers::pi_v<float> : 0.0f;
    heading = facing;
    // The record must be in place by now, since the order is read from it. A kind outside 1 to 29,
    // such as 0 or 30, gets an idle order pushed.
    const int kind = GetOrderKind(this, 0);
    if (record != nullptr && (kind < 1 || kind > 29)) PushOrder(record, kAiIdle);
    UpdateFormationKind();
    return true;
}

void CWarUnit::Release() {
    ReleaseFigures();
    ClearWarUnitContacts(this);
    ClearWarUnitPath(this);
    facing = 0.0f;
    heading = 0.0f;
    side = kSideNone;
    record = nullptr;
    lastAttacker = nullptr;
    struckFollowTarget = 0;
}

void CWarUnit::FaceNextWaypoint() {
    if (waypoint == nullptr) return;
    heading = 0.0f;
    // The node after the look-ahead one is preferred; at the end of the path the waypoint itself
    // is faced.
    const SWarGridNode* from = lookaheadWaypoint != nullptr ? lookaheadWaypoint : waypoint;
    const SWarGridNode* next = from->next != nullptr ? from->next : waypoint;
    if (next->cell == nullptr) return;
    const SWarVec4 centre = CellToWorld(next->cell->cx, next->cell->cz);
    float p[3];
    GetWarUnitRecordPosition(this, p);
    const float angle = GetDirectionAngle(centre.x - p[0], centre.z - p[2]);
    heading = angle;
    moveHeading = angle;
    facing = angle;
}

void CWarUnit::StopAndReplan(int command, int targetKind, int targetIndex) {
    // Commands 0 and 21 leave path and strike marks alone and only reach the StepHeading call.
    if (command != kPathCommandNone && command != kPathCommandKeep) {
        bool struck = false;
        if (targetKind == kPathTargetUnit) {
            for (const CWarUnit* s : struckUnits) {
                // The struck units are packed from the front, so the first null ends the list.
                if (s == nullptr) break;
                if (s->record != nullptr && s == FindWarUnitByIndex(targetIndex)) struck = true;
            }
        }
        // The marks survive only when the command targets a unit already struck; a new target
        // starts with none.
        if (!struck) {
            lastStruckPlace = -1;
            struckUnits.fill(nullptr);
        }
        (void)ReplanWarUnitPath(this);
    }
    StepHeading(0);
}
