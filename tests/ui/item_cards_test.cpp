// The item cards and the army cards of the lists: the last item id, a picture
// still loading, the shop card at any size, the picture slot, the army card's
// blink, fill and frame by state.
#include "ui/toolkit/item_cards.h"
#include "ui/prims/draw_context.h"

#include <gtest/gtest.h>

#include "march/gunzei_state_param.h"
#include "march/target_ref.h"
#include "rules/gunzei_rules.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"
#include "tests/rules/command_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/columns/item_columns.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "tests/ui/picture_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Cards here are drawn directly and then judged by the state Draw leaves in their prims and text
// slots.
class ItemCardTest : public CommandRulesTest {
protected:
    // Hides the plate before each draw. A plate that is visible afterwards was therefore shown by
    // that draw and is not left over from an earlier item on the same card.
    template <class Card>
    void Place(Card& b, int item, int w, int h) {
        b.itemId = item;
        b.width = w;
        b.height = h;
        b.prims.plate.face.SetHidden(true);
    }
    // Alpha is the top byte of the packed colour, so 0xC0000000 gives 192.
    static std::uint32_t Alpha(const CPrimSprt& p) { return p.colour >> 24; }

    // A member rather than a local, so it is in place before SetUp runs and lasts until the test
    // object is destroyed.
    ScopedBareStations stations;
};

// Takes both sides of the upper bound and then a negative id. The empty-text check has to come
// before item 399 is drawn, because that draw puts the item's name into slot 0.
TEST_F(ItemCardTest, TheLastItemIs399) {
    CItemSimpleButton b;
    Place(b, 400, 128, 152);
    b.Draw();
    EXPECT_TRUE(b.prims.plate.face.IsHidden()) << "item 400 draws nothing";
    EXPECT_TRUE(b.shown[0].text.empty());
    Place(b, 399, 128, 152);
    b.Draw();
    EXPECT_TRUE(ShowsSprite(b.prims.plate.face, 156));
    EXPECT_FLOAT_EQ(b.prims.plate.face.bottom - b.prims.plate.face.top, 152.0f);
    EXPECT_EQ(b.shown[0].text, GetItemName(399));
    Place(b, -1, 128, 152);
    b.Draw();
    EXPECT_TRUE(b.prims.plate.face.IsHidden());
}

// The archive and the picture cache must exist before the first draw. That draw finds no picture
// yet and still has to fill the plate and all three texts. Later draws show the picture once it
// has arrived.
TEST_F(ItemCardTest, APictureStillLoadingLeavesTheRestOfTheCard) {
    PictureWorld pictures;
    ASSERT_TRUE(pictures.Open({{kItemPictureEntry, databuild::PicturePack(256, 256, 8)}}));
    ASSERT_TRUE(CreateItemPictureCache());
    // This value decides whether the item has a picture at all: 7 gets one, while 256 further down
    // does not.
    world.Game().items[12].valueB = 7;
    CItemOwnerButton b;
    Place(b, 12, 128, 176);
    b.pictureSlot = 3;
    b.Draw();
    EXPECT_TRUE(b.prims.picture.IsHidden()) << "not cached yet";
    EXPECT_FALSE(b.prims.plate.face.IsHidden());
    EXPECT_EQ(b.shown[1].text, GetSystemText(1120));
    EXPECT_EQ(b.shown[0].text, GetItemColumnValueById(1, 12, nullptr));
    EXPECT_EQ(b.shown[2].text, GetItemColumnValueById(16, 12, nullptr));
    // The card is redrawn on each try because the picture's visibility is only settled inside
    // Draw, so waiting without drawing would never show it.
    ASSERT_TRUE(DrawsWithin([&] {
        b.Draw();
        return !b.prims.picture.IsHidden();
    })) << "drawn once loaded";
    // A margin of 4 on each side of the 128 wide card leaves 128 - 4 - 4 = 120 for the picture.
    EXPECT_FLOAT_EQ(b.prims.picture.left, 4.0f);
    EXPECT_FLOAT_EQ(b.prims.picture.right - b.prims.picture.left, 120.0f);
    EXPECT_EQ(Alpha(b.prims.picture), 255u);

    // The picture is visible from the draws above, so this draw must hide it actively. Merely
    // skipping it would leave the old one on screen.
    world.Game().items[12].valueB = 256;
    b.Draw();
    EXPECT_TRUE(b.prims.picture.IsHidden()) << "no picture above 255";
}

