// The hero-story chart over the demo archive and the headless device: loading and building the
// chart, the shows of clearings and openings with their words, the chart's length and centring,
// its link lines, a chart that cannot load, and the ends of the window.
#include "setup/hero_chart_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "data/system_data.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "platform/input.h"
#include "sound/sound_entry.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/scoped_doubles.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "tests/support/test_env.h"
#include "tests/ui/picture_fixture.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/message_win.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/hero_chart_entries.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Fixture for cases that need the real chart: each gets its own copy of the demo archive with
// texts and messages loaded, an empty hero progress and a running message log. Load brings the
// window to its first shows, UseChart swaps in a small layout, RunToInput plays the shows, and
// Shown gives the log they should leave.
class HeroChartWinTest : public PictureFixture {
protected:
    // The archive is copied before InitDataArchive, and the tables are loaded after that. A failed
    // ASSERT leaves SetUp at once and the case's body is skipped, but TearDown still runs.
    void SetUp() override {
        PictureFixture::SetUp();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(TestPath("game"), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        ResetSystemData();
        (void)InitHeroStoryProgress();
        StartMessageLog();
    }
    // Undoes SetUp from the end backwards, so the log stops before the messages it notes are
    // released. The progress is reset here too, so that marks a case left pending don't reach the
    // next one.
    void TearDown() override {
        StopMessageLog();
        (void)InitHeroStoryProgress();
        ResetSystemData();
        ReleaseMessageSet();
        ReleaseTextTables();
        // A chart a case built registered its cards' buttons with the frame's layers, and the
        // chart is gone: the layers start afresh.
        ResetFrameStack();
        PictureFixture::TearDown();
    }
    // Updates the chart and its cards until it takes input again (at most the given updates).
    static int RunToInput(CHeroChartWin& win, int updates = 200) {
        // State 2 is the one in which the chart takes input. The limit keeps a chart that never
        // gets there from hanging the run; the callers then see it by checking chartState.
        int n = 0;
        for (; n < updates && win.chartState != 2; ++n) {
            // The cards are updated before the chart in each pass, so the chart's own update finds
            // them already moved on.
            for (int k = 0; k < win.buttonCount; ++k) win.buttons[static_cast<std::size_t>(k)].Update();
            win.Update();
        }
        return n;
    }
    // What the message window showed, as the log notes it.
    static std::vector<std::string> Shown(std::initializer_list<int> ids) {
        std::vector<std::string> lines;
        // Each id gives one "Message " line with its loaded text, and a single "Close" follows
        // them all: two ids make three lines. A show without words is therefore expected as an
        // empty list, not as Shown({}), which still holds "Close".
        for (int id : ids) lines.push_back(std::string("Message ") + GetMessage(static_cast<std::uint32_t>(id)));
        lines.emplace_back("Close");
        return lines;
    }
    // Loads as the background job would and runs the first update.
    static void Load(CHeroChartWin& win) {
        // The job is called directly, so the chart is loaded by the time the first update looks
        // for it. That update takes the state from 0 to 5, where the shows of changes begin.
        win.chartState = 0;
        LoadHeroChartJob();
        win.SetActive(true);
        win.Update();
    }
    // A chart of the given cards in place of the loaded one.
    static void UseChart(CHeroChartWin& win, std::string& bytes, const std::vector<databuild::HeroChartCard>& cards) {
        // A card is its row, its column, its scenario and up to two linked scenarios, with -1 for
        // no link. The image is built in the caller's string so that it is still there after this
        // helper returns.
        ASSERT_TRUE(databuild::HeroChartImage(cards, &bytes, nullptr));
        ASSERT_TRUE(win.chartPack.Adopt(bytes.data(), bytes.size(), nullptr, false));
        ASSERT_TRUE(win.chart.Attach(win.chartPack));
        // The buttons and the scroll length come from the layout, so they are built again once the
        // new one is attached.
        win.BuildHeroChart();
    }
};

// With nothing to show, each state lasts one update. Load has used the first update to reach 5, so
// the four that follow go through 6, 7 and 8 to 2.
TEST_F(HeroChartWinTest, WithoutPendingMarksTheChartTakesInputAfterFourUpdates) {
    CHeroChartWin win;
    Load(win);
    ASSERT_EQ(win.chartState, 5);
    ASSERT_TRUE(win.IsActive());
    EXPECT_GT(win.buttonCount, 0);
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        win.Update();
        states.push_back(win.chartState);
    }
    EXPECT_EQ(states, (std::vector<int>{6, 7, 8, 2}));
    EXPECT_EQ(GetHeroChartScroll(), 0);
    // Scenario 68 is opened as soon as its header reads, and extends the chart without one (to
    // its card in the demo chart's fifth column).
    EXPECT_TRUE(win.IsScenarioShown(68));
    // Five columns of 220 are 1100 pixels, which leaves 150 to scroll.
    EXPECT_EQ(win.maxScroll, 5 * 220 - 950);
    win.Close();
}

