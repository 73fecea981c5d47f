// The battle screen's gauges and numbers, read from the prims they fill: the tactic cost marked
// on the fighting-spirit gauge, the morale gauge's bands and the troop numbers' digit sprites.
#include "battle/screen/battle_gauges.h"

#include <gtest/gtest.h>

#include "data/game.h"
#include "tests/ui/bare_stations.h"

namespace zorel::test {
namespace {

// Sets the public fields of the gauges, numbers and icons by hand, draws them and reads the
// widths, sprite numbers and hidden marks left in their prims. Draw turns the fields into prims,
// and it or Update also moves counters such as blink, burst and phase, so the number of calls
// matters. The spirit gauge takes its cost from a tactic in the shared game data, which the
// fixture saves and restores around each test.
float GaugeWidth(const CPrimSprt& p) { return p.right - p.left; }

class BattleGaugesTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = GetGameData().tactics[kTactic].tacticCost; }
    // Runs even when a check in the test has failed, so a changed cost doesn't reach the tests
    // after it.
    void TearDown() override { GetGameData().tactics[kTactic].tacticCost = saved_; }
    static constexpr std::size_t kTactic = 5;
    ScopedBareStations stations_;
    std::uint8_t saved_ = 0;
};

TEST_F(BattleGaugesTest, TheFightingSpiritGaugeBlinksTheSegmentsTheTacticSpends) {
    struct Case {
        int value;
        int cost;
        int blinking;
    };
    // A segment stands for 10 points. A cost of 30 out of 35 blinks three segments; 40 out of 35
    // and 250 out of 100 can't be paid, so none blink.
    for (const Case& c : {Case{35, 30, 3}, Case{35, 40, 0}, Case{100, 250, 0}, Case{100, 0, 0}}) {
        GetGameData().tactics[kTactic].tacticCost = static_cast<std::uint8_t>(c.cost);
        CBattleToushiGaugeWin gauge;
        gauge.value = c.value;
        gauge.tactic = static_cast<int>(kTactic);
        gauge.blink = 4;  // a lit phase
        gauge.Draw();
        int lit = 0;
        for (const SToushiSegmentPrims& s : gauge.prims.segments) lit += s.flash.IsHidden() ? 0 : 1;
        EXPECT_EQ(lit, c.blinking) << c.value << " with cost " << c.cost;
        // The counter moves from 4 to 5 even when the cost can't be paid, and a cost of 0 sets it
        // back to 0.
        EXPECT_EQ(gauge.blink, c.cost > 0 ? 5 : 0) << "the blink runs only under a cost";
    }
    // The last case left the cost at 0, under which the blink is reset anyway and the wrap check
    // below would prove nothing.
    GetGameData().tactics[kTactic].tacticCost = 30;
    CBattleToushiGaugeWin gauge;
    gauge.value = 35;
    gauge.tactic = static_cast<int>(kTactic);
    gauge.Draw();
    // Three segments take 30 of the 35 points, and the 5 left fill half of the fourth, whose full
    // width is 17.
    EXPECT_FLOAT_EQ(gauge.prims.segments[3].sprite.right - gauge.prims.segments[3].sprite.left, 17.0f * 0.5f)
        << "the fourth segment is half full";
    gauge.blink = 40;
    gauge.Draw();
    EXPECT_EQ(gauge.blink, 0) << "it wraps after 40";
    gauge.value = CBattleToushiGaugeWin::kHidden;
    gauge.Draw();
    EXPECT_TRUE(gauge.prims.frame.IsHidden());
}

TEST_F(BattleGaugesTest, TheMoraleGaugeBands) {
    CBattleShikiGaugeWin gauge;
    // The bands get 200 of the 202 pixels.
    gauge.width = 202;
    gauge.SetValues(1.0f, 0.0f, 1.0f);
    gauge.Draw();
    EXPECT_TRUE(ShowsSprite(gauge.prims.upper, 760));
    EXPECT_FLOAT_EQ(GaugeWidth(gauge.prims.upper), 200.0f) << "the top band over the whole length";
    gauge.SetValues(0.5f, 0.0f, 1.0f);
    gauge.Draw();
    EXPECT_TRUE(ShowsSprite(gauge.prims.lower, 759));
    EXPECT_FLOAT_EQ(GaugeWidth(gauge.prims.lower), 200.0f);
    EXPECT_TRUE(ShowsSprite(gauge.prims.upper, 758));
    // At 0.5 the middle band lies over a full lower one and covers (0.5 - 0.33) / 0.33, about
    // 0.515 of the length or 103 pixels.
    EXPECT_NEAR(GaugeWidth(gauge.prims.upper) / 200.0f, (0.5f - 0.33f) / 0.33f, 1e-3f);
    // SetValues itself clamps to 0 to 1; no draw comes before the checks.
    gauge.SetValues(2.0f, -1.0f, 3.0f);
    EXPECT_EQ(gauge.fill, 1.0f);
    EXPECT_EQ(gauge.second, 0.0f);
    EXPECT_EQ(gauge.length, 1.0f);
    gauge.overflow = 1;
    gauge.burst = 29.0f;
    gauge.Draw();
    EXPECT_EQ(gauge.burst, 0.0f) << "the burst starts again after 30 draws";
}

