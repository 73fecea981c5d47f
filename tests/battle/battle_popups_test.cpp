// The floating popups over the battle field and the plates' rising numbers: what each show paints,
// the fixed popup's stay, the pool of 64, the starts' requirements, a number over a unit that has
// lost its soldiers, and the number controls' rise and their three digits.
#include "battle/screen/damage_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/screen/effect_popups.h"
#include "data/battle_butai.h"
#include "tests/battle/plate_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/font_draw_list.h"
#include "text/font_layout.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

// On the fixture's screen this lands at (200, 300), a hundredth of its x and z, and the position
// checks below count from there.
constexpr std::array<float, 4> kPopupsAt = {20000.0f, 0.0f, 30000.0f, 1.0f};

// The sprites the popup's visible digit prims show, in order.
::testing::AssertionResult ShowsDigits(const C2DEffectAnimeUI& popup, std::initializer_list<int> sprites) {
    // The index runs on from the first loop into the second: listed sprites must match from the
    // front and every prim after them must be hidden. An empty list therefore asks for no digits
    // at all.
    std::size_t i = 0;
    for (const int id : sprites) {
        if (i >= popup.digits.size()) return ::testing::AssertionFailure() << "more sprites than prims";
        ::testing::AssertionResult r = ShowsSprite(popup.digits[i++], id);
        if (!r) return r;
    }
    for (; i < popup.digits.size(); ++i)
        if (!popup.digits[i].IsHidden()) return ::testing::AssertionFailure() << "digit prim " << i << " shown";
    return ::testing::AssertionSuccess();
}

class Popups : public PlateFieldTest {
protected:
    ScopedBareStations stations_;
};

// One popup is shown again and again, so each show must also clear what the last one left. The two
// icon forms differ in their icon, 964 for the rising one and 965 for the fixed one.
TEST_F(Popups, ZeroPaintsNoDigitsButTheIconForms) {
    C2DEffectAnimeUI p;
    p.ShowNumberB(0, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {}));
    p.ShowNumberC(0, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {}));
    p.ShowIconNumber(0, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {}));
    EXPECT_TRUE(ShowsSprite(p.icon, 964));
    p.ShowFixedIconNumber(0, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {}));
    EXPECT_TRUE(ShowsSprite(p.icon, 965));
}

// The digit sprites run upward from a zero: form A from 978, so 2 and 5 are 980 and 983 and a 9 is
// 987; forms B and C from 966, so 5 is 971. The minus stands in front, 989 in form A and 977 in
// form C.
TEST_F(Popups, LargeValuesShow9999AndNegativesTheirSign) {
    C2DEffectAnimeUI p;
    p.ShowNumberA(10000, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {987, 987, 987, 987}));
    p.ShowNumberA(-25, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {989, 980, 983}));
    p.ShowNumberC(-5, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {977, 971}));
    p.ShowNumberB(12, kPopupsAt);
    EXPECT_TRUE(ShowsDigits(p, {967, 968})) << "no sign asked";
}

TEST_F(Popups, AFixedPopupStaysTenBelowItsPointFor120Units) {
    C2DEffectAnimeUI p;
    p.ShowFixedIconNumber(5, kPopupsAt);
    EXPECT_FLOAT_EQ(p.ScreenPosition()[1], 300.0f + 10.0f);
    // An update adds 2 units, so 60 of them reach exactly 120. The popup ends only when the time
    // is past that, on the 61st.
    for (int frame = 0; frame < 60; ++frame) {
        p.Update();
        EXPECT_FLOAT_EQ(p.Rise(), 0.0f);
    }
    EXPECT_TRUE(p.IsLive()) << "120 units are not yet past";
    p.Update();
    EXPECT_FALSE(p.IsLive());
    C2DEffectAnimeUI rising;
    rising.ShowNumberA(5, kPopupsAt);
    for (int frame = 0; frame < 15; ++frame) rising.Update();
    EXPECT_FLOAT_EQ(rising.Rise(), -30.0f) << "half way up after 30 units";
    EXPECT_FLOAT_EQ(rising.ScreenPosition()[1], 300.0f - 50.0f);
}

