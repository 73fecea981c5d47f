// The hero-story chart's drawing: the line shapes and card sprites as numbers, and what the chart
// window queues over the demo archive on the headless device: its lines, cards, the clearing's
// sound and seal, the marks of story entries, the grey of the additional content, the worst-case
// chart inside the frame's draw list, and nothing allocated while it draws.
#include "setup/hero_chart_draw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_stack.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "data/system_data.h"
#include "setup/hero_chart_prims.h"
#include "setup/hero_chart_win.h"
#include "sound/sound_entry.h"
#include "tests/support/demo_archive.h"
#include "tests/support/demo_folder.h"
#include "tests/support/test_env.h"
#include "tests/ui/picture_fixture.h"
#include "setup/hero_story.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/hero_chart_entries.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"

// Every allocation of this test program is counted, so that a test can tell that a call made none.
namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Out of line, so that the compiler does not pair the allocations with the frees it sees.
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The forms that do not throw are replaced too: every plain allocation and free must go through
// the same pair, or a checked build reports memory freed by a function that did not give it out.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace zorel::test {
namespace {

TEST(HeroChartDraw, LinesDownStartBelowTheCardAndTurnAtTheTargetRow) {
    struct Case {
        int r, s;
        bool open;
        int startY, verticalY, verticalLength, cornerY, cornerSprite;
    } cases[] = {
        {0, 2, false, 104, 120, 188, 308, 4},
        {0, 2, true, 140, 156, 152, 308, 4},
        {0, 1, false, 104, 120, 58, 178, 4},
        {2, 0, false, 260, 72, 188, 48, 2},  // up: from the card's top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "->" << c.s << (c.open ? " open" : " closed"));
        const SHeroLineShape shape = HeroChartLineShape(c.r, c.s, c.open);
        ASSERT_EQ(shape.count, 5);
        EXPECT_EQ(shape.pieces[0].y, c.startY);
        EXPECT_EQ(shape.pieces[1].y, c.verticalY);
        EXPECT_EQ(shape.pieces[1].height, c.verticalLength);
        // Down, the vertical runs from the start to the corner; up, from the corner to the start.
        if (c.s > c.r) {
            EXPECT_EQ(shape.pieces[1].y + shape.pieces[1].height, c.cornerY);
        } else {
            EXPECT_EQ(shape.pieces[1].y, c.cornerY + 24);
            EXPECT_EQ(shape.pieces[1].y + shape.pieces[1].height, c.startY);
        }
        EXPECT_EQ(shape.pieces[2].y, c.cornerY);
        EXPECT_EQ(shape.pieces[2].sprite, c.cornerSprite);
        EXPECT_EQ(shape.pieces[4].x + shape.pieces[4].width, 286) << "ends at the next card";
    }
    const SHeroLineShape level = HeroChartLineShape(1, 1, true);
    ASSERT_EQ(level.count, 3);
    EXPECT_EQ(level.pieces[1].y, 178);
}

TEST(HeroChartDraw, CardSpritesByLook) {
    EXPECT_EQ(HeroStoryEntryMark(3), 37) << "disabled";
    EXPECT_EQ(HeroStoryEntryMark(5), 38) << "disabled and hovered";
    EXPECT_EQ(HeroStoryEntryMark(0), -1);
    EXPECT_EQ(HeroStoryEntryIcon(3, false, false), 55);
    EXPECT_EQ(HeroStoryEntryIcon(3, false, true), 53) << "the additional content keeps its icon";
    EXPECT_EQ(HeroStoryEntryIcon(5, true, true), 28);
    EXPECT_EQ(HeroPlayEntryFrame(1), 26);
    EXPECT_EQ(HeroPlayEntryFrame(9), 48);
}

TEST(HeroChartDraw, AnimationSteps) {
    // The seal falls in from three times its size, both copies, then one copy swells away.
    EXPECT_FLOAT_EQ(HeroClearingSeal(0, 0).scaleX, 3.0f);
    EXPECT_EQ(HeroClearingSeal(0, 0).alpha, 0);
    EXPECT_FLOAT_EQ(HeroClearingSeal(10, 1).scaleX, 0.9f);
    EXPECT_EQ(HeroClearingSeal(10, 1).alpha, 231);
    EXPECT_FALSE(HeroClearingSeal(12, 1).shown);
    EXPECT_EQ(HeroClearingSeal(30, 0).alpha, 0);
    EXPECT_FALSE(HeroClearingSeal(32, 0).shown);
    EXPECT_FALSE(HeroClearingBurst(10).shown);
    EXPECT_FLOAT_EQ(HeroClearingBurst(30).scaleX, 3.0f);
    EXPECT_FLOAT_EQ(HeroClearingBurst(30).scaleY, 1.5f);
    EXPECT_FALSE(HeroClearingBurst(32).shown);
    // The opening grows the card in over 8, then its copies swell and fade by 20.
    EXPECT_FLOAT_EQ(HeroOpeningStep(4).grow, 0.5f);
    EXPECT_EQ(HeroOpeningStep(4).riseAlpha, 127);
    EXPECT_FLOAT_EQ(HeroOpeningStep(20).expand, 2.5f);
    EXPECT_EQ(HeroOpeningStep(20).fadeAlpha, 0);
    EXPECT_EQ(HeroHighlightAlpha(8, 2), 255);
    EXPECT_EQ(HeroHighlightAlpha(14, 0), 255);
    EXPECT_EQ(HeroHighlightAlpha(14, 1), 128);
    // The focused header's glow at the top of its pulse.
    EXPECT_EQ(HeroHeaderGlow(0).steadyAlpha, 255);
    EXPECT_EQ(HeroHeaderGlow(60).pulseAlpha, 0);
    EXPECT_FLOAT_EQ(HeroHeaderGlow(0).pulseScale, 1.0f);
    // The panel's place on a narrow and on a wide screen.
    EXPECT_FLOAT_EQ(HeroPanelLayout(1024, 600).portraitX, 0.0f);
    EXPECT_EQ(HeroPanelLayout(1024, 600).minimapX, 802);
    EXPECT_FLOAT_EQ(HeroPanelLayout(1920, 1080).portraitX, 48.0f);
    EXPECT_EQ(HeroPanelLayout(1920, 1080).minimapX, 1570);
}

// The draw list of one test, in place of the game's.
class ScopedDrawList {
public:
    ScopedDrawList() : context(std::make_unique<Prim2DContext>()), previous_(g_Prim2DContext) {
        g_Prim2DContext = context.get();
    }
    ~ScopedDrawList() { g_Prim2DContext = previous_; }
    ScopedDrawList(const ScopedDrawList&) = delete;
    ScopedDrawList& operator=(const ScopedDrawList&) = delete;

