// The battle minimap: its mapping between the field and the picture, its pings, and the window's
// reading of the mouse into camera moves (a click only when press and release are equal).
#include "battle/screen/battle_minimap.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "render/view_module.h"
#include "render/view_module_battle.h"
#include "tests/battle/plate_fixture.h"
#include "tests/ui/bare_stations.h"
#include "ui/sprites/painter_common.h"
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

// The minimap drawn over a battle of the plates' field: the camps' marks, the units' dots and the
// view's outline.
class BattleMinimapFieldTest : public PlateFieldTest {
protected:
    void SetUp() override {
        PlateFieldTest::SetUp();
        ctrl_.width = ctrl_.height = 140;
        ctrl_.SetVisible(true);
    }
    ScopedBareStations stations_;
    CBattleMinimapCtrl ctrl_;
};

// A held camp is marked for the side the player's unit is on (state 1 is side 0's, state 2 side
// 1's, and with no unit of the player's every held camp counts as his), the two main camps with
// their own pair of marks; a free camp has its own mark and any other state none.
TEST_F(BattleMinimapFieldTest, ACampsMarkFollowsItsStateAndWhetherItIsHeldByThePlayersSide) {
    constexpr int kNone = -1;
    const struct {
        int camp;
        int state;
        int playerSide;  // the side of the player's unit, -1 without one
        int sprite;      // -1 hidden
    } cases[] = {
        {2, 0, 0, 904},     {0, 0, 1, 904},     {2, 1, 0, 902},     {2, 1, 1, 903}, {2, 2, 0, 903},
        {2, 2, 1, 902},     {2, 1, kNone, 903}, {2, 2, kNone, 902}, {0, 1, 0, 899}, {1, 1, 1, 900},
        {1, 2, 1, 899},     {0, 2, kNone, 899}, {2, 3, 0, kNone},   {7, 1, 0, 902},
    };
    CWarUnit& own = Unit(0, W::kCao, 0, 30000.0f, 30000.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE("camp " + std::to_string(c.camp) + " state " + std::to_string(c.state) + " player side " +
                     std::to_string(c.playerSide));
        world_.SetPlayer(c.playerSide >= 0 ? W::kCao : W::kXun);
        own.side = c.playerSide >= 0 ? c.playerSide : 0;
        PlaceCamp(c.camp, 20000.0f, 40000.0f, c.state);
        ctrl_.Draw();
        const CPrimSprt& mark = ctrl_.prims.camps[static_cast<std::size_t>(c.camp)];
        if (c.sprite < 0) {
            EXPECT_TRUE(mark.IsHidden());
        } else {
            EXPECT_TRUE(ShowsSprite(mark, c.sprite));
        }
    }
}

// Every unit with troops gets a dot, blue for the player's side and red otherwise; while the
// player has no unit every dot is red, and a unit without troops has none.
TEST_F(BattleMinimapFieldTest, TheDotsAreThePlayersSideBlueAndTheOthersRed) {
    world_.SetPlayer(W::kCao);
    (void)Unit(0, W::kCao, 1, 20000.0f, 20000.0f);
    (void)Unit(1, W::kLiu, 0, 30000.0f, 30000.0f);
    (void)Unit(2, W::kXiahou, 1, 40000.0f, 40000.0f);
    CWarUnit& beaten = Unit(3, W::kDian, 0, 41000.0f, 40000.0f);
    beaten.record->SubTroops(beaten.record->GetTroops());
    ctrl_.Draw();
    ASSERT_EQ(ctrl_.dotsShown, 3);
    EXPECT_TRUE(ShowsSprite(ctrl_.prims.dots[0], 905));
    EXPECT_TRUE(ShowsSprite(ctrl_.prims.dots[1], 906));
    EXPECT_TRUE(ShowsSprite(ctrl_.prims.dots[2], 905));
    EXPECT_TRUE(ctrl_.prims.dots[3].IsHidden());
    world_.SetPlayer(W::kXun);
    ctrl_.Draw();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ShowsSprite(ctrl_.prims.dots[static_cast<std::size_t>(i)], 906)) << i;
}

// The outline of the ground the camera sees is left out while the battle camera closes up
// (states 10-12) and drawn in the states either side of them.
TEST_F(BattleMinimapFieldTest, TheViewOutlineIsLeftOutOnlyWhileTheCameraClosesUp) {
    CreateViewModule(kViewModuleBattle);
    auto* camera = static_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(camera, nullptr);
    CView& view = GetMainView();
    view.eye = vhgl::S_VECTOR4{30000.0f, 6000.0f, 22000.0f, 1.0f};
    view.target = vhgl::S_VECTOR4{30000.0f, 0.0f, 30000.0f, 1.0f};
    const struct {
        int state;
        bool outline;
    } cases[] = {{kBattleLevel3, true}, {kBattleLevel3To4, false}, {kBattleLevel4To3, false}, {kBattleLevel4, false},
                 {kBattleLevel4 + 1, true}, {kBattleLevel0, true}};
    for (const auto& c : cases) {
        camera->state = c.state;
        ctrl_.Draw();
        for (const CPrimLine& line : ctrl_.prims.outline) EXPECT_EQ(!line.IsHidden(), c.outline) << "state " << c.state;
    }
    DestroyViewModule();
}

// A ping's two rings shrink from 1.5 times the ring's size by 0.05 a time step: the first over
// steps 0-29 of each 60, the second ten steps behind over 11-39; outside its steps a ring is hidden.
TEST_F(BattleMinimapFieldTest, APingsTwoRingsShrinkInTurnAndHideOutsideTheirSteps) {
    const SPrimPoint ring = GetSpriteSize(756);
    ASSERT_GT(ring.x, 0.0f);
    const float at[4] = {32000.0f, 0.0f, 32000.0f, 1.0f};
    ctrl_.AddPing(at);
    const struct {
        int draws;          // the time grows by 2 a draw
        float first;        // the scale of each ring, 0 hidden
        float second;
    } cases[] = {{1, 1.4f, 0.0f}, {5, 1.0f, 0.0f}, {6, 0.9f, 1.4f}, {14, 0.1f, 0.6f}, {15, 0.0f, 0.5f},
                 {19, 0.0f, 0.1f}, {20, 0.0f, 0.0f}, {30, 1.5f, 0.0f}, {36, 0.9f, 1.4f}};
    int drawn = 0;
    for (const auto& c : cases) {
        for (; drawn < c.draws; ++drawn) ctrl_.Draw();
        CPrimSprt& first = ctrl_.prims.pings[0];
        CPrimSprt& second = ctrl_.prims.pings[1];
        for (const auto& [prim, scale] : {std::pair{&first, c.first}, std::pair{&second, c.second}}) {
            if (scale == 0.0f) {
                EXPECT_TRUE(prim->IsHidden()) << "after " << c.draws << " draws";
                continue;
            }
            ASSERT_FALSE(prim->IsHidden()) << "after " << c.draws << " draws";
            float w = 0.0f;
            float h = 0.0f;
            prim->GetSize(&w, &h);
            EXPECT_NEAR(w, ring.x * scale, 0.01f) << "after " << c.draws << " draws";
        }
    }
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
