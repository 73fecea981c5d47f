// The figure table: slots, the pool and the active list, deferred destruction, the creation
// operations' records, attached figures; and the figure kinds with their components.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "battle/figures/figure_math.h"
#include "data/butai.h"
#include "events/match/match_figures.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

// Checks the figure table through the fixture's manager_ and the figures:: operations, with no
// view or model resources set up here. Creating a figure fills a slot and adds it to the active
// list; destroying it frees the slot at once or, while deferral is on, when the next figure frame
// begins. The creation operations write model, texture, weapon and action into the figure's
// components, which the tests read back by slot. Tests address slots by number and count on a
// table that starts empty, since an occupied slot is refused.
class FigureTableTest : public FigureFixture {};

TEST_F(FigureTableTest, FreeSlotsAreTheLowestEmptyOnesAndNoneWhenTheTableIsFull) {
    EXPECT_EQ(manager_->FindFreeSlot(), 0);
    for (int i = 0; i < figures::kFigureSlots; ++i) ASSERT_NE(Make(0, i), nullptr) << i;
    EXPECT_EQ(manager_->FindFreeSlot(), -1);
    // An operation that picks its own slot reports a full table as -1, not as a null figure.
    EXPECT_EQ(figures::CreateTownsfolkFigure({0, 0, 0, 1}, 3, 0.0f), -1);
    manager_->DestroyFigureAt(7);
    EXPECT_EQ(manager_->FindFreeSlot(), 7);
    EXPECT_EQ(manager_->FigureCount(), figures::kFigureSlots - 1);
    EXPECT_NE(Make(0, 7), nullptr) << "the freed storage serves the next figure";
    EXPECT_EQ(manager_->FindFreeSlot(), -1);
    // Slots freed out of order: always the lowest empty one, however the search was left.
    manager_->DestroyFigureAt(900);
    EXPECT_EQ(manager_->FindFreeSlot(), 900);
    manager_->DestroyFigureAt(40);
    // The last search ended at 900, so freeing a lower slot has to bring it back down; a search
    // that only went upward from there would miss 40.
    EXPECT_EQ(manager_->FindFreeSlot(), 40);
    ASSERT_NE(Make(0, 40), nullptr);
    EXPECT_EQ(manager_->FindFreeSlot(), 900);
    manager_->DestroyFigureAt(2);
    manager_->DestroyFigureAt(3);
    // 3 was freed last, yet 2 is found: the order of freeing does not count.
    EXPECT_EQ(manager_->FindFreeSlot(), 2);
    ASSERT_NE(Make(0, 2), nullptr);
    EXPECT_EQ(manager_->FindFreeSlot(), 3);
}

TEST_F(FigureTableTest, AnOccupiedSlotIsRefusedAndLeavesNoGhostInTheActiveList) {
    CUnitDataBase* first = Make(0, 5);
    ASSERT_NE(first, nullptr);
    // A refused figure must not reach the active list, or slot 5 would be updated twice a frame;
    // the count of 1 below rules that out.
    EXPECT_EQ(manager_->AllocFigure(0, 5), nullptr);
    EXPECT_EQ(manager_->GetFigure(5), first);
    EXPECT_EQ(manager_->FigureCount(), 1);
    // This call and the next go just past the end in one argument each: 13 is the highest kind,
    // and slots run to kFigureSlots - 1.
    EXPECT_EQ(manager_->AllocFigure(14, 6), nullptr);
    EXPECT_EQ(manager_->AllocFigure(0, figures::kFigureSlots), nullptr);
    EXPECT_EQ(manager_->FigureCount(), 1);
}

