// The demo archive for the tests and benchmarks that switch to a battle map: the open archive's
// entries written again, with a plain one-house model pack for each battle nature pack it does not
// have yet, so that every setting's trees load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/stage_models.h"

namespace zorel::test {

inline constexpr int kBattleArchiveFirstNaturePack = 523;
inline constexpr int kBattleArchiveLastNaturePack = 530;

// The archive open on the folder written again there with the stand-ins, and opened again; false
// when an entry cannot be read or the archive written or opened.
[[nodiscard]] inline bool AddBattleNatureStandIns(const std::string& folder) {
    databuild::ArchiveWriter writer;
    for (int entry = 0; entry < kPackedEntryCount; ++entry) {
        const std::uint32_t size = GetArchiveEntrySize(entry);
        if (size == 0) continue;
        void* bytes = LoadArchiveEntry(entry, nullptr, 0, 0);
        if (bytes == nullptr) return false;
        const bool added = writer.AddStored(entry, std::string(static_cast<const char*>(bytes), size));
        GameHeapFree(bytes);
        if (!added) return false;
    }
    std::string pack;
    if (!databuild::ZpItemPack(std::vector<std::string>{databuild::StageModelG1m("house")}, &pack)) return false;
    for (int entry = kBattleArchiveFirstNaturePack; entry <= kBattleArchiveLastNaturePack; ++entry) {
        if (GetArchiveEntrySize(entry) == 0 && !writer.AddStored(entry, pack)) return false;
    }
    ShutdownDataArchive();
    GetDataArchive().ClearSlots();
    return writer.Write(folder) && InitDataArchive();
}

}  // namespace zorel::test
