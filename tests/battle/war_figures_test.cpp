// The battle's figures in the unit-figure manager: what each of the battle's creations makes
// (its kind, model, texture, troop kind, weapon, class and side), the crew on its ship, a
// sub-unit's animation state and flags played on its figures, the two ways a figure is hidden,
// and a unit's own piece that keeps one face slot however often its marker changes.
#include <gtest/gtest.h>

#include <functional>

#include "battle/figures/figure_components.h"
#include "battle/war_figures.h"
#include "battle/war_sub_units.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

// The tests create figures through free functions that return a slot number, then look that slot
// up in the shared manager_ and read the figure's status, position, model and action components. A
// creation takes the first free slot, so what a test finds depends on what is still standing in
// the manager. Sub-unit state reaches the figures through the slots stored in the sub-unit, while
// hiding and piece markers are set by slot directly. A crew needs its ship's slot, so the ship has
// to be made first.
class WarFiguresTest : public FigureFixture {};

TEST_F(WarFiguresTest, EachOfTheBattlesCreationsMakesItsKindOfFigure) {
    const vhgl::S_VECTOR4 at{100.0f, 0.0f, 200.0f, 1.0f};
    struct Case {
        const char* name;
        // The creation is stored and runs inside the loop. Run while the table is filled, the nine
        // figures would stand together and could not each get slot 0.
        std::function<int()> make;
        int kind;
        int model;
        int texture;
        int troopKind;
        int weapon;
        int paramIndex;
        int side;
    };
    // The soldiers pass 166 and 167 after their model 38 and still expect texture 38, whereas the
    // camp flags expect 166 and 167 as their texture. The flag's last argument comes back as the
    // troop kind and also decides the weapon: 2 gives 13 and 0 gives 11. For the placed or rolling
    // weapon the final bool chooses between kinds 6 and 4.
    const Case cases[] = {
        {"a spearman of the first side", [&] { return CreateWarSoldierFigure(at, 0.0f, kInfantryKind, 38, 166, 11, 0, 3); }, 5, 38,
         38, kInfantryKind, 11, 0, 0},
        {"a bowman of the other side", [&] { return CreateWarSoldierFigure(at, 0.0f, kBowKind, 38, 167, 13, 1, 3); }, 5, 38, 38,
         kBowKind, 13, 0, 1},
        {"a ship of the other side", [&] { return CreateWarShipFigure(at, 0.0f, 23, 64, 1); }, 4, 64, 64, 23, 14, 3, 1},
        {"a placed thrower", [&] { return CreateWarHeikiFigure(at, 0.0f, 21, 57, false); }, 6, 57, 57, 21, -1, 5, 1},
        {"a rolling weapon", [&] { return CreateWarHeikiFigure(at, 0.0f, 22, 60, true); }, 4, 60, 60, 22, -1, 3, 1},
        {"the player's camp flag at the middle point", [&] { return CreateWarCampFlagFigure(at, 0.0f, 0, 2); }, 1, 38, 166, 2, 13, 0,
         0},
        {"the other side's camp flag", [&] { return CreateWarCampFlagFigure(at, 0.0f, 1, 0); }, 1, 38, 167, 0, 11, 0, 1},
        {"a banner", [&] { return CreateWarBannerFigure(at, 0.0f, -1, 4); }, 8, 54, 54, -1, 14, 8, 0},
        {"a unit's piece", [&] { return CreateWarUnitPiece(at, 0.0f, 0, 2); }, 9, 55, 55, -1, 14, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = c.make();
        ASSERT_EQ(slot, 0) << "the first free slot";
        CUnitDataBase* f = manager_->GetFigure(slot);
        ASSERT_NE(f, nullptr);
        const CUnitMdStatusBase& s = *f->GetStatusComponent();
        EXPECT_EQ(s.figureKind, c.kind);
        EXPECT_EQ(s.modelId, c.model);
        EXPECT_EQ(s.textureId, c.texture);
        EXPECT_EQ(s.troopKind, c.troopKind);
        EXPECT_EQ(s.weaponId, c.weapon);
        EXPECT_EQ(s.paramIndex, c.paramIndex);
        EXPECT_EQ(s.side, c.side);
        // The three coordinates differ (100, 0, 200), so a mixed-up axis would show here.
        EXPECT_FLOAT_EQ(f->GetPositionComponent()->position.z, 200.0f);
        // The reference s belongs to the figure, so the release has to follow the last read of it.
        ReleaseWarFigure(slot);
        EXPECT_EQ(manager_->FigureCount(), 0);
    }
}

TEST_F(WarFiguresTest, ACreationThatMakesNoFigureStillGivesItsSlotAndAFullTableGivesNone) {
    const vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(CreateWarOfficerFigure(at, 0.0f, 1300), 0) << "an officer the figures do not know";
    // The returned slot is just the free one that was found, so callers must still check GetFigure
    // for null. Slot 0 stays empty, which the first crew call below relies on.
    EXPECT_EQ(manager_->GetFigure(0), nullptr);
    EXPECT_EQ(CreateWarCrewFigure(0, 10, 38, 0), -1) << "no ship in slot 0";
    EXPECT_EQ(CreateWarCrewFigure(-1, 10, 38, 0), -1);
    while (manager_->FindFreeSlot() >= 0) ASSERT_NE(Make(0, manager_->FindFreeSlot()), nullptr);
    // The loop above has filled slots until FindFreeSlot went negative, so there is no slot number
    // left to return and both creations give -1.
    EXPECT_EQ(CreateWarSoldierFigure(at, 0.0f, kInfantryKind, 38, 38, 11, 0, 0), -1);
    EXPECT_EQ(CreateWarCampFlagFigure(at, 0.0f, 0, 0), -1);
}

TEST_F(WarFiguresTest, TheCrewRidesItsShipsAttachmentPoint) {
    // The ship gets heading 1 rather than 0, so that the crew's heading at the end can be told
    // from a default of zero.
    const int ship = CreateWarShipFigure({0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 22, 63, 0);
    const int crew = CreateWarCrewFigure(ship, 12, 38, 0);
    ASSERT_GE(crew, 0);
    CUnitDataBase* f = manager_->GetFigure(crew);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetStatusComponent()->figureKind, 13);
    // The crew is tied to the ship's model component itself, with 12 as the node on it, so the
    // link depends on the ship's figure staying alive.
    EXPECT_EQ(f->GetModelComponent()->parent, manager_->GetFigure(ship)->GetModelComponent());
    EXPECT_EQ(f->GetModelComponent()->parentNode, 12);
    EXPECT_FLOAT_EQ(f->GetPositionComponent()->angles.y, 1.0f) << "it starts as its ship stands";
}

TEST_F(WarFiguresTest, ASubUnitsAnimationStateIsTheActionItsFiguresPlay) {
    const vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
    SWarSubUnit s;
    // Two figure entries cover the two compound shapes: a ship with crew slots, and an officer
    // with a horse in secondFigure.
    SSubUnitFigure& ship = s.figures[0];
    ship.mainFigure = CreateWarShipFigure(at, 0.0f, 22, 63, 0);
    ship.crew[0] = CreateWarCrewFigure(ship.mainFigure, 10, 38, 0);
    ship.arrived = true;
    SSubUnitFigure& rider = s.figures[1];
    rider.secondFigure = CreateWarMountFigure(at, 0.0f, 0);
    rider.mainFigure = CreateWarOfficerFigure(at, 0.0f, 0);
    rider.arrived = true;
    const auto action = [this](int slot) { return manager_->GetFigure(slot)->GetActionComponent()->GetActionKind(); };
    // State 2 comes first so that the pass with 0 also shows the crew and the others leaving the
    // fighting action again.
    for (const int state : {2, 0}) {
        SCOPED_TRACE(state);
        // The first and third switches together give the selected and marked flags. The exact
        // comparison below also shows that the two false switches add nothing.
        SetSubUnitAnimState(s, state, true, false, true, false);
        EXPECT_EQ(action(ship.mainFigure), state);
        EXPECT_EQ(action(ship.crew[0]), state == 2 ? 2 : 0) << "the crew fights with its ship, else waits";
        EXPECT_EQ(action(rider.mainFigure), state);
        EXPECT_EQ(GetWarFigureStatusFlags(rider.mainFigure), kWarFigureSelected | kWarFigureMarked);
        EXPECT_EQ(GetWarFigureStatusFlags(rider.secondFigure), kWarFigureSelected | kWarFigureMarked) << "the horse too";
    }
    // With arrived cleared, the requested state 2 is overridden by action 1. The flags are
    // replaced and not added to: selected and marked from the loop are gone, and the last switch
    // leaves just the own-side flag.
    rider.arrived = false;
    SetSubUnitAnimState(s, 2, false, false, false, true);
    EXPECT_EQ(action(rider.mainFigure), 1) << "a figure on its way runs";
    EXPECT_EQ(GetWarFigureStatusFlags(rider.mainFigure), kWarFigureOwnSide);
}

TEST_F(WarFiguresTest, TheSubUnitAndTheReducedDetailEachHideAFigureOnTheirOwn) {
    const int slot = CreateWarSoldierFigure({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, kInfantryKind, 38, 38, 11, 0, 0);
    // This is a reference to the live component, so s.hidden shows the effect of each later call
    // without being fetched again.
    const CUnitMdStatusBase& s = *manager_->GetFigure(slot)->GetStatusComponent();
    EXPECT_EQ(s.hidden, 0);
    SetWarFigureReduced(slot, true);
    // Hiding and showing again would clear a single shared flag; with two separate reasons, the
    // reduced detail set before it survives the pair.
    SetWarFigureVisible(slot, false);
    SetWarFigureVisible(slot, true);
    EXPECT_NE(s.hidden, 0) << "shown by its sub-unit, still hidden by the reduced detail";
    // IsWarFigureVisible answers for the sub-unit's reason alone and can be true while s.hidden is
    // nonzero, so it does not tell whether the figure is drawn.
    EXPECT_TRUE(IsWarFigureVisible(slot));
    EXPECT_TRUE(IsWarFigureReduced(slot));
    SetWarFigureVisible(slot, false);
    SetWarFigureReduced(slot, false);
    EXPECT_NE(s.hidden, 0) << "the full detail again, but its sub-unit hides it";
    EXPECT_FALSE(IsWarFigureVisible(slot));
    SetWarFigureVisible(slot, true);
    EXPECT_EQ(s.hidden, 0);
    EXPECT_FALSE(IsWarFigureVisible(-1));
}

TEST_F(WarFiguresTest, AUnitsPieceShowsItsLeaderAndKeepsOneFaceSlotAsItsMarkerChanges) {
    const int piece = CreateWarUnitPiece({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0, 1);
    const CUnitMdStatusBase& s = *manager_->GetFigure(piece)->GetStatusComponent();
    EXPECT_EQ(s.GetPieceKey(), 0);
    ASSERT_GE(s.GetTextureSlot(), 0);
    // More leaders than there are face slots, one after the other.
    for (int leader = 1; leader <= 2 * kPieceSlots; ++leader) {
        // The marker runs 1, 2, 3, 0 and so on while the leader changes too. If a change kept the
        // old face slot as well as taking a new one, the kPieceSlots slots would run out about
        // halfway through the loop.
        SetWarUnitPieceMarker(piece, leader, leader % 4);
        ASSERT_GE(s.GetTextureSlot(), 0) << "leader " << leader;
    }
    EXPECT_EQ(s.GetPieceKey(), 2 * kPieceSlots);
    // The piece still holds one slot here. Without this release the last of the kPieceSlots
    // requests below would find none.
    ReleaseWarFigure(piece);
    // The keys 100 + other are all different, so no request can be met by sharing the slot of an
    // earlier one.
    for (int other = 0; other < kPieceSlots; ++other)
        EXPECT_GE(GetFlagTextureManager()->AcquirePiece(100 + other, 0, 0, 0), 0) << "every face slot free again";
}

}  // namespace
}  // namespace zorel::test