TEST_F(FigureTableTest, AFigureDestroyedWhileDeferringKeepsItsSlotUntilTheSweep) {
    ASSERT_NE(Make(0, 0), nullptr);
    ASSERT_NE(Make(0, 1), nullptr);
    ASSERT_NE(Make(0, 2), nullptr);
    manager_->SetDefer(true);
    manager_->DestroyFigureAt(1);
    EXPECT_NE(manager_->GetFigure(1), nullptr);
    // Slot 1 is marked but still taken, so a figure created during the frame gets slot 3 and
    // cannot land on one that is waiting for the sweep.
    EXPECT_EQ(manager_->FindFreeSlot(), 3);
    EXPECT_EQ(manager_->FigureCount(), 3) << "a marked figure is still updated this frame";
    manager_->EndFigureFrame();
    // The sweep happens here, at the start of a frame; EndFigureFrame alone leaves the marked
    // figure in its slot.
    manager_->BeginFigureFrame();
    EXPECT_EQ(manager_->GetFigure(1), nullptr);
    EXPECT_EQ(manager_->FindFreeSlot(), 1);
    manager_->EndFigureFrame();
    // The others keep their creation order.
    const figures::CFigureList& list = manager_->ActiveList();
    ASSERT_EQ(list.CountLeading(), 2);
    // Slots 0 and 2 now stand side by side: the list has closed up over the removed middle entry.
    EXPECT_EQ(list.At(0)->GetStatusComponent()->figureIndex, 0);
    EXPECT_EQ(list.At(1)->GetStatusComponent()->figureIndex, 2);
}

TEST_F(FigureTableTest, TheCreationOperationsFillTheirRecords) {
    // Rows 3 to 5 carry the troop kind that picks the model and weapon of a map unit; row 6
    // carries the ship kind.
    world_.Game().butais[3].heikaId = kBowKind;
    world_.Game().butais[4].heikaId = kCavalryKind;
    world_.Game().butais[5].heikaId = kInfantryKind;
    world_.Game().butais[6].kindId3 = 24;
    const vhgl::S_VECTOR4 at{10, 0, 20, 1};
    struct Case {
        const char* name;
        int slot;
        int model, texture, weapon, paramIndex, action, kind;
    };
    std::vector<Case> cases;
    const auto add = [&](const char* name, int slot) {
        // A failed creation still adds a row, of zeros, so the later rows stay lined up with want
        // and only this one fails.
        if (slot < 0) {
            cases.push_back({name, slot, 0, 0, 0, 0, 0, 0});
            return;
        }
        CUnitMdStatusBase* s = Status(slot);
        // A fatal assertion leaves only this lambda, not the test. The row is then missing, and
        // the size check below reports it.
        ASSERT_NE(s, nullptr) << name;
        cases.push_back({name, slot, s->modelId, s->textureId, s->weaponId, s->paramIndex,
                         manager_->GetFigure(slot)->GetActionComponent()->GetActionKind(), s->figureKind});
    };
    EXPECT_EQ(figures::CreateOfficerFigure(100, 1300, 0, at, 0.0f), nullptr);
    EXPECT_EQ(manager_->GetFigure(100), nullptr);
    // The operations that take no slot return the lowest free one, so these calls fill 0 to 10 in
    // turn. Moving a call changes the slots wanted below.
    add("map officer 1300", figures::CreateMapOfficerFigure(at, 1300, 0.0f));
    add("townsfolk 21", figures::CreateTownsfolkFigure(at, 21, 0.0f));
    add("townsfolk 23", figures::CreateTownsfolkFigure(at, 23, 0.0f));
    add("townsfolk 4", figures::CreateTownsfolkFigure(at, 4, 0.0f));
    add("bow unit", figures::CreateMapUnitFigure(at, 3, 0.0f));
    add("cavalry unit", figures::CreateMapUnitFigure(at, 4, 0.0f));
    add("infantry unit", figures::CreateMapUnitFigure(at, 5, 0.0f));
    add("unit 1000", figures::CreateMapUnitFigure(at, 1000, 0.0f));
    add("army ship", figures::CreateMapArmyShipFigure(at, 6, 0.0f));
    add("plain ship", figures::CreateShipFigure(at, 22, 0.0f));
    add("map horse", figures::CreateMapHorseFigure(at, 10, 0.0f));
    // Index 1000 is refused for a ship, while CreateMapUnitFigure falls back to model 38 with
    // weapon 14 for the same index. The refusal uses up no slot.
    EXPECT_EQ(figures::CreateMapArmyShipFigure(at, 1000, 0.0f), -1);
    ASSERT_NE(figures::CreateHorseFigure(200, 7, at, 0.0f), nullptr);
    add("horse", 200);
    ASSERT_NE(figures::CreateLargeFlagFigure(201, at, 0.0f), nullptr);
    add("large flag", 201);
    // Rows follow the order of the add calls. A ship's model is its kind plus 41: 24 gives 65 and
    // 22 gives 63. The horse is the one row whose texture, 86, differs from its model, 40.
    const Case want[] = {
        {"map officer 1300", 0, 25, 25, 0, 12, 5, 11},  {"townsfolk 21", 1, 40, 40, 14, 16, 5, 10},
        {"townsfolk 23", 2, 68, 68, 14, 16, 5, 10},     {"townsfolk 4", 3, 71, 71, 14, 16, 5, 10},
        {"bow unit", 4, 38, 38, 13, 11, -1, 10},        {"cavalry unit", 5, 39, 39, 11, 11, -1, 10},
        {"infantry unit", 6, 38, 38, 11, 11, -1, 10},   {"unit 1000", 7, 38, 38, 14, 11, -1, 10},
        {"army ship", 8, 65, 65, 14, 15, -1, 10},       {"plain ship", 9, 63, 63, 14, 14, -1, 10},
        {"map horse", 10, 40, 40, 14, 10, -1, 10},      {"horse", 200, 40, 86, 14, 2, -1, 3},
        {"large flag", 201, 53, 53, 14, 7, 4, 7},
    };
    // This has to be fatal: the loop runs to cases.size() and would read past the end of want if
    // there were a row too many.
    ASSERT_EQ(cases.size(), std::size(want));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(cases[i].slot, want[i].slot);
        EXPECT_EQ(cases[i].model, want[i].model);
        EXPECT_EQ(cases[i].texture, want[i].texture);
        EXPECT_EQ(cases[i].weapon, want[i].weapon);
        EXPECT_EQ(cases[i].paramIndex, want[i].paramIndex);
        EXPECT_EQ(cases[i].action, want[i].action);
        EXPECT_EQ(cases[i].kind, want[i].kind);
    }
}

