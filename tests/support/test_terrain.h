// A terrain grid of the test's own, made the stage's grid: cellsX x cellsZ cells of 250 units from
// the origin, every grid point at one height byte, no water, the land map's height scale. At the
// end the stage's grid is back to the land map's constants without arrays, and the scale to 330.
//
// For tests that link the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stage/terrain/stage_desc.h"

namespace zorel::test {

class TestTerrain {
public:
    TestTerrain(std::uint32_t cellsX, std::uint32_t cellsZ, std::uint8_t height = 0, bool battle = false)
        : cells_(static_cast<std::size_t>(cellsX) * cellsZ),
          points_(static_cast<std::size_t>(cellsX + 1) * (cellsZ + 1)),
          coarse_(static_cast<std::size_t>(cellsX / 4) * (cellsZ / 4)) {
        for (CGrid& p : points_) p.height = height;
        TerrainHeightScale() = battle ? kBattleHeightScale : kLandHeightScale;
        CStageDesc& desc = GetStageDesc();
        desc.Init();
        desc.Setup({cellsX, cellsZ, cells_.data(), points_.data(), coarse_.empty() ? nullptr : coarse_.data(), nullptr,
                    nullptr, battle});
    }
    ~TestTerrain() {
        GetStageDesc().Init();
        TerrainHeightScale() = kLandHeightScale;
    }
    TestTerrain(const TestTerrain&) = delete;
    TestTerrain& operator=(const TestTerrain&) = delete;

    [[nodiscard]] CStageDesc& Desc() { return GetStageDesc(); }
    [[nodiscard]] CTerrainCell& Cell(std::uint32_t x, std::uint32_t z) { return *Desc().Cell(x, z); }
    [[nodiscard]] CGrid& Point(std::uint32_t i, std::uint32_t j) { return *Desc().Point(i, j); }
    // The coarse water byte of the 4 x 4-cell square (qx, qz).
    [[nodiscard]] std::uint8_t& Coarse(std::uint32_t qx, std::uint32_t qz) {
        return coarse_[static_cast<std::size_t>(qx) * (Desc().cellsZ / 4) + qz];
    }

private:
    std::vector<CTerrainCell> cells_;
    std::vector<CGrid> points_;
    std::vector<std::uint8_t> coarse_;
};

}  // namespace zorel::test
