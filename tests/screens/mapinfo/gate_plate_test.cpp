// The gate plate and the gate balloon on the map fixture: the durability they show and its gauge,
// the flag of an owned and an unowned gate, the highlight style and the balloon's height.
#include "screens/mapinfo/gate_plate.h"

#include <gtest/gtest.h>

#include <string>

#include "data/force.h"
#include "data/game.h"
#include "data/gate.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "tests/screens/map_fixture.h"
#include "tests/ui/bare_stations.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Shows one gate through two views, the plate on the map and the balloon, and compares what both
// make of the same record. Tests change the gate's durability or owner and its place's flags,
// bring the views up to date, and draw them where the gauge matters. The flags decide whether a
// gauge is shown, the durability how full it is. Place flags and window layers are shared beyond
// the fixture, so TearDown puts the flags back and takes the balloon out of the layers.
class GatePlateTest : public MapScreenFixture {
protected:
    void SetUp() override {
        MapScreenFixture::SetUp();
        savedFlags_ = GetPlaceFunc(Map::kGatePlace)->flags;
        plate.Setup();
        balloon.Init();
    }
    void TearDown() override {
        // The balloon is a member of the fixture and dies with it, so the layers must drop their
        // pointer to it first.
        GetWindowLayers().RemoveView(&balloon);
        GetPlaceFunc(Map::kGatePlace)->flags = savedFlags_;
        MapScreenFixture::TearDown();
    }
    static CGate& Gate() { return GetGameData().gates[Map::kGate]; }
    static void SetGaugeShown(bool on) {
        CPlaceFunc* place = GetPlaceFunc(Map::kGatePlace);
        // Switching on sets kBesieged alone and keeps the other bits; switching off clears
        // kFighting as well.
        place->flags = on ? (place->flags | CPlaceFunc::kBesieged) : (place->flags & ~(CPlaceFunc::kFighting | CPlaceFunc::kBesieged));
    }
    void ShowPlate() {
        plate.SetRecord(Map::kGate);
        plate.SetVisible(true);
        plate.Refresh();
        plate.Open();
        plate.Update();
    }
    // Draws both on a list of their own.
    void DrawBoth() {
        // The context lives on this stack frame, so the global pointer must be set back before
        // returning or it would dangle.
        Prim2DContext context;
        Prim2DContext* const saved = g_Prim2DContext;
        g_Prim2DContext = &context;
        plate.Draw();
        balloon.Draw();
        g_Prim2DContext = saved;
    }

    COnMapGateInfoWinBase plate;
    CBalloonGateInfoWinBase balloon;

private:
    std::uint32_t savedFlags_ = 0;
};

TEST_F(GatePlateTest, TheDurabilityShownNeverExceedsItsMaximumAndNoMaximumKeepsTheGauge) {
    ScopedBareStations stations;
    SetGaugeShown(true);
    const struct {
        int current, maximum;
        const char* text;
        // The current value is held to the maximum, and both stop at 5000: 6000 of 7000 reads
        // 5000/5000 with a full gauge. A maximum of 0 leaves no ratio to form, so the old fraction
        // stays.
        float gauge;  // -1: the value the gauge held before
    } cases[] = {
        {1500, 3000, "1500/3000", 0.5f}, {3000, 2000, "2000/2000", 1.0f}, {6000, 7000, "5000/5000", 1.0f},
        {0, 4000, "0/4000", 0.0f},       {1200, 0, "0/0", -1.0f},
    };
    for (const auto& c : cases) {
        Gate().durability = static_cast<std::uint16_t>(c.current);
        Gate().maxDurability = static_cast<std::uint16_t>(c.maximum);
        ShowPlate();
        balloon.SetGate(Map::kGate);
        balloon.Open();
        // 0.25 matches none of the expected ratios, so a gauge that drawing left alone can be
        // recognised. It is set last before drawing, so nothing earlier can overwrite it.
        plate.gauge.fractions[0] = 0.25f;
        balloon.gauge.fractions[0] = 0.25f;
        DrawBoth();
        const float expected = c.gauge < 0.0f ? 0.25f : c.gauge;
        EXPECT_FLOAT_EQ(plate.gauge.fractions[0], expected) << c.current << "/" << c.maximum;
        EXPECT_FLOAT_EQ(balloon.gauge.fractions[0], expected) << c.current << "/" << c.maximum;
        EXPECT_STREQ(balloon.valueText, c.text);
        EXPECT_TRUE(plate.gauge.visible != 0);
        EXPECT_TRUE(balloon.gauge.visible != 0);
    }
}

TEST_F(GatePlateTest, APlaceWithoutFightingShowsNoGaugeAndAShorterBalloon) {
    ScopedBareStations stations;
    // Shown comes first so that the second pass proves the same views hide a gauge they had up,
    // with the balloon 12 lower.
    for (const bool shown : {true, false}) {
        SetGaugeShown(shown);
        ShowPlate();
        balloon.SetGate(Map::kGate);
        balloon.Open();
        DrawBoth();
        EXPECT_EQ(plate.gauge.visible != 0, shown);
        EXPECT_EQ(balloon.gauge.visible != 0, shown);
        EXPECT_EQ(balloon.height, shown ? 68 : 56);
        EXPECT_EQ(balloon.width, 160);
        EXPECT_EQ(balloon.id, 373);
    }
    balloon.SetGate(25);
    EXPECT_EQ(balloon.ref.record, nullptr);
    EXPECT_EQ(balloon.height, 56) << "no gate";
}

TEST_F(GatePlateTest, AnUnownedGateKeepsItsNameWithoutAFlagColour) {
    ShowPlate();
    EXPECT_EQ(plate.flagIcon.colourId, GetGameData().forces[World::kShu].colorId);
    EXPECT_STREQ(plate.nameLabel.GetText(), Gate().GetName());
    EXPECT_EQ(plate.width, 96);
    // Changing the owner touches the record alone; the plate takes it over at the next Refresh, as
    // it does the highlight below.
    Gate().SetForceId(-1);
    plate.Refresh();
    EXPECT_EQ(plate.flagIcon.colourId, -1);
    EXPECT_STREQ(plate.nameLabel.GetText(), Gate().GetName());
    EXPECT_EQ(plate.nameLabel.label.colourSlot, 9);
    plate.highlight = 1;
    plate.Refresh();
    EXPECT_EQ(plate.nameLabel.label.colourSlot, 12) << "highlighted";
    EXPECT_EQ(plate.GetMapTarget().GetPlace(), GetPlaceFunc(Map::kGatePlace));
    // An id without a gate clears the map target at once, with no Refresh in between.
    plate.SetRecord(20);
    EXPECT_TRUE(plate.GetMapTarget().IsNone()) << "no gate, no target";
}

}  // namespace
}  // namespace zorel::test
