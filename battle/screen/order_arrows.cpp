/*
 * Turns units' paths and queued orders into flat arrows on the ground and draws them. BuildArrows
 * sorts the units into three lists and collects their path points, for two of the lists also the
 * searched legs between orders. EmitArrowGroup thins the points, writes a quad per remaining
 * segment and a triangle head into the shared marker buffer, and notes the counter range that Draw
 * later replays group by group. Counters and memos start afresh with the outermost BeginBuild,
 * while the leg cache outlives it, so that unchanged legs are not searched again. Vertices are
 * written between BeginBuild and EndBuild.
 */
#include "battle/screen/order_arrows.h"

#include <algorithm>
#include <cmath>

#include "battle/ai/unit_contacts.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_path_search.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/screen/arrow_marker_buffer.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_formations.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "engine/device/graphics_device.h"
#include "engine/system/matrix.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"
#include "render/view_module.h"
#include "stage/core/stage.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"

namespace {

// Indexed by kind: even kinds are the player's side, odd ones another side, in the pairs plain,
// hovered and selected. A selected arrow has one colour for both sides.
constexpr std::array<SArrowColour, 6> kArrowColours{{
    {25, 61, 196},
    {196, 25, 25},
    {25, 61, 196},
    {196, 25, 25},
    {222, 152, 27},
    {222, 152, 27},
}};
constexpr float kArrowDegrees = 57.29578f;
constexpr float kArrowStraight = 0.0001f;
constexpr float kArrowZigzagAngle = 0.1f;
constexpr float kArrowPi = 3.14159265f;
constexpr float kArrowHalfPi = kArrowPi / 2.0f;
constexpr float kArrowEpsilon = 0.0000119f;
// Stops the widening at sharp corners: the cosine of 80 degrees is about 0.174, so an edge grows
// to some 5.8 times its normal half-width at most.
constexpr float kArrowMitreLimit = 80.0f * kArrowPi / 180.0f;
constexpr float kArrowEdgeRaise = 0.8f;
// Shifts an arrow along x and z by its kind, from -0.3 for kind 0 up to 1.2 for kind 5, so that
// two kinds over the same cells do not coincide.
constexpr float kArrowKindShift = 0.3f;
constexpr std::uint32_t kArrowBlendWord = 0x554400;
constexpr std::uint32_t kOrderArrowAlphaGreater = 4;
// The states the unit's AI goes through its queued orders in.
constexpr int kArrowRouteStateA = 2;
constexpr int kArrowRouteStateB = 5;
constexpr int kArrowFirstRouteKind = 2;
constexpr int kArrowLastRouteKind = 29;

struct SArrowDir {
    float x = 0.0f;
    float z = 0.0f;
};

SArrowDir ArrowUnit(float dx, float dz) {
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len <= 0.0f) return {};
    return {dx / len, dz / len};
}

// The unit's cell along its path: the node on the unit's own cell, else the nearest (a later node
// wins a tie); 0 for an empty path.
int ArrowNearestPathCell(float x, float z, const CWarPath& path) {
    const SWarCellXZ at = WorldToCell(x, z);
    int best = -1;
    int bestIndex = 0;
    for (const SWarGridNode* node = path.cells.First(); node != nullptr; node = node->next) {
        const SWarCellXZ c = node->cell != nullptr ? SWarCellXZ{node->cell->cx, node->cell->cz} : WorldToCell(
                                 static_cast<float>(node->x), static_cast<float>(node->z));
        if (c.x == at.x && c.z == at.z) return CellIndexOf(c.x, c.z);
        const int dx = c.x - at.x;
        const int dz = c.z - at.z;
        const int d = dx * dx + dz * dz;
        if (best < 0 || d <= best) {
            best = d;
            bestIndex = CellIndexOf(c.x, c.z);
        }
    }
    return bestIndex;
}

SArrowPoint ArrowCellCentre(int cx, int cz) {
    const SWarVec4 c = CellToWorldFlat(cx, cz);
    return {static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.z)};
}

SArrowPoint ArrowNodeCentre(const SWarGridNode& node) {
    if (node.cell != nullptr) return ArrowCellCentre(node.cell->cx, node.cell->cz);
    const SWarCellXZ c = WorldToCell(static_cast<float>(node.x), static_cast<float>(node.z));
    return ArrowCellCentre(c.x, c.z);
}

