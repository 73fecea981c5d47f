// The figures' body objects and their drawing: the pool a figure drawn as a model takes its body
// from and gives it back to, the weapon's object, the crowds' shared bodies, and the late update
// that lists the figures drawn as models into the solid and fading coordinators.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "battle/figures/figure_draw.h"
#include "battle/figures/figure_model.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_system.h"
#include "battle/war_figures.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

// Adds the model drawing system and a fixed camera to the shared figure world. No picture is
// drawn: the tests read the pool's count of objects in use and the lengths of the section's lists.
class FigureDrawTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        CreateUnitModelSystem();
        // The archive has to be open before the resources load, since the load reads the shader
        // pack from it. Its items are no real libraries, so no graphics device is needed.
        OpenShaderPackArchive();
        ASSERT_TRUE(LoadUnitModelResources());
        ASSERT_TRUE(SetupClothDrawBuffers());
        cloth_ = GetClothDrawSection();
        // A fatal failure here ends the set-up and skips the test body, so the tests use the
        // section without checking it again.
        ASSERT_NE(cloth_, nullptr);
        // The camera at the origin looks down -z.
        ResetMainView();
        GetMainView().SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f,
                                0.7f, 10.0f, 80000.0f, 1.5f, 1.0f);
    }
    void TearDown() override {
        // The drawing system comes down while the manager and the resource set, which the base
        // fixture destroys, still exist.
        TearDownUnitModelSystem();
        FigureFixture::TearDown();
    }
    // A figure of the kind close ahead, with the weapon.
    CUnitDataBase* Near(int slot, int kind = 0, int weapon = 14, float x = 0.0f) {
        // Every figure stands at z -500, in front of the camera, and x keeps several apart. The
        // manager owns the result. It can be null, so the tests that ask for rarer kinds check it
        // before use.
        SUnitFigureDesc desc;
        desc.kind = kind;
        desc.slot = slot;
        desc.modelId = 38;
        desc.textureId = 38;
        desc.weapon = weapon;
        desc.position = {x, 0.0f, -500.0f, 1.0f};
        return manager_->CreateFigure(desc);
    }
    // One frame in the order the lists need: the update first, then the lists built from its
    // result for the main view. A figure only has a body object after this, not on creation.
    void Frame() {
        UpdateUnitModels();
        BuildUnitModelDrawLists(GetMainView());
    }
    // Borrowed from the drawing system, so not released here.
    CClothDrawSection* cloth_ = nullptr;
};

TEST_F(FigureDrawTest, AFigureDrawnAsAModelTakesItsBodyAndWeaponAndGivesThemBackWhenFar) {
    CUnitDataBase* spear = Near(0, 0, 11);
    CUnitDataBase* bare = Near(1, 0, -1, 50.0f);
    Frame();
    CUnitMdModelBase* model = spear->GetModelComponent();
    ASSERT_TRUE(model->HasBodyObject());
    EXPECT_NE(model->GetBodyObject(), nullptr);
    ASSERT_NE(spear->GetStatusComponent()->weaponObject, nullptr) << "weapon 11 carries weapon 4's model";
    EXPECT_EQ(spear->GetStatusComponent()->weaponNode, 22);
    EXPECT_TRUE(bare->GetModelComponent()->HasBodyObject());
    EXPECT_EQ(bare->GetStatusComponent()->weaponObject, nullptr) << "weapon -1 has none";
    // Two bodies and one spear make three objects. The draw list below counts figures, not
    // objects, so it holds two.
    EXPECT_EQ(manager_->ObjectPool().InUse(), 3);
    EXPECT_EQ(manager_->ModelDrawList().CountLeading(), 2);
    // The objects stand in the pool's one block of 8000 slots from the game heap.
    ASSERT_TRUE(manager_->ObjectPool().HasBlock());
    // Which slot each body got is not assumed, so the distance is taken without its sign. It must
    // be a whole number of slots and shorter than the pool.
    const auto* first = reinterpret_cast<const std::uint8_t*>(model->GetBodyObject());
    const auto* other = reinterpret_cast<const std::uint8_t*>(bare->GetModelComponent()->GetBodyObject());
    EXPECT_EQ(std::abs(other - first) % static_cast<std::ptrdiff_t>(CUnitModelObjectPool::kSlotBytes), 0);
    EXPECT_LT(std::abs(other - first), static_cast<std::ptrdiff_t>(CUnitModelObjectPool::kSlotBytes) * kUnitModelObjectPoolSize);

    // Far away the figure is a billboard and its objects go back.
    spear->GetPositionComponent()->position = {0.0f, 0.0f, -20000.0f, 1.0f};
    Frame();
    EXPECT_FALSE(model->HasBodyObject());
    EXPECT_EQ(spear->GetStatusComponent()->weaponObject, nullptr);
    // The spearman returned two objects, his body and his spear, so 3 - 2 leaves the body of the
    // figure without a weapon.
    EXPECT_EQ(manager_->ObjectPool().InUse(), 1);
    EXPECT_EQ(manager_->ModelDrawList().CountLeading(), 1);
    // A destroyed figure gives back its own.
    figures::CUnitModelManager& manager = *manager_;
    // No frame runs after this: the pool and the draw list must both be right as soon as the call
    // returns.
    manager.DestroyFigure(bare);
    EXPECT_EQ(manager.ObjectPool().InUse(), 0);
    EXPECT_EQ(manager.ModelDrawList().CountLeading(), 0);
}

