// The master lists of one tab: the key-retainer skills (name, kind and description, ascending
// first clicks, stable sorts, the choice where record 19 stands for no skill), the skills and the
// tactics (the first-click directions, the texts that order nothing, the guides, the tactics of
// 250 and above left out of the rows and the scroll range).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/juushin_skill.h"
#include "data/skill.h"
#include "data/tactics.h"
#include "data/town.h"
#include "lists/master_lists.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {
namespace {

// The fixture's flow is the same in each test: fill records inside world, hand pointers to them to
// a list, then act as the user would by naming a header button in the layers' activated control.
// The rows keep pointing into world, so a record changed in a test is the same object that the
// list shows.
class MasterListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        ResetSmallColumnStates();
        // Kinds 0, 1, 2, 3 in turn: the skills of kind 3 are never listed.
        for (std::size_t n = 0; n < CJuushinSkill::kCount; ++n) {
            // The kind is n % 4, so ids 3, 7, 11 and 15 get kind 3, and so does record 19. That
            // record still heads the skill choice below, which shows that its place there does not
            // depend on its kind.
            CJuushinSkill& skill = world.Game().juushinSkills[n];
            skill.id = static_cast<std::uint8_t>(n);
            skill.value = static_cast<std::uint8_t>(n % 4);
        }
    }
    // The pointers come out in the order of the ids given, and the tests of stable sorting depend
    // on that starting order.
    std::vector<CJuushinSkill*> Skills(std::initializer_list<int> ids) {
        std::vector<CJuushinSkill*> out;
        for (const int id : ids) out.push_back(&world.Game().juushinSkills[static_cast<std::size_t>(id)]);
        return out;
    }
    // The index is the position of the header button, not a column id: position 1 stands for
    // column 4 here. The button has to be in activated before SortByColumn reads it, and it is
    // cleared afterwards so that the click does not linger for later calls.
    static void Click(CIchiranJuushinSkillList& list, int index) {
        Layers().activated = &list.columnButtons[static_cast<std::size_t>(index)];
        list.SortByColumn();
        Layers().activated = nullptr;
    }
    TestWorld world;
};
class JuushinListTest : public MasterListTest {};
class SkillListTest : public MasterListTest {};
class TacticsListTest : public MasterListTest {};

TEST_F(JuushinListTest, OneTabShowsNameKindAndDescriptionAndEveryColumnStartsAscending) {
    EXPECT_EQ(TMasterListTraits<CJuushinSkill>::PresetColumn(0, 0), 1);
    EXPECT_EQ(TMasterListTraits<CJuushinSkill>::PresetColumn(0, 1), 4);
    EXPECT_EQ(TMasterListTraits<CJuushinSkill>::PresetColumn(0, 2), 3);
    // Position 3 lies past the last of the three columns and gives -1. Tab 1 has a label but no
    // columns, so it gives -1 from its first position.
    EXPECT_EQ(TMasterListTraits<CJuushinSkill>::PresetColumn(0, 3), -1);
    EXPECT_EQ(TMasterListTraits<CJuushinSkill>::PresetColumn(1, 0), -1);
    EXPECT_STREQ(TMasterListTraits<CJuushinSkill>::TabLabel(0), GetSystemText(793));
    EXPECT_STREQ(TMasterListTraits<CJuushinSkill>::TabLabel(1), GetSystemText(808));
    CIchiranJuushinSkillList list;
    list.Open();
    list.SetRows(Skills({0, 4, 1, 5, 2}));
    list.SetMode(kIchiranModeView);
    // The list comes out with its one tab although a first tab of 7 is asked for.
    list.SetTabs(7, 3);
    list.RefreshLines();
    EXPECT_EQ(list.tab.GetTabCount(), 1);
    EXPECT_EQ(list.visibleColumnIds[0], 1);
    EXPECT_EQ(list.visibleColumnIds[1], 4);
    EXPECT_EQ(list.visibleColumnIds[2], 3);
    EXPECT_EQ(list.visibleColumnIds[3], -1);
    // The kind column: ascending first, equal kinds keep their order (0 before 4, 1 before 5).
    Click(list, 1);
    // The rows have the kinds 0, 0, 1, 1, 2 and are in order already, so the first click moves
    // nothing. The column and direction are checked as well to show that the click was taken.
    EXPECT_EQ(list.sortColumn, 4);
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{0, 4, 1, 5, 2}));
    Click(list, 1);
    // The second click turns the comparison round and not the finished rows: kind 2 comes first,
    // then 1 before 5, then 0 before 4. Reversing the rows would have given 2, 5, 1, 4, 0.
    EXPECT_EQ(RowIds(list), (std::vector<int>{2, 1, 5, 0, 4}));
    // The description column gives no order: the rows stay.
    Click(list, 2);
    // The direction reads 1 here although nothing is sorted, so this value alone does not tell
    // that a column orders its rows.
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{2, 1, 5, 0, 4}));
    // The name column by id, ascending first.
    Click(list, 0);
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{0, 1, 2, 4, 5}));
    list.Close();
}

