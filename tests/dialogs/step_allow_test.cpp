// The step indicator: the latch and the blend counter, the lit lengths and offsets of the slide,
// the cells' prims, and one headless frame of a three-step indicator mid-slide.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/step_allow.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/window.h"

namespace zorel::test {
namespace {

// Rows (8, 138), (138, 138), (268, 254).
using CThreeSteps = CCmnDlgStepAllow<SEIRYOKU_20_10_01_04_LAYER_ID, 26, 3>;
using CTwoSteps = CCmnDlgStepAllow<SEIRYOKU_20_10_01_04_LAYER_ID, 26, 2>;
using COneStep = CCmnDlgStepAllow<SEIRYOKU_20_70_02_LAYER_ID, 9, 1>;  // (8, 244)

// Latches the step, then runs the counter to the value.
template <class T>
void SlideTo(T& indicator, int step, int counter) {
    // The first Update latches a step that differs from the shown one and puts the counter at 0;
    // for the step already shown it just moves the counter on by 2. The counter goes in twos and
    // holds at 16, so an odd value is overshot by one and a value above 16 would loop forever.
    indicator.requestedStep = step;
    indicator.Update();
    while (indicator.blendCounter < counter) indicator.Update();
}

// A step past the last gets a row that starts where the last one ends and keeps its height: 268 +
// 254 = 522, the same for step 3 and step 7. The step count decides which row is last, so two
// steps give 138 + 138 = 276, not the table's third row at 268.
TEST(StepAllowRows, StepRowsAndTheRowAfterTheLast) {
    EXPECT_EQ(CThreeSteps::Row(2).y, 268.0f);
    EXPECT_EQ(CThreeSteps::Row(3).y, 522.0f);
    EXPECT_EQ(CThreeSteps::Row(3).height, 254.0f);
    EXPECT_EQ(CThreeSteps::Row(7).y, 522.0f);
    EXPECT_EQ(CTwoSteps::Row(2).y, 276.0f) << "two steps of the same table";
    EXPECT_EQ(COneStep::Row(1).y, 252.0f);
}

TEST(StepAllowUpdate, TheLatchAndTheCounter) {
    CThreeSteps s;
    s.Update();
    EXPECT_EQ(s.blendCounter, -1) << "nothing written yet";
    s.requestedStep = 0;
    s.Update();
    EXPECT_EQ(s.shownStep, 0);
    EXPECT_EQ(s.previousStep, -1);
    // The update that latches only resets the counter; the first advance comes with the next one.
    EXPECT_EQ(s.blendCounter, 0);
    std::vector<int> counters;
    for (int i = 0; i < 9; ++i) {
        s.Update();
        counters.push_back(s.blendCounter);
    }
    // Eight advances of 2 reach 16, and the ninth leaves it there.
    EXPECT_EQ(counters, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 16}));
    s.Update();  // the shown step again restarts nothing
    EXPECT_EQ(s.blendCounter, 16);

    s.requestedStep = 1;
    s.requestedStep = 2;  // twice between two updates: only the last latches
    s.Update();
    EXPECT_EQ(s.previousStep, 0);
    EXPECT_EQ(s.shownStep, 2);
    // Moves the counter to 2, so the 0 checked below proves a restart.
    s.Update();
    s.requestedStep = 1;  // during the slide: from the latched step, not the bar
    s.Update();
    EXPECT_EQ(s.previousStep, 2);
    EXPECT_EQ(s.blendCounter, 0);
}

