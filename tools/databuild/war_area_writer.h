// The battle area data: a pack of three items whose last bytes the area grid takes: 20 area
// records of 60 bytes (item 0), the 96 x 96 central cells of 4 bytes each, x-major (item 1), and
// the zone links, 5 rows of 8 signed bytes (item 2). Little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace databuild {

struct WarAreaSource {
    struct Area {
        int zone = -1;
        int zoneFlags = 0;
        int gatePart = -1;
        int cellX = 0;
        int cellZ = 0;
        int advanceFlags = 0;
        std::uint32_t nearAreas = 0;
        std::uint32_t neighbours = 0;
        std::array<int, 20> distance{};
    };
    std::array<Area, 20> areas{};
    // [x][z] of the central cells: the 4 bytes of each.
    std::vector<std::array<std::uint8_t, 4>> cells = std::vector<std::array<std::uint8_t, 4>>(96 * 96, {0xFF, 0, 0, 0});
    std::array<std::array<std::int8_t, 8>, 5> zoneLinks{};
};

// The demo's areas: a 4 x 5 layout of areas over the central cells, the rows the five zones, each
// area joined to the areas beside it and its distances counted in steps between them; the inner
// half of the cells carries the central-area mark (byte 2).
[[nodiscard]] WarAreaSource MakeDemoWarAreas();
// The castle stage's areas (demo/stage/battle_castle.txt): zone 0 the field around the walls, with
// the ramp ground and, between it and the wall, two strips linked to the gate's two parts; zone 1
// the court inside the wall, where the gate cells are; zone 2 the keep with the defenders' main
// camp. The zones adjoin with link 2, so the wall holds until the attackers break in.
[[nodiscard]] WarAreaSource MakeCastleWarAreas();
// The pack; each item begins with lead bytes of zero.
[[nodiscard]] std::vector<std::uint8_t> WriteWarAreas(const WarAreaSource& source, std::uint32_t lead = 8);

// The archive entry kind "war_areas": the demo's areas, or with the argument "castle" the castle's.
[[nodiscard]] bool BuildWarAreasEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* bytes, std::string* error);

}  // namespace databuild
