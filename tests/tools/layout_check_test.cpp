// The tour's layout check on small windows built here: it names a text box off its plate and two
// controls of one window over each other, and lets through what the screens lay out so on purpose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/social/social_balloons.h"
#include "text/font_layout.h"
#include "tools/tour/layout_check.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layers.h"

namespace {

using zorel::layout::ELayoutFault;
using zorel::layout::FindLayoutFaults;
using zorel::layout::SLayoutFault;

// A dialog of 400 x 300 at (100, 100) and a second window beside it, each control placed on the
// layer list of the case alone.
class LayoutCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.SetIdAndRect(900, SViewRect{100, 100, 400, 300});
        other.SetIdAndRect(901, SViewRect{520, 100, 200, 300});
    }

    template <class Control>
    Control& On(Control& control, CCmnView* parent, int id, const SViewRect& r) {
        control.parent = parent;
        control.SetId(id);
        control.x = r.x;
        control.y = r.y;
        control.width = r.width;
        control.height = r.height;
        layers.AddView(&control);
        return control;
    }

    [[nodiscard]] std::vector<SLayoutFault> Faults() const { return FindLayoutFaults(layers); }

    CWindowLayerSet layers;
    CCmnWindow dialog;
    CCmnWindow other;
};

TEST_F(LayoutCheck, NamesTwoControlsOfOneWindowOverEachOther) {
    CCmnButton a;
    CCmnButton b;
    On(a, &dialog, 10, {20, 20, 100, 30});
    On(b, &dialog, 11, {110, 40, 100, 30});
    const std::vector<SLayoutFault> faults = Faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, ELayoutFault::kControlsOverlap);
    EXPECT_EQ(faults[0].area, 10 * 10);
    EXPECT_NE(zorel::layout::DescribeLayoutFaults(faults).find("CCmnButton 10 at 120,120 100x30"), std::string::npos);
}

TEST_F(LayoutCheck, NamesATextBoxRunningPastItsPlate) {
    CCmnString text;
    text.SetText("latest");
    On(text, &dialog, -1, {350, 280, 80, 30});
    const std::vector<SLayoutFault> faults = Faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].kind, ELayoutFault::kTextPastPlate);
    EXPECT_EQ(faults[0].second, &dialog);
    EXPECT_EQ(faults[0].area, 80 * 30 - 50 * 20);
}

// A caption-and-value row draws its caption in a box of glyph size x 0.5 x its caption count (4
// when none is given): three characters at 20 pixels are squeezed into the 40 of no count and read
// whole in the 60 of six; two characters fill the 40.
TEST_F(LayoutCheck, NamesACaptionSqueezedIntoItsBox) {
    struct Case {
        const char* caption;
        int count;
        int squeeze;
    } cases[] = {{"\xA6\xA8\xA5\\\xB2\x76", 0, 20}, {"\xA6\xA8\xA5\\\xB2\x76", 6, 0}, {"\xA7\x4C\xA4\x4F", 0, 0}};
    // The text layout without a font pack measures a glyph at its cell size.
    ASSERT_TRUE(InitGlyphTable());
    for (const Case& c : cases) {
        CKoumokuParamString row;
        row.SetItemTexts(c.caption, "1");
        row.captionChars = c.count;
        On(row, &dialog, -1, {20, 20, 200, 20});
        const std::vector<SLayoutFault> faults = Faults();
        layers.RemoveView(&row);
        if (c.squeeze == 0) {
            EXPECT_TRUE(faults.empty()) << c.count << ": " << zorel::layout::DescribeLayoutFaults(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.count;
        EXPECT_EQ(faults[0].kind, ELayoutFault::kCaptionSqueezed);
        EXPECT_EQ(faults[0].area, c.squeeze);
        EXPECT_NE(zorel::layout::DescribeLayoutFaults(faults).find("squeezed into its 40-pixel box"), std::string::npos);
    }
}

// A button's caption is laid out in the button: a captioned button off its plate is a text box
// off it, one without a caption is not.
TEST_F(LayoutCheck, NamesACaptionedButtonRunningPastItsPlate) {
    CStringButton captioned;
    captioned.SetText("save");
    On(captioned, &dialog, 20, {-10, 10, 100, 28});
    CStringButton bare;
    On(bare, &dialog, 21, {-10, 60, 100, 28});
    const std::vector<SLayoutFault> faults = Faults();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].first, &captioned);
    EXPECT_EQ(faults[0].area, 10 * 28);
}

// What is no fault: edges that only touch, a caption inside its button, a hidden control, an empty
// text box, controls of two windows, the parts of one scroll bar, the letter bar's shared edges.
TEST_F(LayoutCheck, LetsThroughWhatIsLaidOutSoOnPurpose) {
    CCmnButton left;
    CCmnButton right;
    On(left, &dialog, 10, {20, 20, 100, 30});
    On(right, &dialog, 11, {120, 20, 100, 30});
    CCmnButton withCaption;
    CCmnString caption;
    caption.SetText("OK");
    On(withCaption, &dialog, 12, {20, 100, 120, 40});
    On(caption, &withCaption, -1, {10, 10, 100, 20});
    CCmnButton hidden;
    On(hidden, &dialog, 13, {30, 30, 50, 50}).SetVisible(false);
    CCmnString empty;
    On(empty, &dialog, -1, {380, 290, 60, 30});
    CCmnButton here;
    CCmnButton there;
    On(here, &dialog, 14, {200, 260, 200, 30});
    On(there, &other, 15, {-220, 260, 150, 40});
    CVScrollBar bar;
    bar.Setup(16, &dialog, 370, 20, 16, 200, 20, 10, 0);
    for (CCmnControl* part : {static_cast<CCmnControl*>(&bar), &bar.track, static_cast<CCmnControl*>(&bar.firstArrow),
                              static_cast<CCmnControl*>(&bar.secondArrow), static_cast<CCmnControl*>(&bar.thumb)}) {
        layers.AddView(part);
    }
    CCmnButton letterA;
    CCmnButton letterB;
    On(letterA, &dialog, kNinmujouBarFirstId, {0, 150, 159, 32});
    On(letterB, &dialog, kNinmujouBarFirstId + 1, {158, 150, 159, 32});
    EXPECT_EQ(zorel::layout::DescribeLayoutFaults(Faults()), "");
}

// The shared edge is one pixel: two letter buttons one more pixel over each other are a fault.
TEST_F(LayoutCheck, HoldsTheLetterBarToItsOnePixelEdge) {
    CCmnButton letterA;
    CCmnButton letterB;
    On(letterA, &dialog, kNinmujouBarFirstId, {0, 250, 159, 32});
    On(letterB, &dialog, kNinmujouBarFirstId + 1, {157, 250, 159, 32});
    EXPECT_EQ(Faults().size(), 1u);
}

// The relationship balloon's markers stand 60 wide at 9, 69 and 128: the last two share a column;
// the same two on another window are over each other.
TEST_F(LayoutCheck, LetsTheRelationshipBalloonsMarkersShareTheirEdge) {
    CSocialBalloon balloon;
    balloon.SetIdAndRect(2857, SViewRect{812, 74, 196, 398});
    CCmnMarkerString second;
    CCmnMarkerString third;
    On(second, &balloon, -1, {69, 108, 60, 24});
    On(third, &balloon, -1, {128, 108, 60, 24});
    EXPECT_EQ(zorel::layout::DescribeLayoutFaults(Faults()), "");
    second.parent = &dialog;
    third.parent = &dialog;
    EXPECT_EQ(Faults().size(), 1u);
}

}  // namespace
