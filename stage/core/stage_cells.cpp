// The stage's cell grid: which city, building or battle structure stands on each small square of
// the map, the binding of the cities and place buildings to their road nodes, the seating of the
// objects on the ground, and the structures a battle map's terrain asks for.
#include <algorithm>
#include <cstdint>

#include "data/game.h"
#include "data/town.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "stage/core/stage.h"
#include "stage/terrain/stage_desc.h"
#include "stage/terrain/terrain_grid.h"

namespace {

// Words in one row of the cell grid, each row holding one x. On the land map a word covers two by
// two squares, so z up to 1119 halves to 559 and fills a row exactly.
constexpr std::int32_t kGridRow = 560;
constexpr std::int32_t kLandCellsX = 1440;
constexpr std::int32_t kLandCellsZ = 1120;
// Object positions are stored in steps, 32 to a cell, so the centre of cell 10 is 10 * 32 + 16 =
// 336.
constexpr std::int32_t kStepsPerCell = 32;
// Node units are 16 to a position step; objects bind to a node this near.
constexpr std::int32_t kNodeUnitsPerStep = 16;
// In node units: 40000 / 16 = 2500 position steps, a little over 78 cells.
constexpr std::int32_t kBindRadius = 40000;
constexpr std::uint32_t kLastNodeId = 2499;
// Cities past this index are neither bound nor marked. The same number ends the range of place
// indices that CityObjectOfPlace accepts.
constexpr std::uint32_t kBoundCities = 60;
// A terrain cell's flag under a building or a structure.
constexpr std::uint8_t kTerrainOccupied = 0x08;
// The object's mark while a re-seat pass has seated it.
constexpr std::uint8_t kSeated = CArtificialObject::kVisible;
constexpr std::uint8_t kTownFound = 1;
constexpr float kBattleStructureScale = 25.0f;
constexpr std::uint8_t kBattleDisplay = 2;
// The square of a battle map that the terrain's structures may stand in.
constexpr std::int32_t kStructureScanFirst = 80;
constexpr std::int32_t kStructureScanEnd = 176;

bool IsActive(const CArtificialObject& object) { return (object.flags & CArtificialObject::kInUse) != 0; }
void Deactivate(CArtificialObject& object) {
    object.flags = static_cast<std::uint8_t>(object.flags & ~CArtificialObject::kInUse);
}

// The building kinds that FillLandCells binds to a road node; the others keep kNoPlace.
bool IsPlaceBuildingKind(int kind) { return kind == 0 || (kind >= 78 && kind <= 87) || kind == 123; }

// A new word over an old one: the cell's flags within keep (and its high byte) with bit or'ed
// in, the object index replaced.
std::uint32_t CellWord(std::uint32_t old, std::uint16_t index, std::uint16_t keep, std::uint16_t bit) {
    // Flags sit in the upper 16 bits and the object index in the lower 16. With keep and bit both
    // 0x02 and index 9, an old word 0x01040007 becomes 0x01020009: the high byte 0x01 stays, the
    // flag 0x04 goes. The callers here pass the same value for keep and bit.
    const auto flags = static_cast<std::uint16_t>((CStage::CellFlags(old) & (0xFF00 | keep)) | bit);
    return (static_cast<std::uint32_t>(flags) << 16) | index;
}

// The places the unadjusted ground height seats a raised gate model at.
bool SitsOnBareGround(std::uint16_t place) {
    switch (place) {
        case 381:
        case 383:
        case 385:
        case 388:
        case 391:
        case 392:
        case 393:
        case 399:
        case 400: return true;
        default: return false;
    }
}

// The nearest road node to an object's position in position steps.
CTargetNode* NodeNear(const CArtificialObject& object) {
    // Half a step is added so that the search starts from the middle of the step: gridX 100 gives
    // 100 * 16 + 8 = 1608.
    return FindNearestNodeInRadius(object.gridX * kNodeUnitsPerStep + kNodeUnitsPerStep / 2,
                                   object.gridZ * kNodeUnitsPerStep + kNodeUnitsPerStep / 2, kBindRadius);
}

// The object's place from the node's id, the place holding the object and bound to the node.
CPlaceFunc* BindToNode(CArtificialObject& object, std::uint32_t objectIndex, CTargetNode* node) {
    // The place index is set even when the node has no place and null is returned. If two objects
    // bind to the same node, the place keeps the index of the later one.
    object.placeIndex = node->id <= kLastNodeId ? node->id : CArtificialObject::kNoPlace;
    CPlaceFunc* place = GetPlaceFunc(node->id);
    if (place == nullptr) return nullptr;
    place->mapObjectIndex = static_cast<std::int32_t>(objectIndex);
    place->BindNode(node);
    return place;
}

}  // namespace

