// The painters: the image-button table against its shapes and the stations, the image-button and
// face painters, frames, bars and window backs with the glass over a captured screen, and the
// map-screen painters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/prim_fixture.h"
#include "ui/system/fade_filter.h"
#include "ui/sprites/battle_painters.h"
#include "ui/sprites/frame_painters.h"
#include "ui/sprites/icon_painters.h"
#include "ui/sprites/image_buttons.h"
#include "ui/sprites/map_painters.h"
#include "ui/sprites/painter_sprites.h"

namespace {

using zorel::test::RowOf;
using zorel::test::ScopedBareStations;
using zorel::test::ShowsSprite;

// The slot of the station that holds a sprite.
int StationOf(RSC_SPRITE_ID id) {
    for (int slot = kRscStationCount - 1; slot >= 0; --slot) {
        if (id >= GetRscStationInfo(slot).firstId) return slot;
    }
    return -1;
}

TEST(ImageButtonTable, EveryKindHasItsShapeAndTheStationsTheirShare) {
    const auto row = [](int k) {
        std::vector<int> r;
        for (int s = 0; s < 6; ++s) r.push_back(g_ImageButtonTable[static_cast<std::size_t>(k * 6 + s)]);
        return r;
    };
    using R = std::vector<int>;
    EXPECT_EQ(row(0), (R{141, 142, 143, 144, 142, 144}));
    EXPECT_EQ(row(11), (R{27, 28, 29, 30, 31, 32}));
    EXPECT_EQ(row(15), (R{63, 64, 65, 66, 67, 68}));
    EXPECT_EQ(row(22), (R{33, 34, 35, 36, 37, 38}));
    EXPECT_EQ(row(28), (R{718, 719, 720, 721, 722, 723}));
    EXPECT_EQ(row(29), (R{1739, 1740, 1741, 1742, 1743, 1744}));
    // The captive window's answers on cells of their own, not on the caption titles or gauges
    // their turns of the pools would give them; the kinds after them keep their sprites.
    EXPECT_EQ(row(30), (R{419, 420, 421, 422, 423, 424}));
    EXPECT_EQ(row(25), (R{425, 426, 427, 428, 429, 430}));
    // The kinds whose turns fell on the caption bar's titles on cells of their own too.
    EXPECT_EQ(row(26), (R{362, 363, 364, 365, 363, 365}));
    EXPECT_EQ(row(117), (R{354, 355, 356, 357, 355, 357}));
    EXPECT_EQ(row(120), (R{145, 146, 147, 148, 146, 148}));
    // ... and those that fell on the army strip's badges and the clock's bar.
    EXPECT_EQ(row(50), (R{1518, 1519, 1520, 1521, 1522, 1523}));
    EXPECT_EQ(row(51), (R{1524, 1525, 1526, 1527, 1528, 1529}));
    EXPECT_EQ(row(31)[0], 763);
    EXPECT_EQ(row(134), (R{1604, 1605, 1606, 1604, 1605, 1604}));
    EXPECT_EQ(row(154), (R{153, 154, 155, 153, 154, 155}));
    EXPECT_EQ(row(168), (R{380, 381, 382, 380, 381, 380}));
    EXPECT_EQ(row(171), (R{393, 394, 395, 396, 396, 396}));
    EXPECT_EQ(row(184), (R{407, 408, 409, 410, 408, 410}));
    EXPECT_EQ(row(185), (R{411, 412, 413, 414, 412, 414}));
    EXPECT_EQ(row(199), (R(6, 1861)));
    EXPECT_EQ(row(209), (R(6, 1914)));

    std::map<std::string, int> shapes;
    std::map<int, int> perStation;
    for (int k = 0; k < kImageButtonKinds; ++k) {
        SCOPED_TRACE(k);
        const R r = row(k);
        const int f = r[0];
        std::string shape = "own";
        if (r == R{f, f + 1, f + 2, f + 3, f + 1, f + 3}) shape = "four";
        if (r == R{f, f + 1, f + 2, f + 3, f + 4, f + 5}) shape = "six";
        if (r == R(6, f)) shape = "one";
        ++shapes[shape];
        for (int id : r) {
            ASSERT_GE(id, 0);
            ASSERT_LT(id, kRscSpriteCount);
            ++perStation[StationOf(id)];
        }
        if (shape == "one") {
            EXPECT_TRUE((k >= 194 && k <= 199) || (k >= 205 && k <= 209));
        }
    }
    EXPECT_EQ(shapes["four"], 107);
    EXPECT_EQ(shapes["six"], 86);
    EXPECT_EQ(shapes["one"], 11);
    EXPECT_EQ(shapes["own"], 6);
    // Stations 00, 15, 20, 37, 50 and 51 (the release answer's six on the common station).
    EXPECT_EQ(perStation, (std::map<int, int>{{0, 366}, {1, 48}, {2, 18}, {5, 6}, {7, 696}, {8, 126}}));
}

// The kinds of the command road: the main bar's buttons, the government office's families (also
// the mission column's), the commands of its family menus and the entries of the bar's place menus.
// Some once fell on the troop kinds' icons: each of their cells belongs to its kind alone and to
// none of the troop icons.
TEST(ImageButtonTable, TheCommandRoadsKindsDrawCellsOfTheirOwn) {
    std::set<RSC_SPRITE_ID> icons;
    for (int t = 0; t <= 28; ++t) icons.insert(GetBattleHeikaIconSprite(t));
    for (const int kind : {18, 19, 20, 21, 22, 26, 27, 28})
        for (int v = 0; v < 3; ++v) icons.insert(GetBattleHeikiIconSprite(kind, v));
    std::vector<int> road = {43, 44, 45, 46, 48, 49, 112, 113, 114, 116};
    for (int k = 52; k <= 111; ++k) road.push_back(k);
    std::map<RSC_SPRITE_ID, std::set<int>> owners;
    for (int kind = 0; kind < kImageButtonKinds; ++kind)
        for (int state = 0; state < kButtonStates; ++state) owners[GetImageButtonSprite(kind, state)].insert(kind);
    for (const int kind : road) {
        for (int state = 0; state < kButtonStates; ++state) {
            const RSC_SPRITE_ID id = GetImageButtonSprite(kind, state);
            EXPECT_EQ(icons.count(id), 0u) << "kind " << kind << " state " << state << " draws troop icon " << id;
            EXPECT_EQ(owners[id], std::set<int>{kind}) << "kind " << kind << " state " << state << " shares sprite " << id;
        }
    }
}

// The common station's title images belong to the caption bar: no button kind draws one (the
// scroll arrows, the remove button and the city arrows once drew the titles of support, the
// tasks, saving, loading and the version).
TEST(ImageButtonTable, NoKindDrawsACaptionTitle) {
    std::map<RSC_SPRITE_ID, int> titles;
    for (int index = 0; index <= 138; ++index) titles[GetCaptionTitleSprite(index)] = index;
    for (int kind = 0; kind < kImageButtonKinds; ++kind) {
        for (int state = 0; state < kButtonStates; ++state) {
            const RSC_SPRITE_ID id = GetImageButtonSprite(kind, state);
            const auto title = titles.find(id);
            EXPECT_TRUE(title == titles.end()) << "kind " << kind << " state " << state << " draws sprite " << id
                                               << ", caption title " << (title != titles.end() ? title->second : -1);
        }
    }
}

// The sprites the painters draw by number (the army markers, the clock's arrows, flash, bar and
// marker, the badges, the city mark, the gauge, the battle's effect digits and the unit and camp
// plates) have one meaning each: their ranges lie apart, and no button kind, caption title or troop
// icon draws one of them (the army strip's badges and the clock's bar once fell under kinds 50 and
// 51).
TEST(ImageButtonTable, NoKindTitleOrIconDrawsAPaintersOwnSprite) {
    std::map<RSC_SPRITE_ID, std::string> meanings;
    for (const SPainterSprites& s : PainterSprites()) {
        EXPECT_LE(s.first, s.last) << s.meaning;
        for (RSC_SPRITE_ID id = s.first; id <= s.last; ++id) {
            const auto [at, fresh] = meanings.emplace(id, s.meaning);
            EXPECT_TRUE(fresh) << "sprite " << id << " is both the " << at->second << " and the " << s.meaning;
        }
    }
    const auto meaning = [&meanings](RSC_SPRITE_ID id) {
        const auto at = meanings.find(id);
        return at != meanings.end() ? at->second : std::string();
    };
    for (int kind = 0; kind < kImageButtonKinds; ++kind)
        for (int state = 0; state < kButtonStates; ++state)
            EXPECT_EQ(meaning(GetImageButtonSprite(kind, state)), "") << "kind " << kind << " state " << state;
    for (int index = 0; index <= 138; ++index)
        EXPECT_EQ(meaning(GetCaptionTitleSprite(index)), "") << "caption title " << index;
    for (int t = 0; t <= 28; ++t) EXPECT_EQ(meaning(GetBattleHeikaIconSprite(t)), "") << "troop icon " << t;
    for (const int kind : {18, 19, 20, 21, 22, 26, 27, 28})
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(meaning(GetBattleHeikiIconSprite(kind, v)), "") << "weapon icon " << kind << ", " << v;
}

// The duel station is shared by the one-on-one scenes' button kinds and the sprites their painters
// and windows draw at sizes of their own: once a kind's face fell on the gauge, the pips, the move
// icons and the round icons. No kind draws a painter's sprite, the command buttons have the sizes
// of their columns and the painters' sprites those their windows lay them at.
TEST(ImageButtonTable, TheDuelKindsLeaveTheMatchPaintersSpritesAlone) {
    std::set<RSC_SPRITE_ID> painted;
    for (RSC_SPRITE_ID id = 1808; id <= 1816; ++id) painted.insert(id);
    for (RSC_SPRITE_ID id = 1865; id <= 1876; ++id) painted.insert(id);
    for (const RSC_SPRITE_ID id : {1847, 1848, 1849, 1854, 1855, 1856, 1878, 1909}) painted.insert(id);
    painted.insert(1462);  // the army plate's face
    for (int kind = 186; kind <= 209; ++kind)
        for (int state = 0; state < kButtonStates; ++state)
            EXPECT_EQ(painted.count(GetImageButtonSprite(kind, state)), 0u)
                << "kind " << kind << " state " << state << " draws " << GetImageButtonSprite(kind, state);
    // The player's strikes have cells of their own: no other kind draws them.
    std::set<RSC_SPRITE_ID> strikes;
    for (int kind = 191; kind <= 193; ++kind)
        for (int state = 0; state < kButtonStates; ++state) strikes.insert(GetImageButtonSprite(kind, state));
    EXPECT_EQ(strikes.size(), 18u);
    for (int kind = 0; kind < kImageButtonKinds; ++kind)
        for (int state = 0; state < kButtonStates && (kind < 191 || kind > 193); ++state)
            EXPECT_EQ(strikes.count(GetImageButtonSprite(kind, state)), 0u) << "kind " << kind << " state " << state;
    const struct {
        std::vector<int> kinds;
        int width, height;
    } buttons[] = {{{189, 190, 191, 192, 193, 200, 201, 202, 203, 204}, 124, 36}, {{194, 195, 196, 197, 198, 199, 205, 206, 207, 208, 209}, 112, 32}};
    for (const auto& b : buttons)
        for (const int kind : b.kinds)
            for (int state = 0; state < kButtonStates; ++state) {
                const auto row = RowOf(GetImageButtonSprite(kind, state));
                EXPECT_EQ(row.width, b.width) << "kind " << kind << " state " << state;
                EXPECT_EQ(row.height, b.height) << "kind " << kind << " state " << state;
            }
    const struct {
        RSC_SPRITE_ID first, last;
        int width, height;
    } pictures[] = {{1865, 1868, 370, 72}, {1847, 1847, 224, 152}, {1909, 1909, 224, 152}, {1869, 1872, 20, 20},
                    {1854, 1856, 28, 28},  {1813, 1815, 220, 8}};
    for (const auto& p : pictures)
        for (RSC_SPRITE_ID id = p.first; id <= p.last; ++id) {
            EXPECT_EQ(RowOf(id).width, p.width) << id;
            EXPECT_EQ(RowOf(id).height, p.height) << id;
        }
}

// The visit's nine actions, in the window's button order. The recruitment once pressed onto the
// stopped clock's pulse and the gift showed an army marker's flag: each action's cells are its own,
// none of them a sprite the clock or the markers paint.
TEST(ImageButtonTable, TheVisitsActionsDrawCellsOfTheirOwn) {
    std::set<RSC_SPRITE_ID> painted = {813, 817, 830, 879};
    for (RSC_SPRITE_ID id = 869; id <= 878; ++id) painted.insert(id);
    std::map<RSC_SPRITE_ID, std::set<int>> owners;
    for (int kind = 0; kind < kImageButtonKinds; ++kind)
        for (int state = 0; state < kButtonStates; ++state) owners[GetImageButtonSprite(kind, state)].insert(kind);
    for (const int kind : {53, 38, 47, 39, 52, 37, 40, 41, 62}) {
        for (int state = 0; state < kButtonStates; ++state) {
            const RSC_SPRITE_ID id = GetImageButtonSprite(kind, state);
            EXPECT_EQ(painted.count(id), 0u) << "kind " << kind << " state " << state << " draws painted sprite " << id;
            EXPECT_EQ(owners[id], std::set<int>{kind}) << "kind " << kind << " state " << state << " shares sprite " << id;
        }
    }
}

// The composition panel's back and commander's mark have pictures of their own: no button kind's
// face falls on them (the spring season's disc once stood where the panel's back was looked for).
TEST(ImageButtonTable, NoKindDrawsTheCompositionPanelsPictures) {
    for (int kind = 0; kind < kImageButtonKinds; ++kind) {
        for (int state = 0; state < kButtonStates; ++state) {
            const RSC_SPRITE_ID id = GetImageButtonSprite(kind, state);
            EXPECT_NE(id, kHenseiPanelBackSprite) << "kind " << kind << " state " << state;
            EXPECT_NE(id, kCommanderMarkSprite) << "kind " << kind << " state " << state;
        }
    }
}

TEST(ImageButtonPainter, PutsTheStateSpriteAtItsScaledSize) {
    ScopedBareStations stations;
    SImageButtonPrims prims;
    DrawImageButtonSprite(&prims, {10, 20}, 0, 4, 1.0f);
    EXPECT_TRUE(ShowsSprite(prims.image, 142));
    EXPECT_TRUE(prims.highlight.IsHidden());
    DrawImageButtonSprite(&prims, {10, 20}, 0, 5, 1.0f);
    EXPECT_TRUE(ShowsSprite(prims.image, 144));
    for (int s = 0; s < 6; ++s) {
        DrawImageButtonSprite(&prims, {10, 20}, 199, s, 1.0f);
        EXPECT_TRUE(ShowsSprite(prims.image, 1861)) << s;
    }
    // Sprite 141 is 52 x 24.
    ASSERT_EQ(RowOf(141).width, 52);
    ASSERT_EQ(RowOf(141).height, 24);
    DrawImageButtonSprite(&prims, {10, 20}, 0, 0, 1.5f);
    EXPECT_FLOAT_EQ(prims.image.right - prims.image.left, 78.0f);
    EXPECT_FLOAT_EQ(prims.image.bottom - prims.image.top, 36.0f);
    EXPECT_EQ(prims.image.ScaleMode(), 1u);
    const struct {
        int kind, state;
    } hidden[] = {{210, 0}, {-1, 0}, {0, 6}};
    for (const auto& h : hidden) {
        SImageButtonPrims p;
        DrawImageButtonSprite(&p, {0, 0}, h.kind, h.state, 1.0f);
        EXPECT_TRUE(p.image.IsHidden()) << h.kind;
        EXPECT_TRUE(p.highlight.IsHidden()) << h.kind;
    }
}

TEST(FacePainters, PickTheirStateSprites) {
    ScopedBareStations stations;
    const SPrimPoint at{5, 5};
    const SPrimPoint size{120, 28};
    CPrimStretch3 face;
    SetCalcButtonFace(&face, at, size, 5);
    EXPECT_TRUE(ShowsSprite(face, 399));
    SetListTabButtonSprite(&face, at, size, 3);
    EXPECT_TRUE(ShowsSprite(face, 380));
    EXPECT_FLOAT_EQ(face.firstCap, 8.0f);
    EXPECT_EQ(face.horizontal, 1);
    SFace3Prims withHighlight;
    withHighlight.highlight.SetHidden(false);
    SetStringButtonFace(&withHighlight, at, size, 1);
    EXPECT_TRUE(ShowsSprite(withHighlight.face, 17));
    EXPECT_TRUE(withHighlight.highlight.IsHidden());
    SetStringButtonFace(&withHighlight, at, size, 6);
    EXPECT_TRUE(withHighlight.face.IsHidden());

    SFace9Prims back;
    SetBushouButtonBack(&back, at, {200, 96}, 2, 0.5f);
    EXPECT_TRUE(ShowsSprite(back.face, 158));
    EXPECT_EQ(back.face.colour >> 24, 127u);
    EXPECT_FLOAT_EQ(back.face.topCap, 68.0f);
}

TEST(FacePainters, HideEverythingWithoutStations) {
    ASSERT_EQ(g_RscStationTable, nullptr);
    SImageButtonPrims image;
    DrawImageButtonSprite(&image, {0, 0}, 0, 0, 1.0f);
    EXPECT_TRUE(image.image.IsHidden());
    SGlassBackdrop9 back;
    SetCommandMenuBack(&back, {0, 0}, {100, 100}, true);
    EXPECT_TRUE(back.frame.IsHidden() && back.mask.IsHidden() && back.glass.IsHidden());
    CPrimStretch3 bar;
    SetPanelFrame(&bar, {0, 0}, 100);
    EXPECT_TRUE(bar.IsHidden());
}

TEST(FramePainters, LayBarsAndFramesOverTheirBoxes) {
    ScopedBareStations stations;
    ResetScreenSettings();
    CPrimStretch3 bar;
    SetPanelFrame(&bar, {10, 20}, 300);
    EXPECT_TRUE(ShowsSprite(bar, 290));
    EXPECT_FLOAT_EQ(bar.left, 10.0f);
    EXPECT_FLOAT_EQ(bar.top, 20.0f);
    EXPECT_FLOAT_EQ(bar.right, 310.0f);
    EXPECT_FLOAT_EQ(bar.bottom, 24.0f);
    EXPECT_FLOAT_EQ(bar.firstCap, 4.0f);
    EXPECT_FLOAT_EQ(bar.lastCap, 4.0f);
    EXPECT_FLOAT_EQ(bar.textureWidth, RowOf(290).atlasWidth);

    ASSERT_EQ(GetScreenWidth(), 1280);
    SetStillFrameBar(&bar, {-150, 0});
    EXPECT_FLOAT_EQ(bar.right - bar.left, 1580.0f);
    EXPECT_FLOAT_EQ(bar.bottom - bar.top, 4.0f);

    SetVScrollBarPartA(&bar, {0, 20}, 160);
    EXPECT_EQ(bar.horizontal, 0);
    EXPECT_FLOAT_EQ(bar.right - bar.left, RowOf(298).width);
    EXPECT_FLOAT_EQ(bar.bottom - bar.top, 160.0f);

    CPrimStretch9 frame;
    SetBalloonFrame(&frame, {1, 2}, {100, 50});
    EXPECT_TRUE(ShowsSprite(frame, 339));
    EXPECT_FLOAT_EQ(frame.topCap, 4.0f);
    EXPECT_FLOAT_EQ(frame.middleRowTexels, 12.0f);
}

// The glass needs a captured screen: the filter's target filled by its copy prim.
class GlassTest : public zorel::test::PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        ResetScreenSettings();
        ASSERT_TRUE(BackdropPrim::MakeTexture(device_));
        EXPECT_EQ(GetCapturedScreenTexture(), nullptr) << "nothing captured yet";
    }
    void TearDown() override {
        ReleaseFadeFilter();
        PrimTest::TearDown();
    }
    void Capture() {
        BackdropPrim::QueueOn(context_.get(), kDrawKeyDefault);
        context_->FlushDrawList(kDrawKeyDefault, 0);
        ASSERT_NE(GetCapturedScreenTexture(), nullptr);
    }
    ScopedBareStations stations_;
};

