// The one-on-one event painters (gauges, caption) and the list picture frames.
#include <gtest/gtest.h>

#include "app/screen_settings.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/picture_fixture.h"
#include "ui/sprites/list_picture_painters.h"
#include "ui/sprites/match_painters.h"

namespace zorel::test {
namespace {

// The flag chooses the end the first gauge grows from. When true, it is held at the right end, 100
// + 220 = 320, and a quarter of 220 is 55, so it starts at 265. When false, it runs from 100 to
// 155. The texture is cropped from the same end as the box.
TEST(MatchPainters, TheGaugesFillFromTheirEnds) {
    ScopedBareStations stations;
    SMatchGaugePrims p;
    const SPrimUvRect uv = UvRectOf(RowOf(1815));
    const float u = uv.right - uv.left;
    DrawMatchGauge(&p, {100.0f, 0.0f}, 220.0f, 0.25f, 0.5f, true);
    EXPECT_FLOAT_EQ(p.first.left, 265.0f);
    EXPECT_FLOAT_EQ(p.first.right, 320.0f);
    EXPECT_FLOAT_EQ(p.first.uvLeft, uv.left + 0.75f * u);
    EXPECT_FLOAT_EQ(p.first.uvRight, uv.right);
    EXPECT_TRUE(ShowsSprite(p.frame, 1812));
    EXPECT_FALSE(p.second.IsHidden());
    DrawMatchGauge(&p, {100.0f, 0.0f}, 220.0f, 0.25f, 0.5f, false);
    EXPECT_FLOAT_EQ(p.first.left, 100.0f);
    EXPECT_FLOAT_EQ(p.first.right, 155.0f);
    EXPECT_FLOAT_EQ(p.first.uvRight, uv.left + 0.25f * u);
    // A fill above 1 is not cut: 1.2 * 220 = 264. The left edge stays at 100 instead of going to
    // 320 - 264 = 56, so the gauge ends at 364, 44 past the right end.
    DrawMatchGauge(&p, {100.0f, 0.0f}, 220.0f, 1.2f, 0.0f, true);
    EXPECT_FLOAT_EQ(p.first.left, 100.0f);
    EXPECT_FLOAT_EQ(p.first.right - p.first.left, 264.0f) << "past the frame";
    CPrimSprt enemy;
    // Kind 2 gives 1854 + 2, but kind 7 falls back to 1854, so the id is not simply a base plus
    // the kind.
    for (int kind : {0, 7}) {
        SetMatchEnemyButton(&enemy, {0.0f, 0.0f}, kind);
        EXPECT_TRUE(ShowsSprite(enemy, 1854)) << kind;
    }
    SetMatchEnemyButton(&enemy, {0.0f, 0.0f}, 2);
    EXPECT_TRUE(ShowsSprite(enemy, 1856));
}

TEST(MatchPainters, TheCaptionsBoxAndACaptionWithoutGlyphs) {
    // The box's numbers rest on a 1280 by 720 screen, so the settings are reset and checked first.
    // The box is centred across it: (448 + 832) / 2 = 640.
    ResetScreenSettings();
    ASSERT_EQ(GetScreenWidth(), 1280);
    ASSERT_EQ(GetScreenHeight(), 720);
    SPrimPoint at;
    SPrimPoint size;
    GetCaptionTitleBox(4, &at, &size);
    EXPECT_FLOAT_EQ(at.x, 448.0f);
    EXPECT_FLOAT_EQ(at.y, 528.0f);
    EXPECT_FLOAT_EQ(at.x + size.x, 832.0f);
    EXPECT_FLOAT_EQ(at.y + size.y, 624.0f);
    // No glyph renderer: no glyphs, and an earlier caption's plate and texture do not stay.
    ScopedBareStations stations;
    SCaptionTitlePrims p;
    // Both are shown beforehand so that the checks below prove the draw hides them.
    p.plate.SetHidden(false);
    p.texture.SetHidden(false);
    DrawCaptionTitle(&p, "AB", 0, 1.0f);
    EXPECT_TRUE(p.plate.IsHidden());
    EXPECT_TRUE(p.texture.IsHidden());
    EXPECT_EQ(p.text.BlendIndex(), kBlendMaskWrite);
}

using ListPictures = PictureFixture;

TEST_F(ListPictures, SquaresByIdRangeAndSize) {
    ScopedBareStations stations;
    ResetGameData();
    SListPicturePrims p;
    // 1300 is the first id this painter refuses, and a refused id hides all three prims. The
    // DrawListFace painters go further, taking 1399 and refusing 1400.
    DrawListBushouFaceL(&p, {0.0f, 0.0f}, 1300);
    EXPECT_TRUE(p.frame.IsHidden() && p.mask.IsHidden() && p.picture.IsHidden());
    DrawListBushouFaceL(&p, {0.0f, 0.0f}, 1299);
    EXPECT_TRUE(ShowsSprite(p.frame, 383));
    EXPECT_TRUE(ShowsSprite(p.mask, 384));
    EXPECT_EQ(p.mask.BlendIndex(), kBlendMaskWrite);
    EXPECT_TRUE(p.picture.IsHidden()) << "no portrait cache";
    OpenPortraits(2, {{kItemPictureEntry, databuild::PicturePack(256, 256, 13)}});
    ASSERT_TRUE(CreateItemPictureCache());
    // The small frame is 54 square, from 10 to 64 across, and the picture sits 3 inside each edge,
    // leaving 48 from 13 to 61.
    DrawListFaceS(&p, {10.0f, 20.0f}, 1399);
    EXPECT_FLOAT_EQ(p.frame.left, 10.0f);
    EXPECT_FLOAT_EQ(p.frame.right, 64.0f);
    EXPECT_FLOAT_EQ(p.frame.bottom, 74.0f);
    ASSERT_FALSE(p.picture.IsHidden());
    EXPECT_FLOAT_EQ(p.picture.left, 13.0f);
    EXPECT_FLOAT_EQ(p.picture.top, 23.0f);
    EXPECT_FLOAT_EQ(p.picture.right, 61.0f);
    EXPECT_FLOAT_EQ(p.picture.bottom, 71.0f);
    EXPECT_EQ(p.picture.BlendIndex(), kBlendMasked);
    DrawListFaceL(&p, {0.0f, 0.0f}, 1400);
    EXPECT_TRUE(p.frame.IsHidden());
    // Items: the picture id of the record; above 255 none.
    CItem& item = GetGameData().items[7];
    item.valueB = 12;
    DrawListItemPictureL(&p, {0.0f, 0.0f}, 7);
    EXPECT_TRUE(p.picture.IsHidden()) << "not loaded yet";
    // Visibility is set by a draw, so the picture is drawn again on each try until it has loaded;
    // waiting without drawing would leave it hidden.
    ASSERT_TRUE(DrawsWithin([&] {
        DrawListItemPictureL(&p, {0.0f, 0.0f}, 7);
        return !p.picture.IsHidden();
    }));
    EXPECT_FLOAT_EQ(p.picture.right - p.picture.left, 96.0f);
    // A valid item without a picture keeps its frame, while an item id out of range, such as 400
    // below, loses the frame as well.
    item.valueB = 300;
    DrawListItemPictureL(&p, {0.0f, 0.0f}, 7);
    EXPECT_TRUE(p.picture.IsHidden());
    EXPECT_FALSE(p.frame.IsHidden());
    DrawListItemPictureS(&p, {0.0f, 0.0f}, 400);
    EXPECT_TRUE(p.frame.IsHidden());
    // The record was changed in the shared game data, so it is put back for later tests.
    ResetGameData();
}

}  // namespace
}  // namespace zorel::test