SArrowPoint ArrowUnitPosition(const CWarUnit* unit) {
    float at[4] = {};
    GetWarUnitPosition(unit, at);
    return {static_cast<std::int32_t>(at[0]), static_cast<std::int32_t>(at[2])};
}

// Packs red in the lowest byte and alpha in the highest: kind 0 faint, 25/61/196 with alpha 40,
// becomes 0x28C43D19.
std::uint32_t ArrowVertexColour(int kind, bool faint) {
    const SArrowColour c = GetArrowColour(kind);
    return (c.red & 0xFFu) | ((c.green & 0xFFu) << 8) | ((c.blue & 0xFFu) << 16) |
           (static_cast<std::uint32_t>(GetArrowAlpha(faint)) << 24);
}

// The camera's part in the band's width: its distance, and the battle camera's marker scale by
// its zoom (3.0 for another camera).
float ArrowWidthScale() {
    const CViewModuleBase* module = GetCurrentViewModule();
    const float marker = module != nullptr && module->kind == kViewModuleBattle ? module->GetZoomFactor() : 3.0f;
    return GetMarkerScale() * marker;
}

// relative is the angle between the segment and its end edge. A square end at 90 degrees gives 1;
// a right-angled corner has 45, giving 0.707, and the division by it widens the edge by 1.41 so
// that the band keeps its width through the corner.
float ArrowMitre(float relative) {
    const float a = std::min(std::fabs(relative - kArrowHalfPi), kArrowMitreLimit);
    return std::max(std::cos(a), 0.1f);
}

bool ArrowPointsDiffer(SArrowPoint a, SArrowPoint b) { return a.x != b.x || a.z != b.z; }

}  // namespace

// Brings an angle into the range from -pi up to but not including pi: 1.5 pi becomes -0.5 pi. A
// non-finite value gives 0, since an infinite one would keep the loops running for ever.
float WrapArrowAngle(float a) {
    if (!std::isfinite(a)) return 0.0f;
    while (a >= kArrowPi) a -= 2.0f * kArrowPi;
    while (a < -kArrowPi) a += 2.0f * kArrowPi;
    return a;
}

// The arguments go to atan2 as x, z, so 0 points along +z and pi/2 along +x; the vertex code
// relies on this by using sin for x and cos for z.
float ArrowHeading(float dx, float dz) {
    if (std::fabs(dx) < kArrowEpsilon && std::fabs(dz) < kArrowEpsilon) return 0.0f;
    return WrapArrowAngle(std::atan2(dx, dz));
}

SArrowColour GetArrowColour(int kind) {
    const int k = ((kind % 6) + 6) % 6;
    return kArrowColours[static_cast<std::size_t>(k)];
}

std::uint8_t GetArrowAlpha(bool faint) { return faint ? 40 : 255; }

SArrowKind GetArrowKind(int playerSide, int unitSide, bool selected, bool hovered) {
    const bool own = (playerSide == 0 || playerSide == 1) && playerSide == unitSide;
    if (selected) return {own ? 4 : 5, false};
    if (hovered) return {own ? 2 : 3, false};
    return {own ? 0 : 1, true};
}

// angle is the one at m between the ways to a and to c, so a straight run gives 180 degrees and a
// step back onto a gives 0. turn is the side: (0,0), (0,10), (10,10) has cross 0.707 and gives
// turn 0 at 90 degrees, its mirror image gives 1, and 2 means no side.
SArrowTurn ClassifyArrowTurn(const SArrowPoint& a, const SArrowPoint& m, const SArrowPoint& c) {
    const SArrowDir toA = ArrowUnit(static_cast<float>(a.x - m.x), static_cast<float>(a.z - m.z));
    const SArrowDir toC = ArrowUnit(static_cast<float>(c.x - m.x), static_cast<float>(c.z - m.z));
    const float dot = std::clamp(toA.x * toC.x + toA.z * toC.z, -1.0f, 1.0f);
    SArrowTurn t;
    t.angle = std::acos(dot) * kArrowDegrees;
    const SArrowDir u = ArrowUnit(static_cast<float>(m.x - a.x), static_cast<float>(m.z - a.z));
    const SArrowDir v = ArrowUnit(static_cast<float>(c.x - a.x), static_cast<float>(c.z - a.z));
    const float cross = u.z * v.x - u.x * v.z;
    t.turn = std::fabs(cross) <= kArrowStraight ? 2 : cross > 0.0f ? 0 : 1;
    return t;
}