TEST_F(GlassTest, WindowBacksSampleTheScreenBehindThem) {
    SWinBack9 back;
    SetDlgWinBack(&back, {100, 50}, {400, 300}, true);
    EXPECT_TRUE(ShowsSprite(back.frame, 331));
    EXPECT_TRUE(back.glass.IsHidden()) << "no capture yet";
    Capture();
    SetDlgWinBack(&back, {100, 50}, {400, 300}, true);
    ASSERT_FALSE(back.glass.IsHidden());
    EXPECT_EQ(back.glass.texture, GetCapturedScreenTexture());
    EXPECT_NEAR(back.glass.uvLeft, 0.078125f, 1e-6);
    EXPECT_NEAR(back.glass.uvTop, 0.069444f, 1e-6);
    EXPECT_NEAR(back.glass.uvRight, 0.390625f, 1e-6);
    EXPECT_NEAR(back.glass.uvBottom, 0.486111f, 1e-6);
    EXPECT_EQ(back.glass.PixelIndex(), kPixelIndexGlass);
    EXPECT_EQ(back.glass.BlendIndex(), 0u) << "window backs keep the default blend";
    SetDlgWinBack(&back, {100, 50}, {400, 300}, false);
    EXPECT_TRUE(back.glass.IsHidden());
    EXPECT_FALSE(back.frame.IsHidden());
}