TEST_F(FigureTableTest, OfficerAndTroopQueries) {
    // Class 2 takes both 635 and 8. One less in either argument, 634 or 7, gives 1, and 2 as the
    // second argument gives 0.
    EXPECT_EQ(figures::WeaponClassOf(635, 8), 2);
    EXPECT_EQ(figures::WeaponClassOf(634, 8), 1);
    EXPECT_EQ(figures::WeaponClassOf(635, 2), 0);
    EXPECT_EQ(figures::WeaponClassOf(635, 7), 1);
    // The sets do not rise with the build: 6, 7 and 8 give 1, 0 and 2, so a single threshold
    // cannot replace the mapping.
    const int builds[][2] = {{7, 0}, {4, 1}, {6, 1}, {3, 2}, {8, 2}};
    for (const auto& b : builds) EXPECT_EQ(figures::MotionSetOfBuild(b[0]), b[1]) << b[0];
    EXPECT_EQ(figures::GetOfficerMotionSet(1300), 2);
    EXPECT_EQ(figures::GetOfficerHorseTexture(1300), 86);
    // Kinds 22, 23 and 25 give the kind plus 41. 26, just past them, and -1 both fall back to
    // model 38.
    const int troops[][2] = {{kInfantryKind, 38}, {kCavalryKind, 39}, {kBowKind, 38}, {22, 63}, {23, 64},
                             {25, 66},            {26, 38},           {-1, 38}};
    for (const auto& t : troops) EXPECT_EQ(figures::GetTroopFigureModel(t[0]), t[1]) << t[0];
}