TEST_F(Popups, ATacticsNameIsDrawnCentredOverItsPointAndRises) {
    constexpr int kTactic = 12;
    // Tactic names start at text 17353, so the table holds ids 0 to 299 and id 300 is the first
    // without a name.
    std::vector<std::string> texts(17353 + 300);
    texts[17353 + kTactic] = "ABCD";
    std::string image;
    ASSERT_TRUE(databuild::TextContainerImage(texts, {}, {}, &image));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    // A failed ASSERT leaves the test at once, so the cleanup sits in a destructor. It empties the
    // glyph lists before it releases the text tables.
    struct Tables {
        ~Tables() {
            ResetGlyphDrawLists();
            ReleaseTextTables();
        }
    } tables;
    ASSERT_TRUE(InitGlyphTable());
    ResetGlyphDrawLists();
    C2DEffectAnimeUI p;
    p.ShowTacticName(300, kPopupsAt);
    EXPECT_FALSE(p.IsLive()) << "no tactic of that id";
    p.ShowTacticName(kTactic, kPopupsAt);
    ASSERT_EQ(p.mode, C2DEffectAnimeUI::kTacticName);
    // The point is at (200, 300) on the screen; the name stands 90 px above it.
    struct Step {
        int frames;
        float top;
    };
    // The name starts at 300 - 90 = 210; 15 updates are 30 units and lift it 30 pixels, to 180.
    for (const Step& step : {Step{0, 210.0f}, Step{15, 180.0f}}) {
        for (int f = 0; f < step.frames; ++f) p.Update();
        p.Draw();
        ASSERT_EQ(p.font.count, 4u) << "one glyph a character";
        const SGlyphRecord& first = p.font.records[0];
        EXPECT_GT(p.textSize[0], 80) << "the measured size of four 40-pixel characters";
        EXPECT_EQ(p.textSize[1], 40);
        EXPECT_NEAR(first.x0, 200.0f - static_cast<float>(p.textSize[0]) / 2.0f, 1.0f) << "centred";
        EXPECT_FLOAT_EQ(first.y0, step.top) << "after " << step.frames << " frames";
        EXPECT_EQ(p.font.alpha, 255);
        // Emptied between the steps so that the next count is that of one draw.
        ResetGlyphDrawLists();
    }
    // With the 15 updates above this makes 31, or 62 units, the first update past 60.
    for (int f = 0; f < 16; ++f) p.Update();
    EXPECT_FALSE(p.IsLive()) << "gone after 60 units";
}

TEST_F(Popups, TheSixtyFifthAnimationIsDropped) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleEffectAnimeUIManager m;
    for (int i = 0; i < CBattleEffectAnimeUIManager::kPool; ++i) EXPECT_TRUE(m.StartMark(&a));
    EXPECT_FALSE(m.StartMark(&a));
    EXPECT_EQ(m.CountInUse(), 64);
}

// The value is divided by 100 and the rest dropped: -1250 gives -12, painted as a minus, 1 and 2.
// A loss of the icon form keeps its icon even when no digits are left, as 99 shows; only an exact
// 0 or a missing unit is refused, and neither takes an entry.
TEST_F(Popups, StartNumberShowsTheHundredsWithTheSignIcon) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleEffectAnimeUIManager m;
    ASSERT_TRUE(m.StartNumber(-1250, &a));
    // This reference is read again after the next start, so a start must not move the popups
    // already in the pool.
    const C2DEffectAnimeUI& loss = m.popups[0];
    EXPECT_EQ(loss.mode, C2DEffectAnimeUI::kIconDigits);
    EXPECT_TRUE(ShowsSprite(loss.icon, 965));
    EXPECT_NE(loss.icon.colour, 0xFFFFFFFFu) << "tinted";
    EXPECT_TRUE(ShowsDigits(loss, {977, 967, 968}));
    ASSERT_TRUE(m.StartNumber(99, &a));
    EXPECT_TRUE(ShowsDigits(m.popups[1], {})) << "99 / 100 is 0";
    EXPECT_NE(m.popups[1].icon.colour, loss.icon.colour) << "light blue, not red";
    EXPECT_FALSE(m.StartNumber(0, &a));
    EXPECT_FALSE(m.StartNumber(500, nullptr));
    EXPECT_EQ(m.CountInUse(), 2);
}