// Both cards get the same item, the same 100 by 90 rectangle and the same hover, so the
// differences in sprite, alpha and width come from the card kinds alone.
TEST_F(ItemCardTest, TheShopCardIsAlwaysFullSizeAndOthersShrink) {
    CItemKounyuuButton shop;
    Place(shop, 3, 100, 90);
    shop.SetHovered(true);
    shop.Draw();
    EXPECT_TRUE(ShowsSprite(shop.prims.plate.face, 157)) << "hover shows";
    EXPECT_EQ(Alpha(shop.prims.plate.face), 255u);
    EXPECT_FLOAT_EQ(shop.prims.plate.face.right - shop.prims.plate.face.left, 128.0f);
    EXPECT_EQ(shop.shown[1].text, GetSystemText(927));
    EXPECT_EQ(shop.shown[2].text, GetItemColumnValueById(10, 3, nullptr));

    CItemOwnerButton owner;
    Place(owner, 3, 100, 90);
    owner.SetHovered(true);
    owner.Draw();
    EXPECT_TRUE(ShowsSprite(owner.prims.plate.face, 156)) << "shrunk: no hover";
    // 102 is 0.4 of the full 255.
    EXPECT_EQ(Alpha(owner.prims.plate.face), 102u);
    // 128 * 0.7 is 89.6, so the shrunk plate does not simply stretch to the button's width of 100.
    EXPECT_FLOAT_EQ(owner.prims.plate.face.right - owner.prims.plate.face.left, 128.0f * 0.7f);
    owner.SetMarked(true);
    owner.SetEnabled(false);
    owner.Draw();
    EXPECT_TRUE(ShowsSprite(owner.prims.frame, 274));
    ASSERT_FALSE(owner.prims.veil.IsHidden());
    EXPECT_EQ(owner.prims.veil.colour, 0xC0000000u);
    EXPECT_EQ(owner.prims.veil.PixelIndex(), kPixelIndexUntextured) << "no stale picture under the veil";
    // The veil covers the button's own height of 90, not the height of the shrunk plate.
    EXPECT_FLOAT_EQ(owner.prims.veil.bottom - owner.prims.veil.top, 90.0f);
}

// Valid slots are 0 to 5. Anything else falls back to 0 and is not clamped to the nearest end,
// which would turn 6 and 100 into 5.
TEST_F(ItemCardTest, APictureSlotOutsideItsSixReadsSlot0) {
    CItemSimpleButton b;
    for (int slot : {6, -1, 100}) {
        b.pictureSlot = slot;
        EXPECT_EQ(b.PictureSlot(), 0) << slot;
    }
    b.pictureSlot = 5;
    EXPECT_EQ(b.PictureSlot(), 5);
}

class ArmyCardTest : public ItemCardTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the armies are added to the world it prepares.
        // Army 5 is the one on the card and army 6 serves as its target.
        ItemCardTest::SetUp();
        world.AddArmy(5, W::kXun);
        world.AddArmy(6, W::kDian);
        card.gunzeiIndex = 5;
        card.width = 40;
        card.height = 40;
    }
    CGunzeiListButton card;
};

