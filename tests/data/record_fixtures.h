// Small fixtures of the city, unit and battle record tests: the game text table with chosen
// rows, a record's save body written and read, and reading one scenario row through a reading
// archive as the scenario load does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/game_heap.h"
#include "app/work_arena.h"
#include "data/data_object.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

// Binds a game text table whose named rows hold the given texts (every other row is empty) for
// the life of the object, with the game heap it needs.
class GameTextScope {
public:
    explicit GameTextScope(const std::map<int, std::string>& gameRows,
                           const std::map<int, std::string>& systemRows = {}) {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        if (region_ != nullptr && !GetGameHeap().Init(region_, kHeapRegion)) {
            std::free(region_);
            region_ = nullptr;
        }
        if (region_ == nullptr) {
            ADD_FAILURE() << "no game heap";
            return;
        }
        std::vector<std::string> game(kGameTextCount);
        for (const auto& [row, text] : gameRows) game[static_cast<std::size_t>(row)] = text;
        std::vector<std::string> system(kSystemTextCount);
        for (const auto& [row, text] : systemRows) system[static_cast<std::size_t>(row)] = text;
        std::string image;
        EXPECT_TRUE(databuild::TextContainerImage(game, system, {}, &image));
        EXPECT_TRUE(AttachTextTables(image.data(), image.size()));
    }
    ~GameTextScope() {
        if (region_ == nullptr) return;
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }
    GameTextScope(const GameTextScope&) = delete;
    GameTextScope& operator=(const GameTextScope&) = delete;

private:
    static constexpr std::size_t kHeapRegion = 4u << 20;
    void* region_ = nullptr;
};

// The record's save body as it writes it (into a buffer of `capacity` bytes).
inline std::vector<std::uint8_t> Write(CDataObject& record, std::size_t capacity = 1u << 17) {
    std::vector<std::uint8_t> bytes(capacity);
    CArchive archive;
    EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    EXPECT_TRUE(record.Serialize(archive));
    bytes.resize(archive.Position());
    return bytes;
}

// Reads a save body into the record; false when the record or the archive refuses it.
inline bool Read(CDataObject& record, const std::vector<std::uint8_t>& bytes) {
    CArchive archive;
    return archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()) &&
           record.Serialize(archive) && !archive.Failed();
}

// Runs a scenario reader over one row image, as the scenario load does with a reading archive
// spanning the table's rows; gives the reader's result and the bytes it consumed.
template <typename Record, typename Reader>
bool ReadScenarioRow(const std::string& row, int id, Record& record, Reader reader, std::uint32_t* used) {
    CArchive archive;
    if (!archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(row.size()), row.data())) return false;
    const bool ok = reader(archive, id, record);
    *used = archive.Position();
    return ok;
}

}  // namespace zorel::test
