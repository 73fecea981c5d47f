// Every tactic record of the test world named, and so in use, for as long as the scope lives:
// the tactic names stand in the text tables, which live on a game heap of their own unless the
// test already laid one. A tactic's flags are then the test's to set.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/tactics.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

class ScopedNamedTactics {
public:
    static constexpr std::size_t kHeapBytes = 4u << 20;
    static constexpr std::size_t kFirstName = 17353;

    explicit ScopedNamedTactics(CGame& game) {
        if (!GetGameHeap().HasRegion()) {
            region_ = std::aligned_alloc(4096, kHeapBytes);
            EXPECT_NE(region_, nullptr);
            EXPECT_TRUE(region_ != nullptr && GetGameHeap().Init(region_, kHeapBytes));
        }
        std::vector<std::string> texts(kFirstName + CTactics::kCount);
        for (std::size_t n = 0; n < CTactics::kCount; ++n) texts[kFirstName + n] = "T";
        std::string image;
        EXPECT_TRUE(databuild::TextContainerImage(texts, {}, {}, &image));
        EXPECT_TRUE(AttachTextTables(image.data(), image.size()));
        for (std::size_t n = 0; n < CTactics::kCount; ++n) game.tactics[n].id = static_cast<std::uint16_t>(n);
    }
    ~ScopedNamedTactics() {
        ReleaseTextTables();
        if (region_ != nullptr) {
            GetGameHeap().Detach();
            std::free(region_);
        }
    }
    ScopedNamedTactics(const ScopedNamedTactics&) = delete;
    ScopedNamedTactics& operator=(const ScopedNamedTactics&) = delete;

private:
    void* region_ = nullptr;
};

}  // namespace zorel::test
