// The controls over the painters: text labels and string controls, the button base and the common
// buttons, scroll bars, button sets and page switches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/sound_entry.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/toolkit_harness.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"

namespace {

using zorel::test::ScopedBareStations;

// One character of two bytes. It gives one glyph, so byte counts and glyph counts differ in the
// tests below.
constexpr const char* kHan = "\xA4\x40";

std::string Repeat(const char* s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The text layout and its draw list, without a font pack (glyphs at their cell sizes).
class LabelTest : public ::testing::Test {
protected:
    // The draw lists are shared by the process, so they are emptied before and after each test. If
    // the glyph table fails to load, the assertion stops the test before any label is drawn.
    void SetUp() override {
        ASSERT_TRUE(InitGlyphTable());
        ResetGlyphDrawLists();
    }
    void TearDown() override { ResetGlyphDrawLists(); }
};

// Anchor 4 centres with integer halves: 10 + 101 / 2 = 60 and 20 + 31 / 2 = 35. Anchor 8 gives the
// right edge, 10 + 101 = 111. Anchor 9 is past the known ones and falls back to the box's corner.
TEST_F(LabelTest, AnchorsAndColourSlots) {
    EXPECT_EQ(GetLabelAnchorPoint(4, 10, 20, 101, 31).x, 60);
    EXPECT_EQ(GetLabelAnchorPoint(4, 10, 20, 101, 31).y, 35);
    EXPECT_EQ(GetLabelAnchorPoint(8, 10, 20, 101, 31).x, 111);
    EXPECT_EQ(GetLabelAnchorPoint(9, 10, 20, 101, 31).x, 10);
    EXPECT_EQ(GetLabelAnchorPoint(9, 10, 20, 101, 31).y, 20);
    EXPECT_EQ(GetLabelColourSlot(7, 0), 7);
    EXPECT_EQ(GetLabelColourSlot(7, 3), 16);
    EXPECT_EQ(GetLabelColourSlot(7, 5), 17);
    EXPECT_EQ(GetLabelColourSlot(7, 42), 7) << "past the map";

    CCmnString plain;
    plain.SetIdAndRect(5, 0, 0, 100, 24);
    EXPECT_FLOAT_EQ(plain.label.glyphSize, 24.0f);
    CKoumokuString koumoku;
    koumoku.SetIdAndRect(5, 0, 0, 100, 24);
    EXPECT_FLOAT_EQ(koumoku.label.glyphSize, 20.0f) << "only the plain string takes the height";
    // The usable text width is 8 less than the box's 100.
    EXPECT_FLOAT_EQ(koumoku.GetTextWidth(), 92.0f);
}

TEST_F(LabelTest, ALongTextShrinksToTheBoxUnlessItWraps) {
    const std::string text = Repeat(kHan, 15);  // 300 units at glyph size 20
    CTextLabel label;
    label.glyphSize = 20.0f;
    label.SetText(text.c_str());
    label.Draw(0, kDrawKeyDefault, 0, 0, 200, 20);
    ASSERT_EQ(label.prim.count, 15u);
    // Fifteen glyphs of 20 need 300 units but the box has 200, so each shrinks to 20 * 200 / 300,
    // about 13.3.
    EXPECT_NEAR(label.prim.records[0].x1 - label.prim.records[0].x0, 20.0f * 200.0f / 300.0f, 0.05f);

    // With wrapping on, the same text keeps its size of 20. At most ten glyphs fit in 200 units,
    // so the last of the fifteen must sit on a lower line than the first.
    label.wrap = 1;
    label.wrapWidth = 200.0f;
    label.Draw(0, kDrawKeyDefault, 0, 0, 200, 20);
    ASSERT_EQ(label.prim.count, 15u);
    EXPECT_FLOAT_EQ(label.prim.records[0].x1 - label.prim.records[0].x0, 20.0f);
    EXPECT_GT(label.prim.records[14].y0, label.prim.records[0].y0) << "broken into lines";
}

TEST_F(LabelTest, SetTextKeepsWholeCharacters) {
    // The leading single byte shifts the two-byte characters to odd offsets, so that one of them
    // straddles the limit. "A" and 31 characters make 1 + 62 = 63 bytes, and the next character
    // would need bytes 64 and 65.
    const std::string text = "A" + Repeat(kHan, 34) + "B";  // 70 bytes
    ASSERT_EQ(text.size(), 70u);
    CTextLabel label;
    label.SetText(text.c_str());
    // The label points at its own buffer, so the text it draws is the shortened copy and not the
    // caller's string.
    ASSERT_EQ(label.text, label.buffer);
    EXPECT_EQ(std::strlen(label.buffer), 63u) << "the character across byte 64 is left out";
    EXPECT_EQ(std::string(label.buffer), text.substr(0, 63));
    // Null is allowed and clears the text pointer.
    label.SetText(nullptr);
    EXPECT_EQ(label.text, nullptr);
}

TEST_F(LabelTest, CaptionAndValueBoxes) {
    CKoumokuParamString string;
    string.SetIdAndRect(1, 10, 0, 200, 20);
    string.SetItemTexts(kHan, kHan);
    // Anchor 0 starts the text at the left of its box, which lets the checks below read the box
    // positions from the first glyph. The caption starts at 10 and is 40 wide; the value starts at
    // 60, ten units past the caption's end.
    string.caption.anchor = 0;
    string.value.anchor = 0;
    EXPECT_EQ(string.CaptionWidth(), 40);
    string.Draw();
    ASSERT_EQ(string.caption.prim.count, 1u);
    ASSERT_EQ(string.value.prim.count, 1u);
    EXPECT_FLOAT_EQ(string.caption.prim.records[0].x0, 10.0f);
    EXPECT_FLOAT_EQ(string.value.prim.records[0].x0, 60.0f);
    EXPECT_EQ(GetLayoutRowOffset(2, 0, 3), 10);
    EXPECT_EQ(GetLayoutRowOffset(3, 2, 1), 6);
    EXPECT_EQ(GetLayoutRowOffset(0, 5, 1), 0);

    CSuiiString suii;
    std::vector<int> sprites;
    // The sprite is read before each update. Every sprite lasts five updates, so the sixteenth
    // reading is the first to show the cycle of fifteen starting again at 293.
    for (int i = 0; i < 16; ++i) {
        sprites.push_back(suii.ArrowSprite());
        suii.Update();
    }
    EXPECT_EQ(sprites, (std::vector<int>{293, 293, 293, 293, 293, 294, 294, 294, 294, 294, 295, 295, 295, 295, 295,
                                         293}));
}

// ---------------------------------------------------------------------------------------------
// Buttons

TEST(Buttons, VisualStateTable) {
    // The rows fix which bit wins. Pressed gives 2 even when the control is not enabled, and
    // toggle changes the result only when hovered and pressed are both set, giving 4. Without
    // enabled, no other bit gives 3 and hovered alone gives 5.
    const struct {
        std::uint16_t bits;
        int state;
    } cases[] = {
        {kControlEnabled, 0},
        {kControlEnabled | kControlHovered, 1},
        {kControlEnabled | kControlHovered | kControlPressed, 2},
        {kControlEnabled | kControlHovered | kControlPressed | kControlToggle, 4},
        {kControlEnabled | kControlPressed | kControlToggle, 2},
        {kControlPressed, 2},
        {0, 3},
        {kControlHovered, 5},
        {kControlHovered | kControlPressed | kControlToggle, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(GetButtonVisualState(c.bits), c.state) << c.bits;
}

TEST(Buttons, ImageButtonsKeepTheirHitBoxAndPlayTheirSounds) {
    ScopedBareStations stations;
    CImageButton button;
    // The scale of 0.5 shrinks only the picture: it is drawn 26 wide while the button stays 52 by
    // 24. The point tested below, 50 units in from the left, is off the picture but still a hit.
    button.Setup(7, 0, 10, 20, 0.5f);
    EXPECT_EQ(button.width, 52);
    EXPECT_EQ(button.height, 24);
    button.Draw();
    EXPECT_FLOAT_EQ(button.prims.image.right - button.prims.image.left, 26.0f);
    EXPECT_TRUE(button.HitTest(10 + 50, 20 + 20)) << "the full box takes the mouse";
    // Shows the hover picture with no mouse involved.
    button.forcedHover = 1;
    button.Draw();
    EXPECT_TRUE(zorel::test::ShowsSprite(button.prims.image, 142));

    // Logging starts only now, so the list holds the three presses in order: one sound for each of
    // the two button kinds, then the refusal sound from the disabled button.
    StartSoundLog();
    CImageButton a;
    a.Setup(1, 17, 0, 0, 1.0f);
    a.Press();
    CImageButton b;
    b.Setup(2, 18, 0, 0, 1.0f);
    b.Press();
    b.SetEnabled(false);
    b.Press();
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 2", "Se 0", "Se 3"}));
    StopSoundLog();
}

TEST(Buttons, FlatButtonColoursAndGlyphs) {
    // Measured against the base colour 64, 64, 192, state 1 adds 32 to each channel, state 2 adds
    // 16, state 3 takes 32 away and state 4 leaves the base as it is.
    CTmpButton button;
    const auto rgb = [&](int state) {
        const STmpButtonColour c = button.FaceColour(state);
        return std::vector<int>{c.r, c.g, c.b};
    };
    EXPECT_EQ(rgb(1), (std::vector<int>{96, 96, 224}));
    EXPECT_EQ(rgb(2), (std::vector<int>{80, 80, 208}));
    EXPECT_EQ(rgb(3), (std::vector<int>{32, 32, 160}));
    EXPECT_EQ(rgb(4), (std::vector<int>{64, 64, 192}));
    // An index outside the three entries is clamped, not read past the table.
    button.colourIndex = 7;
    EXPECT_EQ(rgb(0), (std::vector<int>{64, 64, 192}));
    button.colourIndex = -4;
    EXPECT_EQ(rgb(0), (std::vector<int>{192, 64, 64}));
    for (const auto& [h, g] : std::vector<std::pair<int, int>>{{20, 16}, {40, 24}, {60, 32}}) {
        button.height = h;
        EXPECT_EQ(button.GlyphSize(), g) << h;
    }
    button.width = 100;
    button.height = 40;
    // Pressing moves the dark strips to the opposite edges. Released, the vertical one returns to
    // 98, two units short of the right edge at 100, and box 1 is hidden.
    button.SetPressed(true);
    button.DrawFace();
    EXPECT_FLOAT_EQ(button.boxes[2].x, 0.0f) << "pressed: the dark strips at the left and top";
    EXPECT_FLOAT_EQ(button.boxes[3].y, 0.0f);
    button.SetPressed(false);
    button.DrawFace();
    EXPECT_FLOAT_EQ(button.boxes[2].x, 98.0f);
    EXPECT_TRUE(button.boxes[1].IsHidden());
}

// ---------------------------------------------------------------------------------------------
// Scroll bars

TEST(ScrollBars, RangeAndThumb) {
    CCmnVScrollBar bar;
    // Ten entries on a page of ten leave nothing to scroll, so the requested position 5 becomes 0,
    // the bar hides and its arrows and thumb are disabled.
    bar.Setup(3, nullptr, 0, 0, 16, 200, 10, 10, 5);
    EXPECT_EQ(bar.position, 0u);
    EXPECT_FALSE(bar.visible);
    EXPECT_FALSE(bar.firstArrow.IsEnabled());
    EXPECT_FALSE(bar.secondArrow.IsEnabled());
    EXPECT_FALSE(bar.thumb.IsEnabled());
    // Fewer entries than a page: the largest position must stop at 0, because positions are
    // unsigned and 3 - 5 would wrap to a huge number.
    bar.SetRange(3, 5, 2);
    EXPECT_EQ(bar.LargestPosition(), 0u);
    EXPECT_EQ(bar.position, 0u);
    // The largest position is 100 - 10 = 90, so the bar stands at its end and only the second
    // arrow is disabled. The thumb covers 160 to 180, ending 20 units above the bar's lower edge
    // at 200.
    bar.SetRange(100, 10, 90);
    EXPECT_TRUE(bar.visible);
    EXPECT_EQ(bar.thumb.height, 20);
    EXPECT_EQ(bar.thumb.y, 160);
    EXPECT_TRUE(bar.firstArrow.IsEnabled());
    EXPECT_FALSE(bar.secondArrow.IsEnabled());
}

class ScrollBarTest : public zorel::test::ToolkitHarness {
protected:
    // The dragged thumb is shared by all bars. Left set, it would keep the bars of later tests
    // from reacting.
    void TearDown() override {
        ResetDraggedScrollThumb();
        ToolkitHarness::TearDown();
    }
};

// The first pass of the press steps at once, the second step comes seven passes later, and from
// then on the bar steps every second pass. Fourteen passes therefore end at 5.
TEST_F(ScrollBarTest, HoldingTheArrowStepsAtThePressThenRepeats) {
    CCmnVScrollBar bar;
    bar.Setup(40, nullptr, 100, 100, 16, 200, 100, 10, 0);
    bar.AddToFrame();
    std::vector<std::uint32_t> positions;
    for (int i = 0; i < 14; ++i) {
        (void)RunPass({108, 290, 1});  // on the down arrow
        positions.push_back(bar.position);
    }
    (void)RunPass({108, 290, 0});
    // The bar is a local object, so it has to leave the frame before it is destroyed.
    bar.RemoveFromFrame();
    EXPECT_EQ(positions, (std::vector<std::uint32_t>{1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5}));
}

// Five entries with a page of one give positions 0 to 4. The press at 0 wraps to 4, and the
// repeats then count down. Twenty passes are enough to reach 0 and to show that a repeat does not
// wrap again.
TEST_F(ScrollBarTest, AWrappingArrowWrapsOnlyOnThePress) {
    CCmnHScrollBar bar;
    bar.Setup(41, nullptr, 100, 100, 200, 16, 5, 1, 0, true);
    bar.AddToFrame();
    std::vector<std::uint32_t> positions;
    for (int i = 0; i < 20; ++i) {
        (void)RunPass({105, 108, 1});  // on the left arrow
        positions.push_back(bar.position);
    }
    (void)RunPass({105, 108, 0});
    bar.RemoveFromFrame();
    EXPECT_EQ(positions.front(), 4u);
    EXPECT_EQ(positions.back(), 0u) << "held, it steps back to 0 and stays";
}

TEST_F(ScrollBarTest, ADraggedThumbStopsEveryBar) {
    CCmnVScrollBar dragged;
    dragged.Setup(42, nullptr, 0, 0, 16, 200, 100, 10, 0);
    CCmnVScrollBar other;
    other.Setup(43, nullptr, 50, 0, 16, 200, 100, 10, 5);
    // Puts the mouse on the first bar's thumb with the button down before the thumb's press starts
    // the drag.
    UpdateInput({5, 30, 1});
    dragged.thumb.Press();
    ASSERT_EQ(GetDraggedScrollThumb(), &dragged.thumb);
    // Set once and used for both Input calls. The drag makes the second bar ignore it; after the
    // reset the same wheel value moves that bar from 5 to 4.
    FindMouseState()->wheel = 1;
    other.Input();
    EXPECT_EQ(other.position, 5u);
    ResetDraggedScrollThumb();
    other.Input();
    EXPECT_EQ(other.position, 4u) << "the wheel works again";
}

// ---------------------------------------------------------------------------------------------
// Button sets and page switches

TEST(ButtonSets, ValidKindsGetTheIds) {
    // Ids follow the buttons that are shown, not their slots. With -1 in the first slot, the
    // second button gets 101 and the first position, x = 8. With two valid kinds the second gets
    // 102 and sits 132 further right, and the set is wider by the same 132.
    ScopedBareStations stations;
    CCmnButtonSet set;
    set.Setup(100, 22, 210, 0, 0);
    EXPECT_EQ(set.width, 140);
    EXPECT_EQ(set.buttons[0].GetId(), 101);
    EXPECT_EQ(set.buttons[0].x, 8);
    EXPECT_FALSE(set.buttons[1].visible);
    CCmnButtonSet other;
    other.Setup(100, -1, 22, 0, 0);
    EXPECT_FALSE(other.buttons[0].visible);
    EXPECT_EQ(other.buttons[1].GetId(), 101);
    EXPECT_EQ(other.buttons[1].x, 8);
    CCmnButtonSet both;
    both.Setup(100, 184, 185, 0, 0);
    EXPECT_EQ(both.width, 272);
    EXPECT_EQ(both.buttons[1].GetId(), 102);
    EXPECT_EQ(both.buttons[1].x, 140);
}

TEST(ButtonSets, ListSwitchSetsAndTheInitialiseButton) {
    ScopedBareStations stations;
    const struct {
        // A secondX of -1 marks a set whose second kind gives no button; the test then expects
        // that button to be hidden.
        int kindA, kindB, width, secondX;
    } cases[] = {{160, 22, 206, 138}, {22, 11, 144, 72}, {22, 210, 84, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kindA);
        CCmnIchiranKirikaeButtonSet set;
        set.Setup(200, c.kindA, c.kindB, 0, 0);
        EXPECT_EQ(set.width, c.width);
        EXPECT_EQ(set.height, 52);
        EXPECT_EQ(set.buttons[0].GetId(), 201);
        EXPECT_EQ(set.buttons[0].y, 12);
        if (c.secondX >= 0) {
            EXPECT_EQ(set.buttons[1].x, c.secondX);
        }
        EXPECT_EQ(set.buttons[1].visible != 0, c.secondX >= 0);
    }
    CCmnIchiranKirikaeInitializeButtonSet init;
    // Must be set before Setup, which passes the set's layer on to its button.
    init.layer = 7;
    init.Setup("Reset", 30, 40);
    EXPECT_EQ(init.button.GetId(), kInitializeButtonId);
    EXPECT_EQ(init.button.y, 12);
    EXPECT_EQ(init.button.width, 112);
    EXPECT_EQ(init.button.height, 28);
    EXPECT_EQ(init.button.layer, 7) << "the set's layer";
    EXPECT_EQ(init.button.parent, &init);
    EXPECT_STREQ(init.button.GetText(), "Reset");
}

TEST(ButtonSets, PageSwitches) {
    ASSERT_TRUE(InitGlyphTable());
    ScopedBareStations stations;
    CPageKirikaeButtonSet one;
    // A single page leaves nowhere to go, so both arrows are disabled and the text reads 1/1.
    one.Setup(1, 0, 0);
    EXPECT_FALSE(one.previous.IsEnabled());
    EXPECT_FALSE(one.next.IsEnabled());
    EXPECT_STREQ(one.pageText, "1/1");
    EXPECT_EQ(one.next.GetId(), 3077);
    EXPECT_EQ(one.next.pressSound, 1);

    CPageKirikaeButtonSet three;
    three.Setup(3, 0, 0);
    CWindowLayerSet& layers = GetWindowLayers();
    // Stands in for a real click: the set looks for its buttons in the shared activated control
    // during Update. Clearing it afterwards keeps one click from counting in a later update.
    const auto click = [&](CCmnControl* button) {
        layers.activated = button;
        three.Update();
        layers.activated = nullptr;
    };
    click(&three.next);
    // Pages count from 0, so two clicks reach page 2, the last of three, and the next button
    // switches off. Going back one page enables both buttons again.
    click(&three.next);
    EXPECT_EQ(three.currentPage, 2);
    EXPECT_FALSE(three.next.IsEnabled());
    click(&three.previous);
    EXPECT_EQ(three.currentPage, 1);
    EXPECT_TRUE(three.next.IsEnabled());
    EXPECT_TRUE(three.previous.IsEnabled());
    // A page past the end is clamped to the last one.
    three.SetPage(9);
    EXPECT_EQ(three.currentPage, 2);

    CCLPageKirikaeButtonSet cl;
    cl.Setup(3, 0, 0);
    EXPECT_EQ(cl.width, 219);
    EXPECT_EQ(cl.next.x, 186);
    // This variant leaves the page text empty.
    EXPECT_STREQ(cl.pageText, "");
}

}  // namespace