std::vector<SArrowPoint> SimplifyArrowPoints(const std::vector<SArrowPoint>& points) {
    std::vector<SArrowPoint> q;
    SimplifyArrowPoints(points, q);
    return q;
}

// Walks the points in threes, looking at the turn in the middle and writing the oldest. A
// staircase of alternating equal turns shrinks to one straight line: (0,0), (0,10), (10,10),
// (10,20), (20,20) leaves (0,0) and (20,20). A single corner is cut short; plain straight points
// are kept. p and q must be different vectors, as q is resized before p has been read.
void SimplifyArrowPoints(const std::vector<SArrowPoint>& p, std::vector<SArrowPoint>& q) {
    const std::size_t n = p.size();
    q.resize(n + 1);
    std::size_t j = 0;
    float prevAngle = 0.0f;
    int prevTurn = 3;
    bool prevValid = false;
    bool inRun = false;
    bool runHold = false;
    bool cutPending = false;
    int cutCount = 0;
    bool skip = false;
    for (std::size_t i = 2; i < n; ++i) {
        const SArrowPoint& a = p[i - 2];
        const SArrowPoint& c = p[i];
        const SArrowTurn t = ClassifyArrowTurn(a, p[i - 1], c);
        const bool zigzag = prevValid && prevTurn != 2 && t.turn != 2 && t.turn != prevTurn &&
                            std::fabs(prevAngle - t.angle) <= kArrowZigzagAngle;
        if (zigzag) {
            runHold = false;
            if (!inRun) {
                // When the stair begins with the other turn, the stored start lies beside the
                // diagonal through a and c, so it moves onto it, half their distance behind a:
                // (0,0), (10,0), (10,10), (20,10) puts it at (5,-5).
                if (j == 1 && t.turn == 0) q[0] = {a.x + (a.x - c.x) / 2, a.z + (a.z - c.z) / 2};
                inRun = true;
                cutPending = false;
                if (i > 2) skip = true;
            }
        } else if (inRun && !runHold && t.turn == 2) {
            // One straight step inside a run is forgiven: the remembered turn stays as it was, so
            // the run can go on after it; a second straight step in a row ends it.
            runHold = true;
        } else {
            inRun = false;
            runHold = false;
        }
        if (!runHold) {
            prevAngle = t.angle;
            prevTurn = t.turn;
            prevValid = true;
        }
        if (inRun) continue;
        q[j] = a;
        if (skip) {
            skip = false;
            ++j;
            continue;
        }
        bool replaced = false;
        if (cutPending) {
            // The turn was seen while the point before it was being stored, so the corner itself
            // comes one pass later and the point after it two. For (0,0), (0,10), (10,10),
            // (20,10), (30,10) the second pass overwrites (0,10) with (10,10), and the band runs
            // diagonally past the corner.
            ++cutCount;
            if (cutCount < 2) {
                ++j;
                continue;
            }
            // The point after a turn is pulled into the corner.
            cutPending = false;
            q[j - 1] = q[j];
            replaced = true;
        }
        if (t.turn == 0 || t.turn == 1) {
            cutPending = true;
            cutCount = 0;
        }
        if (!replaced) ++j;
    }
    if (!inRun && n >= 2) q[j++] = p[n - 2];
    if (n >= 1) q[j++] = p[n - 1];
    q.resize(j);
}

int ClampBattleAreaCells(int cells) { return std::clamp(cells, 1, 256); }

// ---------------------------------------------------------------------------------------------
// The leg cache

void CBattleArrowDataBuf::Reset() {
    for (int i = 0; i < kEntries; ++i) ClearEntry(i);
}

void CBattleArrowDataBuf::ClearEntry(int i) {
    if (i < 0 || i >= kEntries) return;
    SEntry& e = entries_[static_cast<std::size_t>(i)];
    for (int k = 0; k < 100; ++k) e.points[static_cast<std::size_t>(k)] = {-1, -1};
    e.inUse = 0;
    e.count = 0;
    e.key = SKey{};
    e.unit = nullptr;
    e.leg = -1;
    e.occupied = 0;
    e.stored = 0;
}

