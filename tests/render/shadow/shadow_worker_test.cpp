// The shadow passes of a frame with the shadow-map worker running: a job begun in PrepareView,
// waited for and applied to its buffer's mapper in GatherCasters, for each of the three buffers in
// turn; no wait without a job that went out; the unit figures that cast (drawn as models, shown
// with every figure they hang on, of kind 12 in the one-on-one scenes, option A set, nearer than
// the reach, at most 50 a pass); and the relationship screen holding the gathering back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "battle/figures/figure_kinds.h"
#include "battle/figures/figure_shadows.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/figures/unit_model_system.h"
#include "engine/channel/shadow_map_channel.h"
#include "engine/scene/model_data.h"
#include "engine/shader/shadow_mapper.h"
#include "events/debate/debate_frame.h"
#include "events/debate/debate_manager.h"
#include "events/duel/duel_frame.h"
#include "events/duel/duel_manager.h"
#include "render/stage_render_set.h"
#include "tests/battle/figure_arena.h"
#include "tests/render/shadow_fixture.h"
#include "tests/support/effect_rings.h"

namespace zorel::test {
namespace {

class ShadowWorkerTest : public ShadowSceneFixture {
protected:
    void SetUp() override {
        ShadowSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenShadowArchive();
        shadows_ = &BuildScene();
        ASSERT_TRUE(CreateStageRenderSet());
        ASSERT_TRUE(figureArena_.Open());
        // Standing on the figure's origin, its middle some 200 above it (more at the figure's
        // size): the reach is measured from where the figure stands, not from the box's middle.
        box_.boundsMin = {-20.0f, 0.0f, -20.0f, 1.0f};
        box_.boundsMax = {20.0f, 400.0f, 20.0f, 1.0f};
        // The sun of view 0's pass 2, from above and aside.
        SPassLight& sun = GetStageRenderSet()->passLights.lights[0][2];
        const float x = 0.3f, y = -1.0f, z = 0.2f;
        const float n = std::sqrt(x * x + y * y + z * z);
        sun = SPassLight{{x / n, y / n, z / n, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        // The map camera near: the figures cast within 8000 of the eye.
        GetStage().cameraCtrl.distance = 1000.0;
    }
    void TearDown() override {
        SetUnitModelOneOnOneMode(false);
        figureArena_.Close();
        DestroyStageRenderSet();
        ShadowSceneFixture::TearDown();
    }

    // A figure of the kind standing at the point (its slot the next free one).
    CUnitDataBase* AddFigure(const vhgl::S_VECTOR4& at, int kind = 0) {
        figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
        SUnitFigureDesc desc = figures::FigureDescAt(kind, manager.FindFreeSlot(), at, 0.0f);
        desc.modelId = 38;
        desc.textureId = 38;
        return manager.CreateFigure(desc);
    }
    // The frame's listing of the figures drawn as models, each posed where it stands, its body's
    // model a box.
    void ListFigures() {
        figures::CUnitModelManager& manager = *figures::GetUnitModelManager();
        CModelDrawList& models = manager.ModelDrawList();
        models.StartAppending();
        // The frame's nodes, as the figures' update takes them from the block of its buffer.
        const int buffer = UnitModelDisplayBuffer();
        manager.ResetFrameBlock(buffer);
        for (int i = 0; CUnitDataBase* figure = manager.ActiveList().At(i); ++i) {
            CUnitMdModelBase* model = figure->GetModelComponent();
            model->RegisterForDraw(models);
            if (model->HasBodyObject()) model->bodyResource = &box_;
            (void)model->ReserveNodeMatrices(manager.FrameBlock(buffer));
            model->ComputeHierarchyNow(*figure->GetPositionComponent());
        }
    }
    static const void* Body(CUnitDataBase* figure) { return figure->GetModelComponent()->GetBodyObject(); }

    // The bodies of the unit coordinator's solid run, after a gather.
    std::set<const void*> Gathered() const {
        const CUnitShadowSceneCoordinator& units = shadows_->unitCoordinators[0];
        std::set<const void*> models;
        for (std::uint32_t i = 0; i < units.OpaqueCount(); ++i) models.insert(units.OpaqueRun()[i].node->primitive);
        return models;
    }

    ShadowScene* shadows_ = nullptr;
    FigureArena figureArena_;
    vhgl::CModelData box_;
};

TEST_F(ShadowWorkerTest, EachBufferGetsItsJobBegunWaitedAndApplied) {
    CUnitDataBase* figure = AddFigure(GetMainView().target);
    ListFigures();
    ASSERT_NE(Body(figure), nullptr);
    vhgl::CUniformShadowMapChannel& channel = *Lists().shadowChannel;
    std::set<std::uint32_t> buffers;
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(Lists().BeginWrite());
        const std::uint32_t w = Lists().WriteBuffer();
        buffers.insert(w);
        vhgl::CShadowMapper& mapper = *Lists().shadowMappers[w];
        mapper.drawMask = 0;
        shadows_->PrepareView(0);
        EXPECT_TRUE(shadows_->jobPending[w]) << "the job went out";
        EXPECT_EQ(shadows_->casterLinkCount, 1u) << "the figure's link";
        shadows_->GatherCasters(0);
        EXPECT_FALSE(shadows_->jobPending[w]);
        EXPECT_EQ(channel.GetJobsDone(), frame + 1);
        EXPECT_NE(mapper.drawMask, 0u) << "the worker found the caster and the mapper took its result";
        EXPECT_EQ(Gathered(), (std::set<const void*>{Body(figure)}));
        shadows_->SubmitCasters(0);
        EXPECT_EQ(Lists().List(0, kUnitShadowCasterList)->solidCount[w], 1u);
        Lists().EndWrite();
        // The draw renders the split of the buffer's mapper from the lists written.
        ASSERT_TRUE(Lists().BeginRead());
        ASSERT_EQ(Lists().ReadBuffer(), w);
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        GetViewSet().views[0].fullHeight = 1;
        EXPECT_TRUE(shadows_->RenderShadowMaps(0)) << "the split's pass opened";
        EXPECT_EQ(GetViewSet().scene->passTarget, nullptr) << "and closed";
        device_->EndScene();
        Lists().EndRead();
    }
    EXPECT_EQ(buffers.size(), 3u) << "every buffer had its own job";
}

TEST_F(ShadowWorkerTest, NoWaitWithoutAJobThatWentOut) {
    (void)AddFigure(GetMainView().target);
    ListFigures();
    vhgl::CUniformShadowMapChannel& channel = *Lists().shadowChannel;
    struct Case {
        const char* what;
        bool prepare;          // PrepareView ran before the gather
        bool gatherTwice;      // and the gather runs again for the same job
        bool withoutResult;    // the buffer has no result: the job is refused
    };
    const Case cases[] = {
        {"no PrepareView this frame", false, false, false},
        {"the job was waited for already", true, true, false},
        {"the channel refused the job", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Lists().BeginWrite());
        const std::uint32_t w = Lists().WriteBuffer();
        vhgl::CShadowMapChannelResult* result = Lists().shadowResults[w];
        if (c.withoutResult) Lists().shadowResults[w] = nullptr;
        if (c.prepare) shadows_->PrepareView(0);
        if (c.gatherTwice) shadows_->GatherCasters(0);
        const std::uint32_t done = channel.GetJobsDone();
        vhgl::CShadowMapper& mapper = *Lists().shadowMappers[w];
        mapper.drawMask = 0x5A5A;
        shadows_->GatherCasters(0);
        EXPECT_EQ(mapper.drawMask, 0x5A5Au) << "no result applied";
        EXPECT_EQ(channel.GetJobsDone(), done);
        EXPECT_FALSE(shadows_->jobPending[w]);
        Lists().shadowResults[w] = result;
        Lists().EndWrite();
        ASSERT_TRUE(Lists().BeginRead());
        Lists().EndRead();
    }
}

// A job the relationship screen kept from being gathered still signals its result: the next job of
// that buffer is not answered by that old signal.
TEST_F(ShadowWorkerTest, AJobNobodyGatheredDoesNotAnswerTheNextWait) {
    (void)AddFigure(GetMainView().target);
    ListFigures();
    vhgl::CUniformShadowMapChannel& channel = *Lists().shadowChannel;
    GetSocialWnd().SetVisible(true);
    ASSERT_TRUE(Lists().BeginWrite());
    const std::uint32_t first = Lists().WriteBuffer();
    shadows_->PrepareView(0);
    shadows_->GatherCasters(0);
    Lists().EndWrite();
    GetSocialWnd().SetVisible(false);
    for (;;) {
        ASSERT_TRUE(Lists().BeginRead());
        Lists().EndRead();
        ASSERT_TRUE(Lists().BeginWrite());
        if (Lists().WriteBuffer() == first) break;
        Lists().EndWrite();
    }
    shadows_->PrepareView(0);
    shadows_->GatherCasters(0);
    Lists().EndWrite();
    while (channel.GetJobsDone() < 2) std::this_thread::yield();
    EXPECT_FALSE(Lists().shadowResults[first]->event.IsSignalled()) << "each wait took its own job's signal";
}

TEST_F(ShadowWorkerTest, TheFiguresThatCastAShadow) {
    const vhgl::S_VECTOR4 eye = GetMainView().eye;
    const float reach = ShadowCasterDistance();
    ASSERT_EQ(reach, 8000.0f);
    const vhgl::S_VECTOR4 near{eye.x + reach - 1.0f, eye.y, eye.z, 1.0f};
    const vhgl::S_VECTOR4 atReach{eye.x + reach, eye.y, eye.z, 1.0f};
    enum class Parent { None, Shown, Hidden };
    struct Case {
        const char* what;
        vhgl::S_VECTOR4 at;
        int kind;
        bool hidden, far, optionA;
        Parent parent;
        bool casts, castsOneOnOne;
    };
    const Case cases[] = {
        {"plain, near", near, 0, false, false, true, Parent::None, true, false},
        {"of kind 12", near, 12, false, false, true, Parent::None, true, true},
        {"exactly at the reach", atReach, 12, false, false, true, Parent::None, false, false},
        {"hidden", near, 12, true, false, true, Parent::None, false, false},
        {"far: no body", near, 12, false, true, true, Parent::None, false, false},
        {"option A clear", near, 12, false, false, false, Parent::None, false, false},
        {"on a hidden figure", near, 12, false, false, true, Parent::Hidden, false, false},
        {"on a shown figure", near, 12, false, false, true, Parent::Shown, true, true},
    };
    std::vector<CUnitDataBase*> made;
    for (const Case& c : cases) {
        CUnitDataBase* figure = AddFigure(c.at, c.kind);
        ASSERT_NE(figure, nullptr) << c.what;
        figure->GetStatusComponent()->far = c.far ? 1 : 0;
        figure->GetModelComponent()->SetOptionA(c.optionA ? 1 : 0);
        made.push_back(figure);
    }
    ListFigures();
    std::set<const void*> casts;
    std::set<const void*> castsOneOnOne;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        CUnitDataBase* figure = made[i];
        if (c.hidden) figure->GetStatusComponent()->cullFlags |= kFigureCullHidden;
        if (c.parent != Parent::None) {
            // The figure it hangs on stands under it and throws no shadow of its own.
            CUnitDataBase* mount = AddFigure(c.at, 12);
            mount->GetModelComponent()->SetOptionA(0);
            ListFigures();
            if (c.parent == Parent::Hidden) mount->GetStatusComponent()->cullFlags |= kFigureCullHidden;
            figure->GetModelComponent()->SetParent(mount->GetModelComponent(), 0);
        }
        if (c.casts) casts.insert(Body(figure));
        if (c.castsOneOnOne) castsOneOnOne.insert(Body(figure));
    }
    // The one-on-one scenes hold the figures for the duel's: only kind 12 casts.
    for (const bool oneOnOne : {false, true}) {
        SCOPED_TRACE(oneOnOne ? "one-on-one mode" : "ordinary mode");
        SetUnitModelOneOnOneMode(oneOnOne);
        ASSERT_TRUE(Lists().BeginWrite());
        shadows_->PrepareView(0);
        const std::set<const void*>& expected = oneOnOne ? castsOneOnOne : casts;
        EXPECT_EQ(shadows_->casterLinkCount, expected.size()) << "each caster took a link for the job";
        shadows_->GatherCasters(0);
        EXPECT_EQ(Gathered(), expected);
        Lists().EndWrite();
        ASSERT_TRUE(Lists().BeginRead());
        Lists().EndRead();
    }
    for (CUnitDataBase* figure : made) figure->GetModelComponent()->SetParent(nullptr, -1);
}

// A pass takes the first 50 casters of the model list, for the job and for the gathering alike.
TEST_F(ShadowWorkerTest, APassTakesAtMostFiftyFigures) {
    const vhgl::S_VECTOR4 target = GetMainView().target;
    std::vector<const void*> bodies;
    for (int i = 0; i < figures::kFigureShadowCastersPerCall + 1; ++i) {
        const vhgl::S_VECTOR4 at{target.x + static_cast<float>(i % 8) * 20.0f, target.y,
                                 target.z + static_cast<float>(i / 8) * 20.0f, 1.0f};
        ASSERT_NE(AddFigure(at), nullptr);
    }
    ListFigures();
    const CModelDrawList& list = figures::GetUnitModelManager()->ModelDrawList();
    ASSERT_EQ(list.CountLeading(), figures::kFigureShadowCastersPerCall + 1);
    std::set<const void*> first;
    for (int i = 0; i < figures::kFigureShadowCastersPerCall; ++i) first.insert(list.At(i)->GetBodyObject());
    ASSERT_TRUE(Lists().BeginWrite());
    shadows_->PrepareView(0);
    EXPECT_EQ(shadows_->casterLinkCount, static_cast<std::uint32_t>(figures::kFigureShadowCastersPerCall));
    shadows_->GatherCasters(0);
    EXPECT_EQ(Gathered(), first);
    Lists().EndWrite();
}

TEST_F(ShadowWorkerTest, NothingIsGatheredWhileTheRelationshipScreenShows) {
    (void)AddFigure(GetMainView().target);
    ListFigures();
    GetSocialWnd().SetVisible(true);
    ASSERT_TRUE(Lists().BeginWrite());
    const std::uint32_t w = Lists().WriteBuffer();
    Lists().shadowMappers[w]->drawMask = 0x5A5A;
    shadows_->PrepareView(0);
    shadows_->GatherCasters(0);
    EXPECT_TRUE(Gathered().empty());
    EXPECT_EQ(Lists().shadowMappers[w]->drawMask, 0x5A5Au);
    Lists().EndWrite();
    GetSocialWnd().SetVisible(false);
}

// The duel's and the debate's frames run the shadow steps over their scene: the second update
// sends view 0's job, gathers its rider into view 0's caster list (and, while the debate shows
// two views, view 1's job and list after it), and the draw opens the read buffer's split pass.
// At quality 2 the jobs still go out, but nothing is gathered (the lists keep no caster of an
// earlier frame) and the draw clears the stand-in map.
TEST_F(ShadowWorkerTest, TheDuelAndDebateFramesQueueTheirCastersAndRunTheirPasses) {
    EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    SetUnitModelOneOnOneMode(true);
    CUnitDataBase* rider = AddFigure(GetMainView().target, 12);
    ListFigures();
    ASSERT_NE(Body(rider), nullptr);
    ikkiuchi::CManager& duel = ikkiuchi::GetDuelManager();
    zessen::CManager& debate = zessen::GetDebateManager();
    struct Case {
        const char* name;
        bool inDebate;
        bool twoViews;
        std::uint8_t quality;
    };
    for (const Case c : {Case{"duel", false, false, 0}, Case{"debate", true, false, 0}, Case{"debate in two views", true, true, 0},
                         Case{"duel at quality 2", false, false, 2}, Case{"debate in two views at quality 2", true, true, 2}}) {
        SCOPED_TRACE(c.name);
        GetScreenSettings().cgQuality = c.quality;
        ApplyShadowTargets();
        g_DuelSceneActive = !c.inDebate;
        g_DebateSceneActive = c.inDebate;
        duel.sceneReady = !c.inDebate;
        debate.sceneReady = c.inDebate;
        debate.twoViews = c.twoViews;
        ikkiuchi::CFrame duelFrame;
        zessen::CFrame debateFrame;
        ::CFrame& frame = c.inDebate ? static_cast<::CFrame&>(debateFrame) : static_cast<::CFrame&>(duelFrame);
        const std::uint32_t jobs = Lists().shadowChannel->GetJobsDone();
        frame.UpdateLate();
        const std::uint32_t w = Lists().WriteBuffer();
        const bool gathered = c.quality == 0;
        EXPECT_EQ(shadows_->casterLinkCount, 1u) << "the rider's link in the last job";
        if (gathered) {
            EXPECT_EQ(Lists().shadowChannel->GetJobsDone() - jobs, c.twoViews ? 2u : 1u) << "each view's job waited for";
        }
        EXPECT_EQ(Lists().List(0, kUnitShadowCasterList)->solidCount[w], gathered ? 1u : 0u) << "view 0's casters";
        EXPECT_EQ(Lists().List(1, kUnitShadowCasterList)->solidCount[w], gathered && c.twoViews ? 1u : 0u) << "view 1's";

        shadows_->splitMatrix.m[0][0] = 12345.0f;
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        frame.Draw();
        device_->EndScene();
        if (gathered) {
            EXPECT_NE(shadows_->splitMatrix.m[0][0], 12345.0f) << "the draw opened the split's pass";
        }
        EXPECT_EQ(GetViewSet().scene->passTarget, nullptr) << "and closed it";
        EXPECT_EQ(AreShadowTargetsCleared(), !gathered) << "the stand-in map cleared at quality 2 only";
    }
    duel.sceneReady = false;
    debate.sceneReady = false;
    debate.twoViews = false;
    GetScreenSettings().cgQuality = 0;
}

}  // namespace
}  // namespace zorel::test