TEST_F(FigureDrawTest, AnEmptyObjectPoolLeavesTheFigureWithoutABodyAndUndrawn) {
    // The capacity is cut before the first frame because that is when the figure asks for its
    // body.
    manager_->ObjectPool().SetCapacity(0);
    CUnitDataBase* figure = Near(0);
    Frame();
    EXPECT_FALSE(figure->GetModelComponent()->HasBodyObject());
    EXPECT_EQ(manager_->ModelDrawList().CountLeading(), 0);
    EXPECT_EQ(cloth_->Solid().OpaqueCount(), 0u);
    // Once an object is free the figure takes it.
    manager_->ObjectPool().SetCapacity(1);
    // The same figure is used again without being created anew, which shows that a failed request
    // is repeated on a later frame.
    Frame();
    EXPECT_TRUE(figure->GetModelComponent()->HasBodyObject());
    EXPECT_EQ(cloth_->Solid().OpaqueCount(), 1u);
}

TEST_F(FigureDrawTest, FadingFiguresDrawWithTheFadingModelsAndAnAlmostInvisibleOneNotAtAll) {
    struct Case {
        float alpha;
        std::uint32_t solid;
        std::uint32_t fading;
    };
    // Only a full 1.0 is solid, and 0.99 already fades. The limit of visibility lies between 0.01,
    // not listed, and 0.02, still listed.
    const Case cases[] = {{1.0f, 1, 0}, {0.99f, 0, 1}, {0.5f, 0, 1}, {0.02f, 0, 1}, {0.01f, 0, 0}, {0.0f, 0, 0}};
    CUnitDataBase* figure = Near(0);
    for (const Case& c : cases) {
        figure->GetActionComponent()->SetAlpha(c.alpha);
        Frame();
        // A fading body may land in the opaque or the translucent list of the fading coordinator,
        // so the two are added together.
        const std::uint32_t fading = cloth_->Fading().OpaqueCount() + cloth_->Fading().TranslucentCount();
        EXPECT_EQ(cloth_->Solid().OpaqueCount(), c.solid) << c.alpha;
        EXPECT_EQ(fading, c.fading) << c.alpha;
    }
    // A map piece always fades.
    figure->GetActionComponent()->SetAlpha(1.0f);
    // The first figure is back at full alpha and so in the solid list, which leaves the piece as
    // the only entry the fading lists can hold.
    CUnitDataBase* piece = Near(1, 9, 14, 60.0f);
    ASSERT_NE(piece, nullptr);
    Frame();
    EXPECT_EQ(cloth_->Fading().OpaqueCount() + cloth_->Fading().TranslucentCount(), 1u);
}

