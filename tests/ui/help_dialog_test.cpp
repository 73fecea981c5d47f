// Help: the topic and page tables, the dialog's pages, its one- and two-picture layouts (a
// picture still loading hides its frame), and ShowHelpOnce through the real modal run: an unseen
// topic shows once, is marked seen and leaves the caption as it was; a seen one shows nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/ui_colors.h"
#include "data/environment.h"
#include "tests/ui/picture_fixture.h"
#include "tests/ui/settings_harness.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "tools/databuild/picture_entries.h"
#include "ui/pictures/picture_caches.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/help_dlg.h"
#include "ui/system/help_once.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

TEST(HelpTables, FiftyFiveTopicsWithTheirPagesInOrder) {
    ASSERT_EQ(g_HelpTopicTable.size(), 55u);
    ASSERT_EQ(g_HelpPageTable.size(), 94u);
    std::set<int> titles;
    for (int t = 0; t < kHelpTopicCount; ++t) {
        const SHelpTopic& topic = g_HelpTopicTable[static_cast<std::size_t>(t)];
        EXPECT_EQ(topic.topic, t);
        EXPECT_GE(topic.category, 0);
        EXPECT_LE(topic.category, 5);
        EXPECT_TRUE(titles.insert(topic.titleTextId).second) << "title of topic " << t;
        const SHelpPage* pages[kHelpMaxTopicPages] = {};
        const int count = CollectHelpPages(t, pages, kHelpMaxTopicPages);
        EXPECT_GE(count, 1) << "topic " << t << " has no page";
        for (int p = 0; p < count; ++p) {
            EXPECT_GE(pages[p]->messageId, 13643) << t;
            EXPECT_GE(pages[p]->firstPicture, 0) << t;
        }
    }
    // The pages come topic by topic; the first and last topics and the longest one pinned.
    int previous = 0;
    for (const SHelpPage& page : g_HelpPageTable) {
        EXPECT_GE(page.topic, previous);
        previous = page.topic;
    }
    const SHelpPage* pages[kHelpMaxTopicPages] = {};
    ASSERT_EQ(CollectHelpPages(52, pages, kHelpMaxTopicPages), 6);
    EXPECT_EQ(pages[0]->messageId, 13659);
    EXPECT_EQ(pages[5]->messageId, 13664);
    EXPECT_EQ(pages[5]->secondPicture, 21);
    EXPECT_EQ(g_HelpPageTable.front().messageId, 13643);
    EXPECT_EQ(g_HelpPageTable.back().messageId, 13734);
    EXPECT_EQ(g_HelpTopicTable[9].titleTextId, 772);
    EXPECT_EQ(GetHelpTopic(55), nullptr);
    EXPECT_EQ(CollectHelpPages(52, pages, 2), 2) << "no more pages than asked for";
}

class HelpDialogTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        savedDouble_ = GetHelpOnceDouble();
        InstallHelpOnceDouble(nullptr);
    }
    void TearDown() override {
        InstallHelpOnceDouble(savedDouble_);
        SettingsHarness::TearDown();
    }
    static bool Seen(int topic) {
        const auto& bytes = GetEnvironment().playConfig;
        return (bytes[static_cast<std::size_t>(7 + topic / 8)] >> (topic % 8) & 1) != 0;
    }
    // The help dialogs on layer 15.
    int DialogsOnLayer15() {
        int n = 0;
        for (CCmnControl* control : Layers().Layer(kHelpOnceLayer))
            if (dynamic_cast<CHelpInfoDlgBase*>(control) != nullptr) ++n;
        return n;
    }
    static std::vector<PopupPass> Click(int x, int y) { return Then(LeftClick(x, y), {{{x, y, 0}}}); }

    HelpOnceDouble savedDouble_ = nullptr;
};

TEST_F(HelpDialogTest, AnUnseenTopicShowsOnceAndTheCaptionIsAsItWas) {
    CFilterWinMgr& manager = *GetFilterWinMgr();
    manager.Caption().captionImage = 200;
    manager.SystemButtons().ShowButtons(true);
    manager.SystemButtons().remembered[0] = 3;
    int shown = 0;
    const auto note = [&] { shown = DialogsOnLayer15(); };
    Script(Then({{{5, 5, 0}, false, note}}, RightClick()));
    (void)TakeSoundLog();
    ASSERT_FALSE(Seen(33));
    ShowHelpOnce(33);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Sounds(), (Strings{"Se 2"}));
    EXPECT_TRUE(Seen(33));
    EXPECT_FALSE(Seen(32));
    EXPECT_FALSE(Seen(34));
    EXPECT_EQ(manager.Caption().captionImage, 200);
    EXPECT_EQ(manager.SystemButtons().remembered[0], 3);
    EXPECT_TRUE(manager.SystemButtons().buttons[0].IsVisible());
    EXPECT_EQ(DialogsOnLayer15(), 0);
    // Seen now: nothing shows (a dialog would wait for the script's end and fail the test).
    const int frames = popup_.frames;
    ShowHelpOnce(33);
    EXPECT_EQ(popup_.frames, frames);
    EXPECT_EQ(manager.Caption().captionImage, 200);
}

