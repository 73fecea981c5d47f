// The officer cards: full size against shrunk, nothing for bad ids, marks, the veil, the
// selection frame, and the lines of the recruitment, mission release, council, key-retainer and
// domestic-help cards.
#include "ui/toolkit/bushou_buttons.h"
#include "ui/prims/draw_context.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/rules/command_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/columns/bushou_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

using W = World;

// What a card shows in one text slot ("" for a hidden one).
const std::string& Shown(const CBushouButtonBase& b, int slot) { return b.shown[slot].text; }
// These are indexes into a card's shown array and have to follow the order in which the cards fill
// it. Slot 2 has no name here because no test reads it.
constexpr int kName = 0;
constexpr int kCaption1 = 1;
constexpr int kCentre1 = 3;
constexpr int kCaption2 = 4;
constexpr int kValue2 = 5;
constexpr int kCentre2 = 6;

// The stations are a member so that the bare table is current for the whole test body, each Draw
// included, and the former table returns when the fixture is destroyed.
class BushouCardTest : public CommandRulesTest {
protected:
    // The default size is the full size of the tall cards. The position is left alone, so tests
    // that check coordinates either rely on the initial one or set x and y themselves.
    template <class Card>
    void Place(Card& b, int id, int w = 88, int h = 144) {
        b.bushouId = id;
        b.width = w;
        b.height = h;
    }
    static std::uint32_t Alpha(const CPrimSprt& p) { return p.colour >> 24; }

    ScopedBareStations stations;
};

TEST_F(BushouCardTest, AShrunkCardFadesAndIgnoresHover) {
    // One pixel less in height is enough to count as shrunk. The scale is then a fixed 0.7 and not
    // the ratio of the sizes: 88 by 143 and 62 by 100 both draw a face of 61.6 by 100.8.
    const struct {
        int w, h;
        bool full;
    } cases[] = {{88, 144, true}, {88, 143, false}, {62, 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.h);
        CBushouKeiryakuButton b;
        Place(b, W::kCao, c.w, c.h);
        b.SetHovered(true);
        b.Draw();
        EXPECT_TRUE(ShowsSprite(b.prims.plate.face, c.full ? 157 : 156)) << "state 1 full size, else 0";
        // The shrunk card is drawn at 40 percent opacity: 255 * 0.4 = 102.
        EXPECT_EQ(Alpha(b.prims.plate.face), c.full ? 255u : 102u);
        const float s = c.full ? 1.0f : 0.7f;
        EXPECT_FLOAT_EQ(b.prims.plate.face.right - b.prims.plate.face.left, 88.0f * s);
        EXPECT_FLOAT_EQ(b.prims.plate.face.bottom - b.prims.plate.face.top, 144.0f * s);
        // The hover is still on, so at full size the mark and the hover combine into state 4,
        // while the shrunk card drops the hover and shows plain state 2. The frame's overhang of 4
        // shrinks with the card, to 2.8.
        b.SetMarked(true);
        b.Draw();
        EXPECT_TRUE(ShowsSprite(b.prims.plate.face, c.full ? 160 : 158)) << "selected: 4 when hovered at full size, else 2";
        EXPECT_TRUE(ShowsSprite(b.prims.frame, 274));
        EXPECT_FLOAT_EQ(b.prims.frame.top, -4.0f * s);
    }
    CBushouSimpleButton simple;
    // Full size depends on the class of card: 96 would be shrunk for the cards above but is the
    // whole height of this one.
    Place(simple, W::kCao, 88, 96);
    simple.Draw();
    EXPECT_EQ(Alpha(simple.prims.plate.face), 255u) << "full height 96";
    EXPECT_TRUE(simple.prims.frame.IsHidden());
    EXPECT_EQ(Shown(simple, kName), GetBushouName(W::kCao));
}

