// The shadow passes of a frame with the shadow-map worker running: a job begun in PrepareView,
// waited for and applied to its buffer's mapper in GatherCasters, for each of the three buffers in
// turn; no wait without a job that went out; the unit figures that cast (visible, passing their
// view tests, with a model, of kind 12 in the exclusive mode, nearer than the reach); and the
// relationship screen holding the gathering back.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "engine/channel/shadow_map_channel.h"
#include "engine/cloth/cloth_set.h"
#include "engine/shader/shadow_mapper.h"
#include "battle/figures/unit_model_system.h"
#include "render/stage_render_set.h"
#include "tests/battle/figure_arena.h"
#include "tests/render/shadow_fixture.h"

namespace zorel::test {
namespace {

class ShadowWorkerTest : public ShadowSceneFixture {
protected:
    void SetUp() override {
        ShadowSceneFixture::SetUp();
        if (HasFatalFailure()) return;
        OpenShadowArchive();
        shadows_ = &BuildScene();
        CreateMapFigureTable();
        ASSERT_TRUE(CreateStageRenderSet());
        // The sun of view 0's pass 2, from above and aside.
        SPassLight& sun = GetStageRenderSet()->passLights.lights[0][2];
        const float x = 0.3f, y = -1.0f, z = 0.2f;
        const float n = std::sqrt(x * x + y * y + z * z);
        sun = SPassLight{{x / n, y / n, z / n, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        // The map camera near: the figures cast within 8000 of the eye.
        GetStage().cameraCtrl.distance = 1000.0;
    }
    void TearDown() override {
        DestroyStageRenderSet();
        ShadowSceneFixture::TearDown();
    }

    // A figure standing at the point, casting by default.
    SUnitFigureShadow& AddFigure(const vhgl::S_VECTOR4& at, vhgl::CClothModelObject* model) {
        SUnitFigureShadow figure;
        figure.model = model;
        figure.world.m[3][0] = at.x;
        figure.world.m[3][1] = at.y;
        figure.world.m[3][2] = at.z;
        GetMapFigureTable()->shadowFigures.push_back(figure);
        return GetMapFigureTable()->shadowFigures.back();
    }

    // The models of the unit coordinator's solid run, after a gather.
    std::set<const void*> Gathered() const {
        const CUnitShadowSceneCoordinator& units = shadows_->unitCoordinators[0];
        std::set<const void*> models;
        for (std::uint32_t i = 0; i < units.OpaqueCount(); ++i) models.insert(units.OpaqueRun()[i]->primitive);
        return models;
    }

    ShadowScene* shadows_ = nullptr;
    std::array<vhgl::CClothModelObject, 8> models_;
};

TEST_F(ShadowWorkerTest, EachBufferGetsItsJobBegunWaitedAndApplied) {
    AddFigure(GetMainView().target, &models_[0]);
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
        EXPECT_EQ(Gathered(), (std::set<const void*>{&models_[0]}));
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
    AddFigure(GetMainView().target, &models_[0]);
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
    AddFigure(GetMainView().target, &models_[0]);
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
    struct Figure {
        const char* what;
        vhgl::S_VECTOR4 at;
        bool visible, perViewTest, modelInView, hasAttachment, attachmentInView, model;
        int kind;
        bool casts, castsExclusive;
    };
    const Figure figures[] = {
        {"plain, near", near, true, false, true, false, true, true, 0, true, false},
        {"of kind 12", near, true, false, true, false, true, true, 12, true, true},
        {"exactly at the reach", atReach, true, false, true, false, true, true, 12, false, false},
        {"hidden", near, false, false, true, false, true, true, 12, false, false},
        {"its model fails the view's test", near, true, true, false, false, true, true, 12, false, false},
        {"its attachment fails it", near, true, true, true, true, false, true, 12, false, false},
        {"its attachment passes it", near, true, true, true, true, true, true, 12, true, true},
        {"without a model", near, true, false, true, false, true, false, 12, false, false},
    };
    std::set<const void*> casts;
    std::set<const void*> castsExclusive;
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const Figure& f = figures[i];
        SUnitFigureShadow& figure = AddFigure(f.at, f.model ? &models_[i] : nullptr);
        figure.visible = f.visible;
        figure.perViewTest = f.perViewTest;
        figure.modelInView[0] = f.modelInView;
        figure.hasAttachment = f.hasAttachment;
        figure.attachmentInView[0] = f.attachmentInView;
        figure.modelKind = f.kind;
        if (f.casts) casts.insert(&models_[i]);
        if (f.castsExclusive) castsExclusive.insert(&models_[i]);
    }
    // The unit figures' one-on-one mode holds the scene for the duel's figures.
    FigureArena figureArena;
    ASSERT_TRUE(figureArena.Open());
    for (const bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "one-on-one mode" : "ordinary mode");
        SetUnitModelOneOnOneMode(exclusive);
        ASSERT_TRUE(Lists().BeginWrite());
        shadows_->PrepareView(0);
        shadows_->GatherCasters(0);
        EXPECT_EQ(Gathered(), exclusive ? castsExclusive : casts);
        Lists().EndWrite();
    }
    SetUnitModelOneOnOneMode(false);
}

TEST_F(ShadowWorkerTest, NothingIsGatheredWhileTheRelationshipScreenShows) {
    AddFigure(GetMainView().target, &models_[0]);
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

}  // namespace
}  // namespace zorel::test
