// A small stage height grid read from memory as the stage's ground reader reads it (24 x 16
// cells, the picking tests' size), then walked by the terrain pick: rays from the input's words
// over the grid either miss or meet it inside its rectangle between its lowest and highest
// heights (the ground's: its coarse cells' too). A refused grid leaves the arrays as they were,
// and the game heap ends as it began.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/archive.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "render/picking.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr std::uint32_t kCellsX = 24;
constexpr std::uint32_t kCellsZ = 16;
constexpr std::uint64_t kSection =
    8 + std::uint64_t{kCellsX + 1} * (kCellsZ + 1) * 8 + kCellsX * kCellsZ * 4 + (kCellsX / 4) * (kCellsZ / 4);

std::vector<CTerrainCell>* g_cells = nullptr;
std::vector<CGrid>* g_points = nullptr;
std::vector<std::uint8_t>* g_coarse = nullptr;

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
    g_cells = new std::vector<CTerrainCell>(kCellsX * kCellsZ);
    g_points = new std::vector<CGrid>((kCellsX + 1) * (kCellsZ + 1));
    g_coarse = new std::vector<std::uint8_t>((kCellsX / 4) * (kCellsZ / 4));
}

bool SameArrays(const std::vector<CGrid>& points, const std::vector<std::uint8_t>& coarse) {
    return std::memcmp(points.data(), g_points->data(), points.size() * sizeof(CGrid)) == 0 && coarse == *g_coarse;
}

float Unit(std::uint32_t word) { return static_cast<float>(word & 0xFFFF) / 65535.0f; }

void Walk(const std::uint8_t* data, std::size_t size) {
    CStageDesc& desc = GetStageDesc();
    desc.Init();
    desc.Setup({kCellsX, kCellsZ, g_cells->data(), g_points->data(), g_coarse->data(), nullptr, nullptr, false});
    const float w = static_cast<float>(kCellsX) * CStageDesc::kCellSize;
    const float h = static_cast<float>(kCellsZ) * CStageDesc::kCellSize;
    // The ground also takes the coarse cells' heights, which stand the water offset above their byte.
    const float top = 255.0f * TerrainHeightStep();
    const float groundTop = (255.0f + std::max(desc.waterOffset, 0.0f)) * TerrainHeightStep();
    for (std::size_t k = 0; k < 16; ++k) {
        const std::uint32_t a = zorel::fuzz::InputWord(data, size, 8 + 8 * k);
        const std::uint32_t b = zorel::fuzz::InputWord(data, size, 12 + 8 * k);
        const vhgl::S_VECTOR4 origin{(Unit(a) * 3.0f - 1.0f) * w, Unit(a >> 16) * 2.0f * top,
                                     (Unit(b) * 3.0f - 1.0f) * h, 1.0f};
        const vhgl::S_VECTOR4 direction{Unit(b >> 16) * 2.0f - 1.0f, -Unit(a ^ b), Unit(a + b) * 2.0f - 1.0f, 0.0f};
        for (const bool useGround : {false, true}) {
            vhgl::S_VECTOR4 hit{};
            if (!PickTerrainAlongPickRay(&hit, useGround, origin, direction)) continue;
            ZOREL_FUZZ_CHECK(std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z));
            ZOREL_FUZZ_CHECK(hit.x >= -1.0f && hit.x <= w + 1.0f && hit.z >= -1.0f && hit.z <= h + 1.0f);
            ZOREL_FUZZ_CHECK(hit.y >= -1.0f && hit.y <= (useGround ? groundTop : top) + 1.0f);
        }
    }
    desc.Init();
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    const zorel::fuzz::GameHeapMark mark;
    static const std::uint8_t kEmpty = 0;
    const std::uint8_t* bytes = size != 0 ? data : &kEmpty;
    const std::vector<CGrid> points = *g_points;
    const std::vector<std::uint8_t> coarse = *g_coarse;
    CArchive archive;
    ZOREL_FUZZ_CHECK(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(size), bytes));
    if (ReadGroundGrid(archive, kCellsX, kCellsZ, g_cells->data(), g_points->data(), g_coarse->data())) {
        ZOREL_FUZZ_CHECK(size >= kSection);
        Walk(data, size);
    } else {
        ZOREL_FUZZ_CHECK(SameArrays(points, coarse));
    }
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(height_grid, SetUp, Run)
