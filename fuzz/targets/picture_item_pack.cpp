// The item-picture pack (entry 12) as the item cache reads it, into its 256 x 256 slots (see
// fuzz/support/fuzz_picture_pack.h).
#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_picture_pack.h"
#include "ui/pictures/picture_caches.h"

namespace {

void SetUp() { zorel::fuzz::SetUpPicturePackTarget(); }

int Run(const std::uint8_t* data, std::size_t size) {
    return zorel::fuzz::RunPicturePack(kItemPictureEntry, kItemPictureBuffer, 256, 256, data, size);
}

}  // namespace

ZOREL_FUZZ_TARGET(picture_item_pack, SetUp, Run)