TEST_F(SkillListTest, EachKindPutsItsGuideOnTheCaptionWhileItIsOpen) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    ASSERT_NE(manager, nullptr);
    // Opens and closes a list and returns the caption image seen while it was open and the one
    // left behind. The image starts at 7, which no list here uses, so a value that was not written
    // would show up.
    const auto guideOf = [manager](auto& list, bool restore) {
        manager->Caption().captionImage = 7;
        list.restoreGuide = restore;
        list.Open();
        const int open = manager->Caption().captionImage;
        list.Close();
        return std::pair{open, manager->Caption().captionImage};
    };
    CIchiranJuushinSkillList retainers;
    // With restoreGuide set, closing leaves -1 on the caption and not the 7 that stood there
    // before the list was opened.
    EXPECT_EQ(guideOf(retainers, true), std::pair(96, -1));
    CIchiranTacticsList tactics;
    EXPECT_EQ(guideOf(tactics, true), std::pair(94, -1));
    CIchiranSkillList skills;
    EXPECT_EQ(guideOf(skills, true), std::pair(95, -1));
    CIchiranSkillList kept;
    EXPECT_EQ(guideOf(kept, false), std::pair(95, 95)) << "a caller that cleared restoreGuide keeps the guide";
}

TEST_F(SkillListTest, FirstClicksFollowTheKindAndTheTextsOrderNothing) {
    struct Case {
        int column;
        int skill;
        int tactic;
    };
    // In the two result fields 1 means ascending on the first click, 0 descending and -1 no order
    // at all. Column 4 is where the kinds differ: it orders nothing for skills but starts
    // descending for tactics.
    for (const Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 1, 1}, Case{3, -1, -1}, Case{4, -1, 0}, Case{5, 0, 0}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(TMasterListTraits<CSkill>::DefaultDirection(c.column), c.skill);
        EXPECT_EQ(TMasterListTraits<CTactics>::DefaultDirection(c.column), c.tactic);
    }
    EXPECT_EQ(TMasterListTraits<CSkill>::PresetColumn(0, 1), 3);
    EXPECT_EQ(TMasterListTraits<CTactics>::PresetColumn(0, 1), 4);
    std::vector<CSkill*> records;
    // The ids are shuffled so that a sort by id, in either direction, would visibly move the rows.
    for (int id : {4, 1, 3, 0, 2}) {
        CSkill& skill = world.Game().skills[static_cast<std::size_t>(id)];
        skill.id = static_cast<std::uint8_t>(id);
        records.push_back(&skill);
    }
    CIchiranSkillList list;
    list.Open();
    list.SetRows(records);
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.RefreshLines();
    // The clicks below go to button 1, so this makes sure that the description column really sits
    // there.
    ASSERT_EQ(list.visibleColumnIds[1], 3);
    // The description twice: the rows stay as they were both times.
    for (int click = 0; click < 2; ++click) {
        Layers().activated = &list.columnButtons[1];
        list.SortByColumn();
        Layers().activated = nullptr;
        EXPECT_EQ(RowIds(list), (std::vector<int>{4, 1, 3, 0, 2})) << click;
    }
    list.Close();
}

TEST_F(TacticsListTest, ThreeHundredTacticsGiveTwoHundredAndFiftyRowsAndTheirRange) {
    std::vector<CTactics*> records;
    for (std::size_t n = 0; n < CTactics::kCount; ++n) {
        CTactics& tactic = world.Game().tactics[n];
        // The ids run past 255, so they need 16 bits where the skills above get by with 8. Each id
        // equals its index, which makes the cut at 250 easy to read.
        tactic.id = static_cast<std::uint16_t>(n);
        records.push_back(&tactic);
    }
    CIchiranTacticsList list;
    list.Open();
    list.SetRows(records);
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.RefreshLines();
    // Of the ids 0 to 299 the rows keep 0 to 249, so the last row is id 249.
    EXPECT_EQ(list.rows.size(), 250u);
    EXPECT_EQ(list.scrollBar.total, 250u) << "the range is the rows shown";
    EXPECT_EQ(list.rows.back().record->id, 249);
    // The last page ends on the last row.
    list.FillLines(1000);
    EXPECT_EQ(list.lineObjects[kIchiranLineCount - 1].row.record, list.rows.back().record);
    list.Close();
}