    // Empties the list between frames.
    void NewFrame() { context->EmptyDrawList(); }
    [[nodiscard]] bool Queued(const void* first) const {
        for (int i = 0; i < context->RangeCount(); ++i)
            if (context->Entry(i).first == first) return true;
        return false;
    }
    std::unique_ptr<Prim2DContext> context;

private:
    Prim2DContext* previous_;
};

bool Shows(const CPrimSprt& prim, int sprite) {
    const SPrimUvRect uv = UvRectOf(HeroChartSpriteRect(sprite));
    return !prim.IsHidden() && prim.uvLeft == uv.left && prim.uvTop == uv.top && prim.uvRight == uv.right &&
           prim.uvBottom == uv.bottom;
}

class HeroChartPaintTest : public PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        std::string error;
        ASSERT_TRUE(zorel::test::CopyDemoArchive(TestPath("game"), &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(CreatePortraitCache());
        ResetScreenSettings();
        ResetSystemData();
        (void)InitHeroStoryProgress();
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        (void)InitHeroStoryProgress();
        ResetSystemData();
        ReleaseTextTables();
        // A chart a case built registered its cards' buttons with the frame's layers, and the
        // chart is gone: the layers start afresh.
        ResetFrameStack();
        PictureFixture::TearDown();
    }
    static void Load(CHeroChartWin& win) {
        win.chartState = 0;
        LoadHeroChartJob();
        win.SetActive(true);
        win.Update();
        win.previousState = 2;
    }
    static void UseChart(CHeroChartWin& win, std::string& bytes, const std::vector<databuild::HeroChartCard>& cards) {
        ASSERT_TRUE(databuild::HeroChartImage(cards, &bytes, nullptr));
        ASSERT_TRUE(win.chartPack.Adopt(bytes.data(), bytes.size(), nullptr, false));
        ASSERT_TRUE(win.chart.Attach(win.chartPack));
        win.BuildHeroChart();
    }
    static int ButtonOf(const CHeroChartWin& win, int n) {
        for (int k = 0; k < win.buttonCount; ++k)
            if (win.buttons[static_cast<std::size_t>(k)].scenario == n) return k;
        return -1;
    }
    void DrawFrame(CHeroChartWin& win) {
        list_.NewFrame();
        win.Draw();
    }
    static float BandTop() { return static_cast<float>(CurrentHeroChartGeometry().BandTop() + 8); }

    ScopedDrawList list_;
};

TEST_F(HeroChartPaintTest, LinesLeaveBelowTheCardClosedOrOpenAndTurnAtTheTargetRow) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    UseChart(win, bytes, {{0, 0, 50, 58, -1}, {2, 1, 58, -1, -1}});
    struct Case {
        bool opened;
        float start, vertical;
        int firstSprite;
    } cases[] = {{false, 104.0f, 188.0f, 10}, {true, 140.0f, 152.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened ? "open" : "closed");
        if (c.opened) MarkHeroScenarioOpened(58);
        DrawFrame(win);
        const auto& row0 = win.prims->lines[0].pieces;
        ASSERT_TRUE(list_.Queued(&row0[0]));
        EXPECT_TRUE(Shows(row0[0], c.firstSprite));
        EXPECT_FLOAT_EQ(row0[0].top - BandTop(), c.start);
        EXPECT_FLOAT_EQ(row0[1].bottom - row0[1].top, c.vertical);
        EXPECT_FLOAT_EQ(row0[2].top - BandTop(), 308.0f) << "the corner";
        EXPECT_FLOAT_EQ(row0[4].right, 230.0f + 286.0f) << "the end at the next card";
        EXPECT_TRUE(win.prims->lines[0].pieces[5].IsHidden()) << "row 1 is empty";
        EXPECT_TRUE(win.prims->lines[1].pieces[10].IsHidden()) << "58 leads nowhere";
        EXPECT_FALSE(list_.Queued(&win.prims->highlights[0].pieces[0])) << "nothing opening";
    }
    // While 58 opens, the three highlight copies of the line fade in with it.
    SetHeroOpenedMark(58, true);
    CHeroChartButton& b = win.buttons[static_cast<std::size_t>(ButtonOf(win, 58))];
    b.opening = true;
    b.openingCounter = 4;
    DrawFrame(win);
    ASSERT_TRUE(list_.Queued(&win.prims->highlights[0].pieces[0]));
    for (int copy = 0; copy < 3; ++copy) {
        const CPrimSprt& start = win.prims->highlights[static_cast<std::size_t>(copy)].pieces[0];
        EXPECT_TRUE(Shows(start, 0));
        EXPECT_EQ(start.colour >> 24, 127u);
    }
    win.Close();
}

