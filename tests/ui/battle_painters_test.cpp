// The battle-screen painters: the fighting-spirit and morale gauges, troop and effect numbers,
// the plate marker's range, the badge box, the speech plate and the icon tables.
#include "ui/sprites/battle_painters.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/bare_stations.h"

namespace zorel::test {
namespace {

float Width(const CPrimSprt& p) { return p.right - p.left; }

// Which sprite each shown prim carries (-1 hidden).
template <class P>
std::vector<int> Sprites(const P* prims, int count, const std::vector<int>& candidates) {
    // ShowsSprite compares UV rectangles, so a shown prim that matches no candidate also comes out
    // as -1. The candidate list therefore has to hold each sprite the test wants to tell apart
    // from a hidden prim. If two candidates matched, the later one would win.
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        int found = -1;
        for (int id : candidates) {
            if (ShowsSprite(prims[i], id)) found = id;
        }
        out.push_back(found);
    }
    return out;
}

// Digit sprites lie in runs of ten, so the expected sprite of a digit is the run's first id plus
// the digit: Range(999, 10) gives 999 to 1008.
std::vector<int> Range(int first, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + i);
    return out;
}

TEST(BattlePainters, TheFightingSpiritGaugeFillsItsSegments) {
    ScopedBareStations stations;
    SToushiGaugePrims p;
    const SPrimPoint size{12.0f, 8.0f};
    // The value is 35 and a segment stands for 10, so segments 0 to 2 are full at 12 wide, segment
    // 3 is half full at 6, and the rest are hidden. The 20.0f is the step from one segment's left
    // edge to the next, not a width. The last two numbers are the flash threshold and the flash
    // counter.
    DrawBattleToushiGauge(&p, {0.0f, 0.0f}, 20.0f, size, 35, 20, 10);
    EXPECT_TRUE(ShowsSprite(p.frame, 777));
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const SToushiSegmentPrims& s = p.segments[i];
        if (i <= 3) {
            EXPECT_FLOAT_EQ(Width(s.sprite), i < 3 ? 12.0f : 6.0f);
            EXPECT_FLOAT_EQ(s.sprite.left, 20.0f * static_cast<float>(i));
        }
        EXPECT_EQ(s.sprite.IsHidden(), i > 3);
        EXPECT_EQ(s.flash.IsHidden(), i > 1) << "threshold 20 flashes two segments";
        EXPECT_TRUE(s.spare[0].IsHidden() && s.spare[1].IsHidden());
    }
    // Halfway through the flash the alpha is 255 * 10 / 20 = 127.5, which is cut to 127.
    EXPECT_EQ(p.segments[0].flash.colour >> 24, 127u) << "counter 10: t 10 of 20";
    EXPECT_FALSE(p.segments[0].sprite.IsHidden());
    // The same prims are drawn again with each value, so each call also has to undo what the one
    // before it left behind. At 100 all ten segments are full, including those that 35 had hidden.
    DrawBattleToushiGauge(&p, {0.0f, 0.0f}, 20.0f, size, 100, 0, 0);
    for (const SToushiSegmentPrims& s : p.segments) EXPECT_FLOAT_EQ(Width(s.sprite), 12.0f);
    EXPECT_TRUE(ShowsSprite(p.segments[9].sprite, 1644));
    // An empty gauge still shows its first segment, at width 0, and hides the second. Zero is thus
    // a different state from the 255 below.
    DrawBattleToushiGauge(&p, {0.0f, 0.0f}, 20.0f, size, 0, 0, 0);
    EXPECT_FALSE(p.segments[0].sprite.IsHidden());
    EXPECT_FLOAT_EQ(Width(p.segments[0].sprite), 0.0f);
    EXPECT_TRUE(p.segments[1].sprite.IsHidden());
    // 255 switches the whole gauge off, frame included. It is not clamped to a full gauge.
    DrawBattleToushiGauge(&p, {0.0f, 0.0f}, 20.0f, size, 255, 0, 0);
    EXPECT_TRUE(p.frame.IsHidden());
    EXPECT_TRUE(p.segments[0].sprite.IsHidden());
}