TEST_F(BattleGaugesTest, TroopNumbersShowTheirDigitsInTwoSpriteSets) {
    CBattleHeiryokuNumWin five;
    five.number = 0;
    five.Draw();
    for (const CPrimSprt& d : five.digits) EXPECT_TRUE(d.IsHidden()) << "no digits for 0";
    five.number = 12345;
    five.Draw();
    // The first two places take their sprites from 999 plus the digit, the last three from 1655
    // plus the digit.
    EXPECT_TRUE(ShowsSprite(five.digits[0], 999 + 1));
    EXPECT_TRUE(ShowsSprite(five.digits[1], 999 + 2));
    EXPECT_TRUE(ShowsSprite(five.digits[2], 1655 + 3));
    EXPECT_TRUE(ShowsSprite(five.digits[4], 1655 + 5));
    five.number = 123456;
    five.Draw();
    EXPECT_TRUE(ShowsSprite(five.digits[0], 999 + 2)) << "only 23456";
    EXPECT_TRUE(ShowsSprite(five.digits[4], 1655 + 6));
    // Digits are aligned to the right, so 42 fills only places 3 and 4. The same object showed
    // five digits before, so Draw must hide the ones no longer needed.
    five.number = 42;
    five.Draw();
    EXPECT_TRUE(five.digits[2].IsHidden()) << "places above the highest digit";
    EXPECT_TRUE(ShowsSprite(five.digits[3], 1655 + 4));

    CGunzeiHeiryokuNumWin six;
    six.SetNumber(123456);
    six.colour = CGunzeiHeiryokuNumWin::kGrey;
    six.Draw();
    EXPECT_TRUE(ShowsSprite(six.digits[0], 999 + 1));
    EXPECT_TRUE(ShowsSprite(six.digits[2], 1655 + 3));
    EXPECT_EQ(six.digits[5].colour, GetTroopDigitColour(3, true));
    EXPECT_NE(GetTroopDigitColour(3, true), GetTroopDigitColour(3, false)) << "the five-digit table has no grey";
}

TEST_F(BattleGaugesTest, IconsAndPlatesHideOutsideTheirKinds) {
    CBattleJinIconWin camp;
    camp.kind = 2;
    camp.flag = 1;
    camp.Draw();
    EXPECT_TRUE(camp.prim.IsHidden()) << "kind 2 with the flag";
    camp.flag = 0;
    camp.Draw();
    EXPECT_TRUE(ShowsSprite(camp.prim, 893));

    CBattleDouinButaiPlateKaoWin face;
    face.width = face.height = 48;
    face.SetWarning(true);
    // Counting from 0, 31 steps of 2 make 62, which comes round to 2.
    for (int i = 0; i < 31; ++i) face.Update();
    EXPECT_EQ(face.phase, 2) << "the blink steps by 2 through 60";
    face.SetWarning(false);
    EXPECT_EQ(face.phase, -1);

    CBattleButaiInfoBackGroundCtrl back;
    back.SetHighlight(true);
    EXPECT_EQ(back.phase, 0) << "without a battle root the phase starts at 0";
    // One update short of the wrap: 39 goes to 40, which starts again at 0.
    back.phase = 39;
    back.Update();
    EXPECT_EQ(back.phase, 0);
    back.kind = 1;
    back.Draw();
    EXPECT_FALSE(back.prims.glow.IsHidden());
    // The glow prim changes only with the next Draw, so each switch is followed by one.
    back.SetHighlight(false);
    back.Draw();
    EXPECT_TRUE(back.prims.glow.IsHidden());
}

}  // namespace
}  // namespace zorel::test
