// The action component's motion choice per class, its motion switch and step; the motion
// component's play times; the status component's far decision and the budget of full models.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "battle/figures/figure_action.h"
#include "render/view_module.h"
#include "render/view_module_battle.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

// Checks the choice of motions as tables: one row per action, one column per figure. In the tables
// -7 means that the component chose nothing and left the index as it was.
class FigureActionTest : public FigureFixture {
protected:
    // The motion index the figure's action component chooses for the action kind.
    int MotionOf(CUnitDataBase* f, int action) {
        CUnitMdActionBase* a = f->GetActionComponent();
        // A component ignores an action it already has, and the same figures serve row after row,
        // so the kind is first set to one that no row uses. The -7 is no motion index and survives
        // only if nothing is chosen.
        a->actionKind = -100;
        a->motionIndex = -7;
        a->SetActionKind(action);
        return a->motionIndex;
    }
    // The wanted motions are matched to the figures by position and read without a bounds check,
    // so a row needs at least as many entries as there are figures.
    struct Row {
        int action;
        std::vector<int> want;  // one per figure of the table
    };
    void Check(const std::vector<CUnitDataBase*>& figuresOfTable, const std::vector<Row>& rows) {
        for (const Row& r : rows)
            for (std::size_t i = 0; i < figuresOfTable.size(); ++i)
                EXPECT_EQ(MotionOf(figuresOfTable[i], r.action), r.want[i]) << "action " << r.action << " figure " << i;
    }
};

TEST_F(FigureActionTest, TroopFiguresChooseByTroopTypeThenModel) {
    // The figures with troop -1 are judged by their model alone. The last one carries both a troop
    // kind and model 53 and shows which goes first: action 0 gives the cavalry's 6 and not the 0
    // of model 53, while action 4 gives 152 as for model 53.
    const std::vector<CUnitDataBase*> f = {Make(0, 0, kInfantryKind), Make(0, 1, kCavalryKind), Make(0, 2, kBowKind),
                                           Make(0, 3, -1, 63),        Make(0, 4, -1, 66),        Make(0, 5, -1, 39),
                                           Make(0, 6, -1, 53),        Make(0, 7, -1, 54),        Make(0, 8, kCavalryKind, 53)};
    Check(f, {{0, {0, 6, 12, 132, 147, 6, 0, 0, 6}},
              {1, {1, 7, 13, 133, 148, 7, 1, 1, 7}},
              {2, {2, 8, 14, 134, 149, 8, 2, 2, 8}},
              {3, {5, 11, 16, 136, 151, 11, 5, 5, 11}},
              {4, {-7, -7, -7, -7, -7, -7, 152, 153, 152}},
              {5, {154, 154, 154, 154, 154, 7, 154, 154, 154}},
              {9, {0, 0, 0, 0, 0, 0, 0, 0, 0}}});
}

TEST_F(FigureActionTest, OfficersChooseByWeaponGroupAndMotionSet) {
    std::vector<CUnitDataBase*> f;
    // Pairs of weapon and motion set. Weapons 0, 2 and 3 with sets 0, 1 and 2 start at 29, 23 and
    // 35, but weapons 5 and 9 with sets 1 and 2 start at 41 and 53, so neither number is enough
    // alone.
    const int weapons[][2] = {{0, 0}, {5, 1}, {9, 2}, {10, 0}, {2, 1}, {11, 0}, {3, 2}};
    for (int i = 0; i < 7; ++i) {
        CUnitDataBase* fig = Make(2, i);
        fig->GetStatusComponent()->weaponId = weapons[i][0];
        fig->GetStatusComponent()->motionSet = weapons[i][1];
        f.push_back(fig);
    }
    // Actions 0 to 3 lie 0, 2, 3 and 5 above the pair's first motion: {5, 1} gives 41, 43, 44 and
    // 46. Weapon 11 stays at 17 there, and 17 is also the answer for actions 4 and -2, whatever
    // the weapon.
    Check(f, {{0, {29, 41, 53, 83, 23, 17, 35}},
              {1, {31, 43, 55, 85, 25, 17, 37}},
              {2, {32, 44, 56, 86, 26, 17, 38}},
              {3, {34, 46, 58, 88, 28, 17, 40}},
              {5, {154, 154, 154, 154, 154, 154, 154}},
              {4, {17, 17, 17, 17, 17, 17, 17}},
              {-2, {17, 17, 17, 17, 17, 17, 17}}});
}

TEST_F(FigureActionTest, HorsesShipsAndMapUnitsChooseTheirOwn) {
    CUnitDataBase* horse = Make(3, 0);
    CUnitDataBase* shipOfficer = Make(4, 1, -1, 65);
    CUnitDataBase* shipOther = Make(4, 2, -1, 20);
    CUnitDataBase* mapCavalry = Make(10, 3, -1, 39);
    CUnitDataBase* mapHorse = Make(10, 4, -1, 40);
    CUnitDataBase* mapBoat = Make(10, 5, -1, 64);
    CUnitDataBase* mapOfficer = Make(11, 6, -1, 25);
    mapOfficer->GetStatusComponent()->weaponId = 4;
    mapOfficer->GetStatusComponent()->motionSet = 0;
    CUnitDataBase* mapBow = Make(10, 7, kBowKind, 38);
    // This figure and the next share model 70 and differ in the troop: 41 gives 154 for each
    // action, -1 leaves the index untouched.
    CUnitDataBase* mapFolk = Make(10, 8, 41, 70);
    CUnitDataBase* mapNone = Make(10, 9, -1, 70);
    // Action 5 repeats the row of action 1, and action 7 that of action 0. Action 3 has a motion
    // of its own for the horse, the ship officer and the map officer, while the other map figures
    // fall back to their motion for action 0.
    Check({horse, shipOfficer, shipOther, mapCavalry, mapHorse, mapBoat, mapOfficer, mapBow, mapFolk, mapNone},
          {{0, {89, 142, -7, 6, 89, 137, 47, 12, 154, -7}},
           {1, {91, 143, -7, 7, 91, 138, 49, 13, 154, -7}},
           {2, {93, 144, -7, 8, 93, 139, 50, 14, 154, -7}},
           {3, {95, 146, -7, 6, 89, 137, 52, 12, 154, -7}},
           {5, {91, 143, -7, 7, 91, 138, 49, 13, 154, -7}},
           {7, {89, 142, -7, 6, 89, 137, 47, 12, 154, -7}}});
}

TEST_F(FigureActionTest, SiegeWeaponsChooseByTroopKind) {
    std::vector<CUnitDataBase*> f;
    int slot = 0;
    // The model is 56 throughout, so only the troop can make a difference. Troops 19 to 21 have
    // separate motions for actions 0 and 1, and 26 to 28 share one for both. Troop 3 takes the
    // block from 114, whose first motion also serves action 4.
    for (int troop : {19, 20, 21, 26, 27, 28, 3}) f.push_back(Make(6, slot++, troop, 56));
    Check(f, {{0, {96, 108, 102, 120, 124, 128, 114}},
              {1, {97, 109, 103, 120, 124, 128, 115}},
              {2, {99, 111, 105, 121, 125, 129, 117}},
              {3, {101, 113, 107, 123, 127, 131, 119}},
              {4, {114, 114, 114, 114, 114, 114, 114}}});
}

TEST_F(FigureActionTest, DuelFiguresChooseByMotionSetAndColumn) {
    std::vector<CUnitDataBase*> f;
    int slot = 0;
    // The set runs outside and the column inside, so a figure's place in the rows below is set * 4
    // + column.
    for (int set = 0; set < 3; ++set)
        for (int column = 0; column < 4; ++column)
            f.push_back(figures::CreateOneOnOneFigure(slot++, 300, 380, {0, 0, 0, 1}, 0.0f, set, column));
    // Up to action 27, column 0 of set 0 plays 149 + action: 11 gives 160. Each further set adds
    // 17, so set 2 gives 194. Column 1 lies 51 higher, or 52 in set 2, because 245 is taken by one
    // special case, action 16 in set 1, column 2. From action 28 the base is 235 + action with 22
    // more per set, and set 2 has a second block for columns 1 to 3, which action 44 does not use.
    // Action 50 has no motion.
    Check(f, {{6, {155, 155, 155, 155, 155, 155, 155, 155, 155, 155, 155, 155}},
              {10, {159, 159, 159, 159, 159, 159, 159, 159, 159, 159, 159, 159}},
              {11, {160, 211, 211, 160, 177, 228, 228, 177, 194, 246, 246, 194}},
              {13, {162, 213, 213, 213, 179, 230, 230, 230, 196, 248, 248, 248}},
              {16, {165, 216, 216, 216, 182, 233, 245, 233, 199, 251, 251, 251}},
              {27, {176, 227, 227, 227, 193, 244, 244, 244, 210, 262, 262, 262}},
              {28, {263, 263, 263, 263, 285, 285, 285, 285, 307, 329, 329, 329}},
              {43, {278, 278, 278, 278, 300, 300, 300, 300, 322, 344, 344, 344}},
              {44, {279, 279, 279, 279, 301, 301, 301, 301, 323, 323, 323, 323}},
              {50, {-7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7, -7}}});
}

TEST_F(FigureActionTest, TheSameActionKeepsItsMotionAndABadIndexKeepsTheOldOne) {
    PutMotion(0, 40);
    PutMotion(5, 40);
    CUnitDataBase* f = Make(0, 3, kInfantryKind);
    CUnitMdActionBase* a = f->GetActionComponent();
    a->SetActionKind(0);
    manager_->BeginFigureFrame();
    manager_->AdvanceFigures(1.0f);
    manager_->EndFigureFrame();
    // Slot 3 starts its motion at 3 * 7 = 21 and has played a frame since, so the time is not 0
    // and a wrongful restart would show.
    const float time = a->GetTime();
    vhgl::CMotionData2* motion = a->motion;
    ASSERT_NE(motion, nullptr);
    a->SetActionKind(0);
    a->SelectMotion();
    EXPECT_EQ(a->motion, motion);
    EXPECT_FLOAT_EQ(a->GetTime(), time);
    // One index below the range, one past 344, the highest that the duel table expects, and one
    // inside it that is empty. SetMotionIndex() puts them in without an action, and SelectMotion()
    // has to turn them down and let the old motion go on.
    for (int bad : {-1, 345, 7}) {  // 7: a slot without a motion
        a->SetMotionIndex(bad);
        a->SelectMotion();
        EXPECT_EQ(a->motion, motion) << bad;
        EXPECT_FLOAT_EQ(a->GetTime(), time) << bad;
    }
}

TEST_F(FigureActionTest, AFigureStartsItsMotionByItsSlotAndTheDeadAtZero) {
    PutMotion(0, 40);
    PutMotion(5, 40);
    CUnitDataBase* waiting = Make(0, 9, kInfantryKind);
    CUnitDataBase* dead = Make(0, 10, kInfantryKind);
    waiting->GetActionComponent()->SetActionKind(0);
    dead->GetActionComponent()->SetActionKind(3);
    manager_->BeginFigureFrame();
    manager_->EndFigureFrame();
    // 63 % 40 = 23, which spreads the figures so that neighbours do not move in step. The dead
    // figure in slot 10 would get 70 % 40 = 30 by the same rule, but a death must be seen from its
    // beginning.
    EXPECT_FLOAT_EQ(waiting->GetActionComponent()->GetTime(), static_cast<float>((9 * 7) % 40));
    EXPECT_FLOAT_EQ(waiting->GetMotionComponent()->GetTime(), 23.0f);
    EXPECT_FLOAT_EQ(dead->GetActionComponent()->GetTime(), 0.0f);
}

