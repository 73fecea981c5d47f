// The object file read from memory as the set-up job reads it (CStage::ReadObjects into the
// stage's city and building pools, then the cell grid filled from them).
//
// A refused file leaves both pools with no object in use and the grid without an occupied cell.
// A file read leaves every occupied cell naming an object of its pool, every city cell one of the
// first 60 cities, and no battle flag on the land map's grid.
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "stage/core/stage.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
}

bool AnyInUse(CArtificialObjectManager& manager) {
    for (std::uint32_t i = 0; i < manager.capacity; ++i) {
        if ((manager.GetObject(i).flags & CArtificialObject::kInUse) != 0) return true;
    }
    return false;
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX / 2) return 0;
    CStage& stage = GetStage();
    static const std::uint8_t kEmpty = 0;
    const bool read = stage.ReadObjects(size != 0 ? data : &kEmpty, static_cast<std::uint32_t>(size));
    if (!read) {
        ZOREL_FUZZ_CHECK(!AnyInUse(stage.cityObjects) && !AnyInUse(stage.buildingObjects));
        for (const std::uint32_t word : stage.cellGrid) ZOREL_FUZZ_CHECK((CStage::CellFlags(word) & 0xFF) == 0);
    } else {
        constexpr std::uint16_t kLandFlags = CStage::kCellBuilding | CStage::kCellCity | CStage::kCellWall;
        for (const std::uint32_t word : stage.cellGrid) {
            const std::uint16_t flags = CStage::CellFlags(word) & 0xFF;
            const std::uint16_t index = CStage::CellObjectIndex(word);
            ZOREL_FUZZ_CHECK((flags & ~kLandFlags) == 0);
            if ((flags & (CStage::kCellBuilding | CStage::kCellWall)) != 0) ZOREL_FUZZ_CHECK(index < stage.buildingObjects.capacity);
            if ((flags & CStage::kCellCity) != 0) ZOREL_FUZZ_CHECK(index < 60);
        }
    }
    // The next input starts from pools out of use and an empty grid.
    stage.RemoveCityCells();
    stage.RemoveBuildingCells();
    stage.cityObjects.ReleaseAll();
    stage.buildingObjects.ReleaseAll();
    stage.cellGrid.fill(0);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_objects, SetUp, Run)
