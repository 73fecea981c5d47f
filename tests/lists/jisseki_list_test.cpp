// The achievement and state-title lists: the condition column by kind, achievement 39's count,
// the achieved column sorting reversed, the hovered line's condition without markup (an ESC
// before the end, a double-byte character cut by the limit), the system menu's view of all 43
// with the close button alone; the title list's one tab, its reading column sorted by bytes, its
// choice and its close without one; the counts as the demo's system data file gives them.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "lists/jisseki_list.h"
#include "lists/kingdom_list.h"
#include "platform/process.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/record_list_player.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Title n's reading sits at text row 6449 + n, so the fixture's three rows are the readings of
// titles 0, 1 and 2.
constexpr int kTitleReadingText = 6449;

// Shared by both suites below, which derive from it only to get names of their own. It gives each
// test a fresh game heap, a small set of texts and messages, clean sort states and a play record
// it may overwrite.
class IdListTest : public ListHarness {
protected:
    static constexpr std::size_t kHeapRegion = 8u << 20;
    // The column states live outside the lists and would carry a sort from one test into the next,
    // so they are reset here and again in TearDown. Clearing the kingdom list's double makes
    // RunKingdomList open the real list.
    void SetUp() override {
        ListHarness::SetUp();
        GetJissekiColumnState().Reset();
        ResetSmallColumnStates();
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        // Three title readings whose bytes order them 2, 0, 1 (0x81 above 'b').
        LoadTestTexts({{kTitleReadingText + 0, "b"}, {kTitleReadingText + 1, "\x81z"}, {kTitleReadingText + 2, "a"}});
        LoadTestMessages({{13310, "ONE {s0}"},
                          {13311, "TWO {s0} {s1}"},
                          {13312, "OFFICER {o0.3}"},
                          {13313, "PAIR {o0.3} {o1.3}"},
                          {13314, "\\eCLwon\\eR"},
                          {10183, "CONDITION"}});
        savedDouble_ = GetKingdomListDouble();
        InstallKingdomListDouble(nullptr);
        // A full copy of the play record. Tests write officer flags and unlocked achievements
        // straight into the global one, and TearDown assigns this copy back.
        record_ = GetPlayRecord();
    }
    // Undoes SetUp from the inside out: messages and texts go while the heap is still attached,
    // the heap lets go of its region next, and only then is the region unmapped. Unmapping earlier
    // would leave the heap pointing at memory that is gone.
    void TearDown() override {
        GetPlayRecord() = record_;
        InstallKingdomListDouble(savedDouble_);
        ReleaseMessageSet();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        GetJissekiColumnState().Reset();
        ResetSmallColumnStates();
        ListHarness::TearDown();
    }
    static std::vector<int> Ids(const CIchiranJissekiList& list) {
        std::vector<int> ids;
        for (const auto& row : list.rows) ids.push_back(row.record->id);
        return ids;
    }
    // Sorts as a click on a column button would: SortByColumn finds the button through the layers'
    // activated control, which is cleared afterwards so that nothing later takes it for a new
    // click. The position counts the shown columns and is not a column id; in the achievement list
    // position 1 holds column 2.
    static void SortBy(CIchiranListBase& list, int position) {
        Layers().activated = &list.columnButtons[static_cast<std::size_t>(position)];
        list.SortByColumn();
        Layers().activated = nullptr;
    }
    TestWorld world;
    void* region_ = nullptr;
    KingdomListDouble savedDouble_ = nullptr;
    CPlayRecord record_;
};
class JissekiListTest : public IdListTest {};
class KingdomListTest : public IdListTest {};

