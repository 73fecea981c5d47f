// The ground of a stage drawn from a few shapes: the source form of the land map's and the battle
// stages' grounds, and the grid it gives (heights, normals and axes, water, cell kinds and
// texture types, the coarse water map).
//
// Source form, one statement a line ('#' starts a comment); positions and lengths in cells,
// heights and water levels in height steps (33 world units on the land map, 50 on a battle map):
//   size <W> <H>                          the grid (1440 1120 or 256 256)
//   step <world units>                    one height step (33 or 50)
//   plain <height>                        the ground's height where no shape lies
//   hill <x> <z> <radius> <height>        a round hill rising by height at its middle
//   ridge <x0> <z0> <x1> <z1> <half width> <height>   a ridge along the line
//   plateau <x> <z> <radius> <height>     a flat-topped rise (a castle's hill)
//   coast <x0> <z0> <x1> <z1> <wobble>    the sea lies on the left of the line, walking from
//                                         its first end to its second with x to the east and z
//                                         to the south; the coast wanders by up to wobble cells
//   sea <level>                           the sea's water level
//   lake <x> <z> <radius> <level>         a lake, its bed dug below its level
//   river <width> <x> <z> <x> <z> ... [kind=<k>]   a river along the polyline, its bed dug one
//                                         step; its kind for the river drawing (0 by default):
//                                         0 and 1 two looks of running water, 2 a stream that
//                                         rises at its first point, 3 one that ends at its last.
//                                         Rivers whose ends lie on the same cell meet there
//   forest <x> <z> <radius>               forest cells
//   flat <radius>                         the ground flattened round every city of the map
//   kinds <name>=<kind> ...               the terrain kinds of the cells: plain, forest,
//                                         mountain, water, shore, city
//   textures <name>=<type> ...            the texture types: grass, earth, sand, rock, sea,
//                                         forest, snow
//   cells <kind> <x0> <z0> [<x1> <z1>]    cells of the given kind (0-255) over whatever the
//                                         shapes made: the one cell, or every cell from the
//                                         first corner to the second, both included. Later
//                                         statements paint over earlier ones. A battle stage
//                                         marks its camps (16-23), start places (16, 17) and
//                                         gate cells (26-29) with them
//   area <area> <x0> <z0> [<x1> <z1>]     the map area (0-6) of the cells, kept in their fourth
//                                         byte, whose field battles are fought on the area's
//                                         stages; once a source names an area, every cell it
//                                         leaves out is in none (255)
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/databuild/stage_files_writer.h"

namespace databuild {

struct GroundShape {
    std::string what;
    std::vector<double> v;
};

struct GroundSource {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double step = 33.0;
    double plain = 8.0;
    int seaLevel = 0;
    double flatRadius = 0.0;
    std::vector<GroundShape> shapes;
    std::vector<std::vector<std::pair<double, double>>> rivers;  // polylines in cells
    std::vector<double> riverWidths;
    std::vector<int> riverKinds;
    std::map<std::string, int> kinds;
    std::map<std::string, int> textures;
    struct CellPaint {
        int kind = 0;  // the kind, or the area of an area statement
        bool area = false;
        std::uint32_t x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    };
    std::vector<CellPaint> cellPaints;
};

// The source; false with the line and the reason in *error.
[[nodiscard]] bool ParseGroundSource(const std::string& text, GroundSource* source, std::string* error);

// The ground of a source with cities at the given cells (flattened round them), its rivers as
// world-unit polylines.
struct BuiltGround {
    GroundSection section;
    std::vector<bool> seaCells;  // x-major, the cells that lie in the sea
};
[[nodiscard]] BuiltGround BuildGround(const GroundSource& source, const std::vector<std::pair<double, double>>& cities);

// The height of a grid point in world units.
[[nodiscard]] float PointHeight(const GroundSection& ground, double step, std::uint32_t i, std::uint32_t j);

// The normals and axes of every point but the border ones (which stay flat), from the heights.
void ComputeNormals(GroundSection& ground, double step, double cellSize);

}  // namespace databuild
