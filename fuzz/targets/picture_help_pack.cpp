// The help-picture pack (entry 1126) as the help cache reads it, into its 512 x 256 slots (see
// fuzz/support/fuzz_picture_pack.h).
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_picture_pack.h"
#include "ui/pictures/picture_caches.h"

namespace {

void SetUp() { zorel::fuzz::SetUpPicturePackTarget(); }

int Run(const std::uint8_t* data, std::size_t size) {
    return zorel::fuzz::RunPicturePack(kHelpPictureEntry, kHelpPictureBuffer, 512, 256, data, size);
}

}  // namespace

ZOREL_FUZZ_TARGET(picture_help_pack, SetUp, Run)