// Takes the first free entry and cuts a long leg at kPoints. False when all entries are taken;
// AppendRouteLeg has used the points by then, so the leg is merely searched again at the next
// build.
bool CBattleArrowDataBuf::StoreLeg(const CWarUnit* unit, const SKey& key, int leg, const std::vector<SArrowPoint>& points) {
    for (SEntry& e : entries_) {
        if (e.inUse != 0) continue;
        const std::size_t n = std::min(points.size(), static_cast<std::size_t>(kPoints));
        std::copy_n(points.begin(), n, e.points.begin());
        e.count = static_cast<std::int32_t>(n);
        e.inUse = 1;
        e.key = key;
        e.unit = unit;
        e.leg = leg;
        e.occupied = 1;
        e.stored = 1;
        return true;
    }
    return false;
}

const CBattleArrowDataBuf::SEntry* CBattleArrowDataBuf::FindLeg(const CWarUnit* unit, const SKey& key, int leg) const {
    for (const SEntry& e : entries_) {
        if (e.inUse != 0 && e.unit == unit && e.leg == leg && e.key == key) return &e;
    }
    return nullptr;
}

// Without this a target on the move would leave a stale entry behind for the cells it crossed,
// until StoreLeg found no free one.
void CBattleArrowDataBuf::ClearUnitLegs(const CWarUnit* unit, int leg) {
    for (int i = 0; i < kEntries; ++i) {
        const SEntry& e = entries_[static_cast<std::size_t>(i)];
        if (e.inUse != 0 && e.unit == unit && e.leg == leg) ClearEntry(i);
    }
}

// ---------------------------------------------------------------------------------------------
// The marker

CBattleArrowMarker::CBattleArrowMarker() {
    points_.reserve(kPoints);
    // One more than the others, because SimplifyArrowPoints first sizes its output to the input's
    // count plus one.
    simplified_.reserve(kPoints + 1);
    legPoints_.reserve(kPoints);
}

// Nested calls just count; the outermost one empties counters, groups and unit lists and locks the
// buffer once. The memos go too, so that heights and the camera's width are taken anew.
void CBattleArrowMarker::BeginBuild() {
    if (nesting_++ != 0) return;
    counters_.fill(0);
    groupCount_ = 0;
    searches_ = 0;
    ForgetGroupMemos();
    for (auto& list : lists_) list.fill(nullptr);
    if (CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer()) buffer->Lock();
}

void CBattleArrowMarker::EndBuild() {
    if (nesting_ <= 0) return;
    if (--nesting_ != 0) return;
    if (CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer()) buffer->Unlock();
}

void CBattleArrowMarker::BuildArrows() {
    const CWarField* root = GetWarField();
    if (settings_ == nullptr || root == nullptr || root->cutInShowing != 0) return;
    BeginBuild();
    const bool k27 = IsBattleStageKind27();
    const CWarUnit* player = FindPlayerWarUnit();
    std::array<int, 3> sizes{};
    const auto put = [this, &sizes](int list, const CWarUnit* unit) {
        int& n = sizes[static_cast<std::size_t>(list)];
        if (n >= kListUnits) return;
        lists_[static_cast<std::size_t>(list)][static_cast<std::size_t>(n++)] = unit;
    };
    for (const CWarUnit* unit : root->units) {
        if (unit == nullptr) break;
        if (unit->record == nullptr || unit->record->GetTroops() == 0) continue;
        bool linkValid = false;
        bool selfLinked = false;
        if (k27) {
            const int link = battle_butai_field::GetFormationLeader(*unit->record);
            const CWarUnit* linked = link >= 0 && link < kWarUnitCount ? FindWarUnitByIndex(link) : nullptr;
            linkValid = linked != nullptr;
            selfLinked = linked == unit;
        }
        // List 0 holds hovered or selected units; list 1 group leaders and marked units outside
        // the player's command, which show their path alone; list 2 ungrouped units, commandable
        // ones and the player's own. On stage kind 27 a unit linked to a different valid leader is
        // left out of lists 0 and 2.
        if (unit->hovered != 0 || unit->selected != 0) {
            if (!(k27 && linkValid && !selfLinked)) put(0, unit);
            continue;
        }
        const bool noGroup = battle_butai_field::GetPlannerGroup(*unit->record) < 0;
        const bool isPlayer = unit == player;
        const bool own = IsPlayerSideUnit(unit) && IsPlayerCommandable(unit->record);
        const bool keyGroup = !noGroup && IsWarUnitGroupMarked(unit);
        if (!isPlayer && (IsWarGroupLeader(unit) || keyGroup) && !own) {
            put(1, unit);
        } else if ((noGroup || own || isPlayer) && (!k27 || selfLinked || !linkValid)) {
            put(2, unit);
        }
    }
    // The list order matters when room runs out: hovered and selected arrows take their quads
    // first, and the arrows of list 2 are the first to go missing.
    for (const CWarUnit* unit : lists_[0]) {
        if (unit == nullptr) break;
        AddRouteArrow(unit);
    }
    for (const CWarUnit* unit : lists_[1]) {
        if (unit == nullptr) break;
        AddPathArrow(unit);
    }
    for (const CWarUnit* unit : lists_[2]) {
        if (unit == nullptr) break;
        AddRouteArrow(unit);
    }
    EndBuild();
}

