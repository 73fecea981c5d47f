// The title film's pack (archive entry 13), as the setup screen reads it: the index opened from
// the archive, then every batch (up to a few) loaded into the item buffer and inflated into the
// work buffer, and its pictures read as a texture pack.
//
// Checks, beyond the sanitizers: an opened pack has buffers and a batch that inflates fits the work
// buffer; a closed pack keeps nothing; the game heap ends as it began.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "engine/device/g1t_reader.h"
#include "engine/device/texture.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/clock.h"
#include "setup/title_film.h"

namespace {

constexpr std::uint32_t kBatchesRead = 3;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    const std::string folder = zorel::fuzz::FuzzRoot() + "/title_film";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    platform::SetClockSource(&zorel::fuzz::NoRetryClock());
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    zorel::fuzz::OpenOneEntryArchive(kTitleFilmEntry, data, size);
    if (OpenTitleFilmPack()) {
        const STitleFilmPack& pack = TitleFilmPack;
        ZOREL_FUZZ_CHECK(pack.itemBuffer != nullptr && pack.workBuffer != nullptr && pack.pack.GetCount() > 0);
        const std::uint32_t count = pack.pack.GetCount();
        for (std::uint32_t b = 0; b < count && b < kBatchesRead; ++b) {
            TitleFilmPack.LoadedBatch = static_cast<int>(b);
            if (!LoadTitleBatch()) continue;
            const std::uint32_t bytes = GetTitleBatchBytes();
            ZOREL_FUZZ_CHECK(bytes != 0 && bytes <= pack.workCapacity);
            // The first pictures of the batch as the refresh reads them (into an entry of no texture,
            // which the reader refuses after it has read the headers).
            for (std::uint32_t k = 0; k < 4; ++k) {
                vhgl::S_DX9_GD_TEX_CTX entry;
                (void)vhgl::FillTextureFromG1tPack(pack.workBuffer, bytes, k, &entry);
            }
        }
    }
    CloseTitleFilmPack();
    ZOREL_FUZZ_CHECK(TitleFilmPack.itemBuffer == nullptr && TitleFilmPack.workBuffer == nullptr &&
                     TitleFilmPack.pack.GetCount() == 0);
    zorel::fuzz::CloseFuzzArchive();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(title_film, SetUp, Run)
