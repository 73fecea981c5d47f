// The battle area data's writer (war_area_writer.h).
#include "tools/databuild/war_area_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>

#include "tools/databuild/command_pack_writer.h"

namespace databuild {

namespace {

constexpr int kAreaColumns = 4;
constexpr int kAreaRows = 5;
constexpr int kAreaCells = 96;
constexpr int kAreaFirst = 80;

void AreaPut16(std::vector<std::uint8_t>& out, int v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void AreaPut32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}

// The inner half of the central cells carries the central-area mark (byte 2).
bool CentralCell(int x, int z) {
    const int cx = x - kAreaFirst;
    const int cz = z - kAreaFirst;
    return cx >= 24 && cx < 72 && cz >= 24 && cz < 72;
}

// A piece of an area of the castle: the area, its cells x0..x1, z0..z1 (inclusive), the area's
// zone and gate part. An area is the union of its pieces; its anchor is the middle of its first.
struct CastleArea {
    int area, x0, x1, z0, z1, zone, gatePart;
};

// The field around the walls (zone 0): north of the ramp ground; the ramp ground, whose two ramp
// cells (z 107, x 112 and 144) reach the moat three cells on; the strip of the moat before the
// northern wall that each of the gate's two parts faces (part 0 at x 121-123, part 1 at x 133-135,
// z 112), with the open ground north of it between the ramp columns, where the besiegers' engines
// stand before the gate; and west, east and south of the walls. Inside the walls (x 98-158,
// z 112-164) the court (zone 1) and the keep (zone 2).
constexpr CastleArea kCastleAreas[] = {
    {0, 80, 111, 80, 99, 0, -1},     {1, 112, 143, 80, 99, 0, -1},    {2, 144, 175, 80, 99, 0, -1},
    {3, 80, 107, 100, 108, 0, -1},   {4, 108, 112, 100, 108, 0, -1},  {5, 144, 148, 100, 108, 0, -1},
    {6, 149, 175, 100, 108, 0, -1},  {7, 80, 127, 109, 111, 0, 0},    {7, 113, 127, 100, 108, 0, 0},
    {8, 128, 175, 109, 111, 0, 1},   {8, 128, 143, 100, 108, 0, 1},   {9, 80, 97, 112, 175, 0, -1},
    {10, 159, 175, 112, 175, 0, -1}, {11, 98, 158, 165, 175, 0, -1},  {12, 98, 127, 112, 135, 1, -1},
    {13, 128, 158, 112, 135, 1, -1}, {14, 98, 158, 136, 164, 2, -1},
};
constexpr int kCastleAreaCount = 15;
constexpr int kCastleZones = 3;

}  // namespace

WarAreaSource MakeCastleWarAreas() {
    WarAreaSource s;
    const int n = kCastleAreaCount;
    std::array<bool, 20> anchored{};
    for (const CastleArea& c : kCastleAreas) {
        WarAreaSource::Area& area = s.areas[static_cast<std::size_t>(c.area)];
        area.zone = c.zone;
        area.zoneFlags = 1 << c.zone;
        area.gatePart = c.gatePart;
        if (!anchored[static_cast<std::size_t>(c.area)]) {
            anchored[static_cast<std::size_t>(c.area)] = true;
            area.cellX = (c.x0 + c.x1) / 2;
            area.cellZ = (c.z0 + c.z1) / 2;
        }
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z)
                s.cells[static_cast<std::size_t>((x - kAreaFirst) * kAreaCells + (z - kAreaFirst))] = {static_cast<std::uint8_t>(c.area), 0,
                                                                                                         static_cast<std::uint8_t>(CentralCell(x, z) ? 1 : 0), 0};
    }
    // Areas whose cells touch side by side adjoin; the distances are steps between adjoining areas.
    auto at = [&](int x, int z) { return static_cast<int>(s.cells[static_cast<std::size_t>(x * kAreaCells + z)][0]); };
    for (int x = 0; x < kAreaCells; ++x) {
        for (int z = 0; z < kAreaCells; ++z) {
            const int a = at(x, z);
            const int right = x + 1 < kAreaCells ? at(x + 1, z) : a;
            const int up = z + 1 < kAreaCells ? at(x, z + 1) : a;
            for (const int b : {right, up}) {
                if (b == a) continue;
                s.areas[static_cast<std::size_t>(a)].neighbours |= 1u << b;
                s.areas[static_cast<std::size_t>(b)].neighbours |= 1u << a;
            }
        }
    }
    for (int a = 0; a < 20; ++a) {
        WarAreaSource::Area& area = s.areas[static_cast<std::size_t>(a)];
        area.distance.fill(32767);
        if (a >= n) continue;
        area.nearAreas = area.neighbours | (1u << a);
        area.distance[static_cast<std::size_t>(a)] = 0;
        std::deque<int> open{a};
        while (!open.empty()) {
            const int b = open.front();
            open.pop_front();
            for (int c = 0; c < n; ++c) {
                if (((s.areas[static_cast<std::size_t>(b)].neighbours >> c) & 1u) == 0 || area.distance[static_cast<std::size_t>(c)] != 32767) continue;
                area.distance[static_cast<std::size_t>(c)] = area.distance[static_cast<std::size_t>(b)] + 1;
                open.push_back(c);
            }
        }
    }
    for (int z = 0; z + 1 < kCastleZones; ++z) {
        s.zoneLinks[static_cast<std::size_t>(z)][static_cast<std::size_t>(z + 1)] = 2;
        s.zoneLinks[static_cast<std::size_t>(z + 1)][static_cast<std::size_t>(z)] = 2;
    }
    return s;
}