namespace {

SArrowKind ArrowKindOf(const CWarUnit* unit) {
    const CWarUnit* player = FindPlayerWarUnit();
    const int playerSide = player != nullptr ? player->side : -1;
    return GetArrowKind(playerSide, unit->side, unit->selected != 0, unit->hovered != 0);
}

}  // namespace

void CBattleArrowMarker::AppendPoint(SArrowPoint p) {
    if (points_.size() < kPoints) points_.push_back(p);
}

// Takes the nodes from the one nearest the unit up to the last but one, so the part already walked
// is not drawn. The last node is left out; AddRouteArrow starts its first leg at that node's
// centre. A path of one node gives no points.
void CBattleArrowMarker::CollectPathPoints(const CWarUnit* unit) {
    points_.clear();
    const CWarPath& path = unit->path;
    const SWarGridNode* last = path.cells.Last();
    if (last == nullptr) return;
    float at[4] = {};
    GetWarUnitPosition(unit, at);
    const int nearest = ArrowNearestPathCell(at[0], at[2], path);
    bool from = false;
    for (const SWarGridNode* node = path.cells.First(); node != nullptr && node != last; node = node->next) {
        if (!from) {
            const SWarCellXZ c = node->cell != nullptr ? SWarCellXZ{node->cell->cx, node->cell->cz}
                                                       : WorldToCell(static_cast<float>(node->x), static_cast<float>(node->z));
            from = CellIndexOf(c.x, c.z) == nearest;
        }
        if (from) AppendPoint(ArrowNodeCentre(*node));
    }
}

void CBattleArrowMarker::AddPathArrow(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr) return;
    CollectPathPoints(unit);
    if (points_.empty()) return;
    const SArrowKind kind = ArrowKindOf(unit);
    (void)EmitArrowGroup(points_, kind.kind, kind.faint);
}

// Joins the rest of the current path with a searched leg for each queued order that moves the
// arrow on. Slot 0 just decides whether the queue is followed; targets are read from slot 1 on,
// and a leg starts where the one before it ended.
void CBattleArrowMarker::AddRouteArrow(const CWarUnit* unit) {
    if (unit == nullptr || unit->record == nullptr || unit->record->facing != -1.0f) return;
    CollectPathPoints(unit);
    const bool pathPoints = !points_.empty();
    bool attempted = false;
    const int state = GetOrderKind(unit, 0);
    if (state == kArrowRouteStateA || state == kArrowRouteStateB) {
        const SWarGridNode* last = unit->path.cells.Last();
        SArrowPoint start = last != nullptr ? ArrowNodeCentre(*last) : ArrowUnitPosition(unit);
        int leg = 0;
        for (int slot = 1; slot < kOrderQueueLength && leg < kLegs; ++slot) {
            const int kind = GetOrderKind(unit, slot);
            if (kind < kArrowFirstRouteKind || kind > kArrowLastRouteKind) continue;
            SArrowPoint target{};
            bool ends = false;
            const int index = GetOrderTargetIndex(unit, slot);
            const CWarUnit* targetUnit = index >= 0 && index < kWarUnitCount ? FindWarUnitByIndex(index) : nullptr;
            if (targetUnit != nullptr) {
                target = ArrowUnitPosition(targetUnit);
                ends = true;
            } else {
                const int cell = GetOrderCellIndex(unit, slot);
                if (cell < 0) break;
                const SWarCellXZ c = CellIndexToCell(cell);
                target = ArrowCellCentre(c.x, c.z);
            }
            // An order on the spot the arrow has already reached adds nothing and uses up no leg
            // number, so the numbers in the cache count legs and not queue slots.
            if (std::abs(target.x - start.x) > 0 || std::abs(target.z - start.z) > 0) {
                AppendRouteLeg(unit, start, target, leg);
                attempted = true;
                ++leg;
                start = target;
            }
            if (ends) break;
        }
    }
    if ((attempted || pathPoints) && !points_.empty()) {
        const SArrowKind kind = ArrowKindOf(unit);
        (void)EmitArrowGroup(points_, kind.kind, kind.faint);
    }
}