TEST_F(JuushinListTest, TheChoiceOffersNoSkillFirstAndGivesTheChosenId) {
    const std::vector<CJuushinSkill*> rows = ListJuushinSkillChoices();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->id, kJuushinSkillNoneRecord);
    std::vector<int> ids;
    for (const CJuushinSkill* skill : rows) ids.push_back(skill->id);
    EXPECT_EQ(ids, (std::vector<int>{19, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18})) << "no kind 3";
    // The name shown for record 19 is system text 710.
    EXPECT_STREQ(GetJuushinSkillColumnValue(1, rows.front(), nullptr), GetSystemText(710));
    struct Case {
        const char* name;
        std::vector<PopupPass> clicks;
        int skill;
    };
    // The rows begin 19, 0, 1, so the first line is record 19 and the third is skill 1. Closing
    // with a right click gives the same result as picking the first line, so a caller cannot tell
    // the two apart.
    const std::vector<Case> cases = {
        {"the first line, no skill", ClickLine(0), kJuushinSkillNone},
        {"the third line", ClickLine(2), 1},
        {"closed", RightClick(), kJuushinSkillNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clicks must be queued before the choice runs, since the call returns only when the
        // choice is over. ScriptDone then shows that no queued pass was left unused.
        Script(c.clicks);
        EXPECT_EQ(RunJuushinSkillChoice(), c.skill);
        EXPECT_TRUE(ScriptDone());
    }
}

// Towns 0-3 named in an order their readings do not follow; reading bytes of 0x80 and above
// sort after the plain ones.
class TownListTest : public MasterListTest {
protected:
    void SetUp() override {
        MasterListTest::SetUp();
        std::vector<std::string> game(kGameTextCount);
        std::vector<std::string> system(kSystemTextCount);
        std::vector<std::string> guides(kMapScreenTextCount);
        const char* names[4] = {"aa", "bb", "cc", "dd"};
        // Compared as unsigned bytes the readings run a, b, 0x81, 0xa4, which are towns 3, 1, 2,
        // 0. Signed bytes would put towns 2 and 0 in front of the plain letters.
        const char* readings[4] = {"\xa4\x40", "b", "\x81z", "a"};
        for (int n = 0; n < 4; ++n) {
            // Town n has its name at game text 5716 + n and its reading at 6016 + n, so town 3
            // takes 5719 and 6019.
            game[static_cast<std::size_t>(5716 + n)] = names[n];
            game[static_cast<std::size_t>(6016 + n)] = readings[n];
            world.Game().towns[static_cast<std::size_t>(n)].id = static_cast<std::uint16_t>(n);
        }
        region_ = std::aligned_alloc(4096, kTownHeapRegion);
        ASSERT_NE(region_, nullptr);
        // The heap is set up before the text tables are attached, and TearDown undoes the two in
        // the opposite order. The image is a member, so its bytes stay in place for the whole
        // test.
        ASSERT_TRUE(GetGameHeap().Init(region_, kTownHeapRegion));
        ASSERT_TRUE(databuild::TextContainerImage(game, system, guides, &image_));
        ASSERT_TRUE(AttachTextTables(image_.data(), image_.size()));
    }
    void TearDown() override {
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
        MasterListTest::TearDown();
    }
    // 4 MiB is 1024 times the alignment of 4096; aligned_alloc expects a size that is a multiple
    // of the alignment.
    static constexpr std::size_t kTownHeapRegion = 4u << 20;
    void* region_ = nullptr;
    std::string image_;
};

TEST_F(TownListTest, TheNameColumnSortsByTheReadingsBytesAndTheTabsFollowTheOptions) {
    struct Case {
        int first;
        int flag;
        std::vector<int> tabs;
    };
    // The flag adds the default tab 0 after the first tab, and a repeat is kept: 0 with the flag
    // gives two tabs 0. A first tab of 2 adds nothing, so only the default remains.
    for (const Case& c : {Case{0, 1, {0, 0}}, Case{0, 0, {0}}, Case{2, 1, {0}}}) {
        CIchiranTownList list;
        list.Open();
        std::vector<CTown*> towns;
        for (int n = 0; n < 4; ++n) towns.push_back(&world.Game().towns[static_cast<std::size_t>(n)]);
        list.SetRows(towns);
        list.SetMode(kIchiranModeSingle);
        list.SetTabs(c.first, c.flag);
        std::vector<int> tabs;
        for (int t = 0; t < list.tab.GetTabCount(); ++t) tabs.push_back(list.tab.tabIds[static_cast<std::size_t>(t)]);
        EXPECT_EQ(tabs, c.tabs) << c.first << " " << c.flag;
        ASSERT_EQ(list.visibleColumnIds[0], 1);
        EXPECT_EQ(list.visibleColumnIds[1], -1);
        Layers().activated = &list.columnButtons[0];
        list.SortByColumn();
        Layers().activated = nullptr;
        EXPECT_EQ(list.sortAscending, 1);
        EXPECT_EQ(RowIds(list), (std::vector<int>{3, 1, 2, 0}));
        list.RefreshLines();
        // Town 3 leads through its reading "a" while the cell shows its name "dd", which would
        // come last if the names themselves were compared.
        EXPECT_STREQ(list.lineObjects[0].cells[0].GetText(), "dd");
        list.Close();
    }
}

}  // namespace
}  // namespace zorel::test
