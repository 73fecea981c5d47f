// The speech balloon's lines: who says what to whom (the player's officer as the centre, an
// officer he does not know, a stranger's remark, a recruit's offer that shows with the balloon
// switch off), and the switch that keeps every line but the forced ones out of the balloon.
#include <gtest/gtest.h>

#include "library/social/social_balloons.h"
#include "library/social/social_state.h"
#include "library/social/social_wnd.h"
#include "tests/library/social/social_fixture.h"

namespace zorel::test {
namespace {

class SocialSpeechTest : public SocialTestBase {
protected:
    void TearDown() override {
        GetSocialSpeechBalloon().Close();
        SocialTestBase::TearDown();
    }
};

TEST_F(SocialSpeechTest, TheRulesPickTheLineAndWhetherItIsForced) {
    Serving(700, kWeiCorps);
    Serving(701, kWuCorps);
    Free(702, kWeiCity);
    world.SetPlayer(700);
    SocialState().centre = 700;
    struct Case {
        const char* what;
        int a;
        int b;
        int message;
        bool forced;
    };
    for (const Case& c : {Case{"the player's officer in the centre", 700, 701, 13502, false},
                          Case{"a stranger on a stranger", 701, 700, 13569, false},
                          Case{"an id of 1300 says nothing", 1300, 700, -1, false}}) {
        SCOPED_TRACE(c.what);
        const SSocialSpeechLine line = ChooseSocialSpeechLine(c.a, c.b);
        EXPECT_EQ(line.message, c.message);
        EXPECT_EQ(line.forced, c.forced);
    }
    SocialState().centre = 701;
    EXPECT_EQ(ChooseSocialSpeechLine(700, 701).message, 13519) << "the player's officer does not know him";
}

TEST_F(SocialSpeechTest, WithTheSwitchOffOnlyAForcedLineIsDrawn) {
    CSocialFukidashi& balloon = GetSocialSpeechBalloon();
    balloon.Open();
    balloon.SetVisible(true);
    balloon.SetSpeechPair(701, 700);
    balloon.rebuild = 0;
    balloon.line = "x";
    struct Case {
        const char* what;
        int switchOn;
        int forced;
        bool drawn;
    };
    for (const Case& c : {Case{"a remark, switch on", 1, 0, true}, Case{"a remark, switch off", 0, 0, false},
                          Case{"an offer, switch off", 0, 1, true}}) {
        SCOPED_TRACE(c.what);
        SocialState().displaySwitch[0] = static_cast<std::uint8_t>(c.switchOn);
        balloon.forced = static_cast<std::uint8_t>(c.forced);
        const int before = balloon.animation;
        balloon.Draw();
        EXPECT_EQ(balloon.animation != before, c.drawn);
    }
    balloon.line.clear();
    const int before = balloon.animation;
    balloon.Draw();
    EXPECT_EQ(balloon.animation, before) << "an empty line draws nothing";
    balloon.SetSpeechPair(1300, 700);
    EXPECT_EQ(balloon.speaker, -1) << "a pair with an id of 1300 clears the balloon";
}

}  // namespace
}  // namespace zorel::test