TEST(BattlePainters, TheMoraleGaugeUsesThreeColours) {
    ScopedBareStations stations;
    SShikiGaugePrims p;
    // Of the 202 given, 200 is left for the fill. At one half the lower bar spans all of it in one
    // colour and the upper bar covers a little more than half, about 103, in the next colour.
    DrawBattleShikiGauge(&p, {0.0f, 0.0f}, 202.0f, 0.5f);
    EXPECT_TRUE(ShowsSprite(p.lower, 759));
    EXPECT_FLOAT_EQ(Width(p.lower), 200.0f);
    EXPECT_TRUE(ShowsSprite(p.upper, 758));
    EXPECT_NEAR(Width(p.upper) / 200.0f, 0.515f, 0.001f);
    // At the top value the colours move up one step: 758, the upper bar's sprite at one half, is
    // now the lower bar's, and the upper bar takes 760 at full width.
    DrawBattleShikiGauge(&p, {0.0f, 0.0f}, 202.0f, 1.0f);
    EXPECT_TRUE(ShowsSprite(p.lower, 758));
    EXPECT_TRUE(ShowsSprite(p.upper, 760));
    EXPECT_FLOAT_EQ(Width(p.upper), 200.0f);
    // Zero hides both bars but keeps the frame, so an empty gauge still has its outline.
    DrawBattleShikiGauge(&p, {0.0f, 0.0f}, 202.0f, 0.0f);
    EXPECT_TRUE(p.lower.IsHidden() && p.upper.IsHidden());
    EXPECT_FALSE(p.frame.IsHidden());
}

TEST(BattlePainters, TroopAndEffectNumbers) {
    ScopedBareStations stations;
    CPrimSprt six[6];
    // Troop numbers draw from two digit runs, 999 and up and 1655 and up, and both must be
    // candidates so that the expected lists can tell which run a digit came from.
    std::vector<int> ids = Range(999, 10);
    const std::vector<int> troop = Range(1655, 10);
    ids.insert(ids.end(), troop.begin(), troop.end());
    // The last four slots use the 1655 run and the two before them the 999 run: 1 is 999 + 1 =
    // 1000, while 3 is 1655 + 3 = 1658.
    SetGunzeiTroopNumber(six, {0.0f, 0.0f}, 123456, 0xFFFFFFFFu);
    EXPECT_EQ(Sprites(six, 6, ids), (std::vector<int>{1000, 1001, 1658, 1659, 1660, 1661}));
    EXPECT_FLOAT_EQ(six[2].left, 19.0f);
    // The number stays aligned to the right. Leading slots are hidden, but the zeros inside 4500
    // are drawn as 1655.
    SetGunzeiTroopNumber(six, {0.0f, 0.0f}, 4500, 0xFFFFFFFFu);
    EXPECT_EQ(Sprites(six, 6, ids), (std::vector<int>{-1, -1, 1659, 1660, 1655, 1655}));
    CPrimSprt five[5];
    // Zero shows no digit at all, not a single 0.
    SetBattleTroopNumber(five, {0.0f, 0.0f}, 0, 0xFFFFFFFFu);
    EXPECT_EQ(Sprites(five, 5, ids), (std::vector<int>(5, -1)));

    CPrimSprt fx[5];
    std::vector<int> effect = Range(978, 10);
    effect.push_back(989);
    // Effect numbers start at the left: the sign 989 comes first, then 978 + 3, 978 + 0 and 978 +
    // 5, and the unused slot at the end is hidden.
    SetEffectNumber(fx, -305);
    EXPECT_EQ(Sprites(fx, 5, effect), (std::vector<int>{989, 981, 978, 983, -1}));
    SetEffectNumber(fx, 0);
    EXPECT_EQ(Sprites(fx, 5, effect), (std::vector<int>(5, -1)));
    std::vector<int> sgn = Range(966, 10);
    sgn.push_back(976);
    sgn.push_back(977);
    // This variant has its own digit run from 966 and puts 976 in front of the positive number.
    // The last flag tints the digits, and the sign must take the same colour as they do.
    SetEffectSignedNumber(fx, 12, true, true);
    EXPECT_EQ(Sprites(fx, 5, sgn), (std::vector<int>{976, 967, 968, -1, -1}));
    EXPECT_EQ(fx[1].colour, fx[0].colour);
    EXPECT_NE(fx[1].colour, 0xFFFFFFFFu) << "light blue";
    SetEffectSignedNumber(fx, 12, true, false);
    EXPECT_EQ(fx[1].colour, 0xFFFFFFFFu);
}