TEST_F(FigureDrawTest, HiddenFiguresAndFiguresOfHiddenParentsAreNotListed) {
    CUnitDataBase* rider = Near(0);
    CUnitDataBase* mount = Near(1, 0, 14, 40.0f);
    Frame();
    EXPECT_EQ(cloth_->Solid().OpaqueCount(), 2u);
    rider->GetModelComponent()->SetParent(mount->GetModelComponent(), 3);
    // Only the mount gets the flag. The rider's own flags stay as they were, so he can drop out
    // only through his parent.
    mount->GetStatusComponent()->cullFlags |= kFigureCullHidden;
    // The lists are refilled by hand from the last frame's draw list, without another update, so
    // the flag and the parent reach the listing just as set above. Adding figures belongs between
    // the begin and the end call.
    cloth_->BeginLists();
    cloth_->AddFigureModels(manager_->ModelDrawList(), 0, false);
    cloth_->EndLists();
    EXPECT_EQ(cloth_->Solid().OpaqueCount(), 0u) << "the mount is hidden and the rider rides it";
    // The link is cut so that neither figure refers to the other when the manager is torn down.
    rider->GetModelComponent()->SetParent(nullptr, -1);
}

TEST_F(FigureDrawTest, InTheOneOnOneScenesOnlyTheDuelFiguresAreListed) {
    (void)Near(0);
    CUnitDataBase* duelist = Near(1, 12, 14, 40.0f);
    ASSERT_NE(duelist, nullptr);
    Frame();
    // Outside the mode both kinds are listed, so the drop to one below comes from the mode alone.
    EXPECT_EQ(cloth_->Solid().OpaqueCount(), 2u);
    SetUnitModelOneOnOneMode(true);
    Frame();
    // Fatal on purpose, since the next line reads the first entry of the run.
    ASSERT_EQ(cloth_->Solid().OpaqueCount(), 1u);
    EXPECT_EQ(cloth_->Solid().OpaqueRun()[0].node->primitive, duelist->GetModelComponent()->GetBodyObject());
    // The mode is set through a free function and not on the fixture, so the test puts it back
    // itself.
    SetUnitModelOneOnOneMode(false);
}

TEST_F(FigureDrawTest, TheFirstHighlightTakesARimColourOfTheBufferUntilItsTableIsFull) {
    CUnitDataBase* figure = Near(0);
    // Two highlights are requested at once. The lower index wins, so the colour read back must be
    // that of 2.
    figure->GetStatusComponent()->highlight[2] = 1;
    figure->GetStatusComponent()->highlight[3] = 1;
    Frame();
    CUnitMdModelBase* model = figure->GetModelComponent();
    const std::uint16_t slot = model->GetBodyObject()->rimSlots[0];
    ASSERT_EQ(slot, 0);
    const float* colour = cloth_->RimColour(0, slot);
    ASSERT_NE(colour, nullptr);
    EXPECT_FLOAT_EQ(colour[0], 1.0f) << "highlight 2 is red";
    EXPECT_NE(model->modelFlags & kModelRimHighlight, 0u);
    // A full table leaves the body without a rim but the request stands.
    for (int i = 0; i < kClothColourEntries; ++i) (void)cloth_->AddRimColour(0, {0, 0, 0, 1});
    // Called directly, while the table is still full. The slot tells whether a colour was found,
    // the flag whether a highlight is wanted, and only the slot is lost here.
    model->UpdateHighlight(*cloth_, 0);
    EXPECT_EQ(model->GetBodyObject()->rimSlots[0], kNoRimSlot);
    EXPECT_NE(model->modelFlags & kModelRimHighlight, 0u);
    figure->GetStatusComponent()->highlight.fill(0);
    model->UpdateHighlight(*cloth_, 0);
    EXPECT_EQ(model->modelFlags & kModelRimHighlight, 0u);
}

TEST_F(FigureDrawTest, CoordinatorsKeepTheirFlagsAndTheTurnAboutZMovesTheFirstTwoColumns) {
    EXPECT_TRUE(cloth_->Solid().alphaReference);
    EXPECT_TRUE(cloth_->Solid().keepCulling);
    EXPECT_FALSE(cloth_->Fading().alphaReference);
    EXPECT_FALSE(cloth_->Sprites(0).alphaReference);
    EXPECT_FALSE(cloth_->Sprites(1).alphaReference);
    EXPECT_EQ(cloth_->PassId(), kUnitPassNone);
    vhgl::S_MATRIX m{{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}};
    vhgl::S_MATRIX out{};
    // A quarter turn: in each row the new first value is minus the old second, and the new second
    // is the old first. Row 0 goes from 1, 2, 3, 4 to -2, 1, 3, 4. The turned columns are compared
    // with a tolerance because the float angle is not exactly a right angle.
    RotateMatrixZ(&out, m, 1.5707963f);
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(out.m[r][0], -m.m[r][1], 1e-5f) << r;
        EXPECT_NEAR(out.m[r][1], m.m[r][0], 1e-5f) << r;
        EXPECT_FLOAT_EQ(out.m[r][2], m.m[r][2]);
        EXPECT_FLOAT_EQ(out.m[r][3], m.m[r][3]);
    }
}