// Returns null for a square outside the map, so callers test the pointer. A battle map has a word
// for each square, while on the land map four squares share one, and a write to any of them
// changes what the other three read.
std::uint32_t* CStage::CellAt(std::int32_t x, std::int32_t z) {
    if (x < 0 || z < 0) return nullptr;
    if (IsBattleMap()) {
        // The test of z against the row length keeps a battle map deeper than 560 cells from
        // running into the row of the next x.
        if (x >= static_cast<std::int32_t>(desc.cellsX) || z >= static_cast<std::int32_t>(desc.cellsZ) || z >= kGridRow) {
            return nullptr;
        }
        const std::int64_t at = static_cast<std::int64_t>(x) * kGridRow + z;
        return at < static_cast<std::int64_t>(kCellGridSize) ? &cellGrid[static_cast<std::size_t>(at)] : nullptr;
    }
    if (x >= kLandCellsX || z >= kLandCellsZ) return nullptr;
    // Square (101, 51) reads word 50 * 560 + 25 = 28025, the same as (100, 50).
    return &cellGrid[static_cast<std::size_t>((x / 2) * kGridRow + z / 2)];
}

CStage::SCellRect CStage::ObjectCellRect(const CArtificialObject& object) {
    // The footprint is in cells and depends on the kind, so the kind has to be final before this
    // is called. With gridX 1616 and a width of 4, the bounds are 1552 / 32 = 48 and 1680 / 32 =
    // 52, which covers cells 48 to 51. Near the map's edge the result can be negative; callers
    // clamp it.
    const auto [w, d] = object.GetFootprint(object.kind);
    const std::int32_t x = object.gridX;
    const std::int32_t z = object.gridZ;
    return SCellRect{(x - 16 * w) / kStepsPerCell, (z - 16 * d) / kStepsPerCell, (x + 16 * w) / kStepsPerCell,
                     (z + 16 * d) / kStepsPerCell};
}

namespace {

// The rectangle (upper bounds exclusive) clamped to the terrain's cells.
CStage::SCellRect ClampToTerrain(CStage::SCellRect r, const CStageDesc& desc) {
    // A rectangle wholly outside the terrain collapses to an empty one, and the loops over it then
    // do nothing.
    const auto cx = static_cast<std::int32_t>(std::min<std::uint32_t>(desc.cellsX, kLandCellsX));
    const auto cz = static_cast<std::int32_t>(std::min<std::uint32_t>(desc.cellsZ, kLandCellsZ));
    r.x0 = std::clamp(r.x0, 0, cx);
    r.x1 = std::clamp(r.x1, 0, cx);
    r.z0 = std::clamp(r.z0, 0, cz);
    r.z1 = std::clamp(r.z1, 0, cz);
    return r;
}

void MarkTerrainCell(const CStageDesc& desc, std::int32_t x, std::int32_t z) {
    if (CTerrainCell* cell = desc.Cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z))) {
        cell->flags = static_cast<std::uint8_t>(cell->flags | kTerrainOccupied);
    }
}

}  // namespace