TEST_F(FigureActionTest, MotionsLoopButTheDeadHoldTheirLastFrame) {
    PutMotion(0, 2, 60.0f);  // 2 frames at 60/s: a length of 0.999285
    PutMotion(5, 2, 60.0f);
    CUnitDataBase* waiting = Make(0, 0, kInfantryKind);
    CUnitDataBase* dead = Make(0, 1, kInfantryKind);
    waiting->GetActionComponent()->SetActionKind(0);
    dead->GetActionComponent()->SetActionKind(3);
    for (int frame = 0; frame < 3; ++frame) {
        manager_->BeginFigureFrame();
        manager_->AdvanceFigures(1.0f);
        manager_->EndFigureFrame();
    }
    // A step stops at the motion's length, and the restart waits for the next frame's choice.
    // After the third frame the looping figure therefore stands at its end and not at 0.
    EXPECT_NEAR(waiting->GetActionComponent()->GetTime(), 0.999285f, 1e-5f);
    EXPECT_FLOAT_EQ(dead->GetBillboardComponent()->GetTime(), 3.0f);
    // The next frame's choice starts the ended motion again; the dead keep their last frame.
    manager_->BeginFigureFrame();
    manager_->EndFigureFrame();
    EXPECT_FLOAT_EQ(waiting->GetActionComponent()->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(waiting->GetMotionComponent()->GetTime(), 0.0f);
    EXPECT_NEAR(dead->GetActionComponent()->GetTime(), 0.999285f, 1e-5f);
    EXPECT_NEAR(dead->GetMotionComponent()->GetTime(), 0.999285f, 1e-5f);
}

TEST_F(FigureActionTest, SpeedScalesTheMotionButNotTheBillboardClock) {
    PutMotion(0, 600);
    CUnitDataBase* f = Make(0, 0, kInfantryKind);
    f->GetActionComponent()->SetActionKind(0);
    manager_->BeginFigureFrame();
    manager_->AdvanceFigures(4.0f);
    manager_->EndFigureFrame();
    // Three clocks with different rules: the motion and the action's billboard time follow the
    // speed of 4, the billboard component counts 1 per frame. In one-on-one mode the motion also
    // gains just 1, hence 4 + 1 = 5 below. The 600 frames keep the end of the motion out of reach.
    EXPECT_FLOAT_EQ(f->GetActionComponent()->GetTime(), 4.0f);
    EXPECT_FLOAT_EQ(f->GetBillboardComponent()->GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(f->GetActionComponent()->GetBillboardTime(), 4.0f);
    manager_->SetOneOnOne(true);
    manager_->BeginFigureFrame();
    manager_->AdvanceFigures(4.0f);
    manager_->EndFigureFrame();
    EXPECT_FLOAT_EQ(f->GetActionComponent()->GetTime(), 5.0f) << "one-on-one figures play at speed 1";
}

TEST_F(FigureActionTest, APieceFadesAFifteenthAFrameOutsideThePieceView) {
    PutMotion(0, 40);
    ASSERT_NE(figures::CreateKomaFigure(0, {0, 0, 0, 1}, 0.0f), nullptr);
    CUnitDataBase* piece = manager_->GetFigure(0);
    CUnitMdActionBase* a = piece->GetActionComponent();
    // Without a camera module there is no piece view.
    ASSERT_EQ(GetCurrentViewModule(), nullptr);
    int hiddenAt = -1;
    // Each SelectMotion() is one step of the fade, so no manager frame is needed. Fifteen steps of
    // 1/15 take the alpha from 1 to 0, and the piece is hidden only on reaching it; the limit of
    // 20 ends the loop if that fails.
    for (int frame = 1; frame <= 20 && hiddenAt < 0; ++frame) {
        a->SelectMotion();
        if (Status(0)->hidden != 0) hiddenAt = frame;
    }
    EXPECT_EQ(hiddenAt, 15);
    EXPECT_FLOAT_EQ(a->GetTint()->w, 0.0f);
    // The battle camera shows the pieces at its two farthest levels, held, and not on the way.
    CreateViewModule(kViewModuleBattle);
    auto* camera = static_cast<CViewModuleBattle*>(GetCurrentViewModule());
    ASSERT_NE(camera, nullptr);
    const struct {
        int state;
        bool pieces;
    } states[] = {{kBattleLevel2, false}, {kBattleLevel2To3, false}, {kBattleLevel3, true},
                  {kBattleLevel3To4, false}, {kBattleLevel4, true}, {kBattleLevel0, false}};
    for (const auto& c : states) {
        camera->state = c.state;
        EXPECT_EQ(IsPieceView(), c.pieces) << "state " << c.state;
    }
    camera->state = kBattleLevel3;
    a->SelectMotion();
    // Coming back, the piece is shown at once with the first step's alpha of 1/15. Waiting for the
    // full alpha would lose the fade-in.
    EXPECT_EQ(Status(0)->hidden, 0);
    EXPECT_NEAR(a->GetTint()->w, 1.0f / 15.0f, 1e-6f);
    // With the step above this makes 21 fifteenths, so the alpha has to be capped at 1.
    for (int frame = 0; frame < 20; ++frame) a->SelectMotion();
    EXPECT_FLOAT_EQ(a->GetTint()->w, 1.0f);
    DestroyViewModule();
}

class FigureMotionTest : public FigureFixture {};

TEST_F(FigureMotionTest, PlayTimesStopAtTheMotionsLength) {
    PutMotion(0, 30, 30.0f);
    // The component is given the address of this pointer and keeps it as its handle, as the check
    // on the copy shows. The local must therefore outlive both components.
    vhgl::CMotionData2* motion = GetFigureResourceSet()->GetMotion(0);
    EXPECT_NEAR(FigureMotionLength(motion), 58.999285f, 1e-4f);
    CUnitMdMotion m;
    m.Reset();
    m.SetMotion(&motion, 0.0f, 100.0f);
    EXPECT_NEAR(m.GetEndTime(), 58.999285f, 1e-4f);
    m.SetMotion(&motion, 0.0f, 20.0f);
    EXPECT_FLOAT_EQ(m.GetEndTime(), 20.0f);
    // 19 is short of the end at 20; 5 more would be 24, so the time is cut to 20 and the call
    // reports the end.
    EXPECT_FALSE(m.Advance(19.0f));
    EXPECT_TRUE(m.Advance(5.0f));
    EXPECT_FLOAT_EQ(m.GetTime(), 20.0f);
    // Wrapping drops whole lengths, so 2.5 lengths leave half of one. Without it, 80 is cut to the
    // length.
    m.SetMotionWrapped(&motion, 2.5f * FigureMotionLength(motion), true);
    EXPECT_NEAR(m.GetTime(), 0.5f * FigureMotionLength(motion), 1e-3f);
    m.SetMotionWrapped(&motion, 80.0f, false);
    EXPECT_NEAR(m.GetTime(), 58.999285f, 1e-4f);
    CUnitMdMotion copy;
    m.CopyTo(copy);
    EXPECT_EQ(copy.GetHandle(), &motion);
    EXPECT_FLOAT_EQ(copy.GetTime(), m.GetTime());
}

TEST_F(FigureMotionTest, ARateThatIsNoNumberGivesAMotionOfNoLength) {
    struct Case {
        float rate;
        float length;
    };
    // The last two rates slip past a plain test for zero or less: NaN makes such comparisons
    // false, and the smallest positive float passes but makes the division overflow to infinity.
    const Case cases[] = {{30.0f, 58.999285f},
                          {0.0f, 0.0f},
                          {-30.0f, 0.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                          {std::numeric_limits<float>::denorm_min(), 0.0f}};
    for (const Case& c : cases) {
        PutMotion(0, 30, c.rate);
        EXPECT_NEAR(FigureMotionLength(GetFigureResourceSet()->GetMotion(0)), c.length, 1e-4f) << "rate " << c.rate;
    }
}

TEST_F(FigureMotionTest, NearAndFarByKindDistanceAndBudget) {
    struct Case {
        const char* name;
        int kind, troop, model;
        float distance;
        int distanceByte;
        bool outside;
        int far;
        int budgetAfter;  // from 800
    };
    // Distance and byte are separate limits: cavalry at 5000 is far although its byte of 50 is
    // below 64. A near soldier costs one of the 800. Officers, flags and the map horse stay near
    // at any distance shown and cost nothing, so their budget remains at 800.
    const Case cases[] = {
        {"infantry at 4000, byte 50", 0, kInfantryKind, 38, 4000, 50, false, 1, 800},
        {"cavalry at 4000, byte 50", 0, kCavalryKind, 39, 4000, 50, false, 0, 799},
        {"cavalry at 5000", 0, kCavalryKind, 39, 5000, 50, false, 1, 800},
        // The far-detail byte: 48 for most soldiers, 64 for cavalry.
        {"infantry at byte 47", 0, kInfantryKind, 38, 1000, 47, false, 0, 799},
        {"infantry at byte 48", 0, kInfantryKind, 38, 1000, 48, false, 1, 800},
        {"cavalry at byte 63", 0, kCavalryKind, 39, 1000, 63, false, 0, 799},
        {"cavalry at byte 64", 0, kCavalryKind, 39, 1000, 64, false, 1, 800},
        {"map cavalry at byte 63", 10, kCavalryKind, 39, 1000, 63, false, 0, 799},
        {"map cavalry at byte 64", 10, kCavalryKind, 39, 1000, 64, false, 1, 800},
        {"crowd cavalry at byte 64 stays near", 5, kCavalryKind, 39, 1000, 64, false, 0, 799},
        {"crowd near", 5, kInfantryKind, 38, 100, 200, false, 0, 799},
        {"map horse far away", 10, -1, 40, 90000, 200, false, 0, 800},
        {"map soldier outside the view", 10, kInfantryKind, 38, 1000, 10, true, 0, 799},
        {"map soldier at 40000", 10, kInfantryKind, 38, 40000, 10, false, 1, 800},
        {"officer", 2, -1, 25, 90000, 255, true, 0, 800},
        {"crew", 13, -1, 70, 10, 0, false, 1, 800},
        {"flag", 7, -1, 53, 90000, 255, false, 0, 800},
        {"soldier outside the view", 0, kInfantryKind, 38, 100, 0, true, 1, 800},
    };
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUnitDataBase* f = Make(c.kind, slot++, c.troop, c.model);
        ASSERT_NE(f, nullptr);
        CUnitMdStatusBase* s = f->GetStatusComponent();
        s->cullFlags = c.outside ? kFigureCullOutside : 0;
        // The budget is passed by reference and changed, so each case starts from a full one.
        int budget = kFigureModelBudget;
        s->DecideFar(c.distance, c.distanceByte, budget);
        EXPECT_EQ(s->far, c.far);
        EXPECT_EQ(budget, c.budgetAfter);
    }
}

TEST_F(FigureMotionTest, TheEightHundredAndFirstNearFigureIsABillboard) {
    int budget = kFigureModelBudget;
    std::vector<int> far;
    for (int i = 0; i < 801; ++i) far.push_back(AdjustFigureBudget(false, budget) ? 1 : 0);
    // Index 799 is the 800th figure and takes the last place; index 800 asks to be near as well
    // and is turned into a far one.
    EXPECT_EQ(far[799], 0);
    EXPECT_EQ(far[800], 1);
    EXPECT_TRUE(AdjustFigureBudget(true, budget));
    EXPECT_FALSE(AdjustFigureBudget(false, budget)) << "a far figure gave one back";
    int full = kFigureModelBudget;
    // Far figures may come before any near one has taken a place. Without the cap they would push
    // the budget above 800 and let too many full models through later.
    EXPECT_TRUE(AdjustFigureBudget(true, full));
    EXPECT_EQ(full, kFigureModelBudget) << "never beyond 800";
}

}  // namespace
}  // namespace zorel::test