WarAreaSource MakeDemoWarAreas() {
    WarAreaSource s;
    for (int a = 0; a < 20; ++a) {
        WarAreaSource::Area& area = s.areas[static_cast<std::size_t>(a)];
        const int col = a % kAreaColumns;
        const int row = a / kAreaColumns;
        area.zone = row;
        area.zoneFlags = 1 << row;
        area.cellX = kAreaFirst + col * 24 + 12;
        area.cellZ = kAreaFirst + row * 19 + 9;
        area.advanceFlags = row == 2 ? 1 : 0;
        for (int b = 0; b < 20; ++b) {
            const int steps = std::abs(b % kAreaColumns - col) + std::abs(b / kAreaColumns - row);
            area.distance[static_cast<std::size_t>(b)] = steps;
            if (steps == 1) area.neighbours |= 1u << b;
            if (steps <= 1) area.nearAreas |= 1u << b;
        }
    }
    for (int x = 0; x < kAreaCells; ++x) {
        for (int z = 0; z < kAreaCells; ++z) {
            const int area = (x / 24) + std::min(z / 19, kAreaRows - 1) * kAreaColumns;
            const bool inner = CentralCell(x + kAreaFirst, z + kAreaFirst);
            s.cells[static_cast<std::size_t>(x * kAreaCells + z)] = {static_cast<std::uint8_t>(area), 0,
                                                                     static_cast<std::uint8_t>(inner ? 1 : 0), 0};
        }
    }
    for (int i = 0; i < kAreaRows; ++i) {
        for (int j = 0; j < kAreaRows; ++j) s.zoneLinks[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = std::abs(i - j) == 1 ? 1 : 0;
    }
    return s;
}

std::vector<std::uint8_t> WriteWarAreas(const WarAreaSource& source, std::uint32_t lead) {
    std::vector<std::uint8_t> areas(lead, 0);
    for (const WarAreaSource::Area& a : source.areas) {
        areas.push_back(0);
        areas.push_back(static_cast<std::uint8_t>(a.zone));
        areas.push_back(static_cast<std::uint8_t>(a.zoneFlags));
        areas.push_back(static_cast<std::uint8_t>(a.gatePart));
        AreaPut16(areas, a.cellX);
        AreaPut16(areas, a.cellZ);
        areas.push_back(static_cast<std::uint8_t>(a.advanceFlags));
        areas.insert(areas.end(), 3, 0);
        AreaPut32(areas, a.nearAreas);
        AreaPut32(areas, a.neighbours);
        for (const int d : a.distance) AreaPut16(areas, d);
    }
    std::vector<std::uint8_t> cells(lead, 0);
    for (const auto& c : source.cells) cells.insert(cells.end(), c.begin(), c.end());
    std::vector<std::uint8_t> links(lead, 0);
    for (const auto& row : source.zoneLinks) {
        for (const std::int8_t v : row) links.push_back(static_cast<std::uint8_t>(v));
    }
    return WriteCommandPackItems({areas, cells, links});
}

bool BuildWarAreasEntry(const std::string& /*demoFolder*/, const std::vector<std::string>& args, std::string* bytes,
                        std::string* error) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "castle")) {
        *error = "war_areas takes no argument or \"castle\"";
        return false;
    }
    const std::vector<std::uint8_t> pack = WriteWarAreas(args.empty() ? MakeDemoWarAreas() : MakeCastleWarAreas());
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild
