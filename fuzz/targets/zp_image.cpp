// ".zp" chunked images, as the archive inflates a loose or compressed entry held in memory: the
// game's path onto the game heap, and the same decoder into a buffer and a scratch of the
// caller's own, which must give the same verdict and the same bytes.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/io/zp_image.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"

namespace {

constexpr std::size_t kLibraryOutLimit = 8u << 20;

void SetUp() { zorel::fuzz::InitFuzzProcess(); }

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    std::uint32_t total = 0;
    void* decoded = DecompressZpImageNew(data, size, &total);
    if (decoded != nullptr) {
        // The whole image is there to read.
        volatile std::uint8_t last = static_cast<const std::uint8_t*>(decoded)[total - 1];
        (void)last;
    }

    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (vhgl::ReadZpHeader(data, size, size, info.get()) && info->totalSize <= kLibraryOutLimit) {
        std::vector<std::uint8_t> out(info->totalSize);
        // An empty image's header may name any piece size; only a checked piece needs scratch.
        std::vector<std::uint8_t> scratch(info->pieceCount == 0 ? 16 : vhgl::ZpScratchSize(info->pieceSize));
        const bool ok = vhgl::DecodeZpImage(data, size, out.data(), out.size(), scratch.data(), scratch.size());
        // Where the game's path decoded, this one agrees byte for byte (the game's path may fail
        // alone: for want of memory, or for an image of no bytes).
        if (decoded != nullptr) {
            ZOREL_FUZZ_CHECK(ok && total == out.size() && std::memcmp(decoded, out.data(), total) == 0);
        }
    }
    GameHeapFree(decoded);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(zp_image, SetUp, Run)
