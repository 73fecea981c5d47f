// The demo's small stage height grid (demo/stage/height_grid.txt, 24 x 16 cells): its ground file
// built by the data builder, read by the stage's ground reader into arrays of its own and made
// the stage's grid at the land map's height scale. At the end the stage's grid is back to the
// land map's constants without arrays.
//
// For tests and benchmarks that link the game and the data builder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "stage/core/stage_file.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/demo_entries.h"

namespace zorel::test {

class DemoHeightGrid {
public:
    static constexpr std::uint32_t kCellsX = 24;
    static constexpr std::uint32_t kCellsZ = 16;

    DemoHeightGrid()
        : cells_(kCellsX * kCellsZ), points_((kCellsX + 1) * (kCellsZ + 1)), coarse_((kCellsX / 4) * (kCellsZ / 4)) {
        if (!databuild::BuildDemoEntry("height_grid", DemoFolder(), {"stage/height_grid.txt"}, &bytes_, &error_)) {
            return;
        }
        CStageFile file;
        if (!file.OpenBytes(reinterpret_cast<const std::uint8_t*>(bytes_.data()),
                            static_cast<std::uint32_t>(bytes_.size())) ||
            !file.header.Is("CGTS", "0010")) {
            error_ = "no ground file";
            return;
        }
        if (!ReadGroundGrid(file.archive, kCellsX, kCellsZ, cells_.data(), points_.data(), coarse_.data())) {
            error_ = "the ground reader refused the grid";
            return;
        }
        TerrainHeightScale() = kLandHeightScale;
        CStageDesc& desc = GetStageDesc();
        desc.Init();
        desc.Setup({kCellsX, kCellsZ, cells_.data(), points_.data(), coarse_.data(), nullptr, nullptr, false});
        loaded_ = true;
    }
    ~DemoHeightGrid() { GetStageDesc().Init(); }
    DemoHeightGrid(const DemoHeightGrid&) = delete;
    DemoHeightGrid& operator=(const DemoHeightGrid&) = delete;

    [[nodiscard]] bool Loaded() const { return loaded_; }
    [[nodiscard]] const std::string& Error() const { return error_; }
    [[nodiscard]] std::uint8_t Height(std::uint32_t i, std::uint32_t j) const { return points_[i * (kCellsZ + 1) + j].height; }

private:
    std::string bytes_;
    std::string error_;
    std::vector<CTerrainCell> cells_;
    std::vector<CGrid> points_;
    std::vector<std::uint8_t> coarse_;
    bool loaded_ = false;
};

}  // namespace zorel::test