// Returns false, with nothing changed, for an index past the pool or an object not in use.
bool CStage::RemoveObjectCells(CArtificialObjectManager& manager, std::uint32_t i) {
    if (i >= manager.capacity) return false;
    CArtificialObject& object = manager.GetObject(i);
    if (!IsActive(object)) return false;
    SCellRect r = ObjectCellRect(object);
    // Removal covers the upper bounds too.
    ++r.x1;
    ++r.z1;
    // Clamped after the bounds have grown, so that the extra row and column cannot leave the
    // terrain.
    r = ClampToTerrain(r, desc);
    for (std::int32_t x = r.x0; x < r.x1; ++x) {
        for (std::int32_t z = r.z0; z < r.z1; ++z) {
            if (std::uint32_t* word = CellAt(x, z)) {
                *word = (static_cast<std::uint32_t>(CellFlags(*word) & 0xFF00) << 16) | kNoCellObject;
            }
        }
    }
    // Taking the object out of use makes a second removal return false before it reaches the grid.
    Deactivate(object);
    return true;
}

void CStage::RemoveCityCells() {
    for (std::uint32_t i = 0; i < cityObjects.capacity; ++i) (void)RemoveObjectCells(cityObjects, i);
}

void CStage::RemoveBuildingCells() {
    for (std::uint32_t i = 0; i < buildingObjects.capacity; ++i) (void)RemoveObjectCells(buildingObjects, i);
}

// The ground is sampled where the object's first matrix stands, not at gridX and gridZ, so the
// matrix must be up to date before the call. Place comes last because it has to see the new
// height.
void CStage::SeatObject(CArtificialObject& object) {
    const vhgl::S_MATRIX& m = object.GetMatrix(0);
    const float x = m.m[3][0];
    const float z = m.m[3][2];
    // The higher of the two ground readings is used.
    const float h = std::max(desc.GetTerrainHeightAt(x, z), GetTerrainCellHeight(desc, x, z));
    const int model = object.GetKindModelId();
    // Models 277 to 288 keep the height they already have and are only placed again. The others
    // take the ground height, some sunk by a fixed amount: model 250 on ground at 100 stands at
    // 81.25.
    if (model < 277 || model > 288) {
        float y = h;
        if (model >= 246 && model <= 254) {
            y = h - 18.75f;
        } else if (model == 255) {
            y = h - 21.75f;
        } else if (model == 261) {
            y = h - 181.5f;
        }
        // This reads the place index, so binding must come before seating. Model 255 on ground at
        // 100 normally stands at 78.25, but at place 381 it stays at 100.
        if ((model == 254 || model == 255) && SitsOnBareGround(object.placeIndex)) y = h;
        object.height = y;
    }
    object.Place();
}

