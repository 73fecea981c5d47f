// The information panels of the battle screen: which panel the hover target and the selection
// open, the durability bar's three tiers, the style of a fighting value against its base, the
// siege weapon's level in its title and the cut of long texts.
#include "battle/screen/field_panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/order_queue.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "tests/battle/plate_fixture.h"
#include "tests/ui/bare_stations.h"

namespace zorel::test {
namespace {

TEST(FieldPanels, TheDurabilityBarFillsInThreeTiers) {
    const struct {
        float fraction;
        std::array<float, 3> bar;
    } cases[] = {{0.4f, {0.0f, 0.2f, 1.0f}}, {0.9f, {0.7f, 1.0f, 1.0f}}, {0.2f, {0.0f, 0.0f, 0.6f}}, {1.0f, {1.0f, 1.0f, 1.0f}}};
    for (const auto& c : cases) {
        float values[3] = {0.5f, 0.5f, 0.5f};
        SetThreeTierBar(c.fraction, values);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(values[i], c.bar[static_cast<std::size_t>(i)], 1e-5f) << c.fraction << " #" << i;
    }
    float kept[3] = {0.5f, 0.5f, 0.5f};
    SetThreeTierBar(1.5f, kept);
    EXPECT_FLOAT_EQ(kept[0], 0.5f) << "a value outside 0-1 is left as it was";
    EXPECT_FLOAT_EQ(kept[1], 1.0f);
}

TEST(FieldPanels, FightingValuesTakeTheirStyleFromTheBaseValue) {
    EXPECT_EQ(GetPanelValueStyle(120, 100), kPanelStyleAbove);
    EXPECT_EQ(GetPanelValueStyle(80, 100), kPanelStyleBelow);
    EXPECT_EQ(GetPanelValueStyle(100, 100), kPanelStyleValue);
}

TEST(FieldPanels, ALevelZeroWeaponIsTitledLevelOne) {
    const int levels[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}};
    for (const auto& l : levels) EXPECT_EQ(GetHeikiPanelLevel(l[0]), l[1]);
}

TEST(FieldPanels, ALongTextIsCutToItsBufferOnAWholeCharacter) {
    SPanelText text;
    std::string name = "A";
    for (int i = 0; i < 20; ++i) name += "\xA4\x40";
    text.Set(name.c_str(), kPanelStyleValue);
    const std::size_t n = std::strlen(text.buffer.data());
    EXPECT_EQ(n, 31u) << "the leading byte and 15 whole characters";
    EXPECT_EQ(text.control.label.colourSlot, kPanelStyleValue);
}

TEST(FieldPanels, TheCaptureBonusGoesIntoItsTextWithoutReadingItAsAFormat) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"x%s", "x1.15"}, {"%d%s%n", "%d1.15%n"}, {"bonus ", "bonus 1.15"}, {"", "1.15"}};
    for (const auto& c : cases) {
        char out[32];
        InsertPanelValue(out, sizeof(out), c.text, "1.15");
        EXPECT_STREQ(out, c.shown) << c.text;
    }
}

class FieldPanelsOnField : public PlateFieldTest {
protected:
    void SetUp() override {
        PlateFieldTest::SetUp();
        Root().OpenBattleWindows();
    }
    void TearDown() override {
        Root().CloseBattleWindows();
        PlateFieldTest::TearDown();
    }
};

TEST_F(FieldPanelsOnField, ACampPointedAtWithOneUnitSelectedShowsTheCampPanel) {
    PlaceCamp(2, 20000.0f, 20000.0f, 1);
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarField& root = Root();
    root.AddToSelection(&a, true);
    root.UpdateUnitPanel();
    root.UpdateObjectPanels();
    EXPECT_TRUE(root.butaiBalloon.IsOpen()) << "the one selected unit";
    EXPECT_EQ(root.butaiBalloon.target, 0);
    root.plates.hoveredKind = kHoverCamp;
    root.plates.hoveredIndex = 2;
    root.UpdateUnitPanel();
    root.UpdateObjectPanels();
    EXPECT_FALSE(root.butaiBalloon.IsOpen());
    EXPECT_TRUE(root.jinBalloon.IsOpen());
    EXPECT_EQ(root.jinBalloon.target, 2);
    EXPECT_FLOAT_EQ(root.jinBalloon.position[0], 20000.0f);
    // The panel's back covers it and its icon shows who holds the camp (side 0 here, with no
    // player's unit: the other side's mark).
    root.jinBalloon.Update();
    EXPECT_EQ(root.jinBalloon.background.width * root.jinBalloon.background.height, kPanelWidth * 84);
    EXPECT_EQ(root.jinBalloon.iconKind, 1);
    EXPECT_EQ(root.jinBalloon.icon.kind, 1);
    root.plates.ClearHover();
    root.hideBattleWindows = true;
    root.UpdateUnitPanel();
    EXPECT_FALSE(root.butaiBalloon.IsOpen()) << "hidden with the battle windows";
    root.hideBattleWindows = false;
}