TEST_F(HeroChartWinTest, AMissingChartEndsTheWindowAtOnce) {
    CHeroChartWin win;
    win.chartState = 0;
    win.SetActive(true);
    win.Update();  // nothing was loaded
    EXPECT_FALSE(win.IsActive());
    EXPECT_FALSE(win.result);
    // The state moves on to 5 even though the chart has ended, so a caller must look at IsActive
    // and not at the state.
    EXPECT_EQ(win.chartState, 5);
    EXPECT_EQ(win.buttonCount, 0);
}

TEST_F(HeroChartWinTest, ALongChartScrollsToTheClearedCardBeforeItsClearingPlays) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    // 58 in the fifteenth column: the chart is 15 cards long.
    UseChart(win, bytes, {{1, 0, 50, 58, -1}, {1, 14, 58, 63, -1}});
    // 15 * 220 is 3300, less 950 gives 2350.
    EXPECT_EQ(win.maxScroll, 15 * 220 - 950);
    EXPECT_EQ(win.TargetScrollFor(50), 0) << "already in view";
    // The card of column 14 stands at 230 + 14 * 220 = 3310. On a screen 1280 wide, centring it
    // would take a scroll of 3420 - 717 = 2703, which is past the end and becomes 2350.
    EXPECT_EQ(win.TargetScrollFor(58), 2350) << "limited to the chart's length";
    EXPECT_EQ(win.TargetScrollFor(77), 0) << "no card";
    SetHeroClearedMark(58, true);
    // State 5 is where a pending clearing is looked for and scrolled to, so it is set again after
    // the mark.
    win.chartState = 5;
    int updates = 0;
    // The limit of 100 ends the loop if the scroll never arrives; the count checked below then
    // fails.
    while (win.chartState == 5 && updates < 100) {
        win.Update();
        ++updates;
    }
    // 36 whole steps reach 2304, the 37th update covers the last 46 pixels, and the 38th finds the
    // card in place and goes to state 6.
    EXPECT_EQ(updates, 2350 / 64 + 2) << "64 a step, then the last bit, then the clearing starts";
    EXPECT_EQ(GetHeroChartScroll(), 2350);
    EXPECT_EQ(win.chartState, 6);
    // lastCleared names the scenario whose clearing is playing. It is -1 again when the show is
    // over, and by then the mark has been taken away.
    EXPECT_EQ(win.lastCleared, 58);
    (void)TakeMessageLog();
    (void)RunToInput(win);
    EXPECT_EQ(win.chartState, 2);
    EXPECT_FALSE(HasHeroClearedMark(58));
    EXPECT_EQ(TakeMessageLog(), Shown({33127, 33128})) << "the first chain is closed";
    EXPECT_EQ(win.lastCleared, -1);
    win.Close();
}

