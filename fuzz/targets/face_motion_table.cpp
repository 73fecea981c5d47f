// The face motion table (entry 11) as the portrait cache reads it: a table that does not check
// leaves every row at the defaults.
#include <array>
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "ui/pictures/portrait_cache.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false}); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    static std::array<SFaceMotion, kFaceMotionRows> rows;
    if (!ReadFaceMotionTable(data, size, rows.data())) {
        ZOREL_FUZZ_CHECK(rows[kFaceMotionRows - 1].period == 240 && rows[0].amplitude == 1.0f);
    }
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(face_motion_table, SetUp, Run)
