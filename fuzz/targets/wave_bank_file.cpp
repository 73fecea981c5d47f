// The two wave-bank files as the sound-effect manager reads them: the first byte picks the
// header file ("_HBW") or the data file ("_DBW"); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "fuzz/fuzz_target.h"
#include "sound/engine/sound_device.h"

namespace {

std::vector<std::uint8_t> g_heapBlock;
vhgl::CSafeMemoryAllocator* g_heap = nullptr;

void SetUp() {
    g_heapBlock.resize(64u << 20);
    g_heap = new vhgl::CSafeMemoryAllocator();
    ZOREL_FUZZ_CHECK(g_heap->InitHeap(g_heapBlock.data(), g_heapBlock.size(), 4, 4, 16));
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 0xFFFFFFFFu) return 0;
    const std::int32_t before = g_heap->GetUsedBlockCount();
    vhgl::CByteArrayInputStream stream;
    ZOREL_FUZZ_CHECK(stream.Open(data + 1, 0, static_cast<std::uint32_t>(size - 1)));
    vhgl::CSoundBankFile* file = nullptr;
    if ((data[0] & 1u) == 0) {
        file = vhgl::ReadWaveBankHeaderFile(&stream, g_heap);
    } else {
        file = vhgl::ReadWaveBankDataFile(&stream, g_heap);
    }
    if (file != nullptr) {
        ZOREL_FUZZ_CHECK(file->PayloadSize() <= size - 13);
        ZOREL_FUZZ_CHECK(file->Release() == 0);
    }
    ZOREL_FUZZ_CHECK(g_heap->GetUsedBlockCount() == before);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(wave_bank_file, SetUp, Run)
