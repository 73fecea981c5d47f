// The battle area data's writer (war_area_writer.h).
#include "tools/databuild/war_area_writer.h"

#include <cstdlib>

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

}  // namespace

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
            const bool inner = x >= 24 && x < 72 && z >= 24 && z < 72;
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
    if (!args.empty()) {
        *error = "war_areas takes no arguments";
        return false;
    }
    const std::vector<std::uint8_t> pack = WriteWarAreas(MakeDemoWarAreas());
    bytes->assign(pack.begin(), pack.end());
    return true;
}

}  // namespace databuild