// Seats again the objects whose cells lie in the rectangle or one cell around it; null means the
// whole land map. The objects are found through the cell grid, so their cells must be written
// first. The grid is read in the land map's layout, which makes this unfit for a battle map.
void CStage::ReseatRect(const SCellRect* rect) {
    SCellRect r{0, 0, kLandCellsX, kLandCellsZ};
    if (rect != nullptr) {
        r = SCellRect{std::clamp(rect->x0 - 1, 0, kLandCellsX), std::clamp(rect->z0 - 1, 0, kLandCellsZ),
                      std::clamp(rect->x1 + 1, 0, kLandCellsX), std::clamp(rect->z1 + 1, 0, kLandCellsZ)};
    }
    // The object whose cell it is: the building over a building's cell, else the city.
    const auto objectOf = [this](std::int32_t x, std::int32_t z) -> CArtificialObject* {
        const std::uint32_t word = cellGrid[static_cast<std::size_t>((x / 2) * kGridRow + z / 2)];
        const std::uint16_t flags = CellFlags(word);
        const std::uint16_t index = CellObjectIndex(word);
        // The index is checked against the pool because a word can hold an index that names no
        // object.
        if ((flags & kCellBuilding) != 0) return index < buildingObjects.capacity ? &buildingObjects.pool[index] : nullptr;
        if ((flags & kCellCity) != 0) return index < cityObjects.capacity ? &cityObjects.pool[index] : nullptr;
        return nullptr;
    };
    const std::int32_t xEnd = std::min(r.x1, kLandCellsX);
    const std::int32_t zEnd = std::min(r.z1, kLandCellsZ);
    // Pass 0 clears the mark, pass 1 seats each unmarked object and marks it, and pass 2 clears
    // the mark again. An object that covers many cells is thus seated once. The mark is the
    // visibility bit, so the objects touched come out with that bit cleared.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::int32_t x = r.x0; x < xEnd; ++x) {
            for (std::int32_t z = r.z0; z < zEnd; ++z) {
                CArtificialObject* object = objectOf(x, z);
                if (object == nullptr) continue;
                if (pass == 1) {
                    if ((object->flags & kSeated) != 0) continue;
                    SeatObject(*object);
                    object->flags = static_cast<std::uint8_t>(object->flags | kSeated);
                } else {
                    object->flags = static_cast<std::uint8_t>(object->flags & ~kSeated);
                }
            }
        }
    }
    desc.UpdateNormals(r.x0, r.z0, r.x1, r.z1);
}

// Rebuilds the land grid and the links between places and objects. Cities go first and buildings
// second, so a building's word replaces a city's where they overlap. Both loops stop at the first
// object not in use, so they rely on the pools being filled from the front.
void CStage::FillLandCells() {
    cellGrid.fill(0);
    // No place keeps an object of an earlier read.
    for (std::uint32_t p = 0; p < CPlaceFunc::kCount; ++p) GetPlaceFunc(p)->mapObjectIndex = -1;
    for (std::uint32_t i = 0; i < cityObjects.capacity && i < kBoundCities; ++i) {
        CCityObject& city = cityObjects.pool[i];
        if (!IsActive(city)) break;
        if (CTargetNode* node = NodeNear(city)) {
            (void)BindToNode(city, i, node);
            // The city's kind becomes the low byte of its node's id. It must be set before the
            // rectangle is taken, as the footprint is looked up by kind. A city with no node in
            // reach keeps its kind.
            city.kind = static_cast<std::uint8_t>(node->id & 0xFF);
        }
        const SCellRect r = ClampToTerrain(ObjectCellRect(city), desc);
        for (std::int32_t x = r.x0; x < r.x1; ++x) {
            for (std::int32_t z = r.z0; z < r.z1; ++z) {
                if (std::uint32_t* word = CellAt(x, z)) *word = CellWord(*word, static_cast<std::uint16_t>(i), kCellCity, kCellCity);
            }
        }
        // Comes after the words are written, since the re-seat finds the city through them.
        ReseatRect(&r);
    }
    CGame& game = GetGameData();
    landBuildingsFilled = 0;
    for (std::uint32_t i = 0; i < buildingObjects.capacity; ++i) {
        CBuildingObject& building = buildingObjects.pool[i];
        if (!IsActive(building)) break;
        // Counts the buildings walked, including those taken out of use just below, so that
        // MarkLandCells can cover the same ones without relying on their flags.
        landBuildingsFilled = i + 1;
        building.placeIndex = CArtificialObject::kNoPlace;
        if (IsPlaceBuildingKind(building.kind)) {
            CTargetNode* node = NodeNear(building);
            CPlaceFunc* place = node != nullptr ? BindToNode(building, i, node) : nullptr;
            const std::uint32_t id = node != nullptr ? node->id : 0;
            // Ids 0 to 59 and 360 to 459 are exempt from the two tests below.
            const bool ownPlace = id < 60 || (id >= 360 && id < 460);
            if (node != nullptr && place != nullptr && !ownPlace) {
                // A building whose node belongs to no city goes out of use. For ids 60 to 359 the
                // town must also have been found: id 75 looks at towns[15]. Only the in-use flag
                // is cleared; the binding stays, and the cells are still written below.
                if (GetNodeCity(node) == nullptr) {
                    Deactivate(building);
                } else if (id >= 60 && id < 360 && game.towns[id - 60].townCode != kTownFound) {
                    Deactivate(building);
                }
            }
        }
        // Kinds 1 and 2 mark their cells as wall, the rest as building.
        const std::uint16_t own = building.kind == 1 || building.kind == 2 ? kCellWall : kCellBuilding;
        const SCellRect r = ClampToTerrain(ObjectCellRect(building), desc);
        for (std::int32_t x = r.x0; x < r.x1; ++x) {
            for (std::int32_t z = r.z0; z < r.z1; ++z) {
                if (std::uint32_t* word = CellAt(x, z)) *word = CellWord(*word, static_cast<std::uint16_t>(i), own, own);
                MarkTerrainCell(desc, x, z);
            }
        }
        ReseatRect(&r);
    }
}

// Writes the words again without binding, seating or taking anything out of use, relying on the
// kinds that FillLandCells left. The land terrain must already be back in place, because the clamp
// and CellAt both follow the current map.
void CStage::MarkLandCells() {
    cellGrid.fill(0);
    for (std::uint32_t i = 0; i < cityObjects.capacity && i < kBoundCities; ++i) {
        const CCityObject& city = cityObjects.pool[i];
        if (!IsActive(city)) break;
        const SCellRect r = ClampToTerrain(ObjectCellRect(city), desc);
        for (std::int32_t x = r.x0; x < r.x1; ++x) {
            for (std::int32_t z = r.z0; z < r.z1; ++z) {
                if (std::uint32_t* word = CellAt(x, z)) *word = CellWord(*word, static_cast<std::uint16_t>(i), kCellCity, kCellCity);
            }
        }
    }
    // The buildings the fill walked, those it took out of use (towns not yet found) too.
    for (std::uint32_t i = 0; i < buildingObjects.capacity && i < landBuildingsFilled; ++i) {
        const CBuildingObject& building = buildingObjects.pool[i];
        const std::uint16_t own = building.kind == 1 || building.kind == 2 ? kCellWall : kCellBuilding;
        const SCellRect r = ClampToTerrain(ObjectCellRect(building), desc);
        for (std::int32_t x = r.x0; x < r.x1; ++x) {
            for (std::int32_t z = r.z0; z < r.z1; ++z) {
                if (std::uint32_t* word = CellAt(x, z)) *word = CellWord(*word, static_cast<std::uint16_t>(i), own, own);
                MarkTerrainCell(desc, x, z);
            }
        }
    }
}

namespace {

// Writes a battle object's cells; with takeSlots a kind 21 object over terrain kinds 26-29 takes
// structure slots 8-11 (a later one taking a slot from an earlier).
void MarkBattleCells(CStage& stage, CBattleObject& object, std::uint16_t slot, bool takeSlots) {
    // Kinds 3 to 12 and 46 to 48 overwrite the word, so the last one wins. For kinds 17 to 35 the
    // first to cover a square keeps it. Other kinds write no word, yet their terrain cells are
    // flagged as occupied all the same.
    const int kind = object.kind;
    const CStage::SCellRect r = ClampToTerrain(CStage::ObjectCellRect(object), stage.desc);
    for (std::int32_t x = r.x0; x < r.x1; ++x) {
        for (std::int32_t z = r.z0; z < r.z1; ++z) {
            if (std::uint32_t* word = stage.CellAt(x, z)) {
                if (kind >= 3 && kind <= 12) {
                    *word = CellWord(*word, slot, CStage::kCellStructure, CStage::kCellStructure);
                } else if (kind >= 17 && kind <= 35) {
                    if ((CStage::CellFlags(*word) & CStage::kCellCover) == 0) {
                        *word = CellWord(*word, slot, CStage::kCellCover, CStage::kCellCover);
                    }
                } else if (kind >= 46 && kind <= 48) {
                    *word = CellWord(*word, slot, CStage::kCellRampStructure, CStage::kCellRampStructure);
                }
            }
            CTerrainCell* cell = stage.desc.Cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z));
            if (cell == nullptr) continue;
            cell->flags = static_cast<std::uint8_t>(cell->flags | kTerrainOccupied);
            if (takeSlots && kind == 21 && cell->kind >= 26 && cell->kind <= 29) {
                // Terrain kind 28 gives slot 8 + 28 - 26 = 10. The slot points into the battle
                // pool, so it must be cleared when the pool is released.
                stage.battleStructures[static_cast<std::size_t>(8 + cell->kind - 26)] = &object;
            }
        }
    }
}

