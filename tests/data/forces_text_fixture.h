// A fixture that binds small text tables: the game heap is set up, and the game and system
// texts named by the test are put in rows of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

class ForcesTextTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 4 << 20;

    void SetUp() override {
        ResetGameData();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
    }
    void TearDown() override {
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }
    // Binds the tables with these rows; every other row is empty.
    void BindTexts(const std::map<int, std::string>& gameTexts, const std::map<int, std::string>& systemTexts) {
        std::vector<std::string> game(kGameTextCount);
        std::vector<std::string> system(kSystemTextCount);
        for (const auto& [row, text] : gameTexts) game[static_cast<std::size_t>(row)] = text;
        for (const auto& [row, text] : systemTexts) system[static_cast<std::size_t>(row)] = text;
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(game, system, {}, &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }

    void* region_ = nullptr;
};

}  // namespace zorel::test