void CBattleArrowMarker::AppendRouteLeg(const CWarUnit* unit, SArrowPoint start, SArrowPoint end, int leg) {
    // The leg is known by the cells of its own two ends, so that a moved target is searched anew.
    const SWarCellXZ a = WorldToCell(static_cast<float>(start.x), static_cast<float>(start.z));
    const SWarCellXZ b = WorldToCell(static_cast<float>(end.x), static_cast<float>(end.z));
    const CBattleArrowDataBuf::SKey key{a.x, a.z, b.x, b.z};
    if (const CBattleArrowDataBuf::SEntry* hit = legs.FindLeg(unit, key, leg)) {
        for (int i = 0; i < hit->count; ++i) AppendPoint(hit->points[static_cast<std::size_t>(i)]);
        return;
    }
    legs.ClearUnitLegs(unit, leg);
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr) return;
    CWarPath found;
    ++searches_;
    bool ok = grid->SearchPath(found, start.x, start.z, end.x, end.z, unit, war_search::kUnitPath, nullptr);
    // The gates search runs only after the plain one has failed, on a cleared path. If both fail
    // nothing is stored, and the leg is tried again at the next build.
    if (!ok) {
        found.ClearAll();
        ++searches_;
        ok = grid->SearchPath(found, start.x, start.z, end.x, end.z, unit, war_search::kUnitPathGates, nullptr);
    }
    if (ok) {
        legPoints_.clear();
        const SWarGridNode* last = found.cells.Last();
        for (const SWarGridNode* node = found.cells.First(); node != nullptr && node != last; node = node->next) {
            const SArrowPoint p = ArrowNodeCentre(*node);
            legPoints_.push_back(p);
            AppendPoint(p);
        }
        (void)legs.StoreLeg(unit, key, leg, legPoints_);
    }
    found.ClearAll();
}

// Three thinned points make two quads and a triangle; a single point makes nothing. The counters
// before and after become the group's range for Draw; past kGroups no range is noted, and Draw
// does not reach those shapes. The first shape that finds no room ends the arrow.
bool CBattleArrowMarker::EmitArrowGroup(const std::vector<SArrowPoint>& points, int kind, bool faint) {
    SimplifyArrowPoints(points, simplified_);
    const std::vector<SArrowPoint>& q = simplified_;
    const std::size_t m = q.size();
    if (groupCount_ < kGroups) groups_[static_cast<std::size_t>(groupCount_)].start = counters_;
    lastEdgeHeight_ = 0.0f;
    ForgetGroupMemos();
    groupStartValues_ = {0.0f, 0.01f, 0.01f};
    bool ok = true;
    for (std::size_t k = 0; k + 1 < m && ok; ++k) {
        const SArrowPoint* previous = k >= 1 ? &q[k - 1] : nullptr;
        const SArrowPoint* next = k + 2 < m ? &q[k + 2] : nullptr;
        ok = AddArrowSegment(q[k], q[k + 1], previous, next, kind, faint);
    }
    if (m != 1 && m != 0 && ok) ok = AddArrowHead(q[m - 1], q[m - 2], kind, faint);
    if (groupCount_ < kGroups) groups_[static_cast<std::size_t>(groupCount_)].end = counters_;
    ++groupCount_;
    return ok;
}