// A card's caption bar hangs to 144 under its top and the rows lie 130 apart: no card of the
// demo's chart stands in the row under another card of its column, where it would cover that
// card's caption once the card above is opened.
TEST_F(HeroChartPaintTest, NoCardOfTheDemoChartCoversTheCaptionOfTheCardAboveIt) {
    CHeroChartWin win;
    Load(win);
    ASSERT_GT(win.buttonCount, 0);
    for (int k = 0; k < win.buttonCount; ++k) {
        const CHeroChartButton& above = win.buttons[static_cast<std::size_t>(k)];
        for (int j = 0; j < win.buttonCount; ++j) {
            const CHeroChartButton& below = win.buttons[static_cast<std::size_t>(j)];
            EXPECT_FALSE(below.chartColumn == above.chartColumn && below.chartRow == above.chartRow + 1)
                << "card " << below.scenario << " lies on the caption of " << above.scenario << " in column "
                << above.chartColumn;
        }
    }
    win.Close();
}

// Every play card of the demo's chart has the header its caption's date and its panel read (a
// card without one reads "  0年 1月", which is no date) and a description for the panel.
TEST_F(HeroChartPaintTest, EveryPlayCardOfTheDemoChartHasADateAndADescription) {
    CHeroChartWin win;
    Load(win);
    ASSERT_GT(win.buttonCount, 0);
    int plays = 0;
    for (int k = 0; k < win.buttonCount; ++k) {
        const CHeroChartButton& b = win.buttons[static_cast<std::size_t>(k)];
        if (b.kind != kHeroPlayEntry) continue;
        SCOPED_TRACE(b.scenario);
        ++plays;
        EXPECT_TRUE(IsHeroScenarioValid(b.scenario)) << "the card's header does not read";
        EXPECT_GT(GetHeroScenarioYear(b.scenario), 0);
        const char* description = GetScenarioExplanation(b.scenario);
        EXPECT_TRUE(description != nullptr && description[0] != '\0') << "the panel has no description";
    }
    EXPECT_GE(plays, 3);
    win.Close();
}

