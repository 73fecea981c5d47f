// The battle minimap: its mapping between the field and the picture, its pings, and the window's
// reading of the mouse into camera moves (a click only when press and release are equal).
#include "battle/screen/battle_minimap.h"

#include <gtest/gtest.h>

#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

class BattleMinimapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctrl_.x = 100;
        ctrl_.y = 50;
        ctrl_.width = 140;
        ctrl_.height = 140;
    }
    CBattleMinimapCtrl ctrl_;
};

TEST_F(BattleMinimapTest, TheAreaMapsFromCorner16000ToCorner48000) {
    const SPrimPoint tl = ctrl_.MapWorld(16000.0f, 16000.0f);
    EXPECT_FLOAT_EQ(tl.x, 100.0f);
    EXPECT_FLOAT_EQ(tl.y, 50.0f);
    const SPrimPoint br = ctrl_.MapWorld(48000.0f, 48000.0f);
    EXPECT_FLOAT_EQ(br.x, 240.0f);
    EXPECT_FLOAT_EQ(br.y, 190.0f);

    struct Case {
        int cell;
        bool inside;
    };
    for (const Case& c : {Case{63, false}, Case{64, true}, Case{191, true}, Case{192, false}}) {
        const float world[4] = {static_cast<float>(c.cell) * 250.0f + 125.0f, 0.0f, 32000.0f, 1.0f};
        const SPrimPoint p = ctrl_.WorldToMinimap(world);
        CBattleMinimapCtrl::Cell cell;
        EXPECT_EQ(ctrl_.IsPointInArea({p.x + 0.01f, p.y + 0.01f}, &cell), c.inside) << c.cell;
        EXPECT_EQ(cell.x, c.cell);
    }
}

TEST_F(BattleMinimapTest, PingsFillFiftySlotsAndEnd) {
    const float at[4] = {20000.0f, 0.0f, 20000.0f, 1.0f};
    for (int i = 0; i < 51; ++i) ctrl_.AddPing(at);
    int active = 0;
    for (const auto& p : ctrl_.pingSlots) active += p.active;
    EXPECT_EQ(active, 50) << "the 51st is dropped";
    for (int i = 0; i < 180; ++i) ctrl_.Draw();
    EXPECT_EQ(ctrl_.pingSlots[0].active, 0) << "a ping lives 180 draws";

    // A ping that follows a unit ends when the unit has no troops.
    CButai& butai = GetGameData().butais[7];
    const auto troops = butai.troops;
    CBattleButai record;
    record.butaiId = 7;
    CWarUnit unit;
    unit.record = &record;
    butai.troops = 500;
    ctrl_.ClearPings();
    ctrl_.AddUnitPing(&unit);
    ctrl_.Draw();
    EXPECT_EQ(ctrl_.pingSlots[0].active, 1);
    butai.troops = 0;
    ctrl_.Draw();
    EXPECT_EQ(ctrl_.pingSlots[0].active, 0) << "no troops, no ping";
    butai.troops = troops;
}

class BattleMinimapMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        mouse_ = GetMouseState();
        win_.x = 0;
        win_.y = 0;
        win_.width = win_.height = 140;
        win_.minimap.parent = &win_;
        win_.minimap.width = win_.minimap.height = 140;
    }
    void TearDown() override { DestroyMouseState(); }
    bool Frame(float x, float y, bool held, bool released) {
        mouse_->x = x;
        mouse_->y = y;
        mouse_->held = held ? kMouseLeft : 0;
        mouse_->released = released ? kMouseLeft : 0;
        return win_.HandleMouse();
    }
    CMouseState* mouse_ = nullptr;
    CBattleMinimapWin win_;
};

TEST_F(BattleMinimapMouseTest, AClickCentresOnceAndADragOnlyWhileHeld) {
    EXPECT_FALSE(Frame(70.0f, 70.0f, true, false)) << "the first frame of a press moves nothing";
    EXPECT_TRUE(Frame(70.0f, 70.0f, true, false)) << "held: the camera follows";
    EXPECT_TRUE(Frame(70.0f, 70.0f, false, true)) << "released where pressed: a click";
    EXPECT_EQ(win_.dragging, 0);

    EXPECT_FALSE(Frame(70.0f, 70.0f, true, false));
    EXPECT_FALSE(Frame(71.0f, 70.0f, false, true)) << "one pixel away: no click";
    EXPECT_FALSE(Frame(70.0f, 70.0f, false, false));
    EXPECT_FALSE(Frame(500.0f, 500.0f, true, false)) << "off the minimap";
    EXPECT_EQ(win_.dragging, 0);
}

TEST_F(BattleMinimapMouseTest, NothingMovesUnderTheSelectionRectangle) {
    SetWarFieldPresent(true);
    GetWarField()->rectLineWin.active = 1;
    EXPECT_FALSE(Frame(70.0f, 70.0f, true, false));
    EXPECT_FALSE(Frame(70.0f, 70.0f, true, false));
    EXPECT_EQ(win_.dragging, 0);
    SetWarFieldPresent(false);
}

}  // namespace
}  // namespace zorel::test
