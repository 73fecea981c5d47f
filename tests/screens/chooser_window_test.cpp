// The base and army chooser: the rows it makes of a candidate list, its size, and its modal run
// driven by scripted passes (a row chosen, a right click, Escape, a click beside, the frame's end).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "platform/input.h"
#include "screens/kyoten_butai_select_win.h"
#include "tests/rules/test_world.h"
#include "tests/ui/popup_harness.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kChooserX = 400;
constexpr int kChooserY = 300;

// The standard world with a town of Xinye, two armies and text tables whose row N reads "g<N>".
class ChooserTest : public PopupHarness {
protected:
    // The game heap and the text tables must both stand before a chooser reads a name; a failed
    // assertion here returns from SetUp, and TearDown still runs.
    void SetUp() override {
        PopupHarness::SetUp();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        // Indexing the literal picks one letter per table, so row 12 reads g12, s12 or m12 and a
        // name taken from the wrong table shows by its first letter.
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("gsm"[t] + std::to_string(i));
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &texts_));
        ASSERT_TRUE(AttachTextTables(texts_.data(), texts_.size()));

        world_.BuildStandardScenario();
        // The town is given a city but no force: the 9 its row is expected to show is the colour
        // of Xinye's force.
        CTown& town = world_.Game().towns[kTown];
        town.id = kTown;
        town.cityId = W::kXinye;
        world_.Force(W::kWei).colorId = 4;
        world_.Force(W::kShu).colorId = 9;
        world_.AddArmy(kWeiArmy, W::kXiahou);
        world_.AddArmy(kShuArmy, W::kZhang);
    }
    // The heap is detached before its region is freed, so it never holds freed memory. Freeing is
    // harmless if the allocation failed, as region_ is then null.
    void TearDown() override {
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
        PopupHarness::TearDown();
    }

    static STargetRef City(int id) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(id))); }
    // Places share one numbering, with towns from 60 and gates from 360: town 5 is place 65, gate
    // 3 is place 363. A row's target holds the town's own id, 5, not 65.
    static STargetRef Town(int id) { return City(60 + id); }
    static STargetRef Gate(int id) { return City(360 + id); }
    static STargetRef Army(int id) { return STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(id))); }

    // A chooser with the list, opened at the test's place.
    static void OpenWith(CKyotenButaiSelectWin& win, const std::vector<STargetRef>& list) {
        // The list goes in before Open, and the position is written after it, so clicks aimed with
        // RowX and RowY hit wherever Open placed the window.
        win.SetTargets(list);
        win.Open();
        win.x = kChooserX;
        win.y = kChooserY;
    }
    // The centre of row i of a chooser at the test's place.
    static int RowX() { return kChooserX + 75; }
    // One pixel of border, 32 per row and 16 to the row's middle: row 2 is at 300 + 1 + 64 + 16 =
    // 381.
    static int RowY(int i) { return kChooserY + 1 + 32 * i + 16; }

    static constexpr int kTown = 5;
    static constexpr int kWeiArmy = 2;
    static constexpr int kShuArmy = 7;
    // std::aligned_alloc wants a size that is a multiple of the alignment; 8 MiB is 2048 times
    // 4096.
    static constexpr std::size_t kHeapRegion = 8u << 20;

    TestWorld world_;
    void* region_ = nullptr;
    std::string texts_;
};