// Where the pointer counts as on the chart and where it scrolls it, and where the cards stand, on
// two screen sizes: the band's top is (H - 740) / 2 + 76.
TEST(HeroChartGeometryTest, TheViewportTheScrollStripsAndTheCardsStandByTheScreen) {
    for (const SHeroChartGeometry g : {SHeroChartGeometry{1280, 720}, SHeroChartGeometry{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << g.width << " x " << g.height);
        const int top = (g.height - 740) / 2 + 76;
        EXPECT_EQ(g.BandTop(), top);
        struct Point {
            int x, y;
            bool inView;
        };
        // Each pair of points stands on both sides of one edge. The first pixel inside counts and
        // the end does not: at 1280 x 720 the viewport is x 254 to 1189 and y 74 to 477.
        const Point points[] = {
            {253, top + 100, false}, {254, top + 100, true},  {g.width - 91, top + 100, true}, {g.width - 90, top + 100, false},
            {600, top + 7, false},   {600, top + 8, true},    {600, top + 411, true},          {600, top + 412, false},
        };
        for (const Point& p : points) EXPECT_EQ(g.InViewport(p.x, p.y), p.inView) << p.x << ", " << p.y;
        // The strips meet the viewport without gap or overlap: 253 is still strip and 254 is
        // chart, and on the right width - 91 is chart and width - 90 is strip. The left strip
        // needs no screen size, so it is asked of the type.
        EXPECT_TRUE(SHeroChartGeometry::InLeftStrip(0));
        EXPECT_TRUE(SHeroChartGeometry::InLeftStrip(253));
        EXPECT_FALSE(SHeroChartGeometry::InLeftStrip(254));
        EXPECT_FALSE(g.InRightStrip(g.width - 91));
        EXPECT_TRUE(g.InRightStrip(g.width - 90));
        for (int r = 0; r < 3; ++r) EXPECT_EQ(g.CardY(r), top + 8 + 130 * r) << "row " << r;
        // Column 3 at scroll 100 stands at 790: a card moves left as the scroll grows.
        EXPECT_EQ(SHeroChartGeometry::CardX(3, 100), 230 + 660 - 100);
        EXPECT_EQ(g.LimitedWidth(), std::min(g.width, 1280));
    }
    // The viewport starts at 254 and ends before 344 - 90 = 254, so not even one column of pixels
    // is left.
    EXPECT_FALSE((SHeroChartGeometry{344, 720}.InViewport(300, 100))) << "no width left for the viewport";
    EXPECT_EQ((SHeroChartGeometry{1600, 900}.LimitedWidth()), 1280);
}

// A card counts as in view from x 230 to the screen width less 296 (its right edge at the band's
// end, 76 from the right); outside, the chart centres it in the band, within its length.
TEST_F(HeroChartWinTest, ACardIsCentredOnlyWhenItLeavesTheVisibleBand) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    UseChart(win, bytes, {{1, 0, 50, 63, -1}, {1, 7, 63, 58, -1}, {1, 14, 58, -1, -1}});
    const int w = CurrentHeroChartGeometry().width;
    // Column 7 gives 230 + 1540 = 1770. It lies in the middle of a chart of 15 columns, so that
    // neither end of the scroll range limits the centring at a width of 1280.
    const int cardLeft = 230 + 220 * 7;  // the card of 63 at scroll 0
    // Puts the card's middle, 110 from its left edge, on the middle of the band. At a width of
    // 1280 the band's middle is 230 + 487 = 717, so the card of 63 is centred at 1770 + 110 - 717
    // = 1163. Scroll and x always add up to 1770 here, so both sides of the band lead to the same
    // target.
    const auto centred = [&](int scroll, int x) {
        const int target = scroll + x + 110 - (230 + (w - 76 - 230) / 2);
        return std::max(0, std::min(target, win.maxScroll));
    };
    struct Case {
        const char* what;
        int x;  // where the card stands
        bool kept;
    };
    const Case cases[] = {
        {"at the band's left end", 230, true},
        {"a pixel left of it", 229, false},
        {"its right edge at the band's right end", w - 296, true},
        {"a pixel past it", w - 295, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scroll that makes the card stand at the wanted x, for example 1770 - 230 = 1540 for
        // the band's left end.
        const int scroll = cardLeft - c.x;
        SetHeroChartScroll(scroll);
        // Had the scroll been limited on the way in, the card would stand elsewhere and the case
        // would test another place than it says.
        ASSERT_EQ(GetHeroChartScroll(), scroll);
        EXPECT_EQ(win.TargetScrollFor(63), c.kept ? scroll : centred(scroll, c.x));
    }
    // The scroll is kept outside the window and would outlast it, so it goes back to the start.
    SetHeroChartScroll(0);
    win.Close();
}

TEST_F(HeroChartWinTest, TheChainsWordsNeedItsEndAtTheChartsFarEnd) {
    struct Case {
        const char* what;
        std::vector<databuild::HeroChartCard> cards;
        int cleared;
        int opened;
        std::vector<std::string> words;
    };
    // The first two cases differ by one column, 14 against 13, which shows that the clearing of 58
    // has words only in the fifteenth. The third has the right column but another scenario. The
    // opening of 63 has its words in column 1 already.
    const std::vector<Case> cases = {
        {"58 cleared in the fifteenth column", {{1, 0, 50, 58, -1}, {1, 14, 58, 63, -1}}, 58, -1,
         Shown({33127, 33128})},
        {"58 cleared short of it", {{1, 0, 50, 58, -1}, {1, 13, 58, 63, -1}}, 58, -1, {}},
        {"another scenario cleared at the far end", {{1, 0, 58, 50, -1}, {1, 14, 50, -1, -1}}, 50, -1, {}},
        {"63 opened", {{1, 0, 50, 63, -1}, {1, 1, 63, -1, -1}}, 50, 63, Shown({33101})},
    };
    for (const Case& c : cases) {
        CHeroChartWin win;
        Load(win);
        std::string bytes;
        UseChart(win, bytes, c.cards);
        SetHeroClearedMark(c.cleared, true);
        // An opening is shown after being both recorded in the progress and marked as pending. The
        // clearing of the same case is pending too, so one run plays both.
        if (c.opened >= 0) {
            MarkHeroScenarioOpened(c.opened);
            SetHeroOpenedMark(c.opened, true);
        }
        // The marks were set after the chart was built, so the shows are started from state 5. The
        // log is emptied first and thus holds only the words of this run, for which 400 updates
        // are allowed.
        win.chartState = 5;
        (void)TakeMessageLog();
        (void)RunToInput(win, 400);
        EXPECT_EQ(win.chartState, 2) << c.what;
        EXPECT_EQ(TakeMessageLog(), c.words) << c.what;
        if (c.opened >= 0) {
            EXPECT_EQ(win.lastOpened, -1) << c.what;
        }
        // The window is closed before the progress is reset, and the next case starts with a new
        // window and no marks.
        win.Close();
        (void)InitHeroStoryProgress();
    }
}

TEST_F(HeroChartWinTest, ALinkIsOpenOnlyToTheRowThatHoldsItsOpenedScenario) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    // The first link lies in row 2 of column 2, the second in row 0 of the same column.
    UseChart(win, bytes, {{0, 0, 50, 58, 63}, {2, 2, 58, -1, -1}, {0, 2, 63, -1, -1}});
    // Only 58 is open, and its card is in row 2. Row 0 holds 63, which is still closed, so the
    // link there must not be drawn as open.
    MarkHeroScenarioOpened(58);
    EXPECT_TRUE(win.IsChartLinkOpen(0, 0, 2));
    EXPECT_FALSE(win.IsChartLinkOpen(0, 0, 0)) << "the first link decides the row";
    EXPECT_FALSE(win.IsChartLinkOpen(2, 2, 0)) << "no links";
    win.Close();
}

