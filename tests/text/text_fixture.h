// A game heap over a region of its own and text tables whose row N reads "g<N>", "s<N>" and
// "m<N>" unless a case names its own texts; the tables and the heap are given back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

class TextFixture : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 8 << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        startFree_ = GetGameHeap().FreeBytes();
    }
    void TearDown() override {
        ReleaseTextTables();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "game-heap memory was kept";
        GetGameHeap().Detach();
        std::free(region_);
    }

    // Binds the tables: numbered texts, with the named rows replaced.
    void LoadTexts(const std::map<int, std::string>& game = {}, const std::map<int, std::string>& system = {}) {
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        const char* prefixes[3] = {"g", "s", "m"};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back(prefixes[t] + std::to_string(i));
        for (const auto& [row, text] : game) tables[0][static_cast<std::size_t>(row)] = text;
        for (const auto& [row, text] : system) tables[1][static_cast<std::size_t>(row)] = text;
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }

    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

}  // namespace zorel::test