// The kinds that FillBattleCells neither seats on the ground nor resets; their cells are still
// marked.
bool KeepsItsHeight(int kind) {
    return (kind >= 13 && kind <= 35) || (kind >= 46 && kind <= 48) || (kind >= 59 && kind <= 63) ||
           (kind >= 71 && kind <= 74);
}

}  // namespace

// Takes cell coordinates and stands the object at the cell's centre: cell 90 becomes step 2896.
// Returns null when the pool has no free slot. The object stays the pool's, and battleStructures
// is left untouched.
CBattleObject* CStage::PlaceBattleObject(int kind, std::int32_t cx, std::int32_t cz) {
    const std::int32_t slot = battleObjects.Allocate();
    if (slot < 0) return nullptr;
    CBattleObject& object = battleObjects.pool[static_cast<std::size_t>(slot)];
    if (IsActive(object)) return nullptr;
    object.Setup(kind, static_cast<std::uint16_t>(cx * kStepsPerCell + kStepsPerCell / 2),
                 static_cast<std::uint16_t>(cz * kStepsPerCell + kStepsPerCell / 2));
    object.scale = kBattleStructureScale;
    object.variant = kBattleDisplay;
    object.state = 0;
    // Setup has to come first, as seating reads the position from the object's matrix.
    SeatObject(object);
    MarkBattleCells(*this, object, static_cast<std::uint16_t>(slot), false);
    return &object;
}

void CStage::FillBattleCells() {
    for (std::uint32_t i = 0; i < battleObjects.capacity; ++i) {
        const CBattleObject& object = battleObjects.pool[i];
        // Objects of these kinds are dropped because FinishBattleCells creates kinds 3 to 12
        // afresh from the terrain; keeping the old ones would leave two on one spot.
        if (IsActive(object) && object.kind >= 3 && object.kind <= 16) (void)RemoveObjectCells(battleObjects, i);
    }
    cellGrid.fill(0);
    for (std::uint32_t i = 0; i < battleObjects.capacity; ++i) {
        CBattleObject& object = battleObjects.pool[i];
        // Skips rather than stops, since the removals above can leave gaps in the pool.
        if (!IsActive(object)) continue;
        if (!KeepsItsHeight(object.kind)) {
            object.variant = kBattleDisplay;
            object.state = 0;
            SeatObject(object);
        }
        MarkBattleCells(*this, object, static_cast<std::uint16_t>(i), true);
    }
    // Runs last because it passes over occupied terrain, which the loop above has just flagged.
    FinishBattleCells();
}

