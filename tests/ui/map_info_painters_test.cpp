// The map information painters (face plate, frames, pulses, town icons) and the action gauge.
#include "ui/sprites/map_info_painters.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/ui/bare_stations.h"
#include "ui/sprites/clock_painters.h"

namespace zorel::test {
namespace {

// Alpha is the top byte of the packed colour, so 0x11FFFFFF gives 0x11.
std::uint32_t Alpha(const CPrimSprt& p) { return p.colour >> 24; }

// The sign of the counter picks the gauge's mode: from 0 up the whole gauge is drawn and its alpha
// varies, and at -1 the alpha cycle gives way to a part-height gauge set by fill.
TEST(FacePlate, TheGaugeRisesAndFallsOrFillsFromBelow) {
    ScopedBareStations stations;
    SFacePlatePrims p;
    SFacePlateArgs args;
    args.size = {40.0f, 60.0f};
    const SPrimPoint at{10.0f, 20.0f};
    // The alphas fit a straight ramp that is 0 at 0 and full at 30: 45 is 15 counts past the peak,
    // so 255 * 15 / 30 = 127.5, cut to 127.
    for (const auto& [counter, alpha] : std::vector<std::pair<int, std::uint32_t>>{{45, 127}, {30, 255}, {0, 0}}) {
        args.counter = counter;
        DrawBushouFacePlate(&p, args, at);
        EXPECT_TRUE(ShowsSprite(p.gauge, 898)) << counter;
        EXPECT_EQ(Alpha(p.gauge), alpha) << counter;
        EXPECT_FLOAT_EQ(p.gauge.top, 20.0f);
        EXPECT_FLOAT_EQ(p.gauge.bottom, 80.0f);
    }
    EXPECT_TRUE(p.tint.IsHidden());
    EXPECT_TRUE(ShowsSprite(p.mask, 955));
    EXPECT_EQ(p.mask.BlendIndex(), kBlendMaskWrite);
    EXPECT_EQ(p.portrait.BlendIndex(), kBlendMasked);

    const SPrimUvRect uv = UvRectOf(RowOf(898));
    const float h = uv.bottom - uv.top;
    // A quarter of the 60-high plate is 15, so the top moves down by 45 to 65 while the bottom
    // stays at 80. The texture's top moves by the same three quarters, which crops the picture
    // instead of squashing it.
    args.counter = -1;
    args.fill = 0.25f;
    DrawBushouFacePlate(&p, args, at);
    ASSERT_FALSE(p.gauge.IsHidden());
    EXPECT_FLOAT_EQ(p.gauge.top, 20.0f + 45.0f);
    EXPECT_FLOAT_EQ(p.gauge.bottom, 80.0f);
    EXPECT_FLOAT_EQ(p.gauge.uvTop, uv.top + h * 0.75f);
    EXPECT_FLOAT_EQ(p.gauge.uvBottom, uv.bottom);
    // The same prims were visible after the previous call, so this shows that an empty gauge is
    // hidden by the draw itself.
    args.fill = 0.0f;
    DrawBushouFacePlate(&p, args, at);
    EXPECT_TRUE(p.gauge.IsHidden());
    // Without the limit the top would be 20 + 60 * (1 - 1.7) = -22, above the plate.
    args.fill = 1.7f;
    DrawBushouFacePlate(&p, args, at);
    EXPECT_FLOAT_EQ(p.gauge.top, 20.0f) << "taken as 1";
}

TEST(InfoPainters, PulsesFramesAndPlates) {
    // This pulse is full at 0 and lowest at 30, the opposite of the face gauge. 58 is two counts
    // before the next peak at 60: 255 - 2 * 128 / 30 is about 246.5, cut to 246. 90 is one period
    // of 60 after 30, so both give 127.
    for (const auto& [counter, alpha] : std::vector<std::pair<int, int>>{{30, 127}, {0, 255}, {58, 246}, {90, 127}}) {
        EXPECT_EQ(GetOnMapInfoPulseAlpha(counter), alpha) << counter;
    }
    ScopedBareStations stations;
    CPrimStretch3 plate;
    // An unusual starting alpha lets an untouched colour be told from one set to 0 or 255.
    plate.colour = 0x11FFFFFFu;
    SetOnMapInfoPlate(&plate, {0.0f, 0.0f}, 100.0f, -1);
    EXPECT_EQ(plate.colour >> 24, 0x11u) << "a negative counter leaves the alpha";
    EXPECT_FLOAT_EQ(plate.bottom - plate.top, 32.0f);
    SetOnMapInfoPlate(&plate, {0.0f, 0.0f}, 100.0f, 30);
    EXPECT_EQ(plate.colour >> 24, 127u);
    CPrimSprt mark;
    SetOnMapInfoMark(&mark, {5.0f, 5.0f}, 0);
    EXPECT_TRUE(ShowsSprite(mark, 1617));
    EXPECT_EQ(Alpha(mark), 255u);
    CPrimStretch9 frame;
    SetInfoFrame(&frame, {0.0f, 0.0f}, {36.0f, 36.0f});
    EXPECT_TRUE(ShowsSprite(frame, 998));
    CPrimStretch3 city;
    SetCityInfoPlate(&city, {0.0f, 0.0f}, 80.0f);
    EXPECT_TRUE(ShowsSprite(city, 1649));
    EXPECT_FLOAT_EQ(city.bottom - city.top, 24.0f);
}

// An id of -1 means no icon, as for group 6 or for group 0 with variant 3. Kind can matter within
// one group and variant: group 3, variant 1 gives 1640 for kind 9 but 1628 for kind 8.
TEST(InfoPainters, TownIconsByGroupVariantAndKind) {
    const struct {
        int group, variant, kind;
        RSC_SPRITE_ID id;
    } cases[] = {{3, 1, 9, 1640},  {3, 1, 8, 1628},  {4, 1, 0, 1628},  {4, 1, 12, 1628}, {6, 0, 0, -1},
                 {0, 3, 0, -1},    {0, 0, 0, 1618},  {3, 0, 11, 1636}, {3, 2, 14, 1635}, {5, 2, 0, 1632}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetTownIconSpriteId(c.group, c.variant, c.kind), c.id) << c.group << " " << c.variant << " " << c.kind;
    }
    ScopedBareStations stations;
    EXPECT_FLOAT_EQ(GetTownIconSize(0, 0, 0).x, GetSpriteSize(1618).x);
    // Group 6 has no icon, and its size comes back as zero, so a caller can lay it out without
    // testing for -1 first.
    EXPECT_FLOAT_EQ(GetTownIconSize(6, 0, 0).x, 0.0f);
}

TEST(ActionGauge, LabelsAndWhatIsLeft) {
    // The fill is the share left, not the share used: 1 - 4 / 10 = 0.6. A total of 0 counts as
    // full, which avoids dividing by it.
    EXPECT_FLOAT_EQ(GetBehaviorGaugeFill(4, 10), 0.6f);
    EXPECT_FLOAT_EQ(GetBehaviorGaugeFill(0, 1), 1.0f);
    EXPECT_FLOAT_EQ(GetBehaviorGaugeFill(0, 0), 1.0f);
    EXPECT_EQ(GetBehaviorLabelText(5), -1);
    EXPECT_EQ(GetBehaviorLabelText(40), 1172);
    EXPECT_EQ(GetBehaviorLabelText(0), 660);
    EXPECT_EQ(GetBehaviorLabelText(24), 1164);
    // Without a player officer nothing draws.
    ScopedBareStations stations;
    SMainBehaviorGaugePrims p;
    DrawMainBehaviorGauge(&p, {0.0f, 0.0f});
    EXPECT_TRUE(p.plate.IsHidden() && p.frame.IsHidden() && p.face.gauge.IsHidden());
    CPrimStretch9 back;
    SetSerifuPlateBack(&back, {1.0f, 2.0f}, {141.0f, 32.0f});
    EXPECT_TRUE(ShowsSprite(back, 1736));
}

}  // namespace
}  // namespace zorel::test