TEST(StepAllowLights, TheSlide) {
    struct Case {
        const char* name;
        int from;
        int to;
        int counter;
        SStepAllowLight cur;
        SStepAllowLight prev;
    };
    // In each pair a is the bar's height and b its offset from its own cell's top. From 0 to 1 at
    // 8, half-way, the new bar is still half the distance between the tops above its place, (8 -
    // 138) / 2 = -65, and the old one has gone down half its height, 138 / 2 = 69. From 2 to 0 the
    // height is blended too, (254 + 138) / 2 = 196, and the old bar rises by (268 - 8) / 2 = 130.
    const std::vector<Case> cases = {
        {"0 to 1 at 8", 0, 1, 8, {138, -65}, {138, 69}},
        {"0 to 1 at 16", 0, 1, 16, {138, 0}, {138, 138}},
        {"2 to 0 at 8", 2, 0, 8, {196, 69}, {196, -130}},
        {"2 to 3 at 8", 2, 3, 8, {254, -127}, {254, 127}},
        {"2 to 3 at 16", 2, 3, 16, {254, 0}, {254, 254}},
    };
    for (const Case& c : cases) {
        CThreeSteps s;
        // Settles the starting step first, so that the second call latches it as the previous one.
        SlideTo(s, c.from, 16);
        SlideTo(s, c.to, c.counter);
        SStepAllowLight cur;
        SStepAllowLight prev;
        s.Lights(&cur, &prev);
        EXPECT_EQ(cur.a, c.cur.a) << c.name;
        EXPECT_EQ(cur.b, c.cur.b) << c.name;
        EXPECT_EQ(prev.a, c.prev.a) << c.name;
        EXPECT_EQ(prev.b, c.prev.b) << c.name;
    }
}

// The prims of each cell after a draw: a and b as the cell got them.
struct CellPicture {
    bool lit;
    float barTop;
    float barHeight;
    float strip;  // 0: no strip
};

// An unlit cell reports zeros for its bar, since a hidden prim can keep an old rectangle.
template <class T>
CellPicture PictureOf(T& s, int step) {
    const SStepAllowCell& c = s.CellOf(step);
    const bool lit = !c.highlight.IsHidden();
    return {lit, lit ? c.highlight.top : 0.0f, lit ? c.highlight.bottom - c.highlight.top : 0.0f,
            c.overflow.IsHidden() ? 0.0f : c.overflow.bottom - c.overflow.top};
}

void ExpectCell(const CellPicture& got, const CellPicture& want, const char* what) {
    EXPECT_EQ(got.lit, want.lit) << what;
    EXPECT_EQ(got.barTop, want.barTop) << what;
    EXPECT_EQ(got.barHeight, want.barHeight) << what;
    EXPECT_EQ(got.strip, want.strip) << what;
}

TEST(StepAllowDraw, CellsSpritesAndBlendModes) {
    ScopedBareStations stations;
    CThreeSteps s;
    s.Draw();
    for (int i = 0; i < 3; ++i) ExpectCell(PictureOf(s, i), {false, 0, 0, 0}, "nothing written");

    // With no previous step there is nothing to slide from, so the bar has its full place already
    // at counter 0.
    SlideTo(s, 0, 0);
    s.Draw();
    ExpectCell(PictureOf(s, 0), {true, 8, 138, 0}, "the first step lit at once");
    EXPECT_TRUE(ShowsSprite(s.CellOf(0).track, 334));
    EXPECT_TRUE(ShowsSprite(s.CellOf(0).highlight, 333));
    EXPECT_TRUE(ShowsSprite(s.CellOf(1).track, 337));
    EXPECT_TRUE(ShowsSprite(s.CellOf(1).mask, 338));
    EXPECT_EQ(s.CellOf(0).mask.BlendIndex(), kBlendMaskWrite);
    EXPECT_EQ(s.CellOf(0).highlight.BlendIndex(), kBlendMasked);
    EXPECT_EQ(s.CellOf(2).track.left, 10.0f);
    EXPECT_EQ(s.CellOf(2).track.right, 26.0f) << "16 wide, the sprites' width";

    SlideTo(s, 0, 16);
    SlideTo(s, 1, 8);
    s.Draw();
    ExpectCell(PictureOf(s, 1), {true, 138 - 65, 138, 0}, "0 -> 1 at 8, new cell");
    // The bar spans 77 to 215 while its cell ends at 146; the strip covers the 69 pixels below the
    // cell.
    ExpectCell(PictureOf(s, 0), {true, 8 + 69, 138, 69}, "0 -> 1 at 8, old cell");
    EXPECT_EQ(s.CellOf(0).overflow.top, 146.0f);
    EXPECT_EQ(s.CellOf(0).overflow.BlendIndex(), kBlendMaskWrite);
    ExpectCell(PictureOf(s, 2), {false, 0, 0, 0}, "0 -> 1 at 8, other cell");

    SlideTo(s, 2, 16);
    SlideTo(s, 3, 16);
    s.Draw();
    ExpectCell(PictureOf(s, 2), {true, 268 + 254, 254, 254}, "past the last, settled: wholly below");

    // No Update runs before this draw, so the lights go out without waiting for a latch.
    s.requestedStep = -1;
    s.Draw();
    for (int i = 0; i < 3; ++i) ExpectCell(PictureOf(s, i), {false, 0, 0, 0}, "a negative step: off at once");
}