TEST(BattlePainters, MarkersBadgesPlatesAndIcons) {
    ScopedBareStations stations;
    CPrimSprt marker;
    // Only the two ends of the range, 0 and 4, are tried for a visible marker. The marker is still
    // shown when the next loop starts, so its first bad value has to hide it.
    for (int m : {0, 4}) {
        SetBattlePlateMarker(&marker, {100.0f, 50.0f}, 80.0f, m);
        EXPECT_TRUE(ShowsSprite(marker, 1757 + m)) << m;
    }
    for (int m : {-1, 5, 100, -7}) {
        SetBattlePlateMarker(&marker, {100.0f, 50.0f}, 80.0f, m);
        EXPECT_TRUE(marker.IsHidden()) << m << ": outside the five markers";
    }
    // The badge is 108 by 66 at scale 1.5, which is 72 by 44 unscaled. The origin moves left by
    // (108 - 72) / 2 = 18 and up by (66 - 44) / 2 = 11, so the badge keeps its centre as it grows.
    const SPrimPoint origin = GetNinmuBadgeOrigin({100.0f, 200.0f}, 1.5f);
    EXPECT_FLOAT_EQ(origin.x, 82.0f);
    EXPECT_FLOAT_EQ(origin.y, 189.0f);
    SNinmuBadgePrims badge;
    DrawNinmuInfoBadge(&badge, {100.0f, 200.0f}, 1.5f, 200, 255, 1.0f, 0, 2.0f, 90);
    EXPECT_TRUE(ShowsSprite(badge.badge, 1693));
    EXPECT_FLOAT_EQ(Width(badge.badge), 108.0f);
    EXPECT_FLOAT_EQ(badge.badge.bottom - badge.badge.top, 66.0f);
    EXPECT_EQ(badge.badge.colour >> 24, 200u);
    EXPECT_TRUE(badge.glow.IsHidden());
    EXPECT_TRUE(ShowsSprite(badge.ring, 1665));
    EXPECT_FLOAT_EQ(GetNinmuSpeechPlateWidth(200.0f), 260.0f);
    SNinmuSpeechPrims speech;
    // Hidden by hand first, so that a draw at alpha 0 that showed the plate would be noticed.
    speech.plate.SetHidden(true);
    DrawNinmuSpeechPlate(&speech, {0.0f, 0.0f}, 5, "x", 0);
    EXPECT_TRUE(speech.plate.IsHidden()) << "alpha 0 leaves the prims";
    DrawNinmuSpeechPlate(&speech, {10.0f, 0.0f}, 5, "x", 255);
    EXPECT_TRUE(ShowsSprite(speech.plate, 1736));
    EXPECT_FLOAT_EQ(speech.plate.left, 36.0f);

    // Icons 0 and 17 both lie at 907 plus the index. From 18 on the sprites are not in sequence,
    // and 29 falls back to the sprite of index 0.
    EXPECT_EQ(GetBattleHeikaIconSprite(0), 907);
    EXPECT_EQ(GetBattleHeikaIconSprite(17), 924);
    EXPECT_EQ(GetBattleHeikaIconSprite(18), 928);
    EXPECT_EQ(GetBattleHeikaIconSprite(25), 952);
    EXPECT_EQ(GetBattleHeikaIconSprite(28), 946);
    EXPECT_EQ(GetBattleHeikaIconSprite(29), 907);
    // This lookup takes a second index as well, and it answers a pair without an icon with -1
    // instead of a fallback sprite.
    EXPECT_EQ(GetBattleHeikiIconSprite(19, 2), 933);
    EXPECT_EQ(GetBattleHeikiIconSprite(22, 1), 949);
    EXPECT_EQ(GetBattleHeikiIconSprite(23, 0), -1);
    EXPECT_EQ(GetBattleHeikiIconSprite(18, 3), -1);
    CPrimSprt jin;
    // The flag hides the icon whatever its number. The same prim is then set without the flag and
    // has to appear again.
    SetBattleJinIcon(&jin, {0.0f, 0.0f}, 2, true);
    EXPECT_TRUE(jin.IsHidden());
    SetBattleJinIcon(&jin, {0.0f, 0.0f}, 2, false);
    EXPECT_TRUE(ShowsSprite(jin, 893));
    CPrimSprt frame;
    SetBattleFaceButtonFrame(&frame, {0.0f, 0.0f}, {48.0f, 48.0f}, true, true, true);
    EXPECT_TRUE(ShowsSprite(frame, 1676));
    CPrimSprt rank;
    SetBattleFaceButtonRank(&rank, {0.0f, 0.0f}, {12.0f, 16.0f}, 6);
    EXPECT_TRUE(rank.IsHidden());
    CPrimStretch3 serifu;
    SetBattleSerifuPlate(&serifu, {0.0f, 0.0f}, 100.0f, 1);
    EXPECT_TRUE(ShowsSprite(serifu, 956));
    SetBattleSerifuPlate(&serifu, {0.0f, 0.0f}, 100.0f, 3);
    EXPECT_TRUE(serifu.IsHidden());
}

}  // namespace
}  // namespace zorel::test
