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

// Puts officers into a test world, sets the centre and the player's officer, and compares the
// message number and forced flag that ChooseSocialSpeechLine gives for a speaker and a listener.
// The last test leaves the choice of line aside and drives the balloon object itself, taking a
// change of its animation counter as the sign that something was drawn. That balloon is shared by
// the tests, so TearDown closes it before the base fixture goes.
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
    // The centre stays 700 through the whole loop, so the first two cases differ only in who
    // speaks: 700 to 701 gives 13502, and 701 to 700 gives 13569.
    SocialState().centre = 700;
    struct Case {
        const char* what;
        int a;
        int b;
        int message;
        bool forced;
    };
    // Ids run from 0 to 1299, so 1300 is the first one that names nobody; it gives message -1 and
    // is not forced.
    for (const Case& c : {Case{"the player's officer in the centre", 700, 701, 13502, false},
                          Case{"a stranger on a stranger", 701, 700, 13569, false},
                          Case{"an id of 1300 says nothing", 1300, 700, -1, false}}) {
        SCOPED_TRACE(c.what);
        const SSocialSpeechLine line = ChooseSocialSpeechLine(c.a, c.b);
        EXPECT_EQ(line.message, c.message);
        EXPECT_EQ(line.forced, c.forced);
    }
    // Only the centre moves. The pair 700 and 701 gave 13502 while the speaker was the centre, and
    // gives 13519 now that the listener is.
    SocialState().centre = 701;
    EXPECT_EQ(ChooseSocialSpeechLine(700, 701).message, 13519) << "the player's officer does not know him";
}

TEST_F(SocialSpeechTest, AFamilyTieGivesTheLineOfItsKindAndTheSpeakersSex) {
    // The player's officer 700 speaks to the centre 701; officer 702 speaks to him as well.
    enum Tie { kSonOf, kParentOf, kSpouseOf };
    struct Case {
        const char* what;
        int speaker;
        Tie tie;
        // Picks the mother's field instead of the father's for the two parent and child ties; a
        // spouse tie does not read it.
        bool viaMother;
        int sex;
        int message;
    };
    const Case cases[] = {
        {"the player's officer, the centre's father", 700, kParentOf, false, 0, 13512},
        {"the player's officer, the centre's mother", 700, kParentOf, true, 1, 13513},
        {"the player's officer, the centre's son", 700, kSonOf, false, 0, 13514},
        {"the player's officer, the centre's daughter", 700, kSonOf, true, 1, 13515},
        {"the player's officer, the centre's husband", 700, kSpouseOf, false, 0, 13510},
        {"the player's officer, the centre's wife", 700, kSpouseOf, false, 1, 13511},
        {"an officer, the centre's father", 702, kParentOf, false, 0, 13556},
        {"an officer, the centre's mother", 702, kParentOf, true, 1, 13557},
        {"an officer, the centre's son", 702, kSonOf, false, 0, 13558},
        {"an officer, the centre's daughter", 702, kSonOf, true, 1, 13559},
        {"an officer, the centre's husband", 702, kSpouseOf, false, 0, 13554},
        {"an officer, the centre's wife", 702, kSpouseOf, false, 1, 13555},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSocialWndForTest();
        Serving(700, kWeiCorps);
        CBushou& centre = Serving(701, kWuCorps);
        Serving(702, kWuCorps).gauge = 100;  // loyal to his lord: no offer stands before the tie
        world.SetPlayer(700);
        SocialState().centre = 701;
        // The sexes and the tie are written after the three officers have been placed, so the
        // values of the case are the last ones set.
        CBushou& speaker = GetGameData().bushous[static_cast<std::size_t>(c.speaker)];
        speaker.sex = static_cast<std::uint8_t>(c.sex);
        centre.sex = static_cast<std::uint8_t>(c.sex == 0 ? 1 : 0);
        const auto self = static_cast<std::int16_t>(c.speaker);
        // A parent is stored on the child's record, so kParentOf writes into the centre and kSonOf
        // into the speaker. For example, 700 as parent through the mother puts 700 into the
        // motherId of 701, and the line is 13513. A marriage is written on the speaker's side
        // only, in his first spouse slot.
        switch (c.tie) {
            case kParentOf: (c.viaMother ? centre.motherId : centre.fatherId) = self; break;
            case kSonOf: (c.viaMother ? speaker.motherId : speaker.fatherId) = 701; break;
            case kSpouseOf: speaker.spouseId[0] = 701; break;
        }
        EXPECT_EQ(ChooseSocialSpeechLine(c.speaker, 701).message, c.message);
    }
}

TEST_F(SocialSpeechTest, WithTheSwitchOffOnlyAForcedLineIsDrawn) {
    CSocialFukidashi& balloon = GetSocialSpeechBalloon();
    balloon.Open();
    balloon.SetVisible(true);
    balloon.SetSpeechPair(701, 700);
    // These two fields are set after SetSpeechPair so that they hold the test's values when Draw
    // runs. Open, visible, paired and with a text, the balloon then depends only on the switch and
    // the forced flag.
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
        // The counter runs on from case to case, so each draw is compared with the value just
        // before it and not with a fixed number.
        const int before = balloon.animation;
        balloon.Draw();
        EXPECT_EQ(balloon.animation != before, c.drawn);
    }
    // The forced flag is still 1 from the last case, which did draw, so the missing text alone
    // must stop this one.
    balloon.line.clear();
    const int before = balloon.animation;
    balloon.Draw();
    EXPECT_EQ(balloon.animation, before) << "an empty line draws nothing";
    balloon.SetSpeechPair(1300, 700);
    EXPECT_EQ(balloon.speaker, -1) << "a pair with an id of 1300 clears the balloon";
}

}  // namespace
}  // namespace zorel::test