void CStage::FinishBattleCells() {
    if (battleStyleA == 2) return;
    for (std::int32_t x = kStructureScanFirst; x < kStructureScanEnd; ++x) {
        for (std::int32_t z = kStructureScanFirst; z < kStructureScanEnd; ++z) {
            const CTerrainCell* cell = desc.Cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z));
            // Flagging a new structure's footprint makes the scan skip the rest of its squares, so
            // a patch of one terrain kind does not start a structure on every square.
            if (cell == nullptr || (cell->flags & kTerrainOccupied) != 0) continue;
            const int type = cell->kind;
            if (type < 16 || type > 25) continue;
            const std::int32_t slot = battleObjects.Allocate();
            if (slot < 0) continue;
            CBattleObject& object = battleObjects.pool[static_cast<std::size_t>(slot)];
            // Terrain kinds 16 to 25 become object kinds 3 to 12. Kinds 16 to 23 also fill
            // structure slots 0 to 7; 24 and 25 take none.
            object.Setup(type - 13, static_cast<std::uint16_t>(x * kStepsPerCell + kStepsPerCell / 2),
                         static_cast<std::uint16_t>(z * kStepsPerCell + kStepsPerCell / 2));
            object.state = 0;
            object.scale = kBattleStructureScale;
            if (type <= 23) battleStructures[static_cast<std::size_t>(type - 16)] = &object;
            // To the centre of its footprint.
            const auto [w, d] = object.GetFootprint(object.kind);
            // The scan meets a patch at its lowest x and z, so the object moves by half its
            // footprint in whole cells. From cell 90, at step 2896, a width of 5 adds 64 and gives
            // 2960, the centre of cell 92.
            object.gridX = static_cast<std::uint16_t>((16 * w / kStepsPerCell) * kStepsPerCell + object.gridX);
            object.gridZ = static_cast<std::uint16_t>((16 * d / kStepsPerCell) * kStepsPerCell + object.gridZ);
            // Brings the matrix to the shifted position before SeatObject samples the ground
            // there.
            object.Place();
            // On the ground at its footprint's centre, as every other structure of the stage.
            SeatObject(object);
            SCellRect r = ObjectCellRect(object);
            ++r.x1;
            ++r.z1;
            r = ClampToTerrain(r, desc);
            for (std::int32_t cx = r.x0; cx < r.x1; ++cx) {
                for (std::int32_t cz = r.z0; cz < r.z1; ++cz) MarkTerrainCell(desc, cx, cz);
            }
        }
    }
}

int GetTerrainAttributeAt(std::int32_t x, std::int32_t z) {
    // The bounds are tested while the values are still signed; -1 stands for a square off the map
    // or without a terrain cell.
    if (x < 0 || z < 0 || x > kLandCellsX - 1 || z > kLandCellsZ - 1) return -1;
    const CTerrainCell* cell = GetStage().desc.Cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z));
    return cell != nullptr ? cell->fourth : -1;
}

// Gives null for an inactive place, for an index of 60 or more, and for a place with no object,
// whose index FillLandCells resets to -1.
CCityObject* CityObjectOfPlace(const CPlaceFunc* place) {
    if (place == nullptr || !place->IsActive() || place->GetIndex() >= kBoundCities) return nullptr;
    CStage& stage = GetStage();
    const std::int32_t i = place->mapObjectIndex;
    return i >= 0 && static_cast<std::uint32_t>(i) < stage.cityObjects.capacity ? &stage.cityObjects.pool[static_cast<std::size_t>(i)]
                                                                                 : nullptr;
}

// The same lookup for places 60 to 359, the range whose ids index the towns. The building returned
// may be out of use, since FillLandCells leaves its binding in place; a caller that cares has to
// check the flag.
CBuildingObject* BuildingObjectOfPlace(const CPlaceFunc* place) {
    if (place == nullptr || !place->IsActive() || place->GetIndex() < 60 || place->GetIndex() >= 360) return nullptr;
    CStage& stage = GetStage();
    const std::int32_t i = place->mapObjectIndex;
    return i >= 0 && static_cast<std::uint32_t>(i) < stage.buildingObjects.capacity
               ? &stage.buildingObjects.pool[static_cast<std::size_t>(i)]
               : nullptr;
}