TEST_F(FigureDrawTest, TheBattlesFiguresAreTheManagersOwnAndGoBackToIt) {
    const vhgl::S_VECTOR4 at{0.0f, 0.0f, -500.0f, 1.0f};
    const vhgl::S_VECTOR4 rider{60.0f, 0.0f, -500.0f, 1.0f};
    // Of the values passed, 166 and 13 are read back below as the second model and the animation
    // set, and 1 as the side.
    const int soldier = CreateWarSoldierFigure(at, 0.5f, kBowKind, 38, 166, 13, 1, 0);
    const int mount = CreateWarMountFigure(rider, 0.0f, 0);
    const int officer = CreateWarOfficerFigure(rider, 0.0f, 0);
    // The horse comes first, the rider second. This makes the horse's model the parent of the
    // officer's.
    MountWarFigure(mount, officer);
    const int banner = CreateWarBannerFigure({-60.0f, 60.0f, -500.0f, 1.0f}, 0.0f, -1, 0);
    struct Case {
        const char* name;
        int slot;
        int kind;
        int model;  // -1: his own
    };
    const Case cases[] = {{"a soldier of the crowds", soldier, 5, 38}, {"the horse", mount, 3, 40}, {"the officer", officer, 2, -1},
                          {"a banner, a small flag", banner, 8, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.slot, 0);
        CUnitDataBase* f = manager_->GetFigure(c.slot);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetStatusComponent()->figureKind, c.kind);
        // The officer's model is not fixed by this test, so -1 skips the comparison.
        if (c.model >= 0) {
            EXPECT_EQ(f->GetStatusComponent()->modelId, c.model);
        }
    }
    const CUnitMdStatusBase& troop = *manager_->GetFigure(soldier)->GetStatusComponent();
    EXPECT_EQ(troop.troopKind, kBowKind);
    EXPECT_EQ(troop.weaponId, 13) << "a bowman";
    EXPECT_EQ(troop.side, 1) << "the other side's sprites when far";
    EXPECT_EQ(GetWarFigureModel2(soldier), 166);
    EXPECT_EQ(GetWarFigureAnimSet(soldier), 13);
    EXPECT_EQ(manager_->GetFigure(officer)->GetModelComponent()->parent, manager_->GetFigure(mount)->GetModelComponent())
        << "the officer rides his horse";
    Frame();
    EXPECT_TRUE(manager_->GetFigure(soldier)->GetModelComponent()->HasBodyObject());

    // The pose is written straight to the position component, so it can be read back without a
    // frame. The angle goes to y, the turn about the vertical axis.
    figures::SetFigurePose(soldier, {30.0f, 0.0f, -600.0f, 1.0f}, 1.0f);
    EXPECT_FLOAT_EQ(manager_->GetFigure(soldier)->GetPositionComponent()->position.z, -600.0f);
    EXPECT_FLOAT_EQ(manager_->GetFigure(soldier)->GetPositionComponent()->angles.y, 1.0f);

    // A release while the manager defers only marks; the sweep frees the figure, and its body
    // goes back to the pool.
    manager_->SetDefer(true);
    ReleaseWarFigure(soldier);
    EXPECT_NE(manager_->GetFigure(soldier), nullptr);
    // The banner was created last and nothing has been freed, so the slot after it is the first
    // free one as long as the soldier's still counts as taken.
    EXPECT_EQ(manager_->FindFreeSlot(), banner + 1) << "a marked figure keeps its slot";
    manager_->SetDefer(false);
    manager_->SweepMarkedFigures();
    EXPECT_EQ(manager_->GetFigure(soldier), nullptr);
    // Deferring is off again, so each release frees its figure at once and no sweep is needed
    // before the counts are checked.
    for (int id : {mount, officer, banner}) ReleaseWarFigure(id);
    EXPECT_EQ(manager_->FigureCount(), 0);
    EXPECT_EQ(manager_->ObjectPool().InUse(), 0);
}

}  // namespace
}  // namespace zorel::test
