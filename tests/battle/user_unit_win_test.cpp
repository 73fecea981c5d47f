// The user-unit window: the faces it fills from the battle's units, the hover and selection its
// faces follow, and what a click on a face does to the selection.
#include "battle/screen/user_unit_win.h"

#include <gtest/gtest.h>

#include "battle/screen/field_plate_manager.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/ui/bare_stations.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Cao commands side 0 with his own unit 0 and units 1, 2 and 4 (Xiahou, Dian, Xun); Liu's unit 3
// stands on side 1.
class UserUnitWinTest : public BattleStageTest {
protected:
    // Both commanders are set and the units joined before Open(). Cursor mode 1, no override and
    // filter mode 0 are the state each test starts from, and some tests change them later.
    void SetUp() override {
        BattleStageTest::SetUp();
        world_.SetPlayer(W::kCao);
        SetCommander(0, W::kCao);
        SetCommander(1, W::kLiu);
        Join(0, W::kCao, 0, 1000.0f, 1000.0f);
        Join(1, W::kXiahou, 0, 1000.0f, 1000.0f);
        Join(2, W::kDian, 0, 1000.0f, 1000.0f);
        Join(3, W::kLiu, 1, 1000.0f, 1000.0f);
        Join(4, W::kXun, 0, 1000.0f, 1000.0f);
        Root().cursorMode = 1;
        Root().cursorOverride = 0;
        Root().plates.SetFilterMode(0);
        Win().Open();
    }
    // The hovered pointer belongs to the shared window layers and may still hold a face of this
    // window, so it is cleared here and does not reach the next test.
    void TearDown() override {
        Win().Close();
        GetWindowLayers().hovered = nullptr;
        BattleStageTest::TearDown();
    }
    CWarUnit& Unit(int index) { return *GetWarUnitObject(index); }
    CWarField& Root() { return *GetWarField(); }
    CBattleUserButaiInfoWin& Win() { return Root().userButaiInfoWin; }
    // Runs one frame by hand: the window first, then the leader's face and the others, then the
    // drawing. A test that changes a unit or the cursor calls this before it reads the faces.
    void Frame() {
        Win().Update();
        Win().leader.Update();
        for (auto& f : Win().faces) f.Update();
        Win().Draw();
    }
};

TEST_F(UserUnitWinTest, TheRowShowsTheCommandedUnitsAndDropsOneWithoutTroops) {
    Frame();
    EXPECT_EQ(Win().GetListUnit(0), &Unit(0));
    EXPECT_EQ(Win().GetListUnit(1), &Unit(1));
    EXPECT_EQ(Win().GetListUnit(2), &Unit(2));
    EXPECT_EQ(Win().GetListUnit(3), &Unit(4)) << "the other side's unit is not taken";
    // List place 0 is the leader's, so face k shows list place k + 1: faces 0, 1 and 2 carry units
    // 1, 2 and 4, and the faces after them stay hidden.
    for (int k = 0; k < CBattleUserButaiInfoWin::kFaces; ++k)
        EXPECT_EQ(Win().faces[static_cast<std::size_t>(k)].IsVisible(), k < 3) << k;

    // Only the troop count changes, with no defeat run, so the next frame has to drop the unit on
    // that count alone.
    Unit(1).GetButai()->troops = 0;
    Frame();
    EXPECT_EQ(Win().GetListUnit(1), &Unit(2)) << "the faces behind move up";
    EXPECT_EQ(Win().GetListUnit(2), &Unit(4));
    EXPECT_FALSE(Win().faces[2].IsVisible());
    SViewRect rect;
    EXPECT_FALSE(Win().GetUnitFaceRect(&Unit(1), &rect));
    EXPECT_TRUE(Win().GetUnitFaceRect(&Unit(2), &rect));
}