TEST_F(JissekiListTest, TheConditionColumnFollowsTheAchievementsKind) {
    struct Case {
        int achievement;
        std::string text;
    };
    const std::vector<Case> cases = {
        {1, "TWO "},      // a pair: both names
        {12, "ONE "},     // one
        {3, "OFFICER "},  // an officer
        {9, "PAIR "},     // achievement 9's two officers
        {17, "\033CLwon"},  // kind 2
        {0, ""},          // no condition
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achievement);
        const std::string text = GetJissekiColumnValue(kJissekiListConditionColumn, c.achievement, nullptr);
        // Only the start is compared, as the names filled in after it are not this test's concern.
        EXPECT_EQ(text.substr(0, c.text.size()), c.text);
        // An empty expectation would match the start of any text, so achievement 0 needs this
        // check of the whole value.
        if (c.text.empty()) {
            EXPECT_EQ(text, "");
        }
    }
}

// Officers 1, 2 and 6 count. Officer 3 fails by kind 4, officers 4 and 5 by flags 2 and 255, which
// shows that the flag is compared with 1 and not merely tested for being set. That leaves the
// expected 3.
TEST_F(JissekiListTest, AchievementThirtyNineCountsOnlyTheOfficersMetOnce) {
    CPlayRecord& record = GetPlayRecord();
    record.bushouFlag.fill(0);
    // Kinds up to 3 count when their byte is exactly 1.
    const struct {
        int id;
        std::uint8_t kind;
        std::uint8_t flag;
    } officers[] = {{1, 0, 1}, {2, 3, 1}, {3, 4, 1}, {4, 0, 2}, {5, 1, 255}, {6, 2, 1}};
    for (const auto& o : officers) {
        world.Officer(o.id).kind = o.kind;
        record.bushouFlag[static_cast<std::size_t>(o.id)] = o.flag;
    }
    // The officers from 7 up get a kind above 3, so none of them can add to the count whatever the
    // test world gave them.
    for (std::size_t id = 7; id < CPlayRecord::kBushouCount; ++id) world.Game().bushous[id].kind = 9;
    EXPECT_STREQ(GetJissekiColumnValue(3, 39, nullptr), "3");
    EXPECT_STREQ(GetJissekiColumnValue(4, 39, nullptr), "50");
}

