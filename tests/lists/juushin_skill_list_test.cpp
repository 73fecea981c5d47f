// The key-retainer skill list: its one tab of name, kind and description, ascending first
// clicks and stable sorts, the view of the skills of kinds 0-2, and the choice where record 19
// stands for no skill.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/game.h"
#include "data/juushin_skill.h"
#include "lists/juushin_skill_list.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {
namespace {

// Runs the lists over a test world whose skills have known ids and kinds, with the shared sort
// states reset before each test.
class JuushinListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        ResetSmallColumnStates();
        // Kinds 0, 1, 2, 3 in turn: the skills of kind 3 are never listed.
        for (std::size_t n = 0; n < CJuushinSkill::kCount; ++n) {
            CJuushinSkill& skill = world.Game().juushinSkills[n];
            skill.id = static_cast<std::uint8_t>(n);
            // The kind is the id modulo 4: skills 0, 4 and 8 are kind 0, while 3, 7, 11, 15 and 19
            // are kind 3.
            skill.value = static_cast<std::uint8_t>(n % 4);
        }
    }
    // Points into the world's own skill table and keeps the order given, which the tie checks rely
    // on.
    std::vector<CJuushinSkill*> Skills(std::initializer_list<int> ids) {
        std::vector<CJuushinSkill*> out;
        for (const int id : ids) out.push_back(&world.Game().juushinSkills[static_cast<std::size_t>(id)]);
        return out;
    }
    // Stands in for a click on the column button at this position among the shown columns, not the
    // column of that id.
    static void Click(CIchiranJuushinSkillList& list, int index) {
        Layers().activated = &list.columnButtons[static_cast<std::size_t>(index)];
        list.SortByColumn();
        Layers().activated = nullptr;
    }
    TestWorld world;
};

TEST_F(JuushinListTest, OneTabShowsNameKindAndDescriptionAndEveryColumnStartsAscending) {
    EXPECT_EQ(SJuushinSkillListTraits::PresetColumn(0, 0), 1);
    EXPECT_EQ(SJuushinSkillListTraits::PresetColumn(0, 1), 4);
    EXPECT_EQ(SJuushinSkillListTraits::PresetColumn(0, 2), 3);
    EXPECT_EQ(SJuushinSkillListTraits::PresetColumn(0, 3), -1);
    EXPECT_EQ(SJuushinSkillListTraits::PresetColumn(1, 0), -1);
    EXPECT_STREQ(GetJuushinSkillTabLabel(0), GetSystemText(793));
    EXPECT_STREQ(GetJuushinSkillTabLabel(1), GetSystemText(808));
    CIchiranJuushinSkillList list;
    list.Open();
    list.SetRows(Skills({0, 4, 1, 5, 2}));
    list.SetMode(kIchiranModeView);
    // Tab arguments of 7 and 3 still leave the single tab checked below.
    list.SetTabs(7, 3);
    list.RefreshLines();
    EXPECT_EQ(list.tab.GetTabCount(), 1);
    EXPECT_EQ(list.visibleColumnIds[0], 1);
    EXPECT_EQ(list.visibleColumnIds[1], 4);
    EXPECT_EQ(list.visibleColumnIds[2], 3);
    EXPECT_EQ(list.visibleColumnIds[3], -1);
    // The kind column: ascending first, equal kinds keep their order (0 before 4, 1 before 5).
    Click(list, 1);
    EXPECT_EQ(list.sortColumn, 4);
    EXPECT_EQ(list.sortAscending, 1);
    // The kinds here are 0, 0, 1, 1, 2, so the ascending sort leaves the rows as they were.
    EXPECT_EQ(RowIds(list), (std::vector<int>{0, 4, 1, 5, 2}));
    Click(list, 1);
    // Descending is not the ascending order reversed: the kinds turn round, but 1 stays before 5
    // and 0 before 4.
    EXPECT_EQ(RowIds(list), (std::vector<int>{2, 1, 5, 0, 4}));
    // The description column gives no order: the rows stay.
    Click(list, 2);
    // A newly chosen column starts ascending even though the kind column was last left descending.
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{2, 1, 5, 0, 4}));
    // The name column by id, ascending first.
    Click(list, 0);
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{0, 1, 2, 4, 5}));
    list.Close();
}

// Open sets the guide image on the shared caption bar and Close must take it down, or it would
// stay up after the list is gone; -1 means no image.
TEST_F(JuushinListTest, TheGuideStandsOnTheCaptionWhileTheListIsOpen) {
    CFilterWinMgr* manager = GetFilterWinMgr();
    ASSERT_NE(manager, nullptr);
    CIchiranJuushinSkillList list;
    list.Open();
    EXPECT_EQ(manager->captionBar.captionImage, kJuushinSkillListGuide);
    list.Close();
    EXPECT_EQ(manager->captionBar.captionImage, -1);
}

TEST_F(JuushinListTest, TheChoiceOffersNoSkillFirstAndGivesTheChosenId) {
    const std::vector<CJuushinSkill*> rows = ListJuushinSkillChoices();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front()->id, kJuushinSkillNoneRecord);
    std::vector<int> ids;
    for (const CJuushinSkill* skill : rows) ids.push_back(skill->id);
    // Record 19 leads although its kind is 3, as it is put in for the empty choice and not picked
    // by kind. Of the rest, 3, 7, 11 and 15 are left out.
    EXPECT_EQ(ids, (std::vector<int>{19, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16, 17, 18})) << "no kind 3";
    EXPECT_STREQ(GetJuushinSkillColumnValue(1, rows.front(), nullptr), GetSystemText(710));
    struct Case {
        const char* name;
        std::vector<PopupPass> clicks;
        int skill;
    };
    // Choosing the first line and closing the list give the same result, so a caller cannot tell
    // them apart. The third line is skill 1, after record 19 and skill 0.
    const std::vector<Case> cases = {
        {"the first line, no skill", ClickLine(0), kJuushinSkillNone},
        {"the third line", ClickLine(2), 1},
        {"closed", RightClick(), kJuushinSkillNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.clicks);
        EXPECT_EQ(RunJuushinSkillChoice(), c.skill);
        EXPECT_TRUE(ScriptDone());
    }
}

}  // namespace
}  // namespace zorel::test