TEST_F(FigureTableTest, AShipCrewFollowsItsShipsNodeFacingBack) {
    ASSERT_NE(Make(0, 0, -1, 64), nullptr);
    ASSERT_NE(Make(13, 1), nullptr);
    // Figure 1 hangs on node 2 of figure 0, so the node array below needs three matrices.
    figures::AttachFigure(0, 1, 2);
    CUnitMdModelBase* ship = manager_->GetFigure(0)->GetModelComponent();
    // Without a body, and while the nodes are not ready, the crew is hidden.
    manager_->FollowAttachedNodes();
    EXPECT_EQ(Status(1)->hidden, 1);
    std::vector<vhgl::S_MATRIX> nodes(3);
    nodes[2] = AnglesToMatrix({0.0f, 0.5f, 0.0f, 0.0f}, {300.0f, 40.0f, -70.0f, 1.0f});
    ship->modelFlags |= kModelHasBody;
    ship->nodeMatrices = nodes.data();
    ship->nodeCount = 3;
    manager_->FollowAttachedNodes();
    EXPECT_EQ(Status(1)->hidden, 1);
    // Both flags are needed: with the body flag and the array in place but this one clear, the
    // crew stays hidden.
    ship->modelFlags |= kModelNodesValid;
    manager_->FollowAttachedNodes();
    EXPECT_EQ(Status(1)->hidden, 0);
    const CUnitMdPositionBase* crew = manager_->GetFigure(1)->GetPositionComponent();
    EXPECT_FLOAT_EQ(crew->position.x, 300.0f);
    EXPECT_FLOAT_EQ(crew->position.z, -70.0f);
    // The node's turn plus half a turn, 0.5 + 3.1416 = 3.6416, not wrapped back below pi.
    EXPECT_NEAR(crew->angles.y, 0.5f + std::numbers::pi_v<float>, 1e-5f);
    // Following the node moves only the position; the previous one keeps the x of 100 that Make
    // gave.
    EXPECT_FLOAT_EQ(crew->previousPosition.x, 100.0f);
    figures::DetachFigure(1);
    EXPECT_EQ(manager_->GetFigure(1)->GetModelComponent()->parent, nullptr);
}