TEST_F(HeroChartPaintTest, ALinkToAnotherRowBeforeOneInTheSameRowDrawsToTheFirst) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    UseChart(win, bytes, {{1, 0, 50, 58, 51}, {0, 1, 58, -1, -1}, {1, 1, 51, -1, -1}});
    DrawFrame(win);
    const auto& row1 = win.prims->lines[0].pieces;
    EXPECT_TRUE(Shows(row1[5], 11)) << "a closed line starting up";
    EXPECT_FLOAT_EQ(row1[7].top - BandTop(), 48.0f) << "the corner in row 0";
    win.Close();
}

TEST_F(HeroChartPaintTest, TheClearingSoundsOnceAtTenAndTheCardKeepsItsOwnSeal) {
    CHeroChartWin win;
    Load(win);
    MarkHeroScenarioCleared(50);
    ASSERT_TRUE(HasHeroClearedMark(50));
    const int k = ButtonOf(win, 50);
    ASSERT_GE(k, 0);
    CHeroChartButton& b = win.buttons[static_cast<std::size_t>(k)];
    ASSERT_TRUE(b.IsVisible());
    const SHeroCardPrims& card = win.prims->cards[static_cast<std::size_t>(k)];
    (void)TakeSoundLog();
    b.clearing = true;
    int sounds = 0;
    for (int t = 0; t <= 34; t += 2) {
        SCOPED_TRACE(t);
        b.clearingCounter = t;
        DrawFrame(win);
        if (t == 10) DrawFrame(win);  // a second draw at the same counter plays nothing
        for (const std::string& line : TakeSoundLog()) sounds += line == "Se 145" ? 1 : 0;
        EXPECT_EQ(card.seal.IsHidden(), t < 10) << "the card's own seal from the frame after 10";
        EXPECT_EQ(HasHeroClearedMark(50), t < 10);
        ASSERT_TRUE(list_.Queued(&card.sealA));
        if (t >= 32) {
            EXPECT_TRUE(card.sealA.IsHidden());
            EXPECT_TRUE(card.sealB.IsHidden());
            EXPECT_TRUE(card.burst.IsHidden());
        }
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(Shows(card.seal, 21));
    win.Close();
}

TEST_F(HeroChartPaintTest, TheOpeningSoundsOnceAtTwoAndTheCardShowsOpenedFromTwenty) {
    CHeroChartWin win;
    Load(win);
    MarkHeroScenarioOpened(58);
    SetHeroOpenedMark(58, true);
    ASSERT_FALSE(IsHeroScenarioOpened(58, true));
    const int k = ButtonOf(win, 58);
    ASSERT_GE(k, 0);
    CHeroChartButton& b = win.buttons[static_cast<std::size_t>(k)];
    const SHeroCardPrims& card = win.prims->cards[static_cast<std::size_t>(k)];
    (void)TakeSoundLog();
    b.opening = true;
    int sounds = 0;
    for (int t = 0; t <= 20; t += 2) {
        SCOPED_TRACE(t);
        b.openingCounter = t;
        DrawFrame(win);
        if (t == 2) DrawFrame(win);
        for (const std::string& line : TakeSoundLog()) sounds += line == "Se 11" ? 1 : 0;
        ASSERT_TRUE(list_.Queued(&card.opening[0]));
        EXPECT_TRUE(Shows(card.opening[4], 48)) << "the card frame grows in";
        EXPECT_EQ(card.opening[6].colour >> 24, static_cast<std::uint32_t>(t <= 8 ? t * 255 / 8 : 255)) << "the caption bar";
        EXPECT_EQ(HasHeroOpenedMark(58), t < 20);
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_TRUE(IsHeroScenarioOpened(58, true));
    b.opening = false;
    DrawFrame(win);
    EXPECT_FALSE(list_.Queued(&card.opening[0]));
    EXPECT_FALSE(card.captionBar.IsHidden()) << "the card's own caption";
    win.Close();
}

TEST_F(HeroChartPaintTest, ThePanelAndMinimapFollowTheFocusedCard) {
    CHeroChartWin win;
    Load(win);
    const SHeroChartFrameParts& f = win.prims->frame;
    // Nothing focused, or a card not opened: no minimap and the marker starts again.
    win.markerCounter = 14;
    DrawFrame(win);
    EXPECT_TRUE(f.minimap.IsHidden());
    EXPECT_EQ(win.markerCounter, 0);
    // An opened play entry with a home city: the minimap with its dots, the marker turning by 2.
    MarkHeroScenarioOpened(50);
    win.chosen = &win.buttons[static_cast<std::size_t>(ButtonOf(win, 50))];
    for (int frame = 1; frame <= 31; ++frame) DrawFrame(win);
    EXPECT_TRUE(Shows(f.minimap, 31));
    EXPECT_TRUE(Shows(f.cities[59].dot, 32));
    EXPECT_FLOAT_EQ(f.cities[0].dot.left - f.minimap.left, 185.0f);
    EXPECT_EQ(win.markerCounter, 2) << "31 draws of 2, modulo 60";
    EXPECT_TRUE(list_.Queued(&f.headers[0]));
    // An opened story entry: its minimap, but no panel texts.
    MarkHeroScenarioOpened(63);
    win.chosen = &win.buttons[static_cast<std::size_t>(ButtonOf(win, 63))];
    DrawFrame(win);
    EXPECT_FALSE(f.minimap.IsHidden());
    EXPECT_TRUE(f.date.IsHidden());
    EXPECT_TRUE(f.description.IsHidden());
    EXPECT_TRUE(f.rule.IsHidden());
    // The focused row's header and its glows.
    const int row = win.chosen->rowIndex;
    const SHeroHeaderSprites sprites = HeroHeaderSprites(row);
    EXPECT_TRUE(Shows(f.headers[static_cast<std::size_t>(row * 3)], sprites.focused));
    EXPECT_TRUE(Shows(f.headers[static_cast<std::size_t>(row * 3 + 1)], sprites.glow));
    EXPECT_TRUE(Shows(f.headers[static_cast<std::size_t>((row + 1) % 3 * 3)], HeroHeaderSprites((row + 1) % 3).normal));
    EXPECT_TRUE(f.headers[static_cast<std::size_t>((row + 1) % 3 * 3 + 1)].IsHidden());
    win.Close();
}

TEST_F(HeroChartPaintTest, CardsByKindLookAndContent) {
    CHeroChartWin win;
    Load(win);
    std::string bytes;
    // 61 (a play entry) and 60 (a film) of the additional content have no header in the demo; they
    // show as they lie before the last card that has one.
    UseChart(win, bytes, {{1, 0, 50, -1, -1}, {0, 1, 61, -1, -1}, {1, 1, 51, -1, -1}, {0, 2, 63, -1, -1},
                          {2, 2, 60, -1, -1}, {1, 3, 58, -1, -1}, {2, 3, 68, -1, -1}});
    const int story = ButtonOf(win, 63);
    const int additionalPlay = ButtonOf(win, 61);
    const int additionalStory = ButtonOf(win, 68);
    const int additionalFilm = ButtonOf(win, 60);
    const int play = ButtonOf(win, 58);
    for (int k : {story, additionalPlay, additionalStory, additionalFilm, play}) ASSERT_GE(k, 0);
    // Give the headerless card a face to show.
    win.buttons[static_cast<std::size_t>(additionalPlay)].portrait = 0;
    const UiColor grey = MakeLinearColor(SrgbColor{100, 100, 100, 255});
    const std::uint32_t greyColour = grey.r | grey.g << 8 | grey.b << 16 | 0xFF000000u;
    struct Case {
        const char* what;
        int k;
        bool hovered;
        int layer;
        int sprite;  // -1: a portrait
        bool grey;
    } cases[] = {
        {"a disabled story entry", story, false, 1, 37, false},
        {"a disabled story entry hovered", story, true, 1, 38, false},
        {"its icon", story, false, 0, 55, false},
        {"an unopened story entry of the additional content", additionalStory, false, 0, 53, true},
        {"an unopened film of the additional content", additionalFilm, false, 0, 58, true},
        {"an unopened play entry", play, false, 1, 35, false},
        {"an unopened play entry of the additional content", additionalPlay, false, 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHeroChartButton& b = win.buttons[static_cast<std::size_t>(c.k)];
        ASSERT_TRUE(b.IsVisible());
        ASSERT_FALSE(b.IsEnabled());
        b.state = static_cast<std::uint16_t>(c.hovered ? b.state | kControlHovered : b.state & ~kControlHovered);
        const SHeroCardPrims& card = win.prims->cards[static_cast<std::size_t>(c.k)];
        // The small portraits come with the cache's first polls.
        EXPECT_TRUE(DrawsWithin([&] {
            DrawFrame(win);
            return c.sprite >= 0 || !card.layers[1].IsHidden();
        }));
        ASSERT_TRUE(list_.Queued(&card.layers[0]));
        const CPrimSprt& layer = card.layers[static_cast<std::size_t>(c.layer)];
        if (c.sprite >= 0) {
            EXPECT_TRUE(Shows(layer, c.sprite));
        } else {
            EXPECT_FALSE(layer.IsHidden()) << "the officer's portrait";
            EXPECT_TRUE(Shows(card.layers[0], 20)) << "in the portrait frame";
        }
        EXPECT_EQ(layer.colour == greyColour, c.grey) << std::hex << layer.colour << " " << greyColour;
        EXPECT_TRUE(card.captionBar.IsHidden()) << "no caption before it opens";
    }
    win.Close();
}

TEST_F(HeroChartPaintTest, TheWorstCaseChartFitsTheDrawListAndDrawsWithoutAllocating) {
    CHeroChartWin win;
    Load(win);
    // Every cell used, each card leading to both cards of the next column below and beside it.
    auto scenario = [](int i) { return i == kHeroChartCells - 1 ? 50 : 50 + i % 46; };
    std::vector<databuild::HeroChartCard> cards;
    for (int i = 0; i < kHeroChartCells; ++i) {
        const int c = i / kHeroChartRows;
        const int r = i % kHeroChartRows;
        const bool last = c + 1 >= kHeroChartColumns;
        cards.push_back({r, c, scenario(i), last ? -1 : scenario(i + 3), last ? -1 : scenario((c + 1) * 3 + (r + 1) % 3)});
    }
    std::string bytes;
    UseChart(win, bytes, cards);
    ASSERT_EQ(win.buttonCount, kHeroChartCells);
    for (int n = kFirstHeroScenario; n <= kLastHeroScenario; ++n) {
        MarkHeroScenarioOpened(n);
        SetHeroOpenedMark(n, true);
        SetHeroClearedMark(n, true);
    }
    for (CHeroChartButton& b : win.buttons) {
        b.SetVisible(true);
        b.clearing = b.opening = true;
        b.clearingCounter = 12;
        b.openingCounter = 4;
    }
    win.chosen = &win.buttons[0];
    const SHeroChartPrims* prims = win.prims.get();
    for (int state : {2, 3}) {
        SCOPED_TRACE(state);
        win.previousState = state;
        DrawFrame(win);  // the first draw may load what the cards show
        list_.NewFrame();
        const std::size_t heapFree = GetGameHeap().FreeBytes();
        const long before = g_allocations.load();
        win.Draw();
        EXPECT_EQ(g_allocations.load() - before, 0) << "allocated while drawing";
        EXPECT_EQ(GetGameHeap().FreeBytes(), heapFree);
        EXPECT_EQ(win.prims.get(), prims);
        const Prim2DContext& context = *list_.context;
        EXPECT_EQ(context.DroppedRanges(), 0u);
        EXPECT_LE(context.RangeCount(), kDrawListMaxRanges);
        EXPECT_GT(context.RangeCount(), kHeroChartColumns * 4 + kHeroChartCells * 3) << "lines, highlights, cards";
        // Each range is whole prims lying one after the other.
        for (int i = 0; i < context.RangeCount(); ++i) {
            CPrim* p = context.Entry(i).first;
            while (p != nullptr && p < context.Entry(i).end) p = p->Next();
            EXPECT_EQ(static_cast<const void*>(p), context.Entry(i).end) << "range " << i;
        }
    }
    win.Close();
}

TEST_F(HeroChartPaintTest, StatesSayWhatIsDrawn) {
    CHeroChartWin win;
    Load(win);
    struct Case {
        int state;
        bool cover, body;
    } cases[] = {{0, false, false}, {1, false, true}, {2, false, true}, {3, true, true},
                 {4, true, false},  {5, false, true}, {8, false, true}, {9, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        win.previousState = c.state;
        DrawFrame(win);
        EXPECT_EQ(list_.Queued(&win.prims->cover), c.cover);
        EXPECT_EQ(list_.Queued(&win.bodyFade), c.body);
        EXPECT_EQ(list_.Queued(&win.prims->frame.headers[0]), c.body);
        if (c.cover && c.body) {
            EXPECT_EQ(list_.context->Entry(0).first, &win.coverFade) << "the cover first";
        }
    }
    win.Close();
}

}  // namespace
}  // namespace zorel::test