// The unit panel carries its own controls beside its texts: the two bond marks, the troop kind's
// icon, the morale gauge and the line over the troop kinds, each at its place, fed by the update.
TEST_F(FieldPanelsOnField, TheUnitPanelShowsItsBondMarksTroopIconAndMoraleGauge) {
    CWarUnit& a = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    CWarField& root = Root();
    root.AddToSelection(&a, true);
    root.UpdateUnitPanel();
    CBattleButaiBalloonInfoWin& panel = root.butaiBalloon;
    ASSERT_TRUE(panel.IsOpen());
    panel.Update();
    const struct {
        const char* name;
        const CCmnControl* control;
        SViewRect rect;
    } parts[] = {{"first bond mark", &panel.bonds[0], {67, 26, 32, 32}},
                 {"second bond mark", &panel.bonds[1], {67, 50, 32, 32}},
                 {"troop kind's icon", &panel.troopIcon, {78, 216, 16, 16}},
                 {"morale gauge", &panel.moraleGauge, {58, 99, 120, 8}},
                 {"line", &panel.separator, {2, 208, 182, 4}}};
    for (const auto& part : parts) {
        EXPECT_EQ(part.control->parent, &panel) << part.name;
        EXPECT_EQ(part.control->layer, panel.layer) << part.name;
        EXPECT_EQ(part.control->x, part.rect.x) << part.name;
        EXPECT_EQ(part.control->y, part.rect.y) << part.name;
        EXPECT_EQ(part.control->width, part.rect.width) << part.name;
        EXPECT_EQ(part.control->height, part.rect.height) << part.name;
    }
    for (std::size_t i = 0; i < panel.bonds.size(); ++i)
        EXPECT_EQ(panel.bonds[i].kind, panel.bondShown[i] != 0 ? 0 : 6) << "bond mark " << i;
    EXPECT_EQ(panel.troopIcon.troopKind, GetWarUnitTroopKind(&a));
    EXPECT_GE(panel.troopIcon.troopKind, 0);
    EXPECT_FLOAT_EQ(panel.moraleGauge.fill, panel.gaugeBase);
    EXPECT_FLOAT_EQ(panel.moraleGauge.second, panel.gaugeEffective);
    EXPECT_FLOAT_EQ(panel.moraleGauge.length, panel.gaugeFull);
    EXPECT_EQ(panel.moraleGauge.overflow, panel.gaugeOver);
    // A unit with more morale than its gauge holds bursts over the gauge.
    a.record->AddThirdCount(15000 - a.record->GetThirdCount());
    ASSERT_GT(a.record->GetThirdCount(), 10000);
    panel.Update();
    EXPECT_EQ(panel.moraleGauge.overflow, 1);
}

// The gate panel stands on its balloon frame with the gate's icon: the enemy's gate while the
// player's unit is on side 0, the own gate otherwise.
TEST_F(FieldPanelsOnField, TheGatePanelDrawsItsFrameAndTheGateIconOfTheSideThePlayerIsOn) {
    ScopedBareStations stations;
    CBattleGateBalloonInfoWin& panel = Root().gateBalloon;
    panel.target = 0;
    panel.Open();
    const struct {
        const char* name;
        int playerSide;  // -1 without the player's unit
        int icon;
    } cases[] = {{"no unit of the player's", -1, 1730}, {"the player on side 0", 0, 1729}, {"the player on side 1", 1, 1730}};
    CWarUnit& own = Unit(0, W::kCao, 0, 10000.0f, 10000.0f);
    for (const auto& c : cases) {
        world_.SetPlayer(c.playerSide >= 0 ? W::kCao : W::kXun);
        own.side = c.playerSide >= 0 ? c.playerSide : 0;
        panel.Draw();
        EXPECT_TRUE(ShowsSprite(panel.frame, 339)) << c.name;
        EXPECT_TRUE(ShowsSprite(panel.icon, c.icon)) << c.name;
        float x = 0.0f;
        float y = 0.0f;
        panel.icon.GetPosition(&x, &y);
        const SViewPoint at = GetAbsolutePosition(panel);
        EXPECT_FLOAT_EQ(x, static_cast<float>(at.x) + 6.0f) << c.name;
        EXPECT_FLOAT_EQ(y, static_cast<float>(at.y) + 6.0f) << c.name;
    }
    panel.Close();
}

}  // namespace
}  // namespace zorel::test