TEST_F(HeroChartWinTest, TheBackButtonEndsTheChartWithoutAGameButNotWhileChangesShow) {
    CHeroChartWin win;
    Load(win);
    // A scenario is selected beforehand so that the -1 at the end proves that leaving the chart
    // clears the choice.
    SelectHeroScenario(50);
    // OnClick learns what was clicked from the layers, so setting activated stands for a click on
    // the button.
    GetWindowLayers().activated = &win.back;
    // Whether a click counts is decided by previousState, not by chartState: 6 is a state of the
    // shows, 2 takes input.
    win.previousState = 6;
    win.OnClick();
    EXPECT_TRUE(win.IsActive()) << "ignored while the clearings show";
    win.previousState = 2;
    win.OnClick();
    EXPECT_FALSE(win.IsActive());
    EXPECT_FALSE(win.result);
    EXPECT_EQ(GetSelectedHeroScenario(), -1);
    // The pointer leads into a local window, so it is cleared before that window is gone.
    GetWindowLayers().activated = nullptr;
    win.Close();
}

// An archive that lacks one of the chart's two entries, or holds a damaged layout, ends the chart
// at once without a game.
class HeroChartLoadTest : public PictureFixture {
protected:
    // No archive is opened here: each case opens one made of just its own entries. No texts or
    // messages are loaded either, as the chart ends before it shows any.
    void SetUp() override {
        PictureFixture::SetUp();
        ResetSystemData();
        (void)InitHeroStoryProgress();
    }
    void TearDown() override {
        (void)InitHeroStoryProgress();
        ResetSystemData();
        PictureFixture::TearDown();
    }
};

