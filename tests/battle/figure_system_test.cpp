// The unit-figure system: its set-up order and where it stops, the per-frame update with the
// cull lists and the budget of full models, the animation speed, the one-on-one flag, and the
// late update's view sector.
#include <gtest/gtest.h>

#include <vector>

#include "battle/figures/billboard_sprites.h"
#include "battle/figures/unit_model_system.h"
#include "data/game.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tests/battle/figure_fixture.h"

namespace zorel::test {
namespace {

// Runs the unit-figure system on figures placed by hand. SetUp creates the manager, opens an
// archive with the shader pack, loads the resources and points the main view down -z. Tests then
// put figures into slots, run Cull or UpdateUnitModels, and read the outcome from the cull lists
// and the figures' status records. The main view and the clock's speed are global, so they are set
// again around each test. Some tests take the system down themselves, and TearDown then runs on
// what they leave.
class FigureSystemTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        // The order matters: LoadUnitModelResources fails without a manager and without the shader
        // pack, so both come before it.
        CreateUnitModelSystem();
        OpenShaderPackArchive();
        ASSERT_TRUE(LoadUnitModelResources());
        // The camera at the origin looks down -z.
        ResetMainView();
        CView& view = GetMainView();
        view.SetLookAt({0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 0.7f, 10.0f,
                       80000.0f, 1.5f, 1.0f);
    }
    void TearDown() override {
        TearDownUnitModelSystem();
        // The speed is global game data; the animation test leaves it at 2, which would carry into
        // a later test in the same process.
        GetGameData().state.speed = 0;
        FigureFixture::TearDown();
    }