TEST_F(HelpDialogTest, TheDialogPagesThroughItsTopic) {
    // The page switch needs the text layout.
    BuildUiColorTable();
    ASSERT_TRUE(InitGlyphTable());
    // Topic 52 from the help list: six pages, the counter at 1/6; next twice, previous once.
    CHelpInfoDlg dialog;
    dialog.SetTopic(52);
    EXPECT_TRUE(Seen(52)) << "marked when it is set up";
    dialog.Open();
    dialog.Draw();
    EXPECT_STREQ(dialog.pageSwitch.pageText, "1/6");
    const SViewPoint at = GetAbsolutePosition(dialog);
    const int nextX = at.x + 387 + 113 + 10;
    const int previousX = at.x + 387 + 1 + 10;
    const int buttonY = at.y + 473 + 2 + 10;
    std::vector<int> pages;
    const auto note = [&] { pages.push_back(dialog.currentPage); };
    Script(Then(Then(Then(Click(nextX, buttonY), {{{5, 5, 0}, false, note}}), Then(Click(nextX, buttonY), {{{5, 5, 0}, false, note}})),
                Then(Then(Click(previousX, buttonY), {{{5, 5, 0}, false, note}}), RightClick())));
    (void)dialog.RunModal();
    dialog.Draw();
    dialog.Close();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
    EXPECT_STREQ(dialog.pageSwitch.pageText, "2/6");
    // Whatever the page switch says, the page stays within the topic's.
    for (const auto& [asked, kept] : std::vector<std::pair<int, int>>{{-3, 0}, {7, 5}, {3, 3}}) {
        dialog.SetPageIndex(asked);
        EXPECT_EQ(dialog.currentPage, kept) << asked;
    }
    ReleaseGlyphTable();
    ResetGlyphDrawLists();
    ResetUiColorTable();
}

class HelpPicturesTest : public zorel::test::PictureFixture {};

TEST_F(HelpPicturesTest, OneAndTwoPictureLayoutsAndAPictureStillLoading) {
    Open({{kHelpPictureEntry, databuild::PicturePack(512, 256, 4)}});
    CHelpInfoDlg dialog;
    dialog.SetTopic(1);  // a page with picture 1, then one with pictures 2 and 3
    dialog.Open();
    const SViewPoint at = GetAbsolutePosition(dialog);
    // Without the pack open the pictures cannot load: no picture and no frame, the arrow only
    // between two.
    dialog.Draw();
    EXPECT_FALSE(dialog.pictureShown[0]);
    EXPECT_FALSE(dialog.arrowShown);
    ASSERT_TRUE(CreateHelpPictureCache());
    ASSERT_TRUE(zorel::test::DrawsWithin([&] {
        dialog.Draw();
        return dialog.pictureShown[0];
    }));
    EXPECT_FALSE(dialog.arrowShown);
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    dialog.pictures[0].GetPosition(&x, &y);
    dialog.pictures[0].GetSize(&w, &h);
    EXPECT_EQ(x, at.x + 32.0f);
    EXPECT_EQ(y, at.y + 156.0f);
    EXPECT_EQ(w, 400.0f);
    EXPECT_EQ(h, 224.0f);
    EXPECT_EQ(HelpPictureSlotId(0), 1);

    dialog.SetPageIndex(1);
    dialog.Draw();
    EXPECT_TRUE(dialog.arrowShown);
    EXPECT_FALSE(dialog.pictureShown[0]) << "picture 2 is still loading";
    ASSERT_TRUE(zorel::test::DrawsWithin([&] {
        dialog.Draw();
        return dialog.pictureShown[0] && dialog.pictureShown[1];
    }));
    dialog.pictures[1].GetPosition(&x, &y);
    dialog.pictures[1].GetSize(&w, &h);
    EXPECT_EQ(x, at.x + 32.0f);
    EXPECT_EQ(y, at.y + 292.0f);
    EXPECT_EQ(h, 160.0f);
    EXPECT_EQ(HelpPictureSlotId(1), 2);
    EXPECT_EQ(HelpPictureSlotId(2), 3);
    dialog.Close();
}

}  // namespace