TEST_F(BushouCardTest, BadIdsDrawNothingAndMarksOutsideTheRangeHide) {
    // Officer ids run from 0 to 1299, so these are the nearest bad values on each side. The face
    // is hidden by hand before the draw, so it would only become visible if the card were drawn
    // after all.
    for (int id : {-1, 1300}) {
        CBushouHyoujouButton b;
        Place(b, id);
        b.prims.plate.face.SetHidden(true);
        b.Draw();
        EXPECT_TRUE(b.prims.plate.face.IsHidden()) << id;
        EXPECT_EQ(Shown(b, kName), "");
    }
    CBushouTouyouButton partnerless;
    Place(partnerless, W::kCao);
    // The officer himself is valid here; a bad partner alone is enough to stop the whole card.
    partnerless.partnerId = 1300;
    partnerless.prims.plate.face.SetHidden(true);
    partnerless.Draw();
    EXPECT_TRUE(partnerless.prims.plate.face.IsHidden()) << "a partner id above 1299";

    const struct {
        int mark;
        RSC_SPRITE_ID sprite;
    } marks[] = {{0, 277}, {10, 287}, {11, -1}, {-1, -1}};
    // Marks 0 to 10 map to the sprites from 277 on, so mark 10 gives 277 + 10 = 287. A sprite of
    // -1 in the table means that the mark has to be hidden.
    for (const auto& m : marks) {
        CBushouSimpleButton b;
        Place(b, W::kCao, 88, 96);
        b.mark = m.mark;
        b.Draw();
        if (m.sprite < 0) {
            EXPECT_TRUE(b.prims.markSprite.IsHidden()) << m.mark;
        } else {
            EXPECT_TRUE(ShowsSprite(b.prims.markSprite, m.sprite)) << m.mark;
            EXPECT_FLOAT_EQ(b.prims.markSprite.left, 51.0f);
        }
    }
}

TEST_F(BushouCardTest, ADisabledCardIsVeiledOverItsWholeRectangle) {
    // The veil follows the card's own rectangle at both sizes. At height 100 the face is scaled to
    // 100.8, but the veil stays at exactly 100.
    for (const int h : {144, 100}) {
        CBushouKeiryakuButton b;
        Place(b, W::kCao, 88, h);
        b.x = 30;
        b.y = 40;
        b.SetEnabled(false);
        b.Draw();
        ASSERT_FALSE(b.prims.veil.IsHidden());
        // Black at alpha 192 of 255, so the card still shows dimly through the veil.
        EXPECT_EQ(b.prims.veil.colour, 0xC0000000u);
        EXPECT_EQ(b.prims.veil.texture, nullptr);
        EXPECT_EQ(b.prims.veil.PixelIndex(), kPixelIndexUntextured) << "no stale picture under the veil";
        EXPECT_FLOAT_EQ(b.prims.veil.left, 30.0f);
        EXPECT_FLOAT_EQ(b.prims.veil.bottom - b.prims.veil.top, static_cast<float>(h)) << "unscaled";
        b.SetEnabled(true);
        b.Draw();
        EXPECT_TRUE(b.prims.veil.IsHidden());
    }
}

TEST_F(BushouCardTest, TheRecruitmentCardsSecondLine) {
    CBushouTouyouButton b;
    Place(b, W::kXun);
    b.partnerId = W::kLiu;
    // Approachable: whether the partner knows him.
    b.Draw();
    EXPECT_EQ(Shown(b, kCaption2), GetSystemText(899));
    EXPECT_EQ(Shown(b, kValue2), GetSystemText(995));
    // The card is not told about the change. Draw reads the officers' records each time, so
    // drawing it again is enough to switch the value text.
    world.Officer(W::kLiu).SetKnowsBushou(W::kXun, true);
    b.Draw();
    EXPECT_EQ(Shown(b, kValue2), GetSystemText(996));
    EXPECT_TRUE(b.prims.skillPlate.IsHidden());
    EXPECT_EQ(Shown(b, kCaption1), GetBushouColumnHeader(26)) << "column kind 4";
    // Refused as the partner's linked officer (reason 0): text 1710 alone.
    world.Officer(W::kLiu).linkedId4 = W::kXun;
    b.Draw();
    EXPECT_EQ(Shown(b, kCentre2), GetSystemText(1710));
    EXPECT_EQ(Shown(b, kCaption2), "");
    // With skill 8 only the skill plate, whatever the approach says.
    world.Officer(W::kXun).skillLevel[8] = 1;
    b.Draw();
    EXPECT_FALSE(b.prims.skillPlate.IsHidden());
    EXPECT_EQ(Shown(b, kCentre2), "");
    EXPECT_EQ(Shown(b, kCaption2), "");
}