TEST_F(HeroChartLoadTest, AChartThatCannotLoadEndsAtOnce) {
    std::string layout;
    ASSERT_TRUE(databuild::HeroChartImage({{1, 0, 50, -1, -1}}, &layout, nullptr));
    // Item 1's offset (word 3) past the end of the image.
    std::string pastEnd = layout;
    const auto size = static_cast<std::uint32_t>(layout.size());
    // Writes the image's size, lowest byte first, into bytes 12 to 15. A size of 0x0124 would be
    // stored as 24 01 00 00. The offset then points just behind the last byte.
    for (int b = 0; b < 4; ++b) pastEnd[static_cast<std::size_t>(12 + b)] = static_cast<char>((size >> (8 * b)) & 0xFF);
    struct Case {
        const char* what;
        std::map<int, std::string> entries;
    };
    // The last case holds both entries, so it gets past the check for missing ones and fails on
    // the layout's contents alone.
    const std::vector<Case> cases = {
        {"no parts", {{kHeroChartDataEntry, layout}}},
        {"no layout", {{kHeroChartPartsEntry, databuild::HeroChartPartsImage()}}},
        {"a layout whose item lies past its end", {{kHeroChartDataEntry, pastEnd}, {kHeroChartPartsEntry, databuild::HeroChartPartsImage()}}},
    };
    for (const Case& c : cases) {
        Open(c.entries);
        CHeroChartWin win;
        win.chartState = 0;
        LoadHeroChartJob();
        win.SetActive(true);
        win.Update();
        EXPECT_FALSE(win.IsActive()) << c.what;
        EXPECT_FALSE(win.result) << c.what;
        EXPECT_EQ(win.buttonCount, 0) << c.what;
        win.Close();
    }
}

// The chart's input fed pass by pass, with the chart's own texts: a long title and the two
// messages of the cards.
class HeroChartInputTest : public ToolkitHarness {
protected:
    // The cases answer the chart's question themselves; the standing answer comes back after.
    const ScopedYesNoBoxDouble keepsYesNo_{GetYesNoBoxDouble()};

    // 4 MiB, a multiple of the 4096 alignment, as aligned_alloc asks of its size.
    static constexpr std::size_t kHeapRegion = 4u << 20;

    void SetUp() override {
        ToolkitHarness::SetUp();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        StartSoundLog();
        Fresh();
    }
    // A fresh chart of 2350 pixels' scroll, taking input, scrolled to 500; no progress.
    void Fresh() {
        // The focus is dropped while the old window still exists, since the layers may point to
        // one of its buttons.
        GetWindowLayers().ClearFocus();
        win_.reset();
        ResetSystemData();
        (void)InitHeroStoryProgress();
        (void)TakeSoundLog();
        win_.emplace();
        // No layout is loaded in these cases, so the length is set by hand to that of a chart of
        // 15 columns. Both states are set to 2 because input is judged by the previous one.
        win_->maxScroll = 2350;
        win_->chartState = win_->previousState = 2;
        win_->SetActive(true);
        SetHeroChartScroll(500);
    }
    // The pass's input as the frame step takes it.
    void Take(const ScriptPass& pass) {
        Feed(pass);
        (void)RunFrame();
    }
    // The window goes before the texts and the heap. The heap is detached before its region is
    // freed, since it lives in that memory.
    void TearDown() override {
        GetWindowLayers().ClearFocus();
        win_.reset();
        StopSoundLog();
        ReleaseMessageSet();
        ReleaseTextTables();
        (void)InitHeroStoryProgress();
        ResetSystemData();
        GetGameHeap().Detach();
        std::free(region_);
        ToolkitHarness::TearDown();
    }
    // Each pass's input, then the chart's input step.
    void Passes(const std::vector<ScriptPass>& passes) {
        for (const ScriptPass& pass : passes) {
            Take(pass);
            // Input runs once after each frame step, so the number of passes in a list is also the
            // number of input steps the chart gets.
            win_->Input();
        }
    }
    // One card of scenario 50 in column 0, row 0.
    void OneCard() {
        // The card is filled in by hand in place of BuildHeroChart. It takes part only once
        // buttonCount covers it.
        CHeroChartButton& b = win_->buttons[0];
        b.id = kHeroChartFirstEntryId;
        b.scenario = 50;
        win_->buttonCount = 1;
    }
    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (std::string& line : TakeSoundLog())
            if (line.rfind("Se ", 0) == 0) out.push_back(std::move(line));
        return out;
    }

    void* region_ = nullptr;
    // Held as an optional so that Fresh can destroy the chart and build a new one within the same
    // case.
    std::optional<CHeroChartWin> win_;
};