// A figure hung on the duel animal (model 378) joins its collision scene and leaves it when it is
// taken off; hung on any other model it never joins. The wind is the figure's own.
TEST_F(FigureTableTest, ARiderOfTheDuelAnimalJoinsItsSceneUntilHeIsTakenOff) {
    // 377 sits right beside 378, so the check catches a comparison by range where the exact model
    // is meant.
    const struct {
        int model;
        bool joins;
    } cases[] = {{378, true}, {40, false}, {377, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ASSERT_NE(Make(12, 0, -1, c.model), nullptr);
        ASSERT_NE(Make(12, 1, -1, 0), nullptr);
        CUnitMdModelBase* rider = manager_->GetFigure(1)->GetModelComponent();
        // Figure 0 has the model under test and figure 1 has model 0 in each case, so it is the
        // parent's model that decides.
        figures::AttachFigure(0, 1, 13);
        EXPECT_EQ(rider->IsInScene(), c.joins);
        figures::DetachFigure(1);
        EXPECT_FALSE(rider->IsInScene());
        EXPECT_EQ(rider->parent, nullptr);
        // Set after the detach: the wind needs no parent.
        figures::SetFigureWind(1, {5.0f, 0.0f, -2.0f, 1.0f});
        EXPECT_EQ(rider->wind.x, 5.0f);
        EXPECT_EQ(rider->wind.z, -2.0f);
        // Both slots have to be emptied, or the next case's Make would be refused and return null.
        manager_->DestroyFigureAt(0);
        manager_->DestroyFigureAt(1);
    }
}

TEST_F(FigureTableTest, ThePickCylinderStandsOnTheFigure) {
    ASSERT_NE(Make(0, 0), nullptr);  // at (100, 0, 200)
    vhgl::S_VECTOR4 hit{};
    EXPECT_TRUE(figures::HitTestFigure(0, &hit, {100, 300, -2000, 1}, {0, 0, 1, 0}));
    // The ray runs along +z through the axis and enters on the near side, so the hit is the axis z
    // of 200 less the radius of 450, or -250.
    EXPECT_NEAR(hit.z, 200.0f - 450.0f, 0.01f);
    EXPECT_FALSE(figures::HitTestFigure(0, &hit, {100, 800, -2000, 1}, {0, 0, 1, 0})) << "above its height";
    // x = 600 is 500 away from the axis at 100, beyond the radius of 450.
    EXPECT_FALSE(figures::HitTestFigure(0, &hit, {600, 300, -2000, 1}, {0, 0, 1, 0})) << "beside it";
    EXPECT_TRUE(figures::HitTestFigure(0, &hit, {100, 5000, 200, 1}, {0, -1, 0, 0})) << "through its top";
    // Coming straight down, the ray meets the top, so this is the cylinder's height; the ray at
    // 800 passed over it and the one at 300 did not.
    EXPECT_FLOAT_EQ(hit.y, 720.0f);
    // The ray is the one that hit slot 0; slot 1 is empty, which counts as a miss.
    EXPECT_FALSE(figures::HitTestFigure(1, &hit, {100, 300, -2000, 1}, {0, 0, 1, 0}));
}

class FigureKindsTest : public FigureFixture {};

TEST_F(FigureKindsTest, EveryKindNamesAClassForEachComponent) {
    for (int kind = 0; kind < kFigureKindCount; ++kind)
        for (int c = 0; c < kFigureComponentCount; ++c)
            EXPECT_NE(kFigureKindComponents[static_cast<std::size_t>(kind)][static_cast<std::size_t>(c)], EFigureComponentClass::None)
                << kind << " " << c;
    // The getters reach the components in their order, each of the table's class.
    EXPECT_EQ(kFigureKindComponents[13][1], EFigureComponentClass::PositionCrew);
    // Together these four checks fix the column order: states, position, action, model.
    EXPECT_EQ(kFigureKindComponents[12][0], EFigureComponentClass::IkkiuchiStates);
    EXPECT_EQ(kFigureKindComponents[3][3], EFigureComponentClass::ModelHorse);
    EXPECT_EQ(kFigureKindComponents[9][2], EFigureComponentClass::KomaAction);
}

TEST_F(FigureKindsTest, AFigureStartsWhereItStandsAndEndsWithNoKindOrSlot) {
    CUnitDataBase* f = Make(2, 9);
    ASSERT_NE(f, nullptr);
    CUnitMdPositionBase* p = f->GetPositionComponent();
    // Creation sets both positions alike, so a new figure shows no movement before its first pose.
    EXPECT_FLOAT_EQ(p->previousPosition.x, p->position.x);
    EXPECT_FLOAT_EQ(p->previousPosition.z, p->position.z);
    f->SetPose({5, 0, 6, 1}, {0, 1, 0, 0});
    EXPECT_FLOAT_EQ(p->previousPosition.x, 100.0f);
    EXPECT_FLOAT_EQ(p->position.x, 5.0f);
    EXPECT_EQ(f->GetStatusComponent()->owner, f);
    EXPECT_EQ(f->GetActionComponent()->status, f->GetStatusComponent());
    EXPECT_EQ(f->GetBillboardComponent()->position, p);
    f->deletionMark = 1;
    // The components are reset in place, not freed, which is why p can still be read below. The
    // mark is set by hand first so that its clearing can be seen.
    f->ResetComponents();
    EXPECT_EQ(f->GetStatusComponent()->figureKind, -1);
    EXPECT_EQ(f->GetStatusComponent()->figureIndex, -1);
    EXPECT_EQ(f->deletionMark, 0);
    EXPECT_FLOAT_EQ(p->position.x, 0.0f);
}

TEST_F(FigureKindsTest, OnlyTheDuelKindKeepsADuelColumn) {
    ASSERT_NE(figures::CreateOneOnOneFigure(0, 300, 380, {0, 0, 0, 1}, 0.0f, 1, 2), nullptr);
    // The last two arguments of the creation come back as the motion set, 1, and the duel column,
    // 2.
    EXPECT_EQ(Status(0)->GetDuelColumn(), 2);
    EXPECT_EQ(Status(0)->GetMotionSet(), 1);
    for (int kind : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
        SUnitFigureDesc desc;
        desc.kind = kind;
        // Slot 0 holds the duel figure, so the kinds go to slots 1 to 14 and none meets an
        // occupied slot.
        desc.slot = 1 + kind;
        // The same column the duel figure got is asked for here and still reads back as -1: the
        // kind decides, not the descriptor.
        desc.duelColumn = 2;
        ASSERT_NE(manager_->CreateFigure(desc), nullptr) << kind;
        EXPECT_EQ(Status(1 + kind)->GetDuelColumn(), -1) << kind;
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(FigureTableTest, ParameterClassesScaleEveryNodeOfTheirRow) {
    const float want[figures::kFigureParamClasses] = {0.5f, 1.0f, 0.6f, 100.0f, 0.0025f, 245.0f, 245.0f, 1.75f, 0.525f, 1.75f,
                                                      0.5f, 0.25f, 1.0f, 1.0f, 50.0f, 35.0f, 0.03125f, 0.09375f, 5.0f, 1.0f};
    for (int r = 0; r < figures::kFigureParamClasses; ++r) {
        EXPECT_FLOAT_EQ(figures::GetUnitModelParam(r), want[r]) << r;
        const figures::SFigureNodeParams& row = manager_->GetNodeParams(r);
        // Two nodes far apart stand for the row, since the class's value is repeated at each node.
        for (int n : {0, 79}) {
            EXPECT_FLOAT_EQ(row[static_cast<std::size_t>(n)][0], want[r]) << r;
            // Class 6 halves its third value, 245 to 122.5; class 5 has the same 245 and is not
            // halved.
            EXPECT_FLOAT_EQ(row[static_cast<std::size_t>(n)][2], r == 6 ? want[r] / 2.0f : want[r]) << r;
            EXPECT_FLOAT_EQ(row[static_cast<std::size_t>(n)][3], 1.0f) << r;
        }
    }
    // 20 is one past the last class and answers 0.
    EXPECT_FLOAT_EQ(figures::GetUnitModelParam(20), 0.0f);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// A match's figure stands at its local place about the arena's origin, turned by its angle; no
// figure, nothing.
TEST_F(FigureTableTest, AMatchFigureStandsAboutTheArenasOrigin) {
    ASSERT_NE(figures::CreateHorseFigure(200, 7, vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, 0.0f), nullptr);
    PlaceMatchFigure(200, {120.0f, 5.0f, -420.0f, 1.0f}, 1.5f);
    CUnitDataBase* figure = manager_->GetFigure(200);
    ASSERT_NE(figure, nullptr);
    const vhgl::S_VECTOR4& at = figure->GetPositionComponent()->position;
    // The arena's origin lies at 275000 on x and z: 275000 + 120 = 275120 and 275000 - 420 =
    // 274580. The height of 5 is not shifted.
    EXPECT_FLOAT_EQ(at.x, 275120.0f);
    EXPECT_FLOAT_EQ(at.y, 5.0f);
    EXPECT_FLOAT_EQ(at.z, 274580.0f);
    EXPECT_FLOAT_EQ(figure->GetPositionComponent()->angles.y, 1.5f);
    // With no figure to place, the call only has to return.
    PlaceMatchFigure(-1, {0.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
}

}  // namespace
}  // namespace zorel::test