TEST_F(GlassTest, SystemListAndDialogButtonsShowGlassOnlyWhenDisabled) {
    Capture();
    SSystemListFacePrims list;
    SetSystemListButtonFace(&list, {10, 10}, 200, 2);
    EXPECT_TRUE(ShowsSprite(list.face, 24));
    EXPECT_TRUE(list.mask.IsHidden());
    EXPECT_TRUE(list.glass.IsHidden());
    SetSystemListButtonFace(&list, {10, 10}, 200, 3);
    EXPECT_TRUE(ShowsSprite(list.mask, 26));
    EXPECT_EQ(list.mask.BlendIndex(), kBlendMaskWrite);
    EXPECT_FALSE(list.glass.IsHidden());
    EXPECT_EQ(list.glass.BlendIndex(), kBlendMasked);

    SGlassPrims dlg;
    const struct {
        int state;
        RSC_SPRITE_ID mask;
    } cases[] = {{0, -1}, {1, -1}, {2, -1}, {3, 123}, {4, -1}, {5, 124}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SetDlgButtonDisabledLayer(&dlg, {0, 0}, c.state);
        if (c.mask < 0) {
            EXPECT_TRUE(dlg.mask.IsHidden() && dlg.glass.IsHidden());
        } else {
            EXPECT_TRUE(ShowsSprite(dlg.mask, c.mask));
            EXPECT_FALSE(dlg.glass.IsHidden());
        }
    }
}

