// The bytes of an entry of the built demo archive as the game loads it (a compressed entry
// inflated), for the seed writers that start from the demo data; empty when it cannot be read.
#pragma once

#include <cstdint>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "fuzz/support/fuzz_env.h"

namespace zorel::fuzz {

inline std::string DemoArchiveEntry(int entry) {
    InitFuzzProcess();
    if (!InitDataArchive()) return {};
    std::string bytes;
    const std::uint32_t size = GetArchiveEntrySize(entry);
    if (void* loaded = size != 0 ? LoadArchiveEntry(entry, nullptr, 0, 0) : nullptr; loaded != nullptr) {
        bytes.assign(static_cast<const char*>(loaded), size);
        GameHeapFree(loaded);
    }
    ShutdownDataArchive();
    return bytes;
}

}  // namespace zorel::fuzz