TEST_F(UserUnitWinTest, AFaceIsHoveredOnlyWhileTheCursorPointsAndTheSelectedFrameWins) {
    Frame();
    CBattleUserButaiFaceButaiButton& face = Win().faces[0];
    GetWindowLayers().hovered = &face;
    Root().cursorMode = 2;
    Frame();
    EXPECT_EQ(face.hover, 0) << "another cursor mode";
    EXPECT_EQ(Unit(1).hovered, 0);
    // Cursor mode 2 stays set, so the override alone brings the hover back.
    Root().cursorOverride = 1;
    Frame();
    EXPECT_EQ(face.hover, 1) << "the override";
    EXPECT_EQ(Unit(1).hovered, 1);
    EXPECT_EQ(Win().GetHoveredUnit(), Unit(1).record);
    EXPECT_EQ(GetHoveredWarUnit(), &Unit(1));

    Unit(1).selected = 1;
    Frame();
    EXPECT_EQ(face.selected, 1);
    EXPECT_EQ(face.hover, 1);
    // The window layers still name this face as hovered, so the 0 below comes from noHover.
    face.noHover = 1;
    Frame();
    EXPECT_EQ(face.hover, 0) << "a face that takes no hover";

    // A unit the field points at (the plate manager marks it) lights its face; the window's own
    // frame must not wipe the mark.
    GetWindowLayers().hovered = nullptr;
    // No face is under the cursor now, so the unit's own mark is the one source of the hover. Unit
    // 2 stands at list place 2, which is face 1.
    Unit(2).hovered = 1;
    Frame();
    EXPECT_EQ(Win().faces[1].hover, 1);
    EXPECT_EQ(Unit(2).hovered, 1);
}

TEST_F(UserUnitWinTest, ClicksSelectMoveTheCameraOrToggle) {
    Frame();
    // Face ids run on from the leader's: + 1 is unit 1, + 2 is Dian's unit 2 and + 3 is Xun's unit
    // 4.
    const int face = CBattleUserButaiInfoWin::kLeaderId + 1;  // Xiahou's unit
    Win().ClickFace(face, false);
    EXPECT_EQ(Root().clickedUnit, &Unit(1));
    EXPECT_EQ(Root().selection[0], &Unit(1));
    EXPECT_EQ(Unit(1).selected, 1);
    Win().ClickFace(face, false);
    EXPECT_EQ(Unit(1).selected, 1) << "the selected single unit: the camera only";
    Win().ClickFace(face, true);
    EXPECT_EQ(Unit(1).selected, 0) << "Ctrl takes it out";
    EXPECT_EQ(Root().selection[0], nullptr);

    // The selection is empty here, so Dian's unit takes slot 0 and Xiahou's the slot after it.
    Win().ClickFace(face + 1, true);
    Win().ClickFace(face, true);
    EXPECT_EQ(Root().selection[1], &Unit(1)) << "Ctrl adds";

    // Dian's unit leaves slot 0 and slot 1 ends up empty: the selection closes up and keeps no
    // gap.
    Win().ClickFace(face + 1, true);
    EXPECT_EQ(Root().selection[1], nullptr) << "Ctrl takes Dian's unit out again";
    // Unit 1 is now the single selected unit. Outside the deployment the same Ctrl click would
    // take it out, as it did above.
    Root().deployPhase = 1;
    Win().ClickFace(face, true);
    EXPECT_EQ(Unit(1).selected, 1) << "Ctrl in the deployment is a plain click: the camera only";
    Root().deployPhase = 0;

    Root().plates.SetFilterMode(3);
    Win().ClickFace(face + 2, false);
    EXPECT_NE(Root().clickedUnit, &Unit(4)) << "own units may not be pointed at";
    Root().plates.SetFilterMode(1);
    Win().ClickFace(face + 2, false);
    EXPECT_EQ(Root().clickedUnit, &Unit(4)) << "mode 1 lets own units be clicked on their faces";
}

TEST_F(UserUnitWinTest, NumberMarksShowOnlyForGroupsOneToFive) {
    ScopedBareStations stations;
    Frame();
    CBattleUserButaiFaceLeaderButton& leader = Win().leader;
    // 0 and 6 lie just outside the groups that have a mark, one on each side.
    for (int group : {0, 6}) {
        battle_butai_field::SetOrderGroup(*Unit(0).record, group);
        leader.Draw();
        EXPECT_TRUE(leader.prims.mark.IsHidden()) << group;
    }
    battle_butai_field::SetOrderGroup(*Unit(0).record, 3);
    leader.Draw();
    // The sprite is 999 plus the group, so group 3 shows 1002.
    EXPECT_TRUE(ShowsSprite(leader.prims.mark, 999 + 3));
}

}  // namespace
}  // namespace zorel::test
