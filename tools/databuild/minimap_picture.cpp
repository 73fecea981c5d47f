/*
 * Turns the demo land into pixels in three passes over one sprite rectangle: ground colours, then
 * road lines, then the border. Later passes overwrite earlier ones, so their order decides what
 * shows. The passes share one mapping between pixels and ground cells: the ground pass goes from
 * pixel to cell, the road pass from node position back to pixel. Writes go through one clipping
 * helper, which keeps them inside the sprite's rectangle.
 */
#include "tools/databuild/minimap_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace databuild {
namespace {

constexpr double kPictureFirstColumn = 128.0;
constexpr double kPictureFirstRow = 130.0;
constexpr double kPictureColumns = 1184.0;
constexpr double kPictureRows = 860.0;
// Node units to cells.
constexpr double kPictureNodeUnitsPerCell = 512.0;

constexpr std::uint32_t kPictureWater = 0xFF1E4E90u;
constexpr std::uint32_t kPicturePlain = 0xFF4E7A30u;
constexpr std::uint32_t kPictureForest = 0xFF2E5A22u;
constexpr std::uint32_t kPictureMountain = 0xFF6A5232u;
constexpr std::uint32_t kPictureRoad = 0xFFA88850u;
constexpr std::uint32_t kPictureRim = 0xFF201810u;

// Gives -1 for a name the land's table of kinds lacks, so a land without, say, forest is still
// painted.
int KindOf(const DemoLand& land, const char* name) {
    const auto found = land.source.kinds.find(name);
    return found != land.source.kinds.end() ? found->second : -1;
}

}  // namespace

void PaintMinimapPicture(const DemoLand& land, const AtlasRow& row, std::vector<std::uint32_t>& pixels,
                         std::uint32_t stride) {
    const GroundSection& g = land.ground.section;
    // An empty sprite would make the divisions below divide by zero, and an empty ground would
    // make the upper clamp bound meaningless.
    if (row.width == 0 || row.height == 0 || g.width == 0 || g.height == 0) return;
    const int water = KindOf(land, "water");
    const int forest = KindOf(land, "forest");
    const int mountain = KindOf(land, "mountain");
    // Ground cells per pixel. A sprite 592 wide gives 1184 / 592 = 2 cells for one pixel column.
    const double perX = kPictureColumns / row.width;
    const double perZ = kPictureRows / row.height;
    // Takes coordinates relative to the sprite and drops those outside it. Road nodes may lie
    // beyond the shown part of the ground, and without the test their lines would run into
    // neighbouring sprites.
    const auto put = [&](int px, int py, std::uint32_t colour) {
        if (px < 0 || py < 0 || px >= row.width || py >= row.height) return;
        pixels[static_cast<std::size_t>(row.y + py) * stride + row.x + static_cast<std::uint32_t>(px)] = colour;
    };
    for (int py = 0; py < row.height; ++py) {
        for (int px = 0; px < row.width; ++px) {
            // Samples the cell under the pixel's centre, hence the 0.5: at 2 cells per pixel,
            // pixel 0 reads column 128 + 1 = 129. The clamp keeps the index valid on a ground
            // smaller than the shown window.
            const auto cx = static_cast<std::uint32_t>(
                std::clamp(kPictureFirstColumn + (px + 0.5) * perX, 0.0, static_cast<double>(g.width - 1)));
            const auto cz = static_cast<std::uint32_t>(
                std::clamp(kPictureFirstRow + (py + 0.5) * perZ, 0.0, static_cast<double>(g.height - 1)));
            // Cells are stored column by column, so the column is multiplied by the height.
            const std::size_t at = static_cast<std::size_t>(cx) * g.height + cz;
            const int kind = g.cells[at].kind;
            std::uint32_t colour = kPicturePlain;
            // The sea flag is tested first and wins over whatever kind the cell has.
            if (land.ground.seaCells[at] || kind == water) {
                colour = kPictureWater;
            } else if (kind == mountain) {
                colour = kPictureMountain;
            } else if (kind == forest) {
                colour = kPictureForest;
            }
            put(px, py, colour);
        }
    }
    // The roads: a line between each two neighbouring nodes of a road.
    const auto nodeAt = [&land](std::uint16_t element, double* x, double* y) {
        // Road elements number the targets first and the points after them: with 10 targets,
        // element 12 is point 2. A number past both lists makes the lookup fail, and the road's
        // segments touching it are skipped.
        const std::size_t targets = land.graph.targets.size();
        const NodeFileNode* n = nullptr;
        if (element < targets) {
            n = &land.graph.targets[element];
        } else if (element - targets < land.graph.points.size()) {
            n = &land.graph.points[element - targets];
        }
        if (n == nullptr) return false;
        *x = n->x / kPictureNodeUnitsPerCell;
        *y = n->z / kPictureNodeUnitsPerCell;
        return true;
    };
    for (const NodeFileRoad& road : land.graph.roads) {
        for (std::size_t i = 1; i < road.elements.size(); ++i) {
            double x0 = 0.0, z0 = 0.0, x1 = 0.0, z1 = 0.0;
            if (!nodeAt(road.elements[i - 1], &x0, &z0) || !nodeAt(road.elements[i], &x1, &z1)) continue;
            const double ax = (x0 - kPictureFirstColumn) / perX;
            const double ay = (z0 - kPictureFirstRow) / perZ;
            const double bx = (x1 - kPictureFirstColumn) / perX;
            const double by = (z1 - kPictureFirstRow) / perZ;
            // One step for each pixel of the longer axis, so the line has no gaps: a run of 4.5 by
            // 3 pixels takes 5 steps. The minimum of 1 keeps the division by steps valid when both
            // nodes coincide.
            const int steps = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))));
            for (int s = 0; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                put(static_cast<int>(ax + (bx - ax) * t), static_cast<int>(ay + (by - ay) * t), kPictureRoad);
            }
        }
    }
    // Drawn last so that roads reaching the edge do not break the border.
    for (int px = 0; px < row.width; ++px) {
        put(px, 0, kPictureRim);
        put(px, row.height - 1, kPictureRim);
    }
    for (int py = 0; py < row.height; ++py) {
        put(0, py, kPictureRim);
        put(row.width - 1, py, kPictureRim);
    }
}

}  // namespace databuild
