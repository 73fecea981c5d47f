// The hero-story chart's parts (archive entry 1063) as the chart reads them: the entry loaded whole
// in the background, then the texture pack made from it on the main thread with the chart's own
// sampling on its line and frame textures.
//
// Checks, beyond the sanitizers: the loaded buffer is gone once the pack is made; nothing is kept
// when nothing was made; the device and the game heap end as they began.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/data_archive.h"
#include "app/finale.h"
#include "engine/device/texture_context.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "setup/hero_chart_data.h"

namespace {

void SetUp() {
    zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false});
    const std::string folder = zorel::fuzz::FuzzRoot() + "/hero_chart_parts";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    (void)zorel::fuzz::CreateFuzzGraphicsDevice();
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t deviceBytes = zorel::fuzz::DeviceMemoryBytes();
    zorel::fuzz::OpenOneEntryArchive(kHeroChartPartsEntry, data, size);
    SPendingPack record;
    if (LoadHeroChartPack(record)) {
        ZOREL_FUZZ_CHECK(record.buffer != nullptr && record.size != 0);
        if (OnHeroChartPackLoaded(record) && record.pack != nullptr) {
            record.pack->Release();
            record.pack = nullptr;
        }
        ZOREL_FUZZ_CHECK(record.buffer == nullptr);
    }
    ZOREL_FUZZ_CHECK(record.pack == nullptr);
    zorel::fuzz::CloseFuzzArchive();
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == deviceBytes);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(hero_chart_parts, SetUp, Run)
