// The block words of "block.bin" (archive entry 313) read into the terrain arena as the stage's
// set-up reads them, from an archive whose one entry holds the input.
//
// Checks, beyond the sanitizers: a file of two bytes or more gives one word for each two bytes,
// equal to the input's little-endian words; an empty one gives none; the arena gives no more than
// it holds; and the game heap ends as it began.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/data_archive.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/clock.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

namespace {

CStageData* g_data = nullptr;
// The arena's bytes in use before the block words.
std::uint32_t g_arrays = 0;

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.gameHeap = 96u << 20;  // the terrain arena
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
    const std::string folder = zorel::fuzz::FuzzRoot() + "/stage_blocks";
    std::filesystem::create_directories(folder + "/res");
    SetDataArchiveFolder(folder);
    platform::SetClockSource(&zorel::fuzz::NoRetryClock());
    static CStageDesc desc;
    desc.Init();
    g_data = new CStageData();
    g_data->desc = &desc;
    g_data->Allocate();
    ZOREL_FUZZ_CHECK(g_data->arenaBase != nullptr && g_data->blockWords == nullptr);
    g_arrays = g_data->arenaUsed;
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    const zorel::fuzz::GameHeapMark mark;
    zorel::fuzz::OpenOneEntryArchive(kStageBlockFileEntry, data, size);
    // Each input carves its words where the last one did.
    g_data->arenaUsed = g_arrays;
    LoadStageBlocks(*g_data);
    const bool fits = size <= g_data->arenaCapacity - g_arrays;
    if (size >= 2 && fits) {
        ZOREL_FUZZ_CHECK(g_data->blockWords != nullptr && g_data->blockWordCount == size / 2);
        for (std::uint32_t k = 0; k < g_data->blockWordCount; ++k) {
            const auto word = static_cast<std::uint16_t>(data[2 * k] | (data[2 * k + 1] << 8));
            ZOREL_FUZZ_CHECK(g_data->blockWords[k] == word);
        }
    } else {
        ZOREL_FUZZ_CHECK(g_data->blockWords == nullptr && g_data->blockWordCount == 0);
    }
    ZOREL_FUZZ_CHECK(g_data->arenaUsed <= g_data->arenaCapacity);
    zorel::fuzz::CloseFuzzArchive();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_blocks, SetUp, Run)
