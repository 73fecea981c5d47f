// The face-owner table (archive entry 1047) as the face choice window reads it. The input is the
// table. Every face of the four categories reads an officer 0-1299 or none; a face whose two bytes
// lie in the table reads them as they stand when they name such an officer, and a face beyond
// the table reads none.
#include <cstddef>
#include <cstdint>

#include "data/entry_bushou.h"
#include "editor/face_list_win.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

void SetUp() { zorel::fuzz::InitFuzzProcess({0, 0, false}); }

constexpr int kFaceOwnerFuzzLastFace = 1401;

int Run(const std::uint8_t* data, std::size_t size) {
    ZOREL_FUZZ_CHECK(GetFaceOwner(nullptr, size, 1) == -1);
    for (int face = -1; face <= kFaceOwnerFuzzLastFace; ++face) {
        const int owner = GetFaceOwner(data, size, face);
        ZOREL_FUZZ_CHECK(owner >= -1 && owner < CEntryBushou::kIdLimit);
        if (face < 1) {
            ZOREL_FUZZ_CHECK(owner == -1);
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(face - 1) * 2;
        if (at + 2 > size) {
            ZOREL_FUZZ_CHECK(owner == -1);
            continue;
        }
        const auto stored = static_cast<std::int16_t>(data[at] | (data[at + 1] << 8));
        ZOREL_FUZZ_CHECK(owner == (stored >= 0 && stored < CEntryBushou::kIdLimit ? stored : -1));
    }
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(face_owners, SetUp, Run)