// The map-screen painters' cases, one row each.
TEST_F(GlassTest, MapScreenPainters) {
    const struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"command back wants glass but nothing is captured",
         [] {
             SGlassBackdrop9 back;
             SetCommandMenuBack(&back, {0, 0}, {300, 200}, true);
             EXPECT_TRUE(ShowsSprite(back.frame, 1009));
             EXPECT_FLOAT_EQ(back.frame.leftCap, 16.0f);
             EXPECT_TRUE(back.mask.IsHidden());
             EXPECT_TRUE(back.glass.IsHidden());
         }},
        {"main command button glass by state",
         [this] {
             Capture();
             const RSC_SPRITE_ID masks[6] = {-1, -1, -1, 1215, -1, 1216};
             for (int s = 0; s < 6; ++s) {
                 SGlassPrims glass;
                 DrawMainCmdButtonGlass(&glass, {40, 40}, s);
                 if (masks[s] < 0) {
                     EXPECT_TRUE(glass.mask.IsHidden() && glass.glass.IsHidden()) << s;
                 } else {
                     EXPECT_TRUE(ShowsSprite(glass.mask, masks[s])) << s;
                     EXPECT_EQ(glass.mask.BlendIndex(), kBlendMaskWrite);
                     EXPECT_FLOAT_EQ(glass.glass.right - glass.glass.left, RowOf(masks[s]).width);
                     EXPECT_EQ(glass.glass.BlendIndex(), kBlendMasked);
                 }
             }
             ReleaseFadeFilter();
             CreateFadeFilter();
         }},
        {"city command button family 2 state 4",
         [] {
             SCityCmdFacePrims face;
             DrawCityCmdButtonFace(&face, {0, 0}, 2, 4, 0);
             EXPECT_TRUE(ShowsSprite(face.face, 1785));
             EXPECT_TRUE(face.ring.IsHidden());
             EXPECT_TRUE(face.highlight.IsHidden());
             DrawCityCmdButtonFace(&face, {0, 0}, 7, 0, 0);
             EXPECT_TRUE(face.face.IsHidden());
         }},
        {"hover ring counters 10 and 60",
         [] {
             SCityCmdFacePrims face;
             DrawCityCmdButtonFace(&face, {100, 100}, 0, 1, 10);
             ASSERT_FALSE(face.ring.IsHidden());
             EXPECT_EQ(face.ring.colours[0] >> 24, 40u);
             EXPECT_EQ(face.ring.BlendIndex(), kBlendAdditive);
             const SPrimPoint& tl = face.ring.corners[0];
             const SPrimPoint& br = face.ring.corners[3];
             const float cx = (tl.x + br.x) * 0.5f;
             const float cy = (tl.y + br.y) * 0.5f;
             const float hw = RowOf(1762).width * 0.5f;
             const float hh = RowOf(1762).height * 0.5f;
             const double expected = std::atan2(-hh, -hw) + 20.0 * 3.14159265 / 180.0;
             EXPECT_NEAR(std::atan2(tl.y - cy, tl.x - cx), expected, 1e-4);
             DrawCityCmdButtonFace(&face, {100, 100}, 0, 1, 60);
             EXPECT_EQ(face.ring.colours[3] >> 24, 255u);
         }},
        {"glow pulses",
         [] {
             EXPECT_FLOAT_EQ(GetNinmujouGlowPulse(30), 0.5f);
             EXPECT_FLOAT_EQ(GetNinmujouGlowPulse(20), 1.0f);
             EXPECT_FLOAT_EQ(GetNinmujouGlowPulse(-1), 0.0f);
             SNinmujouGlowPrims glow;
             DrawNinmujouGlow(&glow, {0, 0}, 0.25f, 0.75f, 30);
             EXPECT_TRUE(ShowsSprite(glow.glow, 1534));
             EXPECT_EQ(glow.glow.DepthFuncIndex(), 0u);
             EXPECT_FLOAT_EQ(glow.mask.params[2], 0.5f);
             EXPECT_FLOAT_EQ(glow.mask.params[1], 0.75f);
             EXPECT_EQ(glow.mask.PixelIndex(), kPixelIndexAlphaMask);
             EXPECT_FLOAT_EQ(glow.mask.depth, 0.1f);
         }},
        {"technology 9 state 2",
         [] {
             CPrimSprt icon;
             CPrimSprt highlight;
             SetCityTechIcon(&icon, &highlight, {0, 0}, 9, 2, 0);
             EXPECT_TRUE(ShowsSprite(icon, 654));
             EXPECT_FLOAT_EQ(icon.right - icon.left, 80.0f);
             EXPECT_EQ(icon.ScaleMode(), 2u);
             EXPECT_TRUE(highlight.IsHidden());
             SetCityTechIcon(&icon, &highlight, {0, 0}, 77, 0, 0);
             EXPECT_TRUE(ShowsSprite(icon, 628));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

}  // namespace
