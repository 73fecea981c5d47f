// The standard test world with text tables whose row N reads "g<N>" and "s<N>" unless a case
// names its own texts, and the column state, sort reference and dialog stack back at their start.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "dialogs/cmd_dlg_base.h"
#include "tests/rules/test_world.h"
#include "text/column_orderings.h"
#include "text/columns/bushou_columns.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

// The texts of the fixture's tables at row n, as the cells read them.
inline std::string S(int n) { return "s" + std::to_string(n); }
inline std::string G(int n) { return "g" + std::to_string(n); }

class ColumnTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 8 << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        world.BuildStandardScenario();
        GetBushouColumnState().Reset();
        ResetBushouSortReference();
        g_CmdDlgTop = nullptr;
        LoadTexts();
    }
    void TearDown() override {
        g_CmdDlgTop = nullptr;
        GetBushouColumnState().Reset();
        ResetBushouSortReference();
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }

    void LoadTexts(const std::map<int, std::string>& game = {}, const std::map<int, std::string>& system = {}) {
        ReleaseTextTables();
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

    // The cell as text and key.
    struct Shown {
        std::string text;
        int key;
    };
    Shown Cell(int column, int officer, int reference = -1, BushouCellCallback callback = nullptr) {
        int key = -12345;
        const char* text = GetBushouColumnValue(column, &world.Officer(officer), &key, callback, reference);
        return {text, key};
    }

    TestWorld world;
    void* region_ = nullptr;
};

}  // namespace zorel::test
