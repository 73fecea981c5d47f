// Text tables for the dialog tests: system row N reads "s<N>" and game row N "g<N>" unless a test
// names its own, bound into a game heap of their own for the test's life.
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

class DialogTexts {
public:
    static constexpr std::size_t kHeapRegion = 8 << 20;

    DialogTexts() = default;
    DialogTexts(const DialogTexts&) = delete;
    DialogTexts& operator=(const DialogTexts&) = delete;
    ~DialogTexts() { Release(); }

    void Load(const std::map<int, std::string>& system, const std::map<int, std::string>& game = {}) {
        Release();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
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
    void Release() {
        if (region_ == nullptr) return;
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
        region_ = nullptr;
    }

private:
    void* region_ = nullptr;
};

}  // namespace zorel::test
