// The gate of the battle field (see war_gates.h).
#include "battle/war_gates.h"

#include <algorithm>
#include <cstddef>
#include <numbers>

#include "battle/ai/unit_morale.h"
#include "battle/ai/war_grid.h"
#include "battle/ai/war_path_search.h"
#include "battle/battle_camps.h"
#include "battle/battle_records.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/chikei.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "data/gate.h"
#include "march/battle_record_fields.h"
#include "march/battle_structure_door.h"
#include "march/ground_height.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// Finds the gate parts on the stage, tracks which still stand and handles what follows when one
// breaks. Build turns marked stage cells into rectangles with an outer face and picks the city or
// pass gate whose record holds the durability. The queries then combine those rectangles with
// durability read fresh from that record. Damage lowers the record, and a part that reaches 0
// leads to the morale blow in OnPartBroken, while Update passes the same state on to the stage
// objects. Build has to run first, since until then no part is active.
constexpr int kGateScanFirst = 80;
constexpr int kGateScanLast = 175;
constexpr int kGateCities = 60;
constexpr int kGatePlaceLimit = 2500;
// Limits only the maximum reported for a pass gate; a city's maximum comes from its own limit.
constexpr int kGateDurabilityMax = 5000;
// The structure slot of a gate part's stage object.
constexpr int kGateStructureSlot = 8;
constexpr std::uint32_t kGateBreakSearchFlags = 4792640;
constexpr int kGateBreakDrop = 3000;
// The smaller morale loss applies when the battle base already records a breakthrough.
constexpr int kGateBreakDropAfterBreakthrough = 1500;
constexpr float kGatePi = std::numbers::pi_v<float>;

bool GatePartIndexOk(int part) { return part >= 0 && part < CWarGateManager::kParts; }

// A missing cell gives -1, which lies below the first gate kind, so Build passes over it.
int GateCellKind(int cx, int cz) {
    const CChikei* cell = GetStageCell(cx, cz);
    return cell != nullptr ? chikei_field::GetTerrainId(*cell) : -1;
}

// The return value tells whether the cell exists, and the blocked state comes back through
// nonzero. On failure nonzero is left untouched, so callers must set it beforehand.
bool GateCellPassByte(int cx, int cz, bool* nonzero) {
    const CStageDesc& desc = GetStageDesc();
    if (cx < 0 || cz < 0 || cx >= static_cast<int>(desc.cellsX) || cz >= static_cast<int>(desc.cellsZ)) return false;
    const CChikei* cell = GetStageCell(cx, cz);
    if (cell == nullptr) return false;
    *nonzero = chikei_field::GetBlocked(*cell) != 0;
    return true;
}

const CGate* GateRecord(int gateId) {
    if (gateId < 0 || gateId >= CGate::kCount) return nullptr;
    return &GetGameData().gates[static_cast<std::size_t>(gateId)];
}

}  // namespace

void CWarGateManager::Build() {
    parts.fill(SWarGatePart{});
    // Both ends are included, so 96 x 96 cells are searched; a gate cell outside this square is
    // not found.
    for (int cx = kGateScanFirst; cx <= kGateScanLast; ++cx) {
        for (int cz = kGateScanFirst; cz <= kGateScanLast; ++cz) {
            const int kind = GateCellKind(cx, cz);
            // The cell kind selects the part directly: kind 27 belongs to part 1.
            if (kind < kFirstCellKind || kind >= kFirstCellKind + kParts) continue;
            SWarGatePart& p = parts[static_cast<std::size_t>(kind - kFirstCellKind)];
            // The first cell must seed all four bounds, because the cleared minimum of 0 would
            // otherwise win against any later cell. Cells (120, 90) and (123, 91) give x 120-123
            // and z 90-91; cells in between count as part of the rectangle whatever their kind.
            if (p.active == 0) {
                p.active = 1;
                p.minX = p.maxX = cx;
                p.minZ = p.maxZ = cz;
            } else {
                p.minX = std::min(p.minX, cx);
                p.maxX = std::max(p.maxX, cx);
                p.minZ = std::min(p.minZ, cz);
                p.maxZ = std::max(p.maxZ, cz);
            }
        }
    }
    SWarVec4 camp{};
    // Without a camp the world origin stands in for it, so the faces still get a definite
    // direction.
    if (!GetBattleCampPosition(0, &camp)) camp = SWarVec4{};
    const CStageDesc& desc = GetStageDesc();
    for (SWarGatePart& p : parts) {
        if (p.active == 0) continue;
        bool leftBlocked = false;
        bool rightBlocked = false;
        // Blocked cells at both x ends mean that the wall runs along x and the gate faces along z.
        // If either neighbour is open or off the stage, the gate is taken to face along x.
        const bool facesZ = GateCellPassByte(p.minX - 1, p.minZ, &leftBlocked) &&
                            GateCellPassByte(p.maxX + 1, p.maxZ, &rightBlocked) && leftBlocked && rightBlocked;
        const SWarVec4 low = CellToWorld(p.minX, p.minZ);
        const SWarVec4 high = CellToWorld(p.maxX, p.maxZ);
        const float centreX = (low.x + high.x) * 0.5f;
        const float centreZ = (low.z + high.z) * 0.5f;
        float x = centreX;
        float z = centreZ;
        if (!facesZ) {
            // The distance from the middle to the last cell's point lacks half a cell to the outer
            // edge. With four cells 100 wide it is 150, and the added 50 makes 200, half of the
            // full 400.
            const float half = (high.x - centreX) + desc.cellWidth * 0.5f;
            // The face lies on the side away from the camp: a gate at x 5000 with the camp at 3000
            // faces +x. Equal coordinates also count as plus.
            const bool plus = !(centreX < camp.x);
            p.facing = {plus ? 1.0f : -1.0f, 0.0f, 0.0f, 0.0f};
            x = plus ? centreX + half : centreX - half;
        } else {
            const float half = (high.z - centreZ) + desc.cellDepth * 0.5f;
            const bool plus = !(centreZ < camp.z);
            p.facing = {0.0f, 0.0f, plus ? 1.0f : -1.0f, 0.0f};
            z = plus ? centreZ + half : centreZ - half;
        }
        p.position = {x, std::max(GetTerrainHeightAt(x, z), GetTerrainCellHeight(x, z)), z, 1.0f};
    }
    // Cleared before the lookup, so that a second Build without a usable battle base doesn't keep
    // the previous place.
    cityIndex = -1;
    gateId = -1;
    if (const CBattleBase* base = GetCurrentBattleBase()) {
        const int place = battle_base_field::GetPlaceIndex(*base);
        if (place >= 0 && place < kGatePlaceLimit) {
            // A city sets cityIndex and also looks up a gate id, but the durability methods test
            // the city first, so the gate record counts only when there is no city.
            if (place < kGateCities) cityIndex = place;
            gateId = GetBattleBaseGateId(base->id);
        }
    }
}