// This point lies inside the viewport on both screen sizes of the geometry test, and clear of both
// scroll strips.
constexpr int kOnChartX = 600;
constexpr int kOnChartY = 200;

TEST_F(HeroChartInputTest, RightClickEscapeAndBackEndTheChartWithoutAGame) {
    struct Case {
        const char* what;
        std::vector<ScriptPass> passes;  // none: the back button's click
        std::vector<std::string> sounds;
    };
    // The right click and Escape each play sound 2 from the input step. The back button's case
    // calls OnClick directly and expects no sound from it.
    const std::vector<Case> cases = {
        {"right click", {{kOnChartX, kOnChartY, kMouseRight}, {kOnChartX, kOnChartY, 0}}, {"Se 2"}},
        {"Escape", {{kOnChartX, kOnChartY, 0, {{platform::kKeyEscape, true}}}, {kOnChartX, kOnChartY, 0, {{platform::kKeyEscape, false}}}}, {"Se 2"}},
        {"back", {}, {}},
    };
    for (const Case& c : cases) {
        Fresh();
        SelectHeroScenario(50);
        if (c.passes.empty()) {
            GetWindowLayers().activated = &win_->back;
            win_->OnClick();
            GetWindowLayers().activated = nullptr;
        } else {
            Passes(c.passes);
        }
        EXPECT_FALSE(win_->IsActive()) << c.what;
        EXPECT_FALSE(win_->result) << c.what;
        EXPECT_EQ(GetSelectedHeroScenario(), -1) << c.what;
        EXPECT_EQ(Sounds(), c.sounds) << c.what;
    }
}

TEST_F(HeroChartInputTest, NoInputCountsWhileTheChangesShow) {
    for (int state : {5, 6, 7, 8}) {
        win_->previousState = state;
        // Escape would end a chart that takes input, and the drag of 100 pixels to the left would
        // scroll it to 600. Neither may happen in states 5 to 8.
        Passes({{kOnChartX, kOnChartY, 0, {{platform::kKeyEscape, true}}}, {kOnChartX, kOnChartY, 0, {{platform::kKeyEscape, false}}},
                {kOnChartX, kOnChartY, kMouseLeft}, {kOnChartX - 100, kOnChartY, kMouseLeft}, {kOnChartX - 100, kOnChartY, 0}});
        EXPECT_TRUE(win_->IsActive()) << state;
        EXPECT_EQ(GetHeroChartScroll(), 500) << state;
    }
}

