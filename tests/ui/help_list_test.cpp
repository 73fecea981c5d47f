// The help topic list: its six tabs with their topics in table order, the unread markers, and the
// help of the system menu through the real modal runs: a topic chosen from the list shows in the
// help dialog and the list comes back on the same tab with the topic read; closing the list with
// nothing chosen ends the help with the caption's guide gone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/environment.h"
#include "lists/help_list.h"
#include "platform/input.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/help_dlg.h"

namespace {

using zorel::test::PopupPass;

// What the list showed at one point of a run.
struct SHelpListSight {
    int tab = -1;
    std::vector<int> rows;
    std::vector<int> lines;
    std::vector<bool> unread;
    int topRow = -1;
    int guide = 0;
    bool buttonsShown = false;
    int dialogTopic = -1;
};

class HelpListTest : public zorel::test::SettingsHarness {
protected:
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        texts.system[793] = "general";
        texts.system[1205] = "duels";
        for (const SHelpTopic& topic : g_HelpTopicTable)
            texts.system[static_cast<std::size_t>(topic.titleTextId)] = "topic " + std::to_string(topic.topic);
    }
    void SetUp() override {
        SettingsHarness::SetUp();
        // Some topics read, the others not.
        GetEnvironment().playConfig.fill(0);
        for (const int topic : {0, 2, 37, 38}) MarkHelpTopicSeen(topic);
    }

    static std::vector<int> CategoryTopics(int category) {
        std::vector<int> out;
        for (const SHelpTopic& topic : g_HelpTopicTable)
            if (topic.category == category) out.push_back(topic.topic);
        return out;
    }
    static std::vector<int> LineTopics(const CHelpIchiranList& list) {
        std::vector<int> out;
        for (const CHelpIchiranListLine& line : list.lineObjects)
            out.push_back(line.row.record != nullptr ? line.row.record->topic : -1);
        return out;
    }
    static std::vector<int> RowTopics(const CHelpIchiranList& list) {
        std::vector<int> out;
        for (const auto& row : list.rows) out.push_back(row.record->topic);
        return out;
    }
    // The list or the help dialog now on the layers.
    static CHelpIchiranList* OpenList() {
        for (CCmnControl* control : Layers().Layer(kIchiranWindowLayer))
            if (auto* list = dynamic_cast<CHelpIchiranList*>(control)) return list;
        return nullptr;
    }
    static CHelpInfoDlgBase* OpenDialog() {
        for (CCmnControl* control : Layers().Layer(kHelpDialogLayer))
            if (auto* dialog = dynamic_cast<CHelpInfoDlgBase*>(control)) return dialog;
        return nullptr;
    }
    static SHelpListSight Look() {
        SHelpListSight sight;
        const CFilterWinMgr* manager = GetFilterWinMgr();
        sight.guide = manager->Caption().captionImage;
        sight.buttonsShown = manager->SystemButtons().buttons[0].IsVisible();
        if (const CHelpInfoDlgBase* dialog = OpenDialog()) sight.dialogTopic = dialog->topic;
        CHelpIchiranList* list = OpenList();
        if (list == nullptr) return sight;
        sight.tab = list->tab.selectedIndex;
        sight.rows = RowTopics(*list);
        sight.lines = LineTopics(*list);
        // What the lines draw now (the harness's frames draw nothing).
        for (CHelpIchiranListLine& line : list->lineObjects) {
            line.Draw();
            sight.unread.push_back(line.unreadShown);
        }
        sight.topRow = list->topRow;
        return sight;
    }
    PopupPass Note(std::vector<SHelpListSight>* sights) {
        return PopupPass{{5, 5, 0}, false, [sights] { sights->push_back(Look()); }};
    }
    // Passes that let a closing window finish before the next step.
    static std::vector<PopupPass> Idle() { return std::vector<PopupPass>(2, PopupPass{{5, 5, 0}}); }
    static std::vector<PopupPass> ClickLine(int line) {
        const SAnchor a = GetDialogAnchor(kIchiranWidth, kIchiranAnchorHeight);
        const int x = a.x + 14 + 200;
        const int y = a.y + 88 + 32 * line + 16;
        return Then(LeftClick(x, y), {{{x, y, 0}}});
    }
};

TEST_F(HelpListTest, EachTabShowsItsCategoryInTableOrder) {
    CHelpIchiranList list;
    list.Open();
    list.Setup();
    EXPECT_EQ(list.tab.GetTabCount(), kHelpListTabCount);
    EXPECT_EQ(list.tab.selectedIndex, 0);
    EXPECT_STREQ(list.tab.tabButtons[0].GetText(), "general");
    EXPECT_STREQ(list.tab.tabButtons[4].GetText(), "duels");
    EXPECT_EQ(RowTopics(list), CategoryTopics(0));
    EXPECT_STREQ(list.lineObjects[1].cells[0].GetText(), "topic 1");
    EXPECT_EQ(list.lineObjects[0].cells[0].width, kHelpListCellWidth);
    EXPECT_FALSE(list.lineObjects[0].cells[1].IsVisible());
    for (int t = 0; t < kHelpListTabCount; ++t) {
        list.tab.SelectTab(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(list.category, t);
        const std::vector<int> expected = CategoryTopics(t);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(RowTopics(list), expected);
        const std::vector<int> lines = LineTopics(list);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i], i < expected.size() ? expected[i] : -1);
            EXPECT_EQ(list.lineObjects[i].IsVisible(), i < expected.size());
        }
    }
    list.tab.SelectTab(4);
    EXPECT_EQ(RowTopics(list), (std::vector<int>{51}));
    // Sorting by the column keeps table order.
    list.tab.SelectTab(3);
    list.SortByColumn();
    EXPECT_EQ(RowTopics(list), CategoryTopics(3));
    list.Close();
}