void CWarGateManager::Update() {
    const bool siegeStage = IsBattleStageKindBelow16() || IsBattleStageKind28();
    for (int n = 0; n < kParts; ++n) {
        if (parts[static_cast<std::size_t>(n)].active == 0) continue;
        // Worked out anew on each call, so a part opened for a side 0 unit is shown shut again
        // once the unit has left, provided it has durability.
        const bool down = GetDurability(n) <= 0 || (siegeStage && IsSide0UnitOnGatePart(n));
        SetBattleStructureDoor(n + kGateStructureSlot, down);
    }
}

namespace {

// The city's walls-and-gates part that a gate of the stage stands for: a city with fewer parts
// than the stage has gates holds its further gates with its last part, so that a one-wall city's
// second gate stands and falls with its wall instead of lying open from the start.
unsigned CityGatePart(int cityIndex, int part) {
    const int count = GetCityTaikyuuCountById(cityIndex);
    // With two held parts, stage gates 0, 1, 2 and 3 use parts 0, 1, 1 and 1. A count of 0 leaves
    // the index as it is.
    return static_cast<unsigned>(count > 0 ? std::min(part, count - 1) : part);
}

}  // namespace

int CWarGateManager::GetDurability(int part) const {
    if (!GatePartIndexOk(part)) return 0;
    if (cityIndex >= 0 && cityIndex < CCity::kCount) {
        return GetGameData().cities[static_cast<std::size_t>(cityIndex)].GetTaikyuu(CityGatePart(cityIndex, part));
    }
    if (const CGate* gate = GateRecord(gateId)) return part == 0 ? gate->GetDurability() : 0;
    return 0;
}

int CWarGateManager::GetMaxDurability(int part) const {
    if (!GatePartIndexOk(part)) return 0;
    if (cityIndex >= 0 && cityIndex < CCity::kCount) return GetCityTaikyuuLimitById(cityIndex);
    if (const CGate* gate = GateRecord(gateId)) return std::min(gate->GetDurabilityCap(), kGateDurabilityMax);
    return 0;
}

void CWarGateManager::Damage(int part, int amount) {
    if (!GatePartIndexOk(part)) return;
    if (cityIndex < 0 || cityIndex >= CCity::kCount) {
        if (gateId < 0 || gateId >= CGate::kCount) return;
        CGate& gate = GetGameData().gates[static_cast<std::size_t>(gateId)];
        // A part already at 0 takes no further blow, so its break isn't handled a second time.
        if (gate.GetDurability() == 0) return;
        (void)gate.ReduceDurability(amount);
    } else {
        CCity& city = GetGameData().cities[static_cast<std::size_t>(cityIndex)];
        // Gates that share a held part fall together: in a city with one part, a blow at stage
        // gate 2 lowers part 0 and with it gates 0 and 1.
        const unsigned held = CityGatePart(cityIndex, part);
        if (city.GetTaikyuu(held) == 0) return;
        (void)city.SubTaikyuu(held, amount);
    }
    if (GetDurability(part) == 0) OnPartBroken();
}