TEST_F(ChooserTest, RowsComeFromCitiesTownsAndArmiesInListOrder) {
    struct Row {
        int target;
        std::string name;
        int colour;
    };
    const std::string cao = world_.Game().gunzeis[kWeiArmy].GetName();
    const std::string zhang = world_.Game().gunzeis[kShuArmy].GetName();
    // With an empty name, a row that had no text at all would pass the comparison.
    ASSERT_FALSE(cao.empty());
    struct Case {
        const char* what;
        std::vector<STargetRef> list;
        std::vector<Row> rows;
    };
    const std::vector<Case> cases = {
        {"one of each kind",
         {City(W::kXuchang), Town(kTown), Army(kShuArmy)},
         {{W::kXuchang, "g5250", 4}, {kTown, "g5721", 9}, {kShuArmy, zhang, 9}}},
        {"a gate makes no row, so the city behind it is row 0", {Gate(3), City(W::kXinye)}, {{W::kXinye, "g5253", 9}}},
        {"a node, an officer and none make no row",
         {STargetRef::Node(GetNode(0)), STargetRef::Officer(W::kCao), STargetRef(), Army(kWeiArmy)},
         {{kWeiArmy, cao, 4}}},
        {"a city without a force has no flag colour", {City(W::kLuoyang)}, {{W::kLuoyang, "g5254", -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKyotenButaiSelectWin win;
        win.SetTargets(c.list);
        // Asserted rather than expected, because the loop below indexes the window's rows by the
        // expected list.
        ASSERT_EQ(win.count, c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(win.rows[i].target, c.rows[i].target) << i;
            EXPECT_EQ(std::string(win.rows[i].GetText()), c.rows[i].name) << i;
            EXPECT_EQ(win.rows[i].flagColour, c.rows[i].colour) << i;
        }
    }
}

TEST_F(ChooserTest, ElevenCandidatesMakeTenRowsAndTheEleventhCannotBeChosen) {
    std::vector<STargetRef> list;
    for (int i = 0; i < 5; ++i) list.push_back(City(i));
    // Army 2 comes once and army 7 five times, so the eleven entries name only seven targets; the
    // ten rows show that repeats are not merged.
    for (int i = 0; i < 6; ++i) list.push_back(Army(i == 0 ? kWeiArmy : kShuArmy));
    CKyotenButaiSelectWin win;
    OpenWith(win, list);
    EXPECT_EQ(win.count, 10u);
    EXPECT_EQ(win.height, 32 * 10 + 7);
    // Where an eleventh row would be is beside the window: the run is cancelled.
    Script(LeftClick(RowX(), RowY(10)));
    EXPECT_FALSE(win.Run());
    // A cancelled run leaves the row count as its result, one past the last row's index.
    EXPECT_EQ(win.result, 10);
    win.Close();
}

TEST_F(ChooserTest, OpensOnLayerFifteenSizedToItsRowsAndClosesEveryRow) {
    CWindowLayerSet& layers = Layers();
    for (const int rows : {0, 1, 3}) {
        SCOPED_TRACE(rows);
        std::vector<STargetRef> list;
        for (int i = 0; i < rows; ++i) list.push_back(City(i));
        CKyotenButaiSelectWin win;
        OpenWith(win, list);
        EXPECT_EQ(win.GetId(), 395);
        EXPECT_EQ(win.width, 150);
        // An empty chooser has a height of its own, 38, where the row formula would give 7.
        EXPECT_EQ(win.height, rows == 0 ? 38 : 32 * rows + 7);
        EXPECT_TRUE(win.IsActive());
        // The window enters the layer first and each row adds one entry: three rows make four.
        ASSERT_EQ(layers.Layer(15).size(), static_cast<std::size_t>(rows + 1));
        EXPECT_EQ(layers.Layer(15)[0], &win);
        for (int i = 0; i < rows; ++i) {
            const CKyotenButaiSelectButton& row = win.rows[i];
            EXPECT_EQ(row.GetId(), 396 + i);
            EXPECT_EQ(row.parent, &win);
            EXPECT_EQ(row.layer, 15);
            const SViewRect r{row.x, row.y, row.width, row.height};
            EXPECT_EQ(r.x, 0);
            // Row positions are relative to the window: it stands at 400, 300, yet row 2 has y 65.
            EXPECT_EQ(r.y, 1 + 32 * i);
            EXPECT_EQ(r.width, 150);
            EXPECT_EQ(r.height, 32);
            EXPECT_FLOAT_EQ(row.label.glyphSize, 20.0f);
        }
        win.Close();
        EXPECT_TRUE(layers.Layer(15).empty());
        EXPECT_FALSE(win.IsActive());
        // This walks the whole row array, not just the first count entries, so unused rows must be
        // without a parent too.
        for (const CKyotenButaiSelectButton& row : win.rows) EXPECT_EQ(row.parent, nullptr);
    }
}

// Result 0 means the first row or a cancelled empty chooser; only Run's return value tells them
// apart.
TEST_F(ChooserTest, RunChoosesARowOrCancels) {
    struct Case {
        const char* what;
        int rows;
        std::vector<PopupPass> script;
        bool chosen;
        int result;
        std::vector<std::string> sounds;
    };
    std::vector<PopupPass> frameEnd = {{{5, 5, 0}}};
    frameEnd.back().endFrame = true;
    // The click beside the rows lands at x 360, left of the window. The one on the empty chooser,
    // at y 310, is inside its 38 pixels and still cancels, as there is no row to hit.
    const std::vector<Case> cases = {
        {"the third of three rows", 3, LeftClick(RowX(), RowY(2)), true, 2, {}},
        {"the first row", 3, LeftClick(RowX(), RowY(0)), true, 0, {}},
        {"a right click", 3, RightClick(), false, 3, {"Se 2"}},
        {"Escape", 3, Keys({platform::kKeyEscape}), false, 3, {"Se 2"}},
        {"a left click beside the rows", 3, LeftClick(kChooserX - 40, kChooserY + 20), false, 3, {}},
        {"the frame's end", 3, frameEnd, false, 3, {}},
        {"a left click on an empty chooser", 0, LeftClick(RowX(), kChooserY + 10), false, 0, {}},
        {"a right click on an empty chooser", 0, RightClick(), false, 0, {"Se 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<STargetRef> list;
        for (int i = 0; i < c.rows; ++i) list.push_back(City(i));
        CKyotenButaiSelectWin win;
        OpenWith(win, list);
        (void)Sounds();
        // The sounds made so far have just been drained, so the list compared below holds only
        // those of the run.
        Script(c.script);
        EXPECT_EQ(win.Run(), c.chosen);
        EXPECT_EQ(win.result, c.result);
        EXPECT_EQ(Sounds(), c.sounds);
        win.Close();
        // The cases share one frame, so the state left by the frame's end is put back before the
        // next run.
        popup_.state = kFrameRunning;
        // The window and its rows are destroyed at the end of each pass; a layer set still
        // pointing at one would be left dangling.
        EXPECT_EQ(Layers().hovered, nullptr);
        EXPECT_EQ(Layers().pressed, nullptr);
    }
}

}  // namespace
}  // namespace zorel::test
