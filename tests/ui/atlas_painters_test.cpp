// The atlas painters of the common controls: colour lightness, force flags and army markers,
// icons and small animations, gauges and sliders, skill and header plates.
#include <gtest/gtest.h>

#include <cstring>

#include "data/force_color.h"
#include "tests/rules/test_world.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/color_lightness.h"
#include "ui/sprites/flag_painters.h"
#include "ui/sprites/gauge_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/info_painters.h"
#include "ui/sprites/plate_painters.h"

namespace {

using zorel::test::ScopedBareStations;
using zorel::test::ShowsSprite;

// Edges in absolute coordinates, not a corner and a size, so a sprite's width is right minus left.
// The member order has to stay left, top, right, bottom, because BoxOf fills the struct by
// position.
struct Box {
    float left, top, right, bottom;
};

Box BoxOf(const CPrimSprt& p) { return {p.left, p.top, p.right, p.bottom}; }

::testing::AssertionResult Covers(const Box& b, float l, float t, float r, float bt) {
    // The floats are compared exactly, with no tolerance, so this suits expected values that come
    // out whole or as exact binary fractions. Results with thirds in them, such as the marker
    // positions of the follow-rate bar, are checked with EXPECT_NEAR instead.
    if (b.left == l && b.top == t && b.right == r && b.bottom == bt) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box (" << b.left << ", " << b.top << ") - (" << b.right << ", "
                                         << b.bottom << "), wanted (" << l << ", " << t << ") - (" << r << ", " << bt
                                         << ")";
}

TEST(ColorLightness, ScalesLightnessKeepingHueAndAlpha) {
    struct Case {
        UiColor in;
        float percent;
        UiColor out;
    };
    // The expected values fit hue, lightness and saturation arithmetic with the hue cut to a whole
    // degree. For (90, 160, 220) the lightness is 155 and 60 percent of it is 93; with the
    // saturation kept at 0.65 the largest channel becomes 153 and the smallest 32. The cut hue is
    // why 100 percent is not an exact identity: (128, 255, 0) has a hue of 89.88, taken as 89, and
    // comes back with 131 in red.
    const Case cases[] = {
        {{255, 255, 255, 128}, 60.0f, {153, 153, 153, 128}}, {{255, 0, 0, 7}, 60.0f, {153, 0, 0, 7}},
        {{0, 0, 0, 200}, 60.0f, {0, 0, 0, 200}},             {{128, 255, 0, 255}, 60.0f, {79, 153, 0, 255}},
        {{90, 160, 220, 255}, 60.0f, {32, 99, 153, 255}},    {{128, 255, 0, 255}, 100.0f, {131, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        UiColor colour = c.in;
        ScaleColorLightness(colour, c.percent);
        EXPECT_EQ(colour, c.out) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b) << " at " << c.percent
                                 << ": " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
    }
}

TEST(ForceFlags, NoForceIsWhiteWithABlackLabel) {
    ScopedBareStations stations;
    // Both 70 and -1 stand for no force, so a caller may pass either and gets the same white flag.
    for (int id : {70, -1}) {
        SForceFlagPrims prims;
        DrawForceFlag(&prims, {10, 20}, id, "A", 100);
        EXPECT_TRUE(ShowsSprite(prims.flag, 252));
        EXPECT_TRUE(Covers(BoxOf(prims.flag), 10, 20, 30, 44));
        EXPECT_EQ(prims.flag.colour, 0xFFFFFFFFu);
        EXPECT_FALSE(prims.label.IsHidden());
        EXPECT_EQ(prims.label.alpha, 100);
        // The alpha goes into the top byte over a black colour: 100 is 0x64, which gives
        // 0x64000000.
        EXPECT_EQ(GetFlagLabelColour(id, 100), 0x64000000u);
    }
    SForceFlagPrims prims;
    // A null label hides the label alone; the flag is still drawn.
    DrawForceFlag(&prims, {0, 0}, 3, nullptr, 255);
    EXPECT_FALSE(prims.flag.IsHidden());
    EXPECT_TRUE(prims.label.IsHidden());

    DrawMapCityFlag(&prims, {0, 0}, 3, "A", 255);
    EXPECT_TRUE(ShowsSprite(prims.flag, 1651));
    CPrimSprt town;
    DrawMapTownFlag(&town, {0, 0}, -1);
    EXPECT_TRUE(ShowsSprite(town, 1652));
    EXPECT_EQ(town.colour, 0xFFFFFFFFu);
}

TEST(ForceFlags, TheLabelTakesTheFirstCharacter) {
    // The second byte, 0x40, is a plain ASCII character on its own, so the length has to be
    // decided from the lead byte 0xA4.
    EXPECT_EQ(FirstCharacterBytes("\xA4\x40\xA4\x41"), 2);
    EXPECT_EQ(FirstCharacterBytes("AB"), 1);
    EXPECT_EQ(FirstCharacterBytes("\xA4"), 1);  // a lone lead byte at the end
    EXPECT_EQ(FirstCharacterBytes(""), 0);
    EXPECT_EQ(FirstCharacterBytes(nullptr), 0);
}

TEST(ForceFlags, HideEverythingWithoutStations) {
    SForceFlagPrims prims;
    // The force id and the label are ones that draw normally, so the missing station table is what
    // hides the prims. The test has no ScopedBareStations and depends on no table being set when
    // it starts.
    DrawForceFlag(&prims, {0, 0}, 3, "A", 255);
    EXPECT_TRUE(prims.flag.IsHidden());
    EXPECT_TRUE(prims.label.IsHidden());
    SArmyMarkerPrims marker;
    DrawArmyMapMarker(&marker, {0, 0}, false, true, 3, 30);
    EXPECT_TRUE(marker.base.IsHidden());
    EXPECT_TRUE(marker.overlay.IsHidden());
}

TEST(ArmyMarker, PulsesRedOnWarning) {
    ScopedBareStations stations;
    struct Case {
        int counter;
        bool warning;
        std::uint32_t rgb;
    };
    // The warning colour runs from white at 0 to full red at 30 and is white again at 60. Halfway
    // up, at 15, the other two channels have dropped to 0x80. Red sits in the lowest byte, so full
    // red reads 0x0000FF. Without the warning the counter has no effect, as the second case at 30
    // shows.
    for (const Case& c : {Case{30, true, 0x0000FFu}, Case{0, true, 0xFFFFFFu}, Case{60, true, 0xFFFFFFu},
                          Case{30, false, 0xFFFFFFu}, Case{15, true, 0x8080FFu}}) {
        SArmyMarkerPrims prims;
        DrawArmyMapMarker(&prims, {100, 100}, false, c.warning, 70, c.counter);
        EXPECT_EQ(prims.base.colour & 0xFFFFFFu, c.rgb) << c.counter;
        EXPECT_TRUE(ShowsSprite(prims.base, 871));
        EXPECT_TRUE(ShowsSprite(prims.overlay, 869));
        // Half the sprite's width is used for all four edges, so the check also requires the
        // marker to be square and centred on the given point.
        const float h = GetSpriteSize(871).x / 2.0f;
        EXPECT_TRUE(Covers(BoxOf(prims.base), 100 - h, 100 - h, 100 + h, 100 + h));
    }
    SArmyMarkerPrims large;
    DrawArmyMapMarker(&large, {100, 100}, true, false, 0, 0);
    EXPECT_TRUE(ShowsSprite(large.base, 875));
    EXPECT_TRUE(ShowsSprite(large.overlay, 873));
}

TEST(IconPainters, CaptionTitlesAndIndexedSprites) {
    ScopedBareStations stations;
    struct Case {
        int index;
        RSC_SPRITE_ID sprite;
    };
    // The cases are the ends of each run. Indices 0 to 99 start at sprite 468, so 99 gives 567;
    // 100 stands apart at 724; 101 to 138 follow on from 568, so 138 gives 605. An index outside 0
    // to 138 hides the prim.
    for (const Case& c : {Case{0, 468}, Case{99, 567}, Case{100, 724}, Case{101, 568}, Case{138, 605}, Case{139, -1},
                          Case{-1, -1}}) {
        CPrimSprt prim;
        SetCaptionTitleSprite(&prim, {0, 0}, c.index);
        if (c.sprite < 0) {
            EXPECT_TRUE(prim.IsHidden()) << c.index;
        } else {
            EXPECT_TRUE(ShowsSprite(prim, c.sprite)) << c.index;
        }
    }
    // The icon changes every ten: 293 plus the index divided by ten, so 25 gives 295. The case of
    // -1 matters because integer division would turn it into 0 and show 293.
    for (const Case& c : {Case{0, 293}, Case{9, 293}, Case{10, 294}, Case{19, 294}, Case{20, 295}, Case{25, 295},
                          Case{-1, -1}}) {
        CPrimSprt prim;
        SetBosshuuEffectIcon(&prim, {0, 0}, c.index);
        if (c.sprite < 0) {
            EXPECT_TRUE(prim.IsHidden()) << c.index;
        } else {
            EXPECT_TRUE(ShowsSprite(prim, c.sprite)) << c.index;
        }
    }
    CPrimSprt ring;
    // The box is 64 wide around (116, 116), which is what a 32-unit ring at (100, 100) gives when
    // doubled about its own centre rather than from its corner. An alpha of 0.5 is 127.5 and is
    // cut to 127.
    SetSelectRingSprite(&ring, {100, 100}, 2.0f, 0.5f);
    EXPECT_TRUE(Covers(BoxOf(ring), 84, 84, 148, 148));
    EXPECT_EQ(ring.colour >> 24, 127u);
    CPrimSprt mark;
    // An index past the end of the marks hides the prim instead of showing a neighbouring sprite;
    // the numbered icon below does the same at 14.
    SetBushouButtonMark(&mark, {0, 0}, 11, 1.0f, 1.0f);
    EXPECT_TRUE(mark.IsHidden());
    CPrimStretch3 plate;
    SetNumberedIconSprite(&plate, {0, 0}, 48.0f, 14, 1.0f, 1.0f);
    EXPECT_TRUE(plate.IsHidden());
    CPrimSprt city;
    SetCityInfoMark(&city, {0, 0}, true);
    EXPECT_EQ(city.colour, 0x80999999u);
}

TEST(IconPainters, CountersDriveTheSmallAnimations) {
    struct Ring {
        int counter;
        float first;
        float second;
    };
    // A scale of -1 means the ring is not drawn at that counter. The two rings take turns, with a
    // gap at 45 where neither shows, and 65 repeats 5 because the cycle is 60 long.
    for (const Ring& r : {Ring{5, 1.25f, -1.0f}, Ring{35, -1.0f, 0.25f}, Ring{45, -1.0f, -1.0f}, Ring{65, 1.25f, -1.0f}}) {
        EXPECT_FLOAT_EQ(GetMinimapRingScale(r.counter, 0), r.first) << r.counter;
        EXPECT_FLOAT_EQ(GetMinimapRingScale(r.counter, 1), r.second) << r.counter;
    }
    EXPECT_FLOAT_EQ(GetPageMarkerOffset(16), -3.0f);
    EXPECT_FLOAT_EQ(GetPageMarkerOffset(32), 3.0f);
    EXPECT_FLOAT_EQ(GetPageMarkerOffset(0), 0.0f);

    ScopedBareStations stations;
    SMinimapPulsePrims pulse;
    DrawMinimapPulse(&pulse, {100, 100}, 5);
    EXPECT_TRUE(Covers(BoxOf(pulse.first), 60, 60, 140, 140));  // 64 x 1.25 about the point
    EXPECT_EQ(pulse.first.BlendIndex(), kBlendAdditive);
    // At counter 5 the second ring's scale is -1, which the painter turns into a hidden prim.
    EXPECT_TRUE(pulse.second.IsHidden());
    SPageMarkerPrims marker;
    DrawMessagePageMarker(&marker, {0, 0}, -1);
    EXPECT_TRUE(marker.bob.IsHidden());
    EXPECT_TRUE(marker.turn.IsHidden());
    // The offset at 16 is -3, so the marker rises from 100 to 97. A negative counter, as in the
    // call before, hides both parts.
    DrawMessagePageMarker(&marker, {0, 100}, 16);
    EXPECT_FLOAT_EQ(marker.bob.top, 97.0f);
}

TEST(GaugePainters, MaskBoxesCutTheFills) {
    ScopedBareStations stations;
    SGaugeBarPrims bar;
    // The fill is not shortened. A mask that writes depth but no colour covers the unfilled part:
    // a quarter of 100 from x = 10 ends at 35, so the mask runs from 35 to 110.
    DrawGaugeBar(&bar, {10, 0}, 100.0f, 0.25f);
    EXPECT_FALSE(bar.mask.IsHidden());
    EXPECT_FLOAT_EQ(bar.mask.x, 35.0f);
    EXPECT_FLOAT_EQ(bar.mask.x + bar.mask.width, 110.0f);
    EXPECT_EQ(bar.mask.BlendIndex(), kBlendDepthOnly);
    EXPECT_FLOAT_EQ(bar.fill.depth, kGaugeDepth);
    // At zero the fill itself is hidden and needs no mask, while the back stays. The prims still
    // hold the quarter-full bar, so this also checks that a redraw clears what the last one
    // showed.
    DrawGaugeBar(&bar, {10, 0}, 100.0f, 0.0f);
    EXPECT_FALSE(bar.back.IsHidden());
    EXPECT_TRUE(bar.mask.IsHidden());
    EXPECT_TRUE(bar.fill.IsHidden());

    SLevelGaugePrims level;
    // Each unit of the third argument is 25 wide, so 2 gives a gauge of 50 and a fraction of 0.5
    // puts the mask at 25.
    DrawLevelGaugeShort(&level, {0, 0}, 2, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(level.first.right - level.first.left, 50.0f);
    EXPECT_FLOAT_EQ(level.firstMask.x, 25.0f);
    EXPECT_TRUE(level.second.IsHidden());
    // A fraction above 1 is held at 1: the mask starts at the right end, 75, and has no width.
    DrawLevelGaugeShort(&level, {0, 0}, 3, 1.4f, 0.0f);
    EXPECT_FLOAT_EQ(level.first.right - level.first.left, 75.0f);
    EXPECT_FLOAT_EQ(level.firstMask.x, 75.0f);
    EXPECT_FLOAT_EQ(level.firstMask.width, 0.0f);

    SStackBarPrims stack;
    const float fractions[3] = {0.25f, 0.0f, 0.5f};
    const int kinds[3] = {0, 1, 2};
    // Segments are stored in reverse, segment 0 in the last slot. The 102-wide bar has an inner
    // width of 100 starting at 1, and each mask starts at the running total: 1 + 25 = 26 for the
    // first, 1 + 75 = 76 for the third. The empty middle share is hidden and adds nothing.
    DrawStackBar(&stack, {0, 0}, {102, 12}, fractions, kinds, -1);
    EXPECT_FALSE(stack.segments[2].fill.IsHidden());  // segment 0
    EXPECT_FLOAT_EQ(stack.segments[2].mask.x, 26.0f);
    EXPECT_TRUE(stack.segments[2].darken.IsHidden());
    EXPECT_TRUE(stack.segments[1].fill.IsHidden());
    EXPECT_FLOAT_EQ(stack.segments[0].mask.x, 76.0f);
    // A counter of 30 darkens the segment at half alpha; the -1 above turned the darkening off.
    DrawStackBar(&stack, {0, 0}, {102, 12}, fractions, kinds, 30);
    EXPECT_EQ(stack.segments[2].darken.colour >> 24, 127u);
}

// The follow-rate bar over x = 10, W = 101: each share's bar cut beyond its running end, the end
// markers centred on the ends, and the position marker clipped to the bar.
TEST(InfoPainters, FollowRateBarSharesAndMarker) {
    ScopedBareStations stations;
    SJuuzokuBarPrims prims;
    const float shares[4] = {0.5f, 0.3f, 0.0f, 0.0f};
    const int colours[4] = {3, 4, 5, 6};
    DrawJuuzokuBar(&prims, {10, 20}, 101.0f, shares, colours, -1);
    EXPECT_TRUE(ShowsSprite(prims.frame, 1614));
    // Share k is in slot 3 - k, so the first share is the last element. The cuts follow the
    // running total over an inner width of 100 from x = 11: 0.5 ends at 61, and 0.5 + 0.3 at 91.
    // Each end marker starts 6 to the left of its cut.
    const SJuuzokuShareGroup& first = prims.shares[3];
    const SJuuzokuShareGroup& second = prims.shares[2];
    EXPECT_TRUE(ShowsSprite(first.bar, 1613));
    EXPECT_FLOAT_EQ(first.bar.left, 11.0f);
    EXPECT_FLOAT_EQ(first.cut.x, 61.0f);
    EXPECT_FLOAT_EQ(first.cut.x + first.cut.width, 111.0f);
    EXPECT_EQ(first.cut.BlendIndex(), kBlendDepthOnly);
    EXPECT_FLOAT_EQ(first.end.left, 55.0f);
    EXPECT_FLOAT_EQ(first.end.top, 15.0f);
    EXPECT_FLOAT_EQ(second.cut.x, 91.0f);
    EXPECT_FLOAT_EQ(second.end.left, 85.0f);
    EXPECT_EQ(first.bar.colour, PrimColourOf(GetForceColor(3, 255)));
    EXPECT_EQ(second.bar.colour, PrimColourOf(GetForceColor(4, 255)));
    for (int n : {0, 1}) EXPECT_TRUE(prims.shares[n].bar.IsHidden() && prims.shares[n].end.IsHidden()) << n;
    EXPECT_TRUE(prims.marker.IsHidden());

    // More than the whole stops at the right end; colour id 70 is skipped without moving it.
    const float many[4] = {0.7f, 0.2f, 0.6f, 0.1f};
    const int skip[4] = {3, 70, 5, 6};
    DrawJuuzokuBar(&prims, {10, 20}, 101.0f, many, skip, -1);
    EXPECT_TRUE(prims.shares[2].bar.IsHidden());
    // The first share ends at 11 + 70 = 81. The third would bring the total to 1.3 and is held at
    // the right end, 111, with a cut of no width; the fourth stays there too.
    EXPECT_FLOAT_EQ(prims.shares[3].cut.x, 81.0f);
    EXPECT_FLOAT_EQ(prims.shares[1].cut.x, 111.0f);
    EXPECT_FLOAT_EQ(prims.shares[1].cut.width, 0.0f);
    EXPECT_FLOAT_EQ(prims.shares[0].cut.x, 111.0f);

    // x' = x - 56 + b x 157 / 60; cut at x + W on the right, and at x on the left with the UVs.
    struct Case {
        int b;
        float left;
        float width;
        bool leftCut;
    };
    // The marker is 56 wide. At 30 it starts at 10 - 56 + 78.5 = 32.5 and fits whole. At 50 it
    // starts at 84.83 and loses what lies beyond 111, leaving 26.17. At 10 it would start at
    // -19.83, so it is cut to start at 10 and ends at 36.17. At 0 and 60 nothing of it is left
    // inside the bar.
    const Case cases[] = {{0, 10.0f, 0.0f, true}, {60, 111.0f, 0.0f, false}, {30, 32.5f, 56.0f, false},
                          {50, 84.8333f, 26.1667f, false}, {10, 10.0f, 26.1667f, true}};
    for (const Case& c : cases) {
        DrawJuuzokuBar(&prims, {10, 20}, 101.0f, shares, colours, c.b);
        // A marker cut down to no width, at 0 and 60, still counts as shown; hiding it is kept for
        // a negative counter or a missing station table.
        EXPECT_FALSE(prims.marker.IsHidden()) << c.b;
        EXPECT_EQ(ShowsSprite(prims.marker, 1615), !c.leftCut) << c.b << ": the left cut moves the UVs";
        EXPECT_NEAR(prims.marker.left, c.left, 1e-3) << c.b;
        EXPECT_NEAR(prims.marker.right - prims.marker.left, c.width, 1e-3) << c.b;
        EXPECT_FLOAT_EQ(prims.marker.top, 17.0f);
        EXPECT_EQ(prims.marker.BlendIndex(), kBlendAdditive);
    }

    // The prims still hold the bar and marker from the last case, so the call below has to hide
    // them actively when the table is gone.
    g_RscStationTable = nullptr;
    DrawJuuzokuBar(&prims, {10, 20}, 101.0f, shares, colours, 30);
    EXPECT_TRUE(prims.frame.IsHidden() && prims.shares[3].bar.IsHidden() && prims.marker.IsHidden());
}

TEST(GaugePainters, TheSwitchSliderFillsItsSteps) {
    ScopedBareStations stations;
    SSwitchSliderPrims slider;
    DrawSwitchSlider(&slider, {0, 0}, 0, 0, 0);
    EXPECT_TRUE(slider.firstLeft.IsHidden());
    EXPECT_TRUE(slider.firstRight.IsHidden());
    // The empty steps are numbered from 1, so slot 0 is left out of the loop here and below.
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(ShowsSprite(slider.empties[k], 322)) << k;
    EXPECT_TRUE(ShowsSprite(slider.knob, 323));
    // Steps are 32 wide and start at 16, so four of them end at 144. The right cap starts at 142
    // and overlaps the last cell by 2. The knob's sprite moves from 323 to 328 when the last
    // argument goes from 0 to 5.
    DrawSwitchSlider(&slider, {0, 0}, 4, 2, 5);
    EXPECT_FLOAT_EQ(slider.firstCells[0].left, 16.0f);
    EXPECT_FLOAT_EQ(slider.firstCells[3].right, 144.0f);
    EXPECT_FLOAT_EQ(slider.firstRight.left, 142.0f);
    for (int k = 1; k <= 4; ++k) EXPECT_TRUE(slider.empties[k].IsHidden()) << k;
    EXPECT_TRUE(ShowsSprite(slider.secondCells[1], 317));
    EXPECT_TRUE(ShowsSprite(slider.knob, 328));
    EXPECT_FLOAT_EQ(slider.knob.left, 64.0f);

    CPrimSprt pips[9];
    const int levels[3] = {2, 0, 3};
    // The nine pips are three groups of three, one group for each level. Level 2 gives two pips of
    // 908 and then 910; the second group starts at index 3 with level 0, and index 8 is the last
    // pip of a full third group.
    DrawCityKunrenPips(pips, {0, 0}, levels);
    EXPECT_TRUE(ShowsSprite(pips[0], 908));
    EXPECT_TRUE(ShowsSprite(pips[1], 908));
    EXPECT_TRUE(ShowsSprite(pips[2], 910));
    EXPECT_FLOAT_EQ(pips[2].left, 46.0f);
    EXPECT_TRUE(ShowsSprite(pips[3], 918));
    EXPECT_TRUE(ShowsSprite(pips[8], 913));
}

TEST(PlatePainters, SkillLevelsPickPlatesAndColours) {
    struct Case {
        int level;
        RSC_SPRITE_ID plate;
        int slot;
    };
    // The cases sit on both sides of each step: up to 0, 1 to 4, 5 to 8, and 9. Plate and text
    // slot change together, so a moved boundary shows up in both.
    for (const Case& c : {Case{-1, 266, 12}, Case{0, 266, 12}, Case{1, 267, 13}, Case{4, 267, 13}, Case{5, 268, 15},
                          Case{8, 268, 15}, Case{9, 269, 9}}) {
        EXPECT_EQ(GetSkillPlateLook(c.level).plate, c.plate) << c.level;
        EXPECT_EQ(GetSkillPlateLook(c.level).textSlot, c.slot) << c.level;
    }
    // The highlight fades in and out over 60 counts, with its peak at 30.
    EXPECT_EQ(GetSkillHighlightAlpha(0), 0u);
    EXPECT_EQ(GetSkillHighlightAlpha(30), 255u);
    EXPECT_EQ(GetSkillHighlightAlpha(60), 0u);

    ScopedBareStations stations;
    CPrimStretch3 plate;
    CPrimSprt highlight;
    // With both pointers null the plate is 266, the one used for levels of 0 and below. The final
    // -1 keeps the highlight hidden.
    DrawSkillLevelPlate(&plate, {0, 0}, 48.0f, {24, 2}, 16.0f, nullptr, nullptr, 3, 1.0f, 1.0f, &highlight, -1);
    EXPECT_TRUE(ShowsSprite(plate, 266));
    EXPECT_TRUE(highlight.IsHidden());

    SBalanceBarPrims balance;
    // The full bar is 420 wide. The first share, 0.25, cuts 105 off the left and leaves 315. The
    // marker's position of 0.5 falls at 210, and its left edge lies 6 before that.
    DrawKoushouBalanceBar(&balance, {0, 0}, 0.25f, 0.5f);
    EXPECT_FLOAT_EQ(balance.cropped.left, 105.0f);
    EXPECT_FLOAT_EQ(balance.cropped.right - balance.cropped.left, 315.0f);
    EXPECT_FLOAT_EQ(balance.marker.left, 204.0f);

    SHeaderPlatePrims header;
    DrawBattleGunzeiHeaderPlate(&header, {0, 0});
    EXPECT_TRUE(ShowsSprite(header.leftPlate, 771));
    EXPECT_EQ(header.leftMask.BlendIndex(), kBlendMaskWrite);
    EXPECT_FLOAT_EQ(header.rightPlate.left, 370.0f);
}

}  // namespace

namespace {

TEST(ForceFlags, ByIdTheRecordsColourOrNeutral) {
    // The painter is given just a force id and looks the colour up in the game's records, so the
    // world has to exist and hold the colour ids before the draw calls.
    zorel::test::TestWorld world;
    world.Game().forces[4].colorId = 12;
    world.Game().forces[5].colorId = 70;
    ScopedBareStations stations;
    struct Case {
        int force;
        std::uint32_t colour;
    };
    // Force 4 shows its own colour. Force 5 exists but carries colour id 70, which is neutral, and
    // the ids 60 and -1 fall back to the same white.
    for (const Case& c : {Case{4, GetFlagColour(12, 255)}, Case{5, 0xFFFFFFFFu}, Case{60, 0xFFFFFFFFu},
                          Case{-1, 0xFFFFFFFFu}}) {
        SForceFlagPrims prims;
        DrawForceFlagById(c.force, &prims, {0, 0});
        EXPECT_EQ(prims.flag.colour, c.colour) << c.force;
    }
    SForceFlagPrims prims;
    // An army id of 1000 gives the neutral white flag as well.
    DrawGunzeiForceFlag(&prims, {0, 0}, 1000);
    EXPECT_EQ(prims.flag.colour, 0xFFFFFFFFu);
}

}  // namespace