TEST_F(Popups, ACampStartNeedsACampOfTheBase) {
    PlaceCamp(2, 20000.0f, 20000.0f, 1);
    CBattleEffectAnimeUIManager m;
    // The camp is checked before an entry is taken, so a refused start costs the pool nothing.
    EXPECT_FALSE(m.StartOnCamp(-300, 8));
    EXPECT_FALSE(m.StartOnCamp(-300, -1));
    EXPECT_EQ(m.CountInUse(), 0) << "the free entry stays free";
    ASSERT_TRUE(m.StartOnCamp(-300, 2));
    EXPECT_FLOAT_EQ(m.entries[0].anchor[1], 1000.0f) << "raised by 1000";
}

// A camp, gate part or weapon is struck every combat cycle, sooner than its number rises clear of
// the point the next one starts from: until it has, the next blow is added to it (it keeps its rise);
// once it has, the next blow starts a number of its own under it. Another place's blows and a unit's
// numbers are never added to it.
TEST_F(Popups, AStructuresBlowsAddToItsNumberUntilItHasRisenClear) {
    PlaceCamp(2, 20000.0f, 20000.0f, 1);
    PlaceCamp(3, 24000.0f, 20000.0f, 1);
    CBattleEffectAnimeUIManager m;
    ASSERT_TRUE(m.StartOnCamp(-3, 2));
    // One update first, so the timer has moved and a blow that restarted the number would be
    // caught by the comparison below.
    m.Update();
    const int timer = m.popups[0].timer;
    ASSERT_TRUE(m.StartOnCamp(-2, 2));
    EXPECT_EQ(m.CountInUse(), 1) << "the second blow went to a number of its own over the first";
    // -3 and -2 are summed in the entry and the digits are painted anew from the sum.
    EXPECT_EQ(m.entries[0].shown, -5);
    EXPECT_TRUE(ShowsDigits(m.popups[0], {977, 971})) << "the sum, minus 5";
    EXPECT_EQ(m.popups[0].timer, timer) << "the number keeps its rise";
    ASSERT_TRUE(m.StartOnCamp(-1, 3));
    EXPECT_EQ(m.CountInUse(), 2) << "another camp's blow has its own number";
    // The bound keeps the loop from running forever if the number never rises clear; the ASSERT
    // after it catches a number that ended first.
    int frames = 0;
    while (!m.popups[0].HasRisenClear() && frames++ < 30) m.Update();
    ASSERT_TRUE(m.popups[0].IsLive()) << "the number ends before it rises clear";
    ASSERT_TRUE(m.StartOnCamp(-4, 2));
    EXPECT_EQ(m.CountInUse(), 3) << "once risen clear, the next blow starts a number under it";
    EXPECT_EQ(m.entries[0].shown, -5);
    // Entries 0 and 1 are still in use by camps 2 and 3, so the new number takes entry 2.
    EXPECT_EQ(m.entries[2].shown, -4);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    ASSERT_TRUE(m.StartOnUnit(-40, &a));
    ASSERT_TRUE(m.StartOnUnit(-40, &a));
    EXPECT_EQ(m.CountInUse(), 5) << "a unit's numbers each start on their own";
}

