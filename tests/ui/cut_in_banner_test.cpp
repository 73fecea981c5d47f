// The officer loading banner: the officer it shows, its layout on a large screen, and a wait for
// the portrait that ends without a portrait cache or when the portrait never comes.
#include <gtest/gtest.h>

#include "app/screen_settings.h"
#include "data/game.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/picture_fixture.h"
#include "ui/system/cut_in_banner.h"

namespace zorel::test {
namespace {

TEST(CutInBanner, MinusOneAnd1300ShowOfficer635WithoutWaitingWhenThereIsNoPortraitCache) {
    ASSERT_FALSE(IsPortraitCacheCreated());
    for (int officer : {-1, 1300, 2000}) {
        PrepareCutInBanner(officer);
        CBushouCutInBanner& banner = GetBushouCutInBanner();
        EXPECT_EQ(banner.active, 1) << officer;
        EXPECT_EQ(banner.officer, kBannerFallbackOfficer) << officer;
        EXPECT_EQ(banner.counter, 0);
        EXPECT_TRUE(banner.prims.portrait.IsHidden());
    }
    PrepareCutInBanner(12);
    EXPECT_EQ(GetBushouCutInBanner().officer, 12);
    GetBushouCutInBanner().Reset();
    EXPECT_EQ(GetBushouCutInBanner().active, 0);
    EXPECT_EQ(GetBushouCutInBanner().officer, -1);
}

TEST(CutInBanner, ThePanelKeepsTheCentreOffsetsWhileTheBandAndIndicatorFollowTheEdges) {
    ScopedBareStations stations;
    ResetScreenSettings();
    GetScreenSettings().width = 1920;
    GetScreenSettings().height = 1200;
    PrepareCutInBanner(-1);
    DrawCutInBanner();
    SBannerPrims& p = GetBushouCutInBanner().prims;
    SPrimPoint at;
    p.frame.GetPosition(&at.x, &at.y);
    EXPECT_FLOAT_EQ(at.x, 320.0f + 598.0f);
    EXPECT_FLOAT_EQ(at.y, 240.0f + 166.0f);
    p.band.GetPosition(&at.x, &at.y);
    EXPECT_FLOAT_EQ(at.x, -960.0f);
    EXPECT_FLOAT_EQ(at.y, 1200.0f - 168.0f);
    p.indicator.back.GetPosition(&at.x, &at.y);
    EXPECT_FLOAT_EQ(at.y, 1200.0f - 150.0f);
    GetBushouCutInBanner().Reset();
    ResetScreenSettings();
}

using CutInBannerPortrait = PictureFixture;

TEST_F(CutInBannerPortrait, APortraitThatNeverComesEndsTheWaitAndOneThatComesIsShown) {
    OpenPortraits();
    // Officer 635 has no face of his own here: the wait gives up and the banner shows anyway.
    GetGameData().bushous[635].faceSetId = 0xffff;
    PrepareCutInBanner(-1);
    EXPECT_EQ(GetBushouCutInBanner().active, 1);
    EXPECT_TRUE(GetBushouCutInBanner().prims.portrait.IsHidden());

    CBushou& officer = GetGameData().bushous[12];
    officer.id = 12;
    officer.faceSetId = 12;
    GetGameData().kaoSets[12].portraitId = {1, 1};
    PrepareCutInBanner(12);
    EXPECT_EQ(GetBushouCutInBanner().face, 1);
    EXPECT_FALSE(GetBushouCutInBanner().prims.portrait.IsHidden());
    GetBushouCutInBanner().Reset();
}

}  // namespace
}  // namespace zorel::test
