// G1L sound lists as the stream sets read them: the first byte picks the stream source (bit 0:
// the rest as a voice buffer, else the list's own file read whole); the rest is the list. Every
// entry of a set that is built is then read through the set's file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "sound/engine/sound_stream.h"

namespace {

std::vector<std::uint8_t> g_heapBlock;
vhgl::CSafeMemoryAllocator* g_heap = nullptr;

void SetUp() {
    // Stream files read only while a file system runs.
    zorel::fuzz::InitFuzzProcess({16u << 20, 0, false});
    g_heapBlock.resize(64u << 20);
    g_heap = new vhgl::CSafeMemoryAllocator();
    ZOREL_FUZZ_CHECK(g_heap->InitHeap(g_heapBlock.data(), g_heapBlock.size(), 4, 4, 16));
}

std::uint32_t Word(const std::uint8_t* bytes, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, bytes + at, 4);
    return v;
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 0x1000000u) return 0;
    const std::int32_t before = g_heap->GetUsedBlockCount();
    const std::uint8_t* list = data + 1;
    const auto n = static_cast<std::uint32_t>(size - 1);
    vhgl::CByteArrayInputStream stream;
    ZOREL_FUZZ_CHECK(stream.Open(list, 0, n));
    const bool voice = (data[0] & 1u) != 0;
    vhgl::CSoundStreamset* set =
        vhgl::ReadSoundListFile(nullptr, &stream, nullptr, voice ? list : nullptr, voice ? n : 0, 0, 0, 0, g_heap);
    if (set != nullptr) {
        const std::uint32_t count = set->EntryCount();
        ZOREL_FUZZ_CHECK(count > 0);
        ZOREL_FUZZ_CHECK(24 + std::uint64_t{4} * count <= Word(list, 12));
        vhgl::CSoundStreamFile* file = set->File();
        ZOREL_FUZZ_CHECK(file->IsMemory());
        (void)file->AddRef();
        for (std::uint32_t i = 0; i < count && i < 64; ++i) {
            std::uint32_t offset = 0;
            ZOREL_FUZZ_CHECK(set->EntryOffset(i, &offset));
            std::uint8_t head[16];
            const int result = file->Read(head, sizeof(head), offset, 0, nullptr);
            ZOREL_FUZZ_CHECK(result == 0 || result == -5);
            ZOREL_FUZZ_CHECK((result == 0) == (std::uint64_t{offset} + sizeof(head) <= file->Size()));
        }
        ZOREL_FUZZ_CHECK(set->Release() == 1);
        ZOREL_FUZZ_CHECK(file->Release() == 0);
    }
    ZOREL_FUZZ_CHECK(g_heap->GetUsedBlockCount() == before);
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(sound_list, SetUp, Run)