bool CBattleArrowMarker::AddArrowSegment(SArrowPoint p0, SArrowPoint p1, const SArrowPoint* previous,
                                         const SArrowPoint* next, int kind, bool faint) {
    std::uint32_t set = 0;
    // The batches fill in turn; with both full the caller drops the rest of the arrow, head
    // included.
    if (counters_[kQuads1] < kBatchQuads) {
        set = 0;
    } else if (counters_[kQuads2] < kBatchQuads) {
        set = 1;
    } else {
        return false;
    }
    const auto ground = [this](float x, float z) { return grounds_.Get(x, z, GetGroundHeight); };
    const auto heading = [this](float dx, float dz) { return headings_.Get(dx, dz, ArrowHeading); };
    const float o = static_cast<float>(kind - 1) * kArrowKindShift;
    // A neighbour on the same point has no direction, so it counts as missing and the end stays
    // square.
    const bool hasPrevious = previous != nullptr && ArrowPointsDiffer(*previous, p0);
    const bool hasNext = next != nullptr && ArrowPointsDiffer(*next, p1);
    const float ax = static_cast<float>(p0.x) + o;
    const float az = static_cast<float>(p0.z) + o;
    const float bx = static_cast<float>(p1.x) + o;
    const float bz = static_cast<float>(p1.z) + o;
    const float px = hasPrevious ? static_cast<float>(previous->x) + o : 0.0f;
    const float pz = hasPrevious ? static_cast<float>(previous->z) + o : 0.0f;
    const float nx = hasNext ? static_cast<float>(next->x) + o : 0.0f;
    const float nz = hasNext ? static_cast<float>(next->z) + o : 0.0f;

    const float groundA = ground(ax, az) + 1.0f;
    float hs = groundA;
    if (hasPrevious) hs = (hs + ground(px, pz) + 1.0f) / 2.0f;
    // The end height is the mean of the segment's two points, and the next segment's start is the
    // mean of the same two, so the bands meet without a step: ground 10 and 14 give 13 with the 1
    // added, then 13.8 with the raise.
    float he = (groundA + ground(bx, bz) + 1.0f) / 2.0f;
    hs += kArrowEdgeRaise;
    he += kArrowEdgeRaise;

    const float h = heading(bx - ax, bz - az);
    float start1 = h - kArrowHalfPi;
    float start2 = h + kArrowHalfPi;
    float startRelative = kArrowHalfPi;
    if (hasPrevious) {
        // Turns the starting edge onto the line that halves the corner. Coming along heading 0 and
        // leaving along 90 degrees, g is 45 and l 135, so the two corners lie at -45 and 135
        // degrees. The previous segment reaches the same two angles in its own end branch, which
        // closes the joint.
        const float g = std::fabs(WrapArrowAngle(h - heading(px - ax, pz - az)) / 2.0f);
        const float t = WrapArrowAngle(h - heading(ax - px, az - pz));
        const float l = t < 0.0f ? g : kArrowPi - g;
        start1 = h - l;
        startRelative = WrapArrowAngle(kArrowPi - l);
        start2 = h + startRelative;
    }
    float end1 = h - kArrowHalfPi;
    float end2 = h + kArrowHalfPi;
    float endRelative = kArrowHalfPi;
    if (hasNext) {
        const float s = heading(nx - bx, nz - bz);
        float g = std::fabs(WrapArrowAngle(s - heading(ax - bx, az - bz)) / 2.0f);
        if (WrapArrowAngle(s - h) >= 0.0f) g = kArrowPi - g;
        end1 = s - g;
        endRelative = WrapArrowAngle(kArrowPi - g);
        end2 = s + endRelative;
    }
    const float scale = widthScale_.Get(0.0f, 0.0f, [](float, float) { return ArrowWidthScale(); });
    const float startHalf = 0.5f / ArrowMitre(startRelative) * scale;
    const float endHalf = 0.5f / ArrowMitre(endRelative) * scale;
    const std::uint32_t colour = ArrowVertexColour(kind, faint);
    if (const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer()) {
        if (SMarkerVertex* out = buffer->Write(set, EMarkerPrimitive::Quads)) {
            out += static_cast<std::size_t>(counters_[set == 0 ? kQuads1 : kQuads2]) * 4;
            const float ys = hs + kLift;
            const float ye = he + kLift;
            out[0] = {ax + std::sin(start1) * startHalf, ys, az + std::cos(start1) * startHalf, colour};
            out[1] = {ax + std::sin(start2) * startHalf, ys, az + std::cos(start2) * startHalf, colour};
            out[2] = {bx + std::sin(end1) * endHalf, ye, bz + std::cos(end1) * endHalf, colour};
            out[3] = {bx + std::sin(end2) * endHalf, ye, bz + std::cos(end2) * endHalf, colour};
        }
    }
    ++counters_[set == 0 ? kQuads1 : kQuads2];
    lastEdgeHeight_ = he;
    return true;
}