void CWarGateManager::OnPartBroken() {
    CBattleBase* base = GetCurrentBattleBase();
    // The flag lets the morale loss happen once per battle base. It is set only after a way was
    // found, so a break that opens no way leaves the next one free to try again.
    if (base == nullptr || battle_base_field::GetGateBroken(*base) != 0) return;
    CWarGrid* grid = GetWarGrid();
    SWarVec4 start{};
    SWarVec4 goal{};
    if (grid == nullptr) return;
    (void)GetBattleCampPosition(1, &start);
    (void)GetBattleCampPosition(0, &goal);
    CWarPath path;
    const bool open = grid->SearchPath(path, static_cast<std::int32_t>(start.x), static_cast<std::int32_t>(start.z),
                                       static_cast<std::int32_t>(goal.x), static_cast<std::int32_t>(goal.z),
                                       FindWarUnitByOfficer(1), kGateBreakSearchFlags, nullptr);
    // Only the answer of the search matters here, so the path is emptied before either outcome
    // goes on.
    path.ClearAll();
    if (!open) return;
    const int drop = battle_base_field::GetBreakthrough(*base) != 0 ? kGateBreakDropAfterBreakthrough : kGateBreakDrop;
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (CWarUnit* unit : *table) {
            // The first null ends the table; units behind it would not be reached.
            if (unit == nullptr) break;
            if (unit->side == 0) (void)SubWarUnitMorale(unit, drop);
        }
    }
    battle_base_field::SetGateBroken(*base, 1);
}

// An index out of range or a part absent from the stage counts as down, so a true answer doesn't
// prove that a gate was ever there.
bool CWarGateManager::IsPartDown(int part) const {
    return !GatePartIndexOk(part) || parts[static_cast<std::size_t>(part)].active == 0 || GetDurability(part) < 1;
}

int CWarGateManager::CountStandingParts() const {
    int n = 0;
    for (int k = 0; k < kParts; ++k) {
        // Counts stage gates rather than held parts: two gates sharing one city part count as two
        // until that part is gone.
        if (parts[static_cast<std::size_t>(k)].active != 0 && GetDurability(k) > 0) ++n;
    }
    return n;
}

bool CWarGateManager::IsPartCell(int part, int cx, int cz) const {
    if (!GatePartIndexOk(part)) return false;
    const SWarGatePart& p = parts[static_cast<std::size_t>(part)];
    // The active test is needed because an unused part's zeroed rectangle would otherwise claim
    // cell (0, 0).
    return p.active != 0 && cx >= p.minX && cx <= p.maxX && cz >= p.minZ && cz <= p.maxZ;
}

bool CWarGateManager::IsPointOnPart(int part, float x, float z) const {
    const SWarCellXZ c = WorldToCell(x, z);
    return IsPartCell(part, c.x, c.z);
}

namespace {

// The side of the rectangle the cell touches: its outward facing angle; false when none.
bool GateTouchedSide(const SWarGatePart& p, int x, int z, float* angle) {
    // Only cells directly beside an edge count, not diagonal ones. For x 120-123 and z 90-91, cell
    // (119, 90) touches the -x side, while (119, 89) touches none.
    if (x == p.minX - 1 && z >= p.minZ && z <= p.maxZ) {
        *angle = -kGatePi * 0.5f;
    } else if (x == p.maxX + 1 && z >= p.minZ && z <= p.maxZ) {
        *angle = kGatePi * 0.5f;
    } else if (z == p.minZ - 1 && x >= p.minX && x <= p.maxX) {
        *angle = kGatePi;
    } else if (z == p.maxZ + 1 && x >= p.minX && x <= p.maxX) {
        *angle = 0.0f;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool CWarGateManager::GetAdjacentPartFacing(int cx, int cz, float* facing) const {
    for (int k = 0; k < kParts; ++k) {
        const SWarGatePart& p = parts[static_cast<std::size_t>(k)];
        float angle = 0.0f;
        // A fallen part is passed over and the search goes on, so a cell between two parts can
        // still answer for the standing one. If several fit, the lowest index wins.
        if (p.active == 0 || GetDurability(k) <= 0 || !GateTouchedSide(p, cx, cz, &angle)) continue;
        if (facing != nullptr) *facing = angle;
        return true;
    }
    return false;
}

int CWarGateManager::FindAdjacentPart(int cx, int cz) const {
    for (int k = 0; k < kParts; ++k) {
        const SWarGatePart& p = parts[static_cast<std::size_t>(k)];
        float angle = 0.0f;
        // The angle is needed only for the call; unlike GetAdjacentPartFacing, a fallen part still
        // answers here.
        if (p.active != 0 && GateTouchedSide(p, cx, cz, &angle)) return k;
    }
    return -1;
}

bool CWarGateManager::GetPartBounds(int part, std::array<float, 4>* position, std::array<float, 4>* facing) const {
    // Zeroed before any check, so a caller that ignores a false answer reads zeros. Either pointer
    // may be null.
    if (position != nullptr) position->fill(0.0f);
    if (facing != nullptr) facing->fill(0.0f);
    if (!GatePartIndexOk(part) || parts[static_cast<std::size_t>(part)].active == 0) return false;
    if (position != nullptr) *position = parts[static_cast<std::size_t>(part)].position;
    if (facing != nullptr) *facing = parts[static_cast<std::size_t>(part)].facing;
    return true;
}
