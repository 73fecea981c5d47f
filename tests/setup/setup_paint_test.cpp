// The set-up kit: the centred dialog rectangle, the sprite table and the painters' choice of
// sprites, and the command button's label and looks.
#include <gtest/gtest.h>

#include <string>

#include "app/screen_settings.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "setup/bigmap_positions.h"
#include "setup/setup_paint.h"
#include "setup/setup_sprites.h"
#include "ui/prims/prim.h"
#include "ui/sprites/rsc_station.h"

namespace {

// Checks the set-up screens' geometry, sprite choices and command button by comparing them with
// fixed numbers, without running a dialog. The sprite table underlies most of it: the painters are
// tested for the index they return, and the drawn button and the land map are then compared with
// that table's entries. Tests that depend on the screen size hold this guard, which sets the
// global size and calls ResetScreenSettings when it goes out of scope. It does not remember the
// earlier size, so guards must not be nested.
class ScreenSize {
public:
    ScreenSize(int w, int h) {
        ScreenSettings& s = GetScreenSettings();
        s.width = static_cast<std::uint16_t>(w);
        s.height = static_cast<std::uint16_t>(h);
    }
    ~ScreenSize() { ResetScreenSettings(); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

TEST(SetupPaintTest, TheCentredDialogRectangleAtThreeScreenSizes) {
    struct Case {
        int w, h, x, y;
    };
    // The width is centred: (1280 - 1000) / 2 = 140. The height is centred and then raised by 11:
    // (720 - 542) / 2 - 11 = 78, and for 1200 it is 329 - 11 = 318.
    for (const Case& c : {Case{1280, 720, 140, 78}, Case{1920, 1200, 460, 318}, Case{1024, 720, 12, 78}}) {
        ScreenSize size(c.w, c.h);
        SViewRect rect;
        InitCenteredDialogRect(&rect);
        EXPECT_EQ(rect.x, c.x) << c.w << " x " << c.h;
        EXPECT_EQ(rect.y, c.y) << c.w << " x " << c.h;
        EXPECT_EQ(rect.width, 1000);
        EXPECT_EQ(rect.height, 542);
    }
}

TEST(SetupPaintTest, TheSpriteTableFitsTheAtlasWithoutOverlaps) {
    for (int n = 0; n < kSetupSpriteCount; ++n) {
        const SRscSpriteRect* a = GetSetupSprite(n);
        ASSERT_NE(a, nullptr) << n;
        EXPECT_EQ(a->localIndex, n);
        EXPECT_LE(a->x + a->width, kSetupAtlasWidth) << n;
        EXPECT_LE(a->y + a->height, kSetupAtlasHeight) << n;
        // Starting m below n compares each pair once and never a sprite with itself.
        for (int m = 0; m < n; ++m) {
            const SRscSpriteRect* b = GetSetupSprite(m);
            // Two rectangles are apart when one ends at or before the other's start on either
            // axis. Shared edges are allowed, so a sprite 128 wide at x 0 may have a neighbour at
            // x 128.
            const bool apart = a->x >= b->x + b->width || b->x >= a->x + a->width || a->y >= b->y + b->height ||
                               b->y >= a->y + a->height;
            EXPECT_TRUE(apart) << n << " and " << m;
        }
    }
    // Valid indices run from 0 to 112; one step past either end gives null, not a neighbouring
    // entry.
    EXPECT_EQ(GetSetupSprite(-1), nullptr);
    EXPECT_EQ(GetSetupSprite(113), nullptr);
    struct Size {
        int n, w, h;
    };
    for (const Size& s : {Size{0, 128, 48}, Size{6, 480, 48}, Size{33, 512, 64}, Size{56, 640, 4}, Size{66, 860, 300},
                          Size{67, 328, 112}, Size{68, 1024, 512}, Size{112, 140, 78}}) {
        EXPECT_EQ(GetSetupSprite(s.n)->width, s.w) << s.n;
        EXPECT_EQ(GetSetupSprite(s.n)->height, s.h) << s.n;
    }
}

TEST(SetupPaintTest, ButtonSpritesFollowTheImageKindAndVisualState) {
    struct Case {
        int kind, state, sprite;
    };
    // Kinds 6 and 7 share one set, and the unknown kinds 9 and -1 fall back to the sprites of kind
    // 0.
    const Case cases[] = {{0, kButtonNormal, 13},   {0, kButtonHovered, 14},         {0, kButtonPressed, 15},
                          {1, kButtonPressedHovered, 26}, {2, kButtonDisabled, 19},  {2, kButtonDisabledHovered, 20},
                          {6, kButtonNormal, 16},   {7, kButtonNormal, 16},          {8, kButtonPressed, 33},
                          {9, kButtonNormal, 13},   {-1, kButtonHovered, 14}};
    for (const Case& c : cases) EXPECT_EQ(StartMenuButtonSprite(c.kind, c.state), c.sprite) << c.kind << "/" << c.state;

    // A set has four looks in a row. Set 0 starts at 48, so pressed is 48 + 2 = 50 and disabled
    // under the mouse 48 + 3 = 51, while pressed and hovered together takes 49. Set 1 starts at
    // 43, which puts disabled at 46.
    const Case small[] = {{0, kButtonNormal, 48}, {0, kButtonPressedHovered, 49}, {0, kButtonPressed, 50},
                          {0, kButtonDisabledHovered, 51}, {1, kButtonNormal, 43}, {1, kButtonDisabled, 46},
                          {2, kButtonNormal, -1}};
    for (const Case& c : small) EXPECT_EQ(SetupSmallButtonSprite(c.kind, c.state), c.sprite) << c.kind << "/" << c.state;
    CPrimSprt prim;
    PaintSetupSmallButton(&prim, 2, kButtonNormal, {0.0f, 0.0f});
    EXPECT_TRUE(prim.IsHidden()) << "a set other than 0 and 1 hides the badge";
}

TEST(SetupPaintTest, FilmThumbnailsAndForceColours) {
    CPlayRecord& record = GetPlayRecord();
    // The play record is shared by the whole program, so it is copied here and put back below; the
    // checks between are EXPECTs, which do not leave the test early.
    const CPlayRecord saved = record;
    record.recordBytesE.fill(0);
    EXPECT_EQ(FilmThumbnailSprite(5), 80) << "not seen yet";
    // A film that is marked as seen gets sprite 79 + its number: 79 + 5 = 84, and 79 + 33 = 112,
    // the last one in the table. Film 34 is marked too, to show that the range decides there and
    // not the mark.
    record.recordBytesE[0] = 1;
    record.recordBytesE[5] = 1;
    record.recordBytesE[33] = 1;
    record.recordBytesE[34] = 1;
    EXPECT_EQ(FilmThumbnailSprite(0), 79);
    EXPECT_EQ(FilmThumbnailSprite(5), 84);
    EXPECT_EQ(FilmThumbnailSprite(33), 112);
    EXPECT_EQ(FilmThumbnailSprite(34), 80) << "film 34 has no thumbnail of its own: the placeholder";
    EXPECT_EQ(FilmThumbnailSprite(-1), 80);
    record = saved;

    // Indices 0 to 69 pass unchanged; a value outside them, negative ones included, becomes 69.
    for (const auto& [in, out] : {std::pair{0, 0}, std::pair{69, 69}, std::pair{70, 69}, std::pair{255, 69}, std::pair{-1, 69}}) {
        EXPECT_EQ(SetupColorIndex(in), out) << in;
    }
}

TEST(SetupCmdButtonTest, TheLabelIsCutToWholeCharactersWithin63Bytes) {
    CSetupCmdButton button;
    EXPECT_EQ(button.width, 348);
    EXPECT_EQ(button.height, 48);
    button.SetLabel(std::string(70, 'a').c_str());
    EXPECT_EQ(std::string(button.label), std::string(63, 'a'));
    // A double-byte character on bytes 62 and 63 does not fit whole.
    const std::string wide = std::string(62, 'b') + "\xa4\x40" + "c";
    // The text has 62 + 2 + 1 = 65 bytes. The cut drops everything from the split character on, so
    // the single-byte c is not moved up into the free byte.
    button.SetLabel(wide.c_str());
    EXPECT_EQ(std::string(button.label), std::string(62, 'b'));
    // Null empties the label, which still holds the text of the step before.
    button.SetLabel(nullptr);
    EXPECT_EQ(button.label[0], '\0');
}

TEST(SetupCmdButtonTest, ADisabledButtonUnderTheMouseDrawsFrameFiveAndColourSixteen) {
    CSetupCmdButton button;
    button.SetLabel("OK");
    struct Case {
        bool enabled, hovered;
        int sprite, colour;
    };
    for (const Case& c : {Case{true, false, 0, 14}, Case{true, true, 1, 15}, Case{false, true, 5, 16}, Case{false, false, 3, 16}}) {
        button.SetEnabled(c.enabled);
        button.SetHovered(c.hovered);
        button.Draw();
        // The button keeps no sprite number to read, so the texture corner stands for it; as no
        // two sprites overlap, a corner belongs to one sprite only.
        const SPrimUvRect uv = UvRectOf(*GetSetupSprite(c.sprite));
        EXPECT_FLOAT_EQ(button.frame.uvLeft, uv.left) << c.sprite;
        EXPECT_FLOAT_EQ(button.frame.uvTop, uv.top) << c.sprite;
        EXPECT_EQ(button.labelColour, c.colour) << c.sprite;
    }
}

}  // namespace

TEST(SetupPaintTest, TheLandMapHoldsEveryCityBoxApart) {
    const SRscSpriteRect* land = GetSetupSprite(kSetupLandMapSprite);
    ASSERT_NE(land, nullptr);
    // With the sprite as large as the map, city boxes in map coordinates fit on it without
    // scaling.
    EXPECT_EQ(land->width, kBigmapWidth);
    EXPECT_EQ(land->height, kBigmapHeight);
    struct Fixed {
        int city, x, y;
    };
    for (const Fixed& f : {Fixed{0, 1557, 36}, Fixed{1, 1371, 68}, Fixed{40, 1054, 368}, Fixed{59, 638, 972}}) {
        EXPECT_EQ(kBigmapCityBoxes[static_cast<std::size_t>(f.city)].x, f.x) << f.city;
        EXPECT_EQ(kBigmapCityBoxes[static_cast<std::size_t>(f.city)].y, f.y) << f.city;
    }
    for (std::size_t i = 0; i < kBigmapCityBoxes.size(); ++i) {
        const SBigmapCityBox& a = kBigmapCityBoxes[i];
        EXPECT_EQ(a.width, 36) << i;
        EXPECT_EQ(a.height, 36) << i;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= kBigmapWidth && a.y + a.height <= kBigmapHeight) << i;
        for (std::size_t j = 0; j < i; ++j) {
            const SBigmapCityBox& b = kBigmapCityBoxes[j];
            // No point of the map may fall into two boxes. Cities 0 and 1 are apart along x: 1371
            // + 36 = 1407, which is left of 1557.
            const bool apart = a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height || b.y >= a.y + a.height;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}