// The head lies flat at the end height of the last segment, so it has to come after that segment's
// AddArrowSegment. Heads go into the first batch, whichever batch the segments used.
bool CBattleArrowMarker::AddArrowHead(SArrowPoint tip, SArrowPoint from, int kind, bool faint) {
    if (counters_[kHeads1] >= kHeads) return false;
    const float o = static_cast<float>(kind - 1) * kArrowKindShift;
    const float tx = static_cast<float>(tip.x) + o;
    const float tz = static_cast<float>(tip.z) + o;
    const float h = ArrowHeading(tx - (static_cast<float>(from.x) + o), tz - (static_cast<float>(from.z) + o));
    const float w = 2.0f * widthScale_.Get(0.0f, 0.0f, [](float, float) { return ArrowWidthScale(); });
    // The corners lie at radius w, one ahead and one 135 degrees to either side; the shift then
    // puts the base's middle on the tip point. With heading 0 and a width scale of 1, w is 2, the
    // point ends 3.41 ahead and the base is 2.83 wide, against a band of 1.
    const float angles[3] = {h, h + 0.75f * kArrowPi, h - 0.75f * kArrowPi};
    float cx[3];
    float cz[3];
    for (int k = 0; k < 3; ++k) {
        cx[k] = tx + w * std::sin(angles[k]);
        cz[k] = tz + w * std::cos(angles[k]);
    }
    // The base is centred on the tip point, the point lies ahead of it.
    const float mx = tx - (cx[1] + cx[2]) / 2.0f;
    const float mz = tz - (cz[1] + cz[2]) / 2.0f;
    const std::uint32_t colour = ArrowVertexColour(kind, faint);
    if (const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer()) {
        if (SMarkerVertex* out = buffer->Write(0, EMarkerPrimitive::Triangles)) {
            out += static_cast<std::size_t>(counters_[kHeads1]) * 3;
            for (int k = 0; k < 3; ++k) out[k] = {cx[k] + mx, lastEdgeHeight_ + kLift, cz[k] + mz, colour};
        }
    }
    ++counters_[kHeads1];
    return true;
}

// Builds left open are ended first, because the buffer has to be unlocked before it is drawn from.
void CBattleArrowMarker::Draw(vhgl::CDX9GraphicsDevice* device) {
    const CWarField* root = GetWarField();
    if (settings_ == nullptr || (root != nullptr && root->cutInShowing != 0)) return;
    while (nesting_ > 0) EndBuild();
    if (groupCount_ == 0 || device == nullptr) return;
    const int groups = std::min(groupCount_, kGroups);
    device->SetDefaultRenderStates();
    device->SetAlphaTestEnable(1);
    device->SetAlphaTest(kOrderArrowAlphaGreater, 0);
    device->SetAlphaBlendEnable(0, 1);
    device->SetBlendMode(kArrowBlendWord);
    // With depth writes off the bands do not cut one another out by depth; where they overlap, the
    // later group blends over the earlier.
    device->SetDepthWrite(0);
    for (int g = 0; g < groups; ++g) {
        const SGroup& group = groups_[static_cast<std::size_t>(g)];
        DrawRange(device, 1, false, group.start[kQuads2], group.end[kQuads2]);
        DrawRange(device, 1, true, group.start[kHeads2], group.end[kHeads2]);
        DrawRange(device, 0, false, group.start[kQuads1], group.end[kQuads1]);
        DrawRange(device, 0, true, group.start[kHeads1], group.end[kHeads1]);
    }
    // The second batch's depth alone, so that what is drawn later stays off those bands.
    device->SetDepthWrite(1);
    device->SetColorWriteEnable(0, 0, 0);
    for (int g = 0; g < groups; ++g) {
        const SGroup& group = groups_[static_cast<std::size_t>(g)];
        DrawRange(device, 1, false, group.start[kQuads2], group.end[kQuads2]);
        DrawRange(device, 1, true, group.start[kHeads2], group.end[kHeads2]);
    }
    device->SetColorWriteEnable(0, 1, 1);
}

// Draws nothing when no shader is chosen or its index lies past the stage's slots. The matrix is
// the identity because the vertices are already in world coordinates.
void CBattleArrowMarker::DrawRange(vhgl::CDX9GraphicsDevice* device, std::uint32_t set, bool heads, std::uint32_t first,
                                   std::uint32_t end) const {
    if (settings_ == nullptr || settings_->shader < 0) return;
    const CArrowMarkerBuffer* buffer = GetArrowMarkerBuffer();
    const auto& slots = GetStage().resources.shaderSlots;
    if (buffer == nullptr || static_cast<std::size_t>(settings_->shader) >= slots.size()) return;
    buffer->DrawRange(device, StageShaderOf(slots[static_cast<std::size_t>(settings_->shader)]), set,
                      heads ? EMarkerPrimitive::Triangles : EMarkerPrimitive::Quads, first, end, vhgl::MatrixIdentity());
}