TEST_F(HelpListTest, ScrollingToATopicPutsItInViewAndAnOtherCategorysTopicScrollsNothing) {
    CHelpIchiranList list;
    list.Open();
    list.Setup();
    list.tab.SelectTab(3);  // 14 topics, 37 to 50
    ASSERT_EQ(list.rows.size(), 14u);
    list.ScrollToHelpTopic(50);
    EXPECT_EQ(list.topRow, 1);
    EXPECT_EQ(list.lineObjects[12].row.record->topic, 50);
    list.ScrollToHelpTopic(0);
    EXPECT_EQ(list.topRow, 1);
    list.ScrollToHelpTopic(37);
    EXPECT_EQ(list.topRow, 0);
    list.Close();
}

TEST_F(HelpListTest, OnlyAChosenTopicOfTheTableIsShown) {
    struct Case {
        int topic;
        bool ends;
    };
    for (const Case& c : {Case{-1, true}, Case{0, false}, Case{54, false}, Case{55, true}, Case{99, true}})
        EXPECT_EQ(HelpListChoiceEndsHelp(c.topic), c.ends) << c.topic;
}

TEST_F(HelpListTest, ATopicReadFromTheListBringsTheListBackOnItsTabWithTheTopicRead) {
    std::vector<SHelpListSight> sights;
    const auto right = Keys({platform::kKeyRight});
    std::vector<PopupPass> script{Note(&sights)};
    for (int i = 0; i < 3; ++i) script = Then(script, right);
    script = Then(script, {Note(&sights)});
    script = Then(script, Then(ClickLine(12), Idle()));
    script = Then(script, {Note(&sights)});
    script = Then(script, Then(RightClick(), Idle()));  // the dialog closes
    script = Then(script, {Note(&sights)});
    script = Then(script, RightClick());  // the list closes
    Script(script);
    ASSERT_FALSE(IsHelpTopicSeen(49));
    RunHelpList();
    EXPECT_TRUE(ScriptDone());
    ASSERT_EQ(sights.size(), 4u);
    for (const SHelpListSight& sight : {sights[0], sights[1], sights[3]}) {
        ASSERT_EQ(sight.lines.size(), 13u);
        ASSERT_EQ(sight.unread.size(), 13u);
    }
    // The list opens on tab 0 with the caption's guide and buttons.
    EXPECT_EQ(sights[0].tab, 0);
    EXPECT_EQ(sights[0].rows, CategoryTopics(0));
    EXPECT_EQ(sights[0].guide, kHelpListGuideId);
    EXPECT_TRUE(sights[0].buttonsShown);
    EXPECT_EQ(sights[0].unread[0], false);
    EXPECT_EQ(sights[0].unread[1], true);
    // Tab 3: topic 49 on line 12 unread, 37 read.
    EXPECT_EQ(sights[1].tab, 3);
    EXPECT_EQ(sights[1].lines[12], 49);
    EXPECT_TRUE(sights[1].unread[12]);
    EXPECT_FALSE(sights[1].unread[0]);
    // The topic shows with the guide.
    EXPECT_EQ(sights[2].dialogTopic, 49);
    EXPECT_EQ(sights[2].guide, kHelpListGuideId);
    EXPECT_TRUE(sights[2].buttonsShown);
    // Back on tab 3 with its rows, the first line's topic on top and 49 read.
    EXPECT_EQ(sights[3].tab, 3);
    EXPECT_EQ(sights[3].rows, CategoryTopics(3));
    EXPECT_EQ(sights[3].lines[0], 37);
    EXPECT_EQ(sights[3].lines[12], 49);
    EXPECT_FALSE(sights[3].unread[12]);
    EXPECT_TRUE(sights[3].unread[11]);
    EXPECT_EQ(sights[3].dialogTopic, -1);
    EXPECT_TRUE(IsHelpTopicSeen(49));
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
    EXPECT_FALSE(GetFilterWinMgr()->SystemButtons().buttons[0].IsVisible());
}

TEST_F(HelpListTest, ClosingTheListWithNothingChosenEndsTheHelpAtOnce) {
    std::vector<SHelpListSight> sights;
    Script(Then({Note(&sights)}, RightClick()));
    const std::array<std::uint8_t, CEnvironment::kPlayConfigSize> before = GetEnvironment().playConfig;
    RunHelpList();
    EXPECT_TRUE(ScriptDone());
    ASSERT_EQ(sights.size(), 1u);
    EXPECT_EQ(sights[0].guide, kHelpListGuideId);
    EXPECT_TRUE(sights[0].buttonsShown);
    // No dialog and no second list after the close: the help returned with its script done.
    EXPECT_EQ(OpenList(), nullptr);
    EXPECT_EQ(OpenDialog(), nullptr);
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
    EXPECT_FALSE(GetFilterWinMgr()->SystemButtons().buttons[0].IsVisible());
    EXPECT_EQ(GetEnvironment().playConfig, before);
}

}  // namespace