    // A figure of the kind straight ahead at the distance.
    CUnitDataBase* Ahead(int slot, float distance, int kind = 0, int troopKind = -1) {
        CUnitDataBase* figure = Make(kind, slot, troopKind);
        // A negative distance puts the figure behind the camera: -3000 gives z = +3000. A failed
        // Make passes through as null for the caller to assert on.
        if (figure != nullptr) figure->GetPositionComponent()->position = {0.0f, 0.0f, -distance, 1.0f};
        return figure;
    }
    static void Cull() {
        const CView& view = GetMainView();
        CullUnitModels(view.viewProjection, view.eye);
    }
    // Counts up to the first null, so it relies on the list answering null just past its last
    // figure.
    static int ListLength(int list) {
        int n = 0;
        while (GetCullListFigure(list, n) != nullptr) ++n;
        return n;
    }
};

TEST_F(FigureSystemTest, TheEightHundredAndFirstNearFigureIsABillboardAndAFarOneGivesAModelBack) {
    // 801 close figures, then one far away and one near but not close (the third list, in
    // creation order).
    for (int i = 0; i <= kFigureModelBudget; ++i) ASSERT_NE(Ahead(i, 500.0f), nullptr);
    // Creation order decides the outcome. The close figures use up all 800 models and slot 800
    // gets none; slot 900 at 6000 is far and raises the budget from 0 to 1; slot 901 then takes
    // that one. Made the other way round, 901 would find 0.
    ASSERT_NE(Ahead(900, 6000.0f), nullptr);
    ASSERT_NE(Ahead(901, 2000.0f), nullptr);
    Cull();
    EXPECT_EQ(ListLength(1), kFigureModelBudget + 1);
    EXPECT_EQ(ListLength(2), 2);
    for (int i = 0; i < kFigureModelBudget; ++i) ASSERT_EQ(Status(i)->far, 0) << i;
    EXPECT_EQ(Status(kFigureModelBudget)->far, 1) << "the budget is spent";
    EXPECT_EQ(Status(900)->far, 1);
    EXPECT_EQ(Status(901)->far, 0) << "the far figure gave one model back";
    EXPECT_EQ(manager_->Budget(), 0);
}

TEST_F(FigureSystemTest, CavalryComesFirstThenCloseFiguresThenTheRest) {
    for (int i = 0; i < kFigureModelBudget; ++i) ASSERT_NE(Ahead(i, 500.0f), nullptr);
    ASSERT_NE(Ahead(1000, 2000.0f), nullptr);
    // Made last, the rider is decided first and keeps his model.
    ASSERT_NE(Ahead(1001, 3000.0f, 0, kCavalryKind), nullptr);
    // Hidden or without a slot index, a figure joins no list.
    Ahead(1002, 500.0f)->GetStatusComponent()->hidden = 1;
    CUnitMdStatusBase* unslotted = Ahead(1003, 500.0f)->GetStatusComponent();
    unslotted->figureIndex = -1;
    // 7 is neither value a decision writes (0 near, 1 far), so finding it unchanged shows that the
    // figure was passed over.
    unslotted->far = 7;
    unslotted->hidden = 1;
    Cull();
    ASSERT_EQ(ListLength(0), 1);
    EXPECT_EQ(GetCullListFigure(0, 0)->GetStatusComponent()->figureIndex, 1001);
    EXPECT_EQ(ListLength(1), kFigureModelBudget);
    ASSERT_EQ(ListLength(2), 1);
    EXPECT_EQ(GetCullListFigure(2, 0)->GetStatusComponent()->figureIndex, 1000);
    EXPECT_EQ(Status(1001)->far, 0);
    // The rider leaves 799 models for 800 close figures: slots 0 to 798 get one, slot 799 does
    // not, and slot 1000 in the third list finds none either.
    EXPECT_EQ(Status(kFigureModelBudget - 1)->far, 1) << "the last close figure found the budget spent";
    EXPECT_EQ(Status(1000)->far, 1);
    EXPECT_EQ(unslotted->far, 7) << "no near or far decision";
    EXPECT_NE(unslotted->cullFlags & kFigureCullHidden, 0) << "but the view test ran";
}

TEST_F(FigureSystemTest, TheViewTestMarksFiguresOutsideButNeverASiegeWeapon) {
    CUnitDataBase* behind = Ahead(0, -3000.0f);
    // Kind 6 is the siege weapon. It stands on the same spot as the figure behind the camera, so
    // only the kind can account for the different flag.
    CUnitDataBase* weapon = Ahead(1, -3000.0f, 6);
    CUnitDataBase* seen = Ahead(2, 3000.0f);
    Cull();
    EXPECT_NE(behind->GetStatusComponent()->cullFlags & kFigureCullOutside, 0);
    EXPECT_EQ(weapon->GetStatusComponent()->cullFlags & kFigureCullOutside, 0);
    EXPECT_EQ(seen->GetStatusComponent()->cullFlags & kFigureCullOutside, 0);
    EXPECT_EQ(behind->GetStatusComponent()->far, 1) << "outside the view is far";
}

TEST_F(FigureSystemTest, TheDistanceByteIsAHundredAndTwentySeventhOfTenThousand) {
    struct Case {
        float distance;
        int byte;
    };
    // The byte is distance * 127 / 10000 with the fraction dropped and held at 127: 5000 gives
    // 63.5 and so 63, 1000 gives 12.7 and so 12, while 20000 would give 254 and stays at 127.
    const Case cases[] = {{10000.0f, 127}, {5000.0f, 63}, {20000.0f, 127}, {0.0f, 0}, {1000.0f, 12}};
    CUnitMdModelBase* model = Ahead(0, 1.0f)->GetModelComponent();
    for (const Case& c : cases) {
        model->UpdateDistance({0.0f, 0.0f, -c.distance, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
        EXPECT_EQ(model->GetDistanceByte(), c.byte) << c.distance;
        EXPECT_FLOAT_EQ(model->cameraDistance, c.distance);
    }
}

TEST_F(FigureSystemTest, AFigureDestroyedInTheFrameIsAdvancedAndGoneAtTheNextUpdate) {
    CUnitDataBase* kept = Ahead(0, 500.0f);
    CUnitDataBase* doomed = Ahead(1, 500.0f);
    UpdateUnitModels();
    EXPECT_FALSE(manager_->Defers()) << "the deferral ends with the update";
    const float before = doomed->GetBillboardComponent()->GetTime();
    // Destroyed from within the frame, as a component's callback does.
    manager_->SetDefer(true);
    // With deferral on this only marks the figure, so the pointer stays usable until the next
    // update sweeps it.
    manager_->DestroyFigureAt(1);
    manager_->AdvanceFigures(1.0f);
    manager_->EndFigureFrame();
    EXPECT_EQ(manager_->GetFigure(1), doomed);
    EXPECT_GT(doomed->GetBillboardComponent()->GetTime(), before) << "still updated in its frame";
    UpdateUnitModels();
    EXPECT_EQ(manager_->GetFigure(1), nullptr);
    EXPECT_EQ(manager_->GetFigure(0), kept);
    EXPECT_EQ(manager_->FigureCount(), 1);
}

TEST_F(FigureSystemTest, FiguresAnimateByTheClocksSpeedAndAtOneInTheOneOnOneScenes) {
    struct Case {
        int speed;
        bool oneOnOne;
        float factor;
    };
    // The factor doubles from speed 0 to 2 (1, 2, 4) and stays at 4 for speed 3. The last row
    // repeats speed 2 with the one-on-one flag, which overrides the clock.
    const Case cases[] = {{0, false, 1.0f}, {1, false, 2.0f}, {2, false, 4.0f}, {3, false, 4.0f}, {2, true, 1.0f}};
    CUnitDataBase* figure = Ahead(0, 500.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_FLOAT_EQ(UnitModelSpeedFactor(c.speed, c.oneOnOne), c.factor);
        GetGameData().state.speed = static_cast<std::uint8_t>(c.speed);
        SetUnitModelOneOnOneMode(c.oneOnOne);
        UpdateUnitModels();
        const auto* action = figure->GetActionComponent();
        EXPECT_FLOAT_EQ(action->GetBillboardTime(), figure->GetBillboardComponent()->GetTime() * c.factor);
    }
}

TEST_F(FigureSystemTest, TheOneOnOneFlagIsSafeWithoutAManager) {
    SetUnitModelOneOnOneMode(true);
    EXPECT_TRUE(IsUnitModelOneOnOneMode());
    TearDownUnitModelSystem();
    SetUnitModelOneOnOneMode(true);
    EXPECT_FALSE(IsUnitModelOneOnOneMode());
    EXPECT_FALSE(IsUnitModelSystemCreated());
    UpdateUnitModels();  // without the system only the render set is refreshed
}

TEST_F(FigureSystemTest, TheSetUpStopsAtItsFirstFailingStep) {
    // Without a manager nothing loads.
    TearDownUnitModelSystem();
    EXPECT_FALSE(LoadUnitModelResources());
    // This archive has no figures: the common models fail and the flag textures and the billboards
    // are never reached.
    EXPECT_FALSE(SetUpUnitModelSystem());
    // The manager torn down above exists again: the set-up creates it before the step that fails
    // and does not take it back, so a false result can leave a system that still needs tearing
    // down.
    EXPECT_TRUE(IsUnitModelSystemCreated());
    EXPECT_FALSE(CreateUnitModelDeviceResources());
    ASSERT_NE(GetFlagTextureManager(), nullptr);
    EXPECT_EQ(GetFlagTextureManager()->LargeFlagCapacity(), kLargeFlagBaseSlots);
    ASSERT_NE(GetBillboardSpriteSet(), nullptr);
    EXPECT_EQ(GetBillboardSpriteSet()->BuiltBatches(), 0);
}

TEST_F(FigureSystemTest, WithoutTheShaderPackTheResourcesDoNotLoad) {
    TearDownUnitModelSystem();
    ShutdownDataArchive();
    databuild::ArchiveWriter writer;
    // The only entry is numbered one above the pack's, so the archive opens normally and just the
    // pack is absent from it.
    ASSERT_TRUE(writer.AddStored(kUnitShaderPackEntry + 1, "none"));
    ASSERT_TRUE(writer.Write(ArchiveFolder()));
    ASSERT_TRUE(InitDataArchive());
    // Without a manager the load would return false whatever the archive held, and the check below
    // would prove nothing.
    CreateUnitModelSystem();
    EXPECT_FALSE(LoadUnitModelResources());
    EXPECT_FALSE(SetUpUnitModelSystem());
    // Nothing after the load ran: no billboard batch was built.
    EXPECT_EQ(GetBillboardSpriteSet()->BuiltBatches(), 0);
}

TEST_F(FigureSystemTest, TheViewSectorFollowsTheCamerasHorizontalDirection) {
    struct Case {
        float dx;
        float dz;
        int sector;
    };
    // Twelve sectors of 30 degrees, 0 at -z and rising through +x (3), +z (6) and -x (9), fraction
    // dropped: (1, 1) lies at 135 degrees, 4.5 sectors, and gives 4; (-1, -1) lies at 315, 10.5
    // sectors, and gives 10. With no horizontal direction the answer is 3, as for +x.
    const Case cases[] = {{1, 0, 3}, {-1, 0, 9}, {0, 1, 6}, {0, -1, 0}, {1, 1, 4}, {-1, -1, 10}, {0, 0, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(ComputeViewSector({5.0f, 3.0f, 7.0f, 1.0f}, {5.0f + c.dx, 0.0f, 7.0f + c.dz, 1.0f}), c.sector)
            << c.dx << ", " << c.dz;
    }
    // A copy: the main view still looks down -z, sector 0, so the 9 can come only from the view
    // passed in.
    CView view = GetMainView();
    view.eye = {0.0f, 0.0f, 0.0f, 1.0f};
    view.target = {-10.0f, 0.0f, 0.0f, 1.0f};
    BuildUnitModelDrawLists(view);
    EXPECT_EQ(GetUnitModelViewSector(), 9);
}

}  // namespace
}  // namespace zorel::test