TEST(StepAllowDraw, OneStepAndTheParentsPlace) {
    ScopedBareStations stations;
    CCmnWindow dialog;
    dialog.x = 100;
    dialog.y = 50;
    COneStep s;
    s.parent = &dialog;
    SlideTo(s, 0, 16);
    SlideTo(s, 1, 16);
    s.Draw();
    // The parent's y is added to the row's: 50 + 8 + 244 = 302.
    ExpectCell(PictureOf(s, 0), {true, 50 + 8 + 244, 244, 244}, "M = 1: step 1 slides out of the cell");
    EXPECT_EQ(s.CellOf(0).track.left, 110.0f);
}

TEST(StepAllowDraw, HiddenItPaintsNothingButKeepsCounting) {
    ScopedBareStations stations;
    CCmnWindow dialog;
    CThreeSteps s;
    s.parent = &dialog;
    SlideTo(s, 0, 16);
    s.Draw();
    dialog.visible = 0;
    // Latches step 1 at counter 0 while hidden; the eight updates below then bring it to exactly
    // 16.
    SlideTo(s, 1, 0);
    for (int i = 0; i < 8; ++i) {
        s.Update();
        s.Draw();
    }
    EXPECT_EQ(s.blendCounter, 16);
    // Had the hidden draws painted, this bar would have slid down by 138.
    ExpectCell(PictureOf(s, 0), {true, 8, 138, 0}, "the prims keep what they had");
    dialog.visible = 1;
    s.Draw();
    ExpectCell(PictureOf(s, 1), {true, 138, 138, 0}, "shown settled");
}

TEST(StepAllowDraw, NoStationHidesAll) {
    CThreeSteps s;
    SlideTo(s, 0, 16);
    SlideTo(s, 1, 8);
    {
        ScopedBareStations stations;
        s.Draw();
        // Makes sure a bar was showing, so that the later check sees the draw hide it.
        ASSERT_FALSE(s.CellOf(1).highlight.IsHidden());
    }
    RscStationTable* saved = g_RscStationTable;
    g_RscStationTable = nullptr;
    s.Draw();
    g_RscStationTable = saved;
    for (int i = 0; i < 3; ++i) {
        const SStepAllowCell& c = s.CellOf(i);
        EXPECT_TRUE(c.track.IsHidden() && c.mask.IsHidden() && c.overflow.IsHidden() && c.highlight.IsHidden()) << i;
    }
}

TEST(StepAllowSprites, TheStepCellSpritesOfTheCommonStation) {
    for (int id = 333; id <= 338; ++id) {
        EXPECT_EQ(RowOf(id).width, 16) << id;
        EXPECT_EQ(RowOf(id).height, 56) << id;
    }
    EXPECT_EQ(RowOf(464).width, 4);
    EXPECT_EQ(RowOf(464).height, 4);
}

}  // namespace
}  // namespace zorel::test
