// The bytes of an entry of the built demo archive as the game loads it (a compressed entry
// inflated), for the seed writers that start from the demo data; empty when it cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// Hands every packed entry of the demo archive in `dataFolder`, as the game loads it, and then the
// additional-content file to visit(label, bytes, size). The archive is closed again afterwards.
template <class Visit>
void ForEachDemoEntry(const std::string& dataFolder, Visit visit) {
    const std::string before = GetDataArchiveFolder();
    SetDataArchiveFolder(dataFolder);
    if (OpenDataArchive()) {
        for (int entry = 0; entry < kPackedEntryCount; ++entry) {
            if (!ArchiveEntryExists(entry)) continue;
            std::uint32_t size = 0;
            auto* bytes = static_cast<std::uint8_t*>(LoadArchiveData(entry, &size));
            if (bytes == nullptr) continue;
            visit("demo-entry" + std::to_string(entry), bytes, size);
            GameHeapFree(bytes);
        }
    }
    GetDataArchive().Reader().Close();
    GetDataArchive().ClearSlots();
    SetDataArchiveFolder(before);
    const std::vector<std::uint8_t> content = ReadWholeFile(dataFolder + "/res/000001.bin");
    visit(std::string("demo-content-file"), content.data(), content.size());
}

}  // namespace zorel::fuzz