// The demo's system data file (demo_save/sysdata.zrl beside the programs), read by the game from the
// user folder: the duel and debate counters of achievements 9 and 10 and the four officers its
// source met for achievement 39.
TEST_F(JissekiListTest, TheDemosSystemDataFileGivesTheCountsOfItsSource) {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("zorel_jisseki_home_" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::string path;
    ASSERT_TRUE(CreateUserDataFolder() && SystemDataPath(path));
    std::error_code copied;
    std::filesystem::copy_file(std::filesystem::path(platform::ExecutableFolder()) / "demo_save" / kSystemDataFileName,
                               path, std::filesystem::copy_options::overwrite_existing, copied);
    // Not an ASSERT: a failed copy must still reach the lines below that reset the data, clear the
    // variable and remove the folder.
    EXPECT_FALSE(copied) << copied.message();
    // Emptied before loading, so the counts read below can only come from the file.
    ResetSystemData();
    const bool loaded = LoadSystemData();
    // With every other officer at kind 9, only 0, 1, 2 and 4 can count for achievement 39. The
    // expected 4 therefore needs the file to mark all four as met.
    for (std::size_t id = 0; id < CPlayRecord::kBushouCount; ++id) world.Game().bushous[id].kind = 9;
    for (const int id : {0, 1, 2, 4}) world.Officer(id).kind = 0;
    // The results are kept as strings and a flag because the system data is reset before they are
    // checked.
    const std::string duels = GetJissekiColumnValue(3, 9, nullptr);
    const std::string debates = GetJissekiColumnValue(3, 10, nullptr);
    const std::string met = GetJissekiColumnValue(3, 39, nullptr);
    const bool unlocked = GetPlayRecord().GetUnlocked(1) != 0 && GetPlayRecord().GetUnlocked(2) == 0;
    ResetSystemData();
    ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    // The checks on the loaded data wait until the clean-up is done, since a failed ASSERT leaves
    // the test at once.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(duels, "37");
    EXPECT_EQ(debates, "12");
    EXPECT_EQ(met, "4");
    EXPECT_TRUE(unlocked);
}

TEST_F(JissekiListTest, TheAchievedColumnPutsTheLargerTextFirstWhenAscending) {
    CPlayRecord& record = GetPlayRecord();
    record.SetUnlocked(5);
    CIchiranJissekiList list;
    list.Open();
    list.SetRowIds({4, 5, 6});
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.RefreshLines();
    ASSERT_EQ(list.visibleColumnIds[1], 2);
    SortBy(list, 1);
    EXPECT_EQ(list.sortAscending, 1);
    // Text 996 stands for achieved and 995 for not achieved; which is larger depends on the texts
    // loaded, so the expectation is worked out. If 996 is larger, 5 comes first ascending and last
    // descending. Otherwise 4 leads ascending, and descending ends with 6, because 4 and 6 tie and
    // keep their order.
    const bool achievedLarger = std::string(GetSystemText(996)) > std::string(GetSystemText(995));
    EXPECT_EQ(Ids(list).front(), achievedLarger ? 5 : 4);
    SortBy(list, 1);
    EXPECT_EQ(Ids(list).back(), achievedLarger ? 5 : 6);
    // The condition column orders nothing.
    const std::vector<int> before = Ids(list);
    SortBy(list, 4);
    EXPECT_EQ(Ids(list), before);
    list.Close();
}

// A colour code takes three bytes with its ESC and the end code two; one broken off by the end of
// the text is dropped. The last two cases fix the limit at 63 bytes of text: 61 + 2 fits whole,
// while 62 + 2 would not, so the character is left out rather than halved.
TEST_F(JissekiListTest, TheHoveredConditionDropsItsMarkupWithinTheText) {
    struct Case {
        const char* name;
        std::string text;
        std::string plain;
    };
    const std::string sixtyTwo(62, 'a');
    const std::vector<Case> cases = {
        {"plain", "abc", "abc"},
        {"a colour code and its end", "\033CLab\033Rc", "abc"},
        {"an ESC before the end", "ab\033", "ab"},
        {"an ESC and one byte before the end", "ab\033C", "ab"},
        {"a double-byte character cut by the limit", sixtyTwo + "\xa4\x40" + "z", sixtyTwo},
        {"one that fits", std::string(61, 'a') + "\xa4\x40", std::string(61, 'a') + "\xa4\x40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<char, kJissekiListPlainBytes> out{};
        // Filled with a visible letter so that a missing terminator would show up as trailing x's
        // in the comparison.
        out.fill('x');
        StripJissekiConditionMarkup(c.text.c_str(), out);
        EXPECT_EQ(std::string(out.data()), c.plain);
    }
}

// The view-only list as the system menu runs it: the mouse reaches its lines through the window
// layers (clicks on them tick nothing), and the hovered line shows the plain condition.
TEST_F(JissekiListTest, AHoveredLineShowsThePlainConditionAndTheMarkedOneAfter) {
    CIchiranJissekiList list;
    list.Open();
    list.SetRowIds({17});
    list.SetViewMode();
    list.SetTabs();
    list.RefreshLines();
    CIchiranJissekiListLine& line = list.lineObjects[0];
    ASSERT_EQ(line.columnIds[4], kJissekiListConditionColumn);
    const std::string marked = GetJissekiColumnValue(kJissekiListConditionColumn, 17, nullptr);
    ASSERT_EQ(marked.substr(0, 3), "\033CL");
    line.Update();
    EXPECT_EQ(std::string(line.cells[4].GetText()), marked);
    // Plays the script one frame at a time. The layers work out what the mouse is over before the
    // line updates, since the line picks its condition text by the hover. The cap of 40 passes
    // ends the loop even if the script is never used up.
    const auto play = [this, &line] {
        for (int pass = 0; pass < 40 && !ScriptDone(); ++pass) {
            (void)RunFrame();
            Layers().UpdateMouse();
            line.Update();
        }
    };
    const SViewRect r = line.GetAbsoluteRect();
    Script(std::vector<PopupPass>(3, PopupPass{{r.x + r.width / 2, r.y + r.height / 2, 0}}));
    play();
    EXPECT_TRUE(line.IsHovered()) << "a view-only line still takes the hover";
    EXPECT_EQ(std::string(line.cells[4].GetText()), "won");
    Script(ClickControl(line));
    play();
    EXPECT_TRUE(list.checkedRecords.empty()) << "a click on a view-only line ticks nothing";
    // The idle passes hold the mouse at (5, 5), off the line, so the hover ends and the marked
    // text returns.
    Script(Idle(3));
    play();
    EXPECT_FALSE(line.IsHovered());
    EXPECT_EQ(std::string(line.cells[4].GetText()), marked);
    list.Close();
}

TEST_F(JissekiListTest, TheSystemMenusViewShowsAllFortyThreeWithTheCloseButtonAlone) {
    ScopedJissekiListPlayer player;
    RunJissekiList();
    ASSERT_EQ(player.runs.size(), 1u);
    const RecordListRun& run = player.runs[0];
    EXPECT_EQ(run.mode, kIchiranModeView);
    ASSERT_EQ(run.shown.size(), 43u);
    EXPECT_EQ(run.shown.front(), 0);
    EXPECT_EQ(run.shown.back(), 42);
    EXPECT_EQ(run.tabs, (std::vector<int>{0, 1}));
    EXPECT_EQ(run.columns, (std::vector<int>{1, 2, 3, 4, 7}));
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1) << "the guide is taken down again";
}

// Id 50 is skipped and 3 and 1 keep the order given. The scroll range is then 2, not the 3 ids
// passed in, and the third line has no row to show.
TEST_F(JissekiListTest, FewerIdsThanLinesHideTheRestAndIdsAbove42MakeNoRow) {
    CIchiranJissekiList list;
    list.Open();
    list.SetRowIds({3, 50, 1});
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.RefreshLines();
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 1}));
    EXPECT_EQ(list.scrollBar.total, 2u) << "the range is the rows";
    EXPECT_TRUE(list.lineObjects[1].IsVisible());
    EXPECT_FALSE(list.lineObjects[2].IsVisible());
    list.Close();
}