// The anchor is read from the unit at each update while it has soldiers. Once they are gone the
// last anchor is kept, so the move to 15000 has no effect, yet the popup still runs out its time.
TEST_F(Popups, ANumberOverAUnitWithoutSoldiersStaysWhereTheUnitWas) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CBattleEffectAnimeUIManager m;
    ASSERT_TRUE(m.StartOnUnit(-40, &a));
    battle_butai_field::SetPosition(*a.record, 12000.0f, 0.0f, 10000.0f);
    m.Update();
    EXPECT_FLOAT_EQ(m.entries[0].anchor[0], 12000.0f) << "it follows a unit with soldiers";
    a.record->SubTroops(a.record->GetTroops());
    battle_butai_field::SetPosition(*a.record, 15000.0f, 0.0f, 10000.0f);
    m.Update();
    EXPECT_FLOAT_EQ(m.entries[0].anchor[0], 12000.0f);
    for (int frame = 0; frame < 31; ++frame) m.Update();
    EXPECT_EQ(m.CountInUse(), 0) << "the finished popup frees its entry";
}

// ---------------------------------------------------------------------------------------------

class DamageNumbers : public ::testing::Test {
protected:
    ScopedBareStations stations_;
};

TEST_F(DamageNumbers, AValueRisesForThirtyOneFramesCentredOnItsOrigin) {
    CBattleJinDamage n;
    n.x = 58;
    n.y = 40;
    n.Start(5);
    // Half the whole width is added to the origin: two glyphs of 20 (the digit and its prefix) and
    // the 44 of the icon make 84, so the right edge is 58 + 42 = 100. The plain control below has
    // no icon and adds only 40 / 2 = 20.
    EXPECT_FLOAT_EQ(n.RightAt(58.0f), 58.0f + (2.0f * 20.0f + 44.0f) * 0.5f);
    n.Draw();
    // Digits fill from the right: prim 2 is the ones, prims 1 and 0 stay hidden for a single
    // digit, and prim 3 holds the prefix.
    EXPECT_TRUE(ShowsSprite(n.prims[2], 971));
    EXPECT_TRUE(ShowsSprite(n.prims[3], 977)) << "the prefix";
    EXPECT_TRUE(ShowsSprite(n.campIcon, 964));
    EXPECT_TRUE(n.prims[0].IsHidden() && n.prims[1].IsHidden());
    EXPECT_FLOAT_EQ(n.prims[2].top, 40.0f - 28.0f);
    for (int frame = 1; frame <= 30; ++frame) {
        n.Update();
        EXPECT_EQ(n.value, 5) << "frame " << frame;
    }
    // The top begins 28 above the origin and climbs 2 pixels a frame, so after 30 frames it is 28
    // + 60 = 88 above.
    EXPECT_FLOAT_EQ(n.TopAt(40.0f), 40.0f - 88.0f);
    n.Update();
    EXPECT_EQ(n.value, 0) << "gone after 31 frames";
    // Value and counter are both back at 0 when the rise ends.
    EXPECT_EQ(n.counter, 0);
    CBattleDamage plain;
    plain.Start(5);
    EXPECT_FLOAT_EQ(plain.RightAt(46.0f), 46.0f + 20.0f);
}

// The limit applies to the size of the number, so -1200 also paints three nines (966 + 9 = 975).
TEST_F(DamageNumbers, AThousandOrMoreShows999) {
    for (const int v : {1000, 45000, -1200}) {
        CBattleDamage n;
        n.Start(v);
        n.Draw();
        EXPECT_EQ(n.DigitCount(), 3) << v;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(ShowsSprite(n.prims[static_cast<std::size_t>(i)], 975)) << v;
    }
    CBattleDamage set;
    // Writing the field skips Start, so the limit must hold when the digits are drawn too.
    set.value = 123456;
    set.Draw();
    EXPECT_EQ(set.DigitCount(), 3) << "a value set directly is held to the three digits too";
}

}  // namespace
}  // namespace zorel::test