TEST_F(HeroChartInputTest, TheChartScrollsByDragStripAndKeys) {
    struct Case {
        const char* what;
        int start;
        std::vector<ScriptPass> passes;
        int scroll;
    };
    // A pass without key events leaves a held key down. The left arrow therefore counts in two
    // passes: 500 - 2 * 32 = 436.
    const ScriptPass none{kOnChartX, kOnChartY, 0};
    // A strip held for n passes makes n - 1 steps: four passes give 500 - 96 = 404. A key already
    // counts in the pass it goes down, so D held for one pass gives 532. A drag moves the chart
    // against the pointer: from 600 to 450 adds 150. After a release the strip works as a strip
    // again: 500 + 100 - 32 = 568.
    const std::vector<Case> cases = {
        {"a press in the left strip scrolls 32 for each pass it is held", 500,
         {{100, 300, kMouseLeft}, {100, 300, kMouseLeft}, {100, 300, kMouseLeft}, {100, 300, kMouseLeft}, {100, 300, 0}}, 404},
        {"the right strip", 500, {{1250, 300, kMouseLeft}, {1250, 300, kMouseLeft}, {1250, 300, kMouseLeft}, {1250, 300, 0}}, 564},
        {"a drag on the chart follows the pointer", 500,
         {{600, 300, kMouseLeft}, {550, 300, kMouseLeft}, {450, 300, kMouseLeft}, {450, 300, 0}}, 650},
        {"a drag that reaches a strip drags on", 500, {{600, 300, kMouseLeft}, {100, 300, kMouseLeft}, {100, 300, 0}}, 1000},
        {"a drag is limited to the chart's length", 2300, {{600, 300, kMouseLeft}, {400, 300, kMouseLeft}, {400, 300, 0}}, 2350},
        {"and to its start", 100, {{600, 300, kMouseLeft}, {900, 300, kMouseLeft}, {900, 300, 0}}, 0},
        {"a drag is over once the button is up", 500,
         {{600, 300, kMouseLeft}, {500, 300, kMouseLeft}, {500, 300, 0}, {100, 300, kMouseLeft}, {100, 300, kMouseLeft}, {100, 300, 0}}, 568},
        {"the left arrow held", 500, {{kOnChartX, kOnChartY, 0, {{platform::kKeyLeft, true}}}, none, {kOnChartX, kOnChartY, 0, {{platform::kKeyLeft, false}}}}, 436},
        {"D held", 500, {{kOnChartX, kOnChartY, 0, {{platform::kKeyD, true}}}, {kOnChartX, kOnChartY, 0, {{platform::kKeyD, false}}}}, 532},
        {"End", 500, {{kOnChartX, kOnChartY, 0, {{platform::kKeyEnd, true}}}, {kOnChartX, kOnChartY, 0, {{platform::kKeyEnd, false}}}}, 2350},
        {"Home", 500, {{kOnChartX, kOnChartY, 0, {{platform::kKeyHome, true}}}, {kOnChartX, kOnChartY, 0, {{platform::kKeyHome, false}}}}, 0},
    };
    for (const Case& c : cases) {
        Fresh();
        // Fresh leaves the scroll at 500, so the case's own start is set after it.
        SetHeroChartScroll(c.start);
        Passes(c.passes);
        EXPECT_EQ(GetHeroChartScroll(), c.scroll) << c.what;
        EXPECT_TRUE(win_->IsActive()) << c.what;
    }
}

TEST_F(HeroChartInputTest, ACardNotYetOpenedShowsItsGuideOnlyOverTheChart) {
    LoadTestTexts({});  // every scenario has a title
    LoadTestMessages({{kHeroChartLockedGuideMessage, "locked"}});
    OneCard();
    struct Case {
        const char* what;
        int x;
        bool opened;
        const char* guide;
    };
    // The opened card comes last because nothing in the loop closes the scenario again.
    const Case cases[] = {
        {"over the chart", kOnChartX, false, "locked"},
        {"over the left strip", 100, false, nullptr},
        {"an opened card", kOnChartX, true, nullptr},
    };
    for (const Case& c : cases) {
        if (c.opened) {
            MarkHeroScenarioOpened(50);
            ClearHeroOpenedMarks();  // its opening has been shown
        }
        Take({c.x, kOnChartY, 0});
        // The card is named as hovered by hand after the frame step, in every case. Only the
        // pointer's place and the progress then decide about the guide.
        GetWindowLayers().hovered = &win_->buttons[0];
        CFrame& frame = GetActiveFrame();
        // Cleared so that the guide of an earlier case can't pass for this one's. EXPECT_STREQ
        // takes two null pointers as equal, which covers the cases without a guide.
        frame.keyGuide = nullptr;
        win_->Update();
        EXPECT_STREQ(frame.keyGuide, c.guide) << c.what;
        GetWindowLayers().hovered = nullptr;
    }
}

