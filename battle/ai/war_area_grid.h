// The planner's coarse map of the battle field: each cell of the central 96 x 96 (cells 80-175 on
// both axes) belongs to one of up to 20 areas, each area to one of five zones. Areas carry their
// anchor cell, zone, flags, adjacency masks and area-to-area distances; zones a link table. The
// data is an archive entry of the stage's kind (a pack of three items whose last bytes are taken);
// at battle start the areas of each side are ordered by their distance from its start.
//
// Area cells are indexed [x - 80][z - 80]; the cell index of orders is x + z x the stage grid's
// width, turned into the two in GetCellArea.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kWarAreas = 20;
inline constexpr int kWarZones = 5;
inline constexpr int kWarAreaFirstCell = 80;
inline constexpr int kWarAreaCells = 96;
inline constexpr int kWarAreaUnreachable = 32767;

#pragma pack(push, 1)
struct SWarArea {
    std::uint8_t reserved0 = 0;
    std::int8_t zone = -1;
    std::uint8_t zoneFlags = 0;
    std::int8_t gatePart = -1;
    std::int16_t cellX = 0;
    std::int16_t cellZ = 0;
    std::uint8_t advanceFlags = 0;
    std::array<std::uint8_t, 3> reserved9{};
    std::uint32_t nearAreas = 0;
    std::uint32_t neighbours = 0;
    std::array<std::int16_t, kWarAreas> distance{};
};
#pragma pack(pop)
static_assert(sizeof(SWarArea) == 60);

class CWarAreaGrid {
public:
    static constexpr std::size_t kAreaBytes = sizeof(SWarArea) * kWarAreas;
    static constexpr std::size_t kCellBytes = static_cast<std::size_t>(kWarAreaCells) * kWarAreaCells * 4;
    static constexpr std::size_t kLinkBytes = kWarZones * 8;

    CWarAreaGrid() { Clear(); }
    // No areas: every cell of none, no zone links, the orders empty.
    void Clear();
    // The area data of the battle stage's kind, then the areas that hold wall terrain; false (the
    // areas cleared) when the entry is missing or does not hold the three items.
    bool Load(int stageId);
    // The areas of each side by rising distance from its start.
    void BuildAreaOrders();

    [[nodiscard]] int GetCellArea(int cellIndex) const;
    [[nodiscard]] int GetCellAreaAt(int cx, int cz) const;
    [[nodiscard]] int GetPositionArea(float x, float z) const;
    [[nodiscard]] int GetPositionZone(float x, float z) const;
    [[nodiscard]] int GetAreaZone(int area) const;
    [[nodiscard]] int GetAreaAnchorCell(int area) const;
    [[nodiscard]] bool AreAreasAdjacent(int a, int b) const;
    [[nodiscard]] bool ZoneHasArea(int zone) const;
    [[nodiscard]] bool AreZonesLinked(int a, int b) const;
    [[nodiscard]] int GetAreaDistance(int a, int b) const;
    // Byte k (0-3) of the central cell (cx, cz); 0 outside the central cells.
    [[nodiscard]] int GetCellByte(int cx, int cz, int k) const;

    std::array<SWarArea, kWarAreas> areas{};
    std::array<std::array<std::array<std::uint8_t, 4>, kWarAreaCells>, kWarAreaCells> cells{};
    std::array<std::array<std::int8_t, 8>, kWarZones> zoneLinks{};
    std::array<std::uint8_t, kWarAreas> areaHasWallTerrain{};
    std::array<std::array<std::int16_t, kWarAreas>, 2> areaOrder{};
    std::uint8_t loaded = 0;
};

// The area data's entry of a stage kind: 268 + k for 0-15, 267 + k for 16-26, 295 for 27, 294
// for 28, 268 otherwise.
[[nodiscard]] int GetWarAreaEntry(int stageKind);
// The three items from the image of an area-data entry; false (the areas cleared) when it does
// not hold them.
bool ReadWarAreaImage(CWarAreaGrid& grid, const std::uint8_t* bytes, std::size_t size);
