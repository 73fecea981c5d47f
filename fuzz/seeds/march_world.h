// The small world the march sections are read into and written from: the demo map's road graph
// with the map's army index, three forces at war, and armies 1-4 each led by an officer of its
// own in a unit of his own (records only; launching them is the seed writer's part).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "engine/system/allocator.h"
#include "fuzz/seeds/demo_archive_entry.h"
#include "march/march_save.h"
#include "march/target_func.h"
#include "stage/core/node_file.h"
#include "tests/support/march_armies.h"

namespace zorel::fuzz {

// The heap the map's army index and army tree take in the game from the stage allocator: a block of
// its own here, emptied for each world.
inline vhgl::IMemoryAllocator& MarchWorldHeap() {
    static std::vector<std::uint8_t> block(std::size_t{1} << 20);
    static vhgl::CMemoryAllocator heap;
    static const bool ready = heap.InitHeap(block.data(), block.size(), 4, 4, 16);
    if (ready) heap.Reset();
    return heap;
}

inline bool SetUpMarchWorld() {
    const std::string file = DemoArchiveEntry(kStageNodeFileEntry);
    bool read = false;
    if (!ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size()), &read) ||
        !read || !SetUpStageIndexes(MarchWorldHeap())) {
        return false;
    }
    BindStagePlaces();
    RebuildMarchState();
    CGame& game = GetGameData();
    for (std::uint8_t f = 0; f < 3; ++f) {
        game.forces[f].id = f;
        game.forces[f].rulerId = f;
        game.gundans[f].id = f;
        game.gundans[f].forceId = f;
    }
    game.heikas[0].id = 0;
    game.heikas[0].codeC = 100;
    for (std::uint16_t army = 1; army <= 4; ++army) {
        const auto officer = static_cast<std::uint16_t>(100 + army);
        (void)zorel::test::FormMarchArmy(army, officer, officer, static_cast<std::uint8_t>(army % 3));
    }
    return true;
}

// The place, army and battlefield sections as a save holds them, or empty when the writing fails.
inline std::string WriteMarchSections() {
    std::string bytes(4u << 20, '\0');
    CArchive out;
    if (!out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()) ||
        !SerializePlaceFuncSection(out) || !SerializeGunzeiFuncSection(out) || !SerializeBattlefieldManager(out)) {
        return {};
    }
    bytes.resize(out.Position());
    return bytes;
}

inline bool ReadMarchSections(const std::uint8_t* data, std::size_t size) {
    CArchive in;
    return size <= UINT32_MAX && in.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(size), data) &&
           SerializePlaceFuncSection(in) && SerializeGunzeiFuncSection(in) && SerializeBattlefieldManager(in);
}

}  // namespace zorel::fuzz