// A plate counter of -1 means no blinking; otherwise the plate takes over the window manager's
// blink counter. The value 24 is set first so that the two outcomes can't be confused.
TEST_F(ArmyCardTest, AnArmyWithoutFoodOrUnitsBlinks) {
    GetStrategyWinMgr().m_BlinkCounter = 24;
    world.Game().butais[5].counter = 10;
    card.Draw();
    EXPECT_EQ(card.plate.counter, -1) << "its first unit carries food";
    EXPECT_EQ(GetGunzeiHyourouDaysById(5), 10);
    world.Game().butais[5].counter = 0;
    card.Draw();
    EXPECT_EQ(card.plate.counter, 24);
    // The unit has food again, but the next line takes it out of the army, so the days must drop
    // to 0 through the missing unit and not through an empty store.
    world.Game().butais[5].counter = 30;
    world.Game().gunzeis[5].butaiId.fill(0xFFFF);
    EXPECT_EQ(GetGunzeiHyourouDaysById(5), 0) << "no unit";
    card.Draw();
    EXPECT_EQ(card.plate.counter, 24);
    world.Game().butais[5].counter = 250;
    // Only place 3 is filled while 0 to 2 stay empty, so the search for units may not stop at the
    // first empty place. The 250 days found there are cut to 180.
    world.Game().gunzeis[5].butaiId[3] = 5;
    EXPECT_EQ(GetGunzeiHyourouDaysById(5), 180) << "capped";
    EXPECT_EQ(GetGunzeiHyourouDaysById(1000), 0);
}

// The fill is route length over state parameter, held between 0 and 1: 30 / 60 gives 0.5, 30 / 1
// is cut to 1 and -5 / 60 is raised to 0.
TEST_F(ArmyCardTest, TheApproachFillsThePlateByRouteOverParameter) {
    EXPECT_FLOAT_EQ(GetGunzeiCardFill(30, 60), 0.5f);
    EXPECT_FLOAT_EQ(GetGunzeiCardFill(30, 0), 1.0f) << "0 divides by 1, clamped";
    EXPECT_FLOAT_EQ(GetGunzeiCardFill(30, 1), 1.0f);
    EXPECT_FLOAT_EQ(GetGunzeiCardFill(-5, 60), 0.0f);

    const STargetRef target(TargetKind::Army, 6);
    ASSERT_TRUE(world.Game().gunzeis[5].states.Push(14, nullptr, &target, 60));
    // The last value pushed with the state comes back as the army's parameter and becomes the
    // divisor of the fill.
    EXPECT_EQ(GetGunzeiStateParam(5), 60);
    card.Draw();
    EXPECT_FLOAT_EQ(card.plate.fill, GetGunzeiCardFill(GetRouteLengthToArmyTarget(6), 60));
    EXPECT_EQ(GetRouteLengthToArmyTarget(6), 0) << "army 6 has no target";
    world.Game().gunzeis[5].states.Reset();
    card.Draw();
    EXPECT_FLOAT_EQ(card.plate.fill, 0.0f);
}

TEST_F(ArmyCardTest, TheFrameFollowsTheState) {
    card.Draw();
    EXPECT_TRUE(ShowsSprite(card.prims.frame, 1668));
    EXPECT_FLOAT_EQ(card.prims.frame.right - card.prims.frame.left, 40.0f);
    EXPECT_FLOAT_EQ(card.prims.face.mask.left, 4.0f);
    card.SetHovered(true);
    card.Draw();
    EXPECT_TRUE(ShowsSprite(card.prims.frame, 1669));
    // The hover from the step above is still on, so this reaches the combined state 4, which goes
    // back to the plain frame 1668. Only dropping the hover below brings out 1670.
    card.SetMarked(true);
    ASSERT_EQ(card.GetVisualState(), 4);
    card.Draw();
    EXPECT_TRUE(ShowsSprite(card.prims.frame, 1668)) << "selected and hovered";
    card.SetHovered(false);
    card.Draw();
    EXPECT_TRUE(ShowsSprite(card.prims.frame, 1670)) << "selected";
    card.SetEnabled(false);
    card.Draw();
    EXPECT_FALSE(card.prims.veil.IsHidden());

    card.gunzeiIndex = 1000;
    // Earlier draws left the frame visible. Hiding it by hand shows that a draw for an army index
    // out of range does not bring it back.
    card.prims.frame.SetHidden(true);
    card.Draw();
    EXPECT_TRUE(card.prims.frame.IsHidden());
}

}  // namespace
}  // namespace zorel::test
