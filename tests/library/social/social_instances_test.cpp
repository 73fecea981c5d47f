// The relationship screen's sliding panels: the header, the search window and the legend come in
// from the left, the minimap from the right, each over 15 steps from a transparent start.
#include <gtest/gtest.h>

#include "library/social/social_minimap.h"
#include "library/social/social_panels.h"
#include "library/social/social_query.h"
#include "ui/toolkit/anime_window.h"

namespace zorel::test {
namespace {

TEST(SocialInstancesTest, ThePanelsSlideInFromTheirSides) {
    struct Case {
        const char* what;
        const CAnimeWindowState* state;
        float offsetX;
    };
    const Case cases[] = {
        {"header", dynamic_cast<const CAnimeWindowState*>(&GetSocialHeader()), -50.0f},
        {"search", dynamic_cast<const CAnimeWindowState*>(&GetSocialQuery()), -50.0f},
        {"legend", dynamic_cast<const CAnimeWindowState*>(&GetSocialLegend()), -50.0f},
        {"minimap", dynamic_cast<const CAnimeWindowState*>(&GetSocialMiniMap()), 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.state, nullptr) << "not a sliding window";
        EXPECT_FLOAT_EQ(c.state->startOffsetX, c.offsetX);
        EXPECT_FLOAT_EQ(c.state->startOffsetY, 0.0f);
        EXPECT_EQ(c.state->openDuration, 15);
        EXPECT_EQ(c.state->closeDuration, 15);
        EXPECT_FLOAT_EQ(c.state->startAlpha, 0.0f);
    }
}

}  // namespace
}  // namespace zorel::test
