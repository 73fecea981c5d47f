// The planner's coarse map of the battle field (see war_area_grid.h).
#include "battle/ai/war_area_grid.h"

#include <cstring>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "battle/war_field_grid.h"
#include "data/battle_stage.h"
#include "data/chikei.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "march/ground_height.h"

namespace {

// Bounds the stage id before it indexes the stage table.
constexpr int kAreaStageCount = 90;
// Larger than kWarAreaUnreachable, so one comparison with that limit rules out both.
constexpr int kAreaFarDistance = 2147483647;
// One count word and three pairs of offset and length: 4 + 3 x 8 bytes.
constexpr std::size_t kAreaPackIndexEnd = 28;

// Reads a little-endian word byte by byte, so the place needs no alignment.
std::uint32_t AreaWord(const std::uint8_t* bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

bool AreaIndexOk(int a) { return a >= 0 && a < kWarAreas; }

// The last `need` bytes of item k, or null when the item is smaller or leaves the image.
const std::uint8_t* AreaItemTail(const std::uint8_t* bytes, std::size_t size, int k, std::size_t need) {
    // The pairs follow the count word, so item 1 has its offset at byte 12 and its length at byte
    // 16. Both are held in 64 bits so that their sum cannot wrap before it is compared with the
    // size.
    const std::uint64_t at = AreaWord(bytes, 4 + 8 * static_cast<std::size_t>(k));
    const std::uint64_t length = AreaWord(bytes, 8 + 8 * static_cast<std::size_t>(k));
    if (length < need || at + length > size) return nullptr;
    // Whatever stands in front of the data is skipped: 1200 bytes wanted from an item of 1216
    // start at its byte 16.
    return bytes + at + length - need;
}

// An area is marked as soon as one of its cells has terrain 7 to 10. The cell table must be filled
// first, since it tells which area a cell belongs to.
void AreaMarkWallTerrain(CWarAreaGrid& grid) {
    grid.areaHasWallTerrain.fill(0);
    for (int x = 0; x < kWarAreaCells; ++x) {
        for (int z = 0; z < kWarAreaCells; ++z) {
            const CChikei* record = GetStageCell(x + kWarAreaFirstCell, z + kWarAreaFirstCell);
            const int kind = record != nullptr ? chikei_field::GetTerrainId(*record) : -1;
            // The byte is read as signed, so 0xFF becomes -1, no area, and the index check drops
            // it.
            const int area = static_cast<std::int8_t>(grid.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)][0]);
            if (kind >= 7 && kind <= 10 && AreaIndexOk(area)) grid.areaHasWallTerrain[static_cast<std::size_t>(area)] = 1;
        }
    }
}

}  // namespace

void CWarAreaGrid::Clear() {
    areas.fill(SWarArea{});
    for (auto& row : cells) {
        for (auto& cell : row) cell = {0xFF, 0, 0, 0};
    }
    for (auto& row : zoneLinks) row.fill(0);
    areaHasWallTerrain.fill(0);
    for (auto& order : areaOrder) order.fill(-1);
    loaded = 0;
}

// Kinds 15 and 16 share entry 283, and the last two kinds are crossed: 28 takes 294 and 27 takes
// 295.
int GetWarAreaEntry(int stageKind) {
    if (stageKind >= 0 && stageKind <= 15) return 268 + stageKind;
    if (stageKind >= 16 && stageKind <= 26) return 267 + stageKind;
    if (stageKind == 27) return 295;
    if (stageKind == 28) return 294;
    return 268;
}

// The three items are all located before the first copy, so an image that fails leaves the grid
// cleared and unloaded, never half filled.
bool ReadWarAreaImage(CWarAreaGrid& grid, const std::uint8_t* bytes, std::size_t size) {
    grid.Clear();
    if (bytes == nullptr || size < kAreaPackIndexEnd || !CheckPackImage(bytes, size) || AreaWord(bytes, 0) < 3) return false;
    const std::uint8_t* areas = AreaItemTail(bytes, size, 0, CWarAreaGrid::kAreaBytes);
    const std::uint8_t* cells = AreaItemTail(bytes, size, 1, CWarAreaGrid::kCellBytes);
    const std::uint8_t* links = AreaItemTail(bytes, size, 2, CWarAreaGrid::kLinkBytes);
    if (areas == nullptr || cells == nullptr || links == nullptr) return false;
    // The bytes go straight into the structs, so the packed 60-byte layout of SWarArea has to
    // match the data exactly.
    std::memcpy(grid.areas.data(), areas, CWarAreaGrid::kAreaBytes);
    std::memcpy(grid.cells.data(), cells, CWarAreaGrid::kCellBytes);
    std::memcpy(grid.zoneLinks.data(), links, CWarAreaGrid::kLinkBytes);
    grid.loaded = 1;
    return true;
}

bool CWarAreaGrid::Load(int stageId) {
    const int kind = stageId >= 0 && stageId < kAreaStageCount
                         ? battle_stage_field::GetKind(GetGameData().battleStages[static_cast<std::size_t>(stageId)])
                         : -1;
    // A stage id out of range gives kind -1, which falls to entry 268.
    const int entry = GetWarAreaEntry(kind);
    const std::uint32_t size = GetArchiveEntrySize(entry);
    void* data = size != 0 ? LoadArchiveEntry(entry, nullptr, 0, 0) : nullptr;
    bool ok = false;
    if (data != nullptr) {
        ok = ReadWarAreaImage(*this, static_cast<const std::uint8_t*>(data), size);
        // The grid holds its own copy by now, so the block can go whether or not the read
        // succeeded.
        GameHeapFree(data);
    } else {
        Clear();
    }
    // This also runs after a failed load; no cell has an area then, so it only clears the marks.
    AreaMarkWallTerrain(*this);
    return ok;
}

