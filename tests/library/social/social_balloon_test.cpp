// The information balloon's three grade markers: a grade of 3 or 4 lights its own marker, any
// other grade (or no officer) gives the plain one; an officer id of 1300 leaves the balloon
// without its officer; the centre himself is described without a relation part.
#include <gtest/gtest.h>

#include <array>

#include "data/game.h"
#include "library/social/social_balloons.h"
#include "tests/library/social/social_fixture.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class SocialBalloonTest : public SocialTestBase {
protected:
    void TearDown() override {
        GetSocialInfoBalloon().Close();
        SocialTestBase::TearDown();
    }
};

TEST_F(SocialBalloonTest, AGradeOfThreeOrFourLightsItsMarkerAndAnyOtherIsPlain) {
    Free(700);
    CSocialBalloon& balloon = GetSocialInfoBalloon();
    balloon.Open();
    struct Case {
        std::array<std::uint8_t, 3> grades;
        std::array<int, 3> markers;
        std::array<int, 3> styles;
    };
    const Case cases[] = {{{3, 4, 4}, {2, 5, 1}, {9, 9, 9}},
                          {{0, 2, 5}, {6, 6, 6}, {12, 12, 12}},
                          {{4, 1, 0xFF}, {2, 6, 6}, {9, 12, 12}}};
    for (const Case& c : cases) {
        GetGameData().bushous[700].reputeCode = c.grades;
        balloon.SetBalloonOfficers(700, -1);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "marker " << i << " grade " << int{c.grades[i]});
            EXPECT_EQ(balloon.markers[i].marker, c.markers[i]);
            EXPECT_EQ(balloon.markers[i].value.colourSlot, c.styles[i]);
            EXPECT_TRUE(balloon.markers[i].IsVisible());
        }
    }
    balloon.SetBalloonOfficers(1300, 1300);
    EXPECT_EQ(balloon.shown, nullptr);
    EXPECT_EQ(balloon.third, nullptr);
    for (const CCmnMarkerString& marker : balloon.markers) EXPECT_EQ(marker.marker, 6) << "no officer, plain markers";
}

TEST_F(SocialBalloonTest, TheMarkersJoinTheBalloonAndLeaveWithIt) {
    CSocialBalloon& balloon = GetSocialInfoBalloon();
    balloon.Open();
    balloon.Open();  // opened again: each marker joins once
    int joined = 0;
    for (const CCmnControl* control : GetWindowLayers().Layer(balloon.layer))
        for (const CCmnMarkerString& marker : balloon.markers)
            if (control == &marker) ++joined;
    EXPECT_EQ(joined, 3);
    EXPECT_EQ(balloon.markers[1].x, 69);
    EXPECT_EQ(balloon.markers[1].parent, &balloon);
    balloon.Close();
    for (const CCmnControl* control : GetWindowLayers().Layer(balloon.layer))
        for (const CCmnMarkerString& marker : balloon.markers) EXPECT_NE(control, &marker);
}

}  // namespace
}  // namespace zorel::test