TEST_F(KingdomListTest, OneTabOfNameAndDescriptionAndTheReadingSortsByBytes) {
    CIchiranKingdomList list;
    list.Open();
    list.Setup({0, 1, 2, 43});
    EXPECT_EQ(list.rows.size(), 3u) << "ids above 42 make no row";
    EXPECT_EQ(list.tab.GetTabCount(), 1);
    EXPECT_EQ(list.visibleColumnIds[0], 1);
    EXPECT_EQ(list.visibleColumnIds[1], 3);
    EXPECT_EQ(list.visibleColumnIds[2], -1);
    // The reading column is not shown; its order is the comparator's, under the list's state.
    SKingdomListTraits::SetSortState(2, 1, -1);
    // Sorted directly with the list's comparator, as no button leads to this column. Readings "a",
    // "b" and 0x81 'z' give 2, 0, 1; comparing bytes as signed would make 0x81 negative and put
    // title 1 first.
    SortRecordList(list.rows, [](const auto& a, const auto& b) { return SKingdomListTraits::ComesBefore(a.record, b.record); });
    std::vector<int> ids;
    for (const auto& row : list.rows) ids.push_back(row.record->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 0, 1}));
    // The description orders nothing.
    SortBy(list, 1);
    ids.clear();
    for (const auto& row : list.rows) ids.push_back(row.record->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 0, 1}));
    list.Close();
}

TEST_F(KingdomListTest, TheRunGivesTheClickedTitleOrNone) {
    struct Case {
        const char* name;
        std::vector<PopupPass> clicks;
        int title;
    };
    const std::vector<Case> cases = {
        {"the third line", ClickLine(2), 9},
        {"closed", RightClick(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.clicks);
        EXPECT_EQ(RunKingdomList({4, 7, 9, 30}), c.title);
        EXPECT_TRUE(ScriptDone());
    }
}

}  // namespace
}  // namespace zorel::test