TEST_F(BushouCardTest, TheMissionReleaseCardsRemainingDays) {
    const struct {
        int remaining;
        const char* text;  // null: system text 1521
        // -1 stands for no day count and gets a text in colour 2. A long number is cut to its
        // first four characters and not limited to a maximum, so 123456 reads 1234, just like the
        // case before it.
        int colour;        // -1: row D at state 0
    } cases[] = {{-1, nullptr, 2}, {7, "7", -1}, {1234, "1234", -1}, {123456, "1234", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        CBushouNinmuKaijoButton b;
        Place(b, W::kCao);
        b.missionKind = 3;
        b.remaining = c.remaining;
        b.Draw();
        EXPECT_EQ(Shown(b, kCentre1), GetNinmuName(3));
        EXPECT_EQ(Shown(b, kCaption2), GetSystemText(501));
        EXPECT_EQ(Shown(b, kValue2), c.text == nullptr ? std::string(GetSystemText(1521)) : c.text);
        EXPECT_EQ(b.shown[kValue2].colour, c.colour < 0 ? g_TextStyleColorMap[18] : c.colour);
    }
}

TEST_F(BushouCardTest, TheCouncilKeyRetainerAndHelpCards) {
    // Letter 3159 gives the first text, while the next id, 3160, gives the same text as having no
    // letter at all.
    for (const auto& [letter, text] : std::vector<std::pair<int, int>>{{3159, 754}, {-1, 755}, {3160, 755}}) {
        world.Officer(W::kCao).ninmujouId = static_cast<std::int16_t>(letter);
        CBushouHyoujouButton council;
        Place(council, W::kCao);
        council.number = 12;
        council.Draw();
        EXPECT_EQ(Shown(council, kCentre1), GetSystemText(text)) << letter;
        EXPECT_EQ(Shown(council, kCentre2), "12" + std::string(GetSystemText(502)));
    }
    // Puts the officer back to having no letter, since the loop left 3160 in his record.
    world.Officer(W::kCao).ninmujouId = -1;

    CBushouJuushinButton retainer;
    Place(retainer, W::kXun);
    // 255 means that no key-retainer skill is set: the card shows a fixed text in colour 12 in
    // place of a skill name in colour 9.
    world.Officer(W::kXun).juushinSkillId = 255;
    retainer.Draw();
    EXPECT_EQ(Shown(retainer, kCentre1), GetSystemText(710));
    EXPECT_EQ(retainer.shown[kCentre1].colour, 12);
    world.Officer(W::kXun).juushinSkillId = 4;
    retainer.Draw();
    EXPECT_EQ(Shown(retainer, kCentre1), GetJuushinSkillName(4));
    EXPECT_EQ(retainer.shown[kCentre1].colour, 9);
    EXPECT_EQ(Shown(retainer, kCaption2), GetBushouColumnHeader(114));

    CBushouNaiseiHelpButton help;
    Place(help, W::kXun);
    // The expected value below is read through GetIntimacy and not written as 30, so the test
    // compares the card with the getter and not with the raw field.
    world.Officer(W::kXun).intimacy[W::kCao] = 30;
    for (const auto& [other, value] :
         std::vector<std::pair<int, std::string>>{{W::kXun, GetSystemText(648)}, {1300, GetSystemText(648)},
                                                  {W::kCao, std::to_string(world.Officer(W::kXun).GetIntimacy(W::kCao))}}) {
        help.otherId = other;
        help.Draw();
        EXPECT_EQ(Shown(help, kCaption2), GetSystemText(1524)) << other;
        EXPECT_EQ(Shown(help, kValue2), value) << other;
    }
}

}  // namespace
}  // namespace zorel::test
