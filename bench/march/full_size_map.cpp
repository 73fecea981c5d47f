// The node files the march benchmarks load: a source of the demo's node-file syntax, built into
// the stage's node file image and read by the stage's own reader.
#include "bench/march/full_size_map.h"

#include <cstdint>

#include "data/city.h"
#include "stage/core/node_file.h"
#include "tools/databuild/node_file_writer.h"

// Turns generated text into the stage's road graph: a source string is parsed, packed into a node
// file image and given to the stage's reader, then the places are bound. FullSizeMapSource writes
// such a string for a grid of targets joined by roads. LinkGridNeighbours reads none of it and
// works from city ids alone.
bool LoadNodeSource(const std::string& source) {
    databuild::NodeFile file;
    std::string error;
    if (!databuild::ParseNodeSource(source, &file, &error)) return false;
    const std::string bytes = databuild::NodeFileImage(file);
    bool read = false;
    if (!ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &read)) {
        return false;
    }
    BindStagePlaces();
    return read;
}

// A grid of 23 x 20 target nodes 20000 apart, each road with two or three road points.
std::string FullSizeMapSource() {
    constexpr int kColumns = 23;
    constexpr int kRows = 20;
    std::string nodes;
    std::string roads;
    int points = 0;
    int road = 0;
    auto id = [](int c, int r) { return r * kColumns + c; };
    auto add = [&](int a, int ax, int az, int b, int bx, int bz) {
        // The grid has 22 * 20 + 23 * 19 = 877 roads. Two points each make 1754, so the first 246
        // roads take a third: 246 * 3 + 631 * 2 = 2000. Another grid size needs its own road count
        // here.
        const int count = road++ < 2000 - 2 * 877 ? 3 : 2;
        std::string line = "road " + std::to_string(a);
        for (int p = 1; p <= count; ++p) {
            const std::string name = "p" + std::to_string(points++);
            // The points split the road evenly: three on a road of 20000 lie at 5000, 10000 and
            // 15000.
            nodes += "point " + name + " " + std::to_string(ax + (bx - ax) * p / (count + 1)) + " " +
                     std::to_string(az + (bz - az) * p / (count + 1)) + "\n";
            line += " " + name;
        }
        roads += line + " " + std::to_string(b) + "\n";
    };
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            nodes += "target " + std::to_string(id(c, r)) + " " + std::to_string(10000 + 20000 * c) + " " +
                     std::to_string(10000 + 20000 * r + (c % 3) * 700) + "\n";
        }
    }
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const int x = 10000 + 20000 * c;
            const int z = 10000 + 20000 * r + (c % 3) * 700;
            if (c + 1 < kColumns) add(id(c, r), x, z, id(c + 1, r), x + 20000, 10000 + 20000 * r + ((c + 1) % 3) * 700);
            if (r + 1 < kRows) add(id(c, r), x, z, id(c, r + 1), x, z + 20000);
        }
    }
    return nodes + roads;
}

void LinkGridNeighbours(CCity& city, int columns) {
    const int c = city.id;
    int slot = 0;
    for (const int n : {c - 1, c + 1, c - columns, c + columns}) {
        // With 23 columns, city 22 has no east neighbour, as 23 is in the next row. For city 0, -1
        // / 23 truncates to row 0, so only n < 0 rejects it.
        const bool sameRow = n / columns == c / columns;
        if (n < 0 || n >= CCity::kCount || ((n == c - 1 || n == c + 1) && !sameRow)) continue;
        city.neighbourCityId[static_cast<std::size_t>(slot++)] = static_cast<std::uint8_t>(n);
    }
}