// Picks the nearest remaining area again and again for each side. It needs the loaded distances,
// so it belongs after Load.
void CWarAreaGrid::BuildAreaOrders() {
    for (int side = 0; side < 2; ++side) {
        std::array<int, kWarAreas> key{};
        // If the start is unknown or lies in no area, these keys stay and the side's whole order
        // becomes -1.
        key.fill(kAreaFarDistance);
        SWarVec4 start;
        if (FindSideStartPoint(side, &start)) {
            const int e = GetPositionArea(start.x, start.z);
            if (AreaIndexOk(e)) {
                for (int i = 0; i < kWarAreas; ++i) key[static_cast<std::size_t>(i)] = areas[static_cast<std::size_t>(e)].distance[static_cast<std::size_t>(i)];
            }
        }
        std::array<std::int16_t, kWarAreas>& order = areaOrder[static_cast<std::size_t>(side)];
        for (int n = 0; n < kWarAreas; ++n) {
            int best = -1;
            for (int i = 0; i < kWarAreas; ++i) {
                const int k = key[static_cast<std::size_t>(i)];
                // The strict comparison gives equal distances to the lower area index.
                if (k < kWarAreaUnreachable && (best < 0 || k < key[static_cast<std::size_t>(best)])) best = i;
            }
            // Once no reachable area is left the rest is filled with -1: keys 40, 0 and 32767 give
            // the order 1, 0, -1.
            order[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(best);
            if (best >= 0) key[static_cast<std::size_t>(best)] = kWarAreaUnreachable;
        }
    }
}

// Stage cells 80-175 map to 0-95. Outside them the answer is -1, the same as for a cell without an
// area.
int CWarAreaGrid::GetCellAreaAt(int cx, int cz) const {
    const int x = cx - kWarAreaFirstCell;
    const int z = cz - kWarAreaFirstCell;
    if (x < 0 || z < 0 || x >= kWarAreaCells || z >= kWarAreaCells) return -1;
    return static_cast<std::int8_t>(cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)][0]);
}

// The cell index is split into x and z first, as the table here is not laid out like the stage
// grid.
int CWarAreaGrid::GetCellArea(int cellIndex) const {
    const SWarCellXZ c = CellIndexToCell(cellIndex);
    return GetCellAreaAt(c.x, c.z);
}

int CWarAreaGrid::GetPositionArea(float x, float z) const { return GetCellArea(WorldToCellIndex(x, z)); }

int CWarAreaGrid::GetPositionZone(float x, float z) const {
    const int area = GetPositionArea(x, z);
    return AreaIndexOk(area) ? areas[static_cast<std::size_t>(area)].zone : -1;
}

int CWarAreaGrid::GetAreaZone(int area) const { return AreaIndexOk(area) ? areas[static_cast<std::size_t>(area)].zone : -1; }

int CWarAreaGrid::GetAreaAnchorCell(int area) const {
    if (!AreaIndexOk(area)) return -1;
    const SWarArea& a = areas[static_cast<std::size_t>(area)];
    return CellIndexOf(a.cellX, a.cellZ);
}

// Bit b of area a's mask decides, so a mask of 6 names areas 1 and 2. Only a's side is looked at.
bool CWarAreaGrid::AreAreasAdjacent(int a, int b) const {
    return AreaIndexOk(a) && AreaIndexOk(b) && ((areas[static_cast<std::size_t>(a)].neighbours >> b) & 1u) != 0;
}

bool CWarAreaGrid::ZoneHasArea(int zone) const {
    if (zone < 0 || zone >= kWarZones) return false;
    for (const SWarArea& a : areas) {
        if (a.zone == zone) return true;
    }
    return false;
}

// Link values other than 1 and 2 count as no link; the row is a's.
bool CWarAreaGrid::AreZonesLinked(int a, int b) const {
    if (a < 0 || b < 0 || a >= kWarZones || b >= kWarZones) return false;
    const int link = zoneLinks[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    return link == 1 || link == 2;
}

// An invalid area gives the far distance, so a search for the smallest value passes over it.
int CWarAreaGrid::GetAreaDistance(int a, int b) const {
    if (!AreaIndexOk(a) || !AreaIndexOk(b)) return kAreaFarDistance;
    return areas[static_cast<std::size_t>(a)].distance[static_cast<std::size_t>(b)];
}

// Byte 0 comes back unsigned here: a cell without an area reads 255, where GetCellAreaAt gives -1.
int CWarAreaGrid::GetCellByte(int cx, int cz, int k) const {
    const int x = cx - kWarAreaFirstCell;
    const int z = cz - kWarAreaFirstCell;
    if (x < 0 || z < 0 || x >= kWarAreaCells || z >= kWarAreaCells || k < 0 || k > 3) return 0;
    return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(z)][static_cast<std::size_t>(k)];
}