TEST_F(HeroChartInputTest, AChosenCardAsksFirstWithItsTitleInWholeCharacters) {
    // Two letters and 70 two-byte characters: 142 bytes, cut to the 126 that fit in 127.
    std::string title = "AB";
    for (int i = 0; i < 70; ++i) title += "\xA4\xA4";
    LoadTestTexts({{4 + 50, title}});
    LoadTestMessages({{kHeroChartStartQuestion, "start {s0}?"}});
    OneCard();
    // Static, because a lambda passed as a plain function can't capture locals.
    static std::string asked;
    static std::string argument;
    // The title is read while the question is being asked, when it is message argument 0.
    // Returning false answers no.
    InstallYesNoBoxDouble([](const char* text) {
        asked = text;
        argument = GetMessageManager().StringArg(0);
        return false;
    });
    Take({kOnChartX, kOnChartY, 0});
    GetWindowLayers().activated = &win_->buttons[0];
    win_->OnClick();
    GetWindowLayers().activated = nullptr;
    EXPECT_EQ(argument, title.substr(0, 126));
    EXPECT_EQ(asked.rfind("start AB\xA4\xA4", 0), 0u) << "the question of the card";
    EXPECT_EQ(win_->chosen, nullptr) << "no: nothing chosen";
    EXPECT_TRUE(win_->IsActive());

    asked.clear();
    // The card is activated just as before, but the pointer is now over the left strip, so no
    // question may come up.
    Take({100, kOnChartY, 0});
    GetWindowLayers().activated = &win_->buttons[0];
    win_->OnClick();
    GetWindowLayers().activated = nullptr;
    EXPECT_TRUE(asked.empty()) << "a click off the chart counts for no card";
}

TEST_F(HeroChartInputTest, TheCaptionCarriesTheChartsGuideWhileItIsOpen) {
    ResetFilterWinMgr();
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The manager is opened for the frame first; the chart then only shows it with its caption and
    // hides it again on Close.
    manager->OpenForFrame();
    win_->Open();
    EXPECT_TRUE(manager->IsVisible());
    EXPECT_EQ(manager->Caption().captionImage, kHeroChartCaptionGuide);
    win_->Close();
    EXPECT_FALSE(manager->IsVisible());
    EXPECT_FALSE(manager->Caption().IsVisible());
    EXPECT_EQ(manager->Caption().captionImage, -1);
    manager->CloseForFrame();
    ReleaseFilterWinMgr();
}

// A frame that feeds one pass of its list in each of its updates.
class FeedingFrame : public CPlainFrame {
public:
    // Feeds at most one pass per update, and none once the list is used up. After more than 100
    // updates the frame asks to quit, so a chart that doesn't react to its input can't keep the
    // loop running forever.
    void Update() override {
        if (next < passes.size()) feed(passes[next++]);
        if (++frames > 100) state = kFrameQuit;
    }
    // Must be set before the frame's first update, as calling an empty std::function throws.
    std::function<void(const ScriptPass&)> feed;
    std::vector<ScriptPass> passes;
    std::size_t next = 0;
    int frames = 0;
};

TEST_F(HeroChartInputTest, TheChartsLoopOffersItTheMouseAndTheKeys) {
    const ScriptPass rest{kOnChartX, kOnChartY, 0};
    struct Case {
        const char* what;
        std::vector<ScriptPass> passes;
    };
    const std::vector<Case> cases = {
        {"right click", {{kOnChartX, kOnChartY, kMouseRight}, rest, rest}},
        {"Escape", {{kOnChartX, kOnChartY, 0, {{platform::kKeyEscape, true}}}, {kOnChartX, kOnChartY, 0, {{platform::kKeyEscape, false}}}, rest}},
    };
    for (const Case& c : cases) {
        Fresh();
        FeedingFrame frame;
        frame.feed = [this](const ScriptPass& pass) { Feed(pass); };
        frame.passes = c.passes;
        ASSERT_EQ(PushFrame(&frame), 0);
        // The qualified call runs the base class's Open and nothing of the chart's own; the Close
        // after the loop matches it.
        win_->CCmnWindow::Open();
        RunHeroChartLoop(*win_);
        EXPECT_FALSE(win_->IsActive()) << c.what;
        // The frame gives up only past 100 updates, so a smaller count shows that the input ended
        // the loop.
        EXPECT_LT(frame.frames, 100) << c.what << ": the chart ended by itself";
        EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"}) << c.what;
        win_->CCmnWindow::Close();
        // The frame is local to the loop's body, so its layers are emptied and it is taken off the
        // stack before it goes out of scope.
        frame.layers.Clear();
        PopFrame(&frame);
    }
}

}  // namespace
}  // namespace zorel::test
