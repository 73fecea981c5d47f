// The strategic map's command buttons: hover time, forced hover, badges, the two looks of the text
// command buttons with their colours and layout, and the force flag of the base choice.
#include "ui/toolkit/command_buttons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/force_names.h"
#include "tests/rules/command_fixture.h"
#include "tests/ui/bare_stations.h"

namespace zorel::test {
namespace {

// The hover time moves in Draw, not in SetHovered: it grows by 2 with each hovered draw and falls
// to 0 at the first draw without hover.
TEST(CityCmdButton, HoverTimeGrowsWhileHoveredAndForcedHoverShowsItWhileDisabled) {
    ScopedBareStations stations;
    CCityCmdButton b;
    b.family = 2;
    b.SetHovered(true);
    for (int i = 0; i < 30; ++i) b.Draw();
    // 30 draws of 2 make 60.
    EXPECT_EQ(b.hoverTime, 60);
    b.SetHovered(false);
    b.Draw();
    EXPECT_EQ(b.hoverTime, 0);
    b.SetEnabled(false);
    b.forcedHover = 1;
    // The time had just been reset, so a single draw under forced hover brings it to 2, even
    // though the button is disabled.
    b.Draw();
    EXPECT_EQ(b.hoverTime, 2) << "drawn in state 1 although disabled";
    EXPECT_TRUE(ShowsSprite(b.prims.face.face, 1781 + 1)) << "family 2's hovered face";
    // Without the force the disabled button counts as not hovered, and the time drops at the next
    // draw.
    b.forcedHover = 0;
    b.Draw();
    EXPECT_EQ(b.hoverTime, 0);
}

// The same badge values go through an image button and a city button, both at (100, 50), because
// the two place the sprite differently.
TEST(CommandButtons, BadgesZeroAndOneShowTheirSprites) {
    ScopedBareStations stations;
    const struct {
        int badge;
        RSC_SPRITE_ID sprite;  // -1: hidden
    } cases[] = {{0, 888}, {1, 889}, {2, -1}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.badge);
        CMainCmdButton main;
        main.Setup(5, 130, 100, 50, 1.0f);
        main.badge = c.badge;
        main.Draw();
        CCityCmdButton city;
        city.x = 100;
        city.y = 50;
        city.badge = c.badge;
        city.Draw();
        if (c.sprite < 0) {
            EXPECT_TRUE(main.badgeSprite.IsHidden());
            EXPECT_TRUE(city.prims.badge.IsHidden());
            // A hidden badge has no sprite or position worth checking.
            continue;
        }
        EXPECT_TRUE(ShowsSprite(main.badgeSprite, c.sprite));
        // The image button's badge sits 16 left of and 8 below its corner: 100 - 16 = 84 and 50 +
        // 8 = 58. The city button's is 7 inside on both axes, at (107, 57).
        EXPECT_FLOAT_EQ(main.badgeSprite.left, 84.0f);
        EXPECT_FLOAT_EQ(main.badgeSprite.top, 58.0f);
        EXPECT_TRUE(ShowsSprite(city.prims.badge, c.sprite));
        EXPECT_FLOAT_EQ(city.prims.badge.left, 107.0f);
        EXPECT_FLOAT_EQ(city.prims.badge.top, 57.0f);
    }
    // Forced hover on an image button draws state 1 while disabled.
    CMainCmdButton forced;
    forced.Setup(5, 130, 0, 0, 1.0f);
    forced.SetEnabled(false);
    forced.forcedHover = 1;
    forced.Draw();
    EXPECT_TRUE(ShowsSprite(forced.prims.image, GetImageButtonSprite(130, kButtonHovered)));
}

// Sets the control bits that give the visual state.
void SetState(CCmnControl& b, int state) {
    b.SetEnabled(state != kButtonDisabled && state != kButtonDisabledHovered);
    b.SetHovered(state == kButtonHovered || state == kButtonPressedHovered || state == kButtonDisabledHovered);
    b.SetPressed(state == kButtonPressed || state == kButtonPressedHovered);
    b.SetToggle(state == kButtonPressedHovered);
}

TEST(CommandButtons, TheTextButtonsLooksFollowTheState) {
    ScopedBareStations stations;
    // States 0 and 3, normal and disabled, take the compact look. The hovered states 1 and 4 share
    // slot 27 and effect 2, and the other rows have no effect.
    const struct {
        int state;
        bool compact;
        int slot;
        int effect;
    } cases[] = {{0, true, 26, 0},  {1, false, 27, 2}, {2, false, 28, 0},
                 {3, true, 29, 0},  {4, false, 27, 2}, {5, false, 30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        COnMapCommandButton menu;
        menu.x = 10;
        menu.y = 20;
        menu.width = 110;
        SetState(menu, c.state);
        // Stops the test if SetState did not produce the wanted state, as the checks below would
        // then describe another one.
        ASSERT_EQ(menu.GetVisualState(), c.state);
        menu.Draw();
        EXPECT_EQ(IsCompactCommandLook(c.state), c.compact);
        EXPECT_EQ(menu.label.colourSlot, c.slot);
        EXPECT_EQ(menu.label.effect, c.effect);
        EXPECT_EQ(menu.label.glyphSize, c.compact ? 20.0f : 24.0f);
        EXPECT_EQ(menu.label.effectColourSlot, 31);
        EXPECT_TRUE(ShowsSprite(menu.face.face, 240 + c.state));
        // The face is inset by 3 on each side: 10 + 3 = 13 on the left, and 110 - 6 = 104 wide.
        // Unlike the base button's face it keeps this size in the compact look.
        EXPECT_FLOAT_EQ(menu.face.face.left, 13.0f);
        EXPECT_FLOAT_EQ(menu.face.face.right - menu.face.face.left, 104.0f);

        CKyotenButaiSelectButton base;
        base.x = 10;
        base.y = 20;
        SetState(base, c.state);
        base.Draw();
        EXPECT_EQ(base.label.colourSlot, c.slot);
        // The compact face is 5 in from the left and 140 wide, the full one 3 in and 144 wide, so
        // both are centred on the same point.
        EXPECT_FLOAT_EQ(base.prims.face.face.left, c.compact ? 15.0f : 13.0f);
        EXPECT_FLOAT_EQ(base.prims.face.face.right - base.prims.face.face.left, c.compact ? 140.0f : 144.0f);
        // The flag moves 10 to the right in the compact look, while its top stays 3 below the
        // button in both.
        EXPECT_FLOAT_EQ(base.prims.flag.flag.left, c.compact ? 25.0f : 15.0f);
        EXPECT_FLOAT_EQ(base.prims.flag.flag.top, 23.0f);
    }
    CKyotenButaiSelectButton quiet;
    EXPECT_EQ(quiet.pressSound, -1);
    EXPECT_EQ(quiet.clickSound, -1);
    EXPECT_EQ(quiet.refusedSound, 3);
}

class BaseChoiceTest : public CommandRulesTest {};

TEST_F(BaseChoiceTest, TheFlagShowsTheStartOfItsOwnersName) {
    using W = World;
    world.Force(W::kWei).titleCode = 3;  // a force title of the text table
    char full[64];
    GetForceNameById(full, sizeof full, W::kWei);
    // An empty name would make the comparison of the label's start succeed without testing
    // anything.
    ASSERT_GT(std::strlen(full), 0u);
    CKyotenButaiSelectButton b;
    b.SetCityForce(W::kXuchang);
    // The label holds the first three bytes of the name. A shorter name would be compared whole,
    // since substr stops at the end.
    EXPECT_EQ(std::string(b.flagLabel), std::string(full).substr(0, 3));
    EXPECT_EQ(b.flagColour, world.Force(W::kWei).colorId);
    // The same button is reused on purpose: the label of the previous city has to be cleared, not
    // just left unset.
    b.SetCityForce(W::kLuoyang);
    EXPECT_STREQ(b.flagLabel, "") << "a city without a force";
}

}  // namespace
}  // namespace zorel::test
