// Small fixtures of the city, unit and battle record tests: the game text table with chosen
// rows, and reading one scenario row through a reading archive as the scenario load does.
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
