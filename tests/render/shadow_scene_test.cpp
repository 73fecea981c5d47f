// The shadow scene's set-up and release: its six shaders bound through the technique table, the
// shadow targets handed to the display lists' mappers, quality 2's small map cleared once with
// its split passes opened empty, a pack item that is no library, leaving and entering again; the
// reach of the casters by the scene and the camera; the relationship screen's hold on the shadows.
#include "render/shadow_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "data/game.h"
#include "engine/shader/shader.h"
#include "engine/shader/shadow_mapper.h"
#include "render/view_module.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "tests/render/shadow_fixture.h"
#include "tests/support/recording_view_module.h"

namespace zorel::test {
namespace {

using ShadowSceneTest = ShadowSceneFixture;

// Counts the entries of the global technique table that hold a shader. The tests compare the
// result with absolute numbers, so they rely on a table that is empty before the scene is built.
std::uint32_t UsedTechniqueSlots() {
    std::uint32_t used = 0;
    for (const vhgl::CShader* shader : GetTechniqueShaderTable().shader) used += shader != nullptr ? 1u : 0u;
    return used;
}

// Runs the whole entry and exit twice in one test. The second round fails if the first left a
// slot, a target or heap memory behind, and it shows that the targets can be made again after
// their release.
TEST_F(ShadowSceneTest, SetUpBindsTheSixShadersAndHandsTheTargetsToTheMappers) {
    OpenShadowArchive();
    // Taken after the archive is opened and before the first scene, so heap use by the archive
    // belongs to the baseline. Both rounds compare against this one value, so a loss in the first
    // cannot hide in the second.
    const std::size_t freeBefore = GetGameHeap().FreeBytes();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first entry" : "entered again");
        ShadowScene& shadows = BuildScene();
        ASSERT_NE(shadows.shaderTable, nullptr);
        ASSERT_NE(shadows.allocator, nullptr);
        EXPECT_TRUE(shadows.allocator->HasHeap()) << "the 5 MiB block from the game heap";
        EXPECT_EQ(shadows.boxFar, GetMainView().farClip);
        EXPECT_EQ(shadows.nodeCapacity, kShadowNodeStackWords);
        vhgl::CScene& scene = *GetViewSet().scene;
        for (std::uint32_t k = 0; k < kShadowShaderCount; ++k) {
            const SShadowShaderRecord& record = shadows.shaderTable[k];
            ASSERT_NE(record.shader, nullptr) << k;
            EXPECT_EQ(record.technique, kShadowShaderTechniques[k]);
            ASSERT_LT(record.slot, static_cast<std::int32_t>(kTechniqueSlots));
            // The record's slot is an index into the global table, and both places must name the
            // same shader.
            EXPECT_EQ(GetTechniqueShaderTable().shader[static_cast<std::size_t>(record.slot)], record.shader);
        }
        // The later shader of a technique holds the scene's override.
        EXPECT_EQ(scene.shaders[47], shadows.shaderTable[1].shader);
        EXPECT_EQ(scene.shaders[52], shadows.shaderTable[5].shader);

        ASSERT_NE(GetShadowTexture(), nullptr) << "the targets are made again on every entry";
        ASSERT_NE(GetShadowDepthSurface(), nullptr);
        EXPECT_EQ(GetShadowTexture()->entry.width, kShadowMapWidth);
        EXPECT_EQ(GetShadowTexture()->entry.height, kShadowMapHeight);
        // The mappers belong to the display lists and not to the scene, which is why the targets
        // have to be handed to them.
        for (const vhgl::CShadowMapper* mapper : Lists().shadowMappers) {
            ASSERT_NE(mapper, nullptr);
            EXPECT_EQ(mapper->shadowTextures[0], GetShadowTexture());
            EXPECT_EQ(mapper->depthSurfaces[0], GetShadowDepthSurface());
        }

        // The fixture's TearDown calls this again after the test, so it has to accept being called
        // when no scene is left.
        DestroyShadowScene();
        EXPECT_EQ(GetShadowScene(), nullptr);
        EXPECT_EQ(GetShadowTexture(), nullptr);
        EXPECT_EQ(GetShadowDepthSurface(), nullptr);
        EXPECT_EQ(UsedTechniqueSlots(), 0u) << "every slot given back";
        EXPECT_EQ(scene.shaders[47], nullptr);
        // The mappers outlive the scene's targets. One that kept its texture pointer here would
        // point at a released texture.
        for (const vhgl::CShadowMapper* mapper : Lists().shadowMappers) EXPECT_EQ(mapper->shadowTextures[0], nullptr);
        EXPECT_EQ(GetGameHeap().FreeBytes(), freeBefore) << "the scene, its heap and its shader table";
    }
}

// One bad item costs only its own record. The other five still load, and BuildScene's check that
// LoadShaders succeeds holds as well.
TEST_F(ShadowSceneTest, AnItemThatIsNoLibraryLeavesItsRecordAndItsTechniqueFree) {
    std::string library;
    std::string error;
    // The demo library is built here because OpenShadowArchive puts it in only when it is given no
    // items at all.
    ASSERT_TRUE(databuild::BuildDemoShadowMapLibrary(DemoFolder(), &library, &error)) << error;
    std::vector<std::string> items(kShadowShaderCount, library);
    items[2] = std::string(64, 'x');
    OpenShadowArchive(items);
    ShadowScene& shadows = BuildScene();
    const SShadowShaderRecord& missing = shadows.shaderTable[2];
    EXPECT_EQ(missing.shader, nullptr);
    EXPECT_EQ(missing.slot, static_cast<std::int32_t>(kNoTechniqueSlot));
    // Items that share a technique still take a slot each, so one failed item out of six leaves
    // five slots in use.
    EXPECT_EQ(UsedTechniqueSlots(), kShadowShaderCount - 1);
    // "SDCTH" is still bound by the other item of that technique.
    EXPECT_EQ(GetViewSet().scene->shaders[49], shadows.shaderTable[3].shader);
    DestroyShadowScene();
    EXPECT_EQ(UsedTechniqueSlots(), 0u);
}

// Calls Init and LoadShaders directly, because BuildScene expects the shaders to load. The failure
// must leave no slot taken, and the scene remains for TearDown to destroy.
TEST_F(ShadowSceneTest, WithoutThePackTheSceneStandsWithoutShaders) {
    // No archive is open.
    ASSERT_TRUE(CreateShadowScene());
    GetShadowScene()->Init();
    EXPECT_FALSE(GetShadowScene()->LoadShaders());
    EXPECT_EQ(UsedTechniqueSlots(), 0u);
}

TEST_F(ShadowSceneTest, QualityTwoGivesTheMappersTheSmallMapClearedOnceAndEmptyPasses) {
    OpenShadowArchive();
    // Set before BuildScene, since that call makes the shadow targets and applies them to the
    // mappers.
    GetScreenSettings().cgQuality = 2;
    ShadowScene& shadows = BuildScene();
    ASSERT_NE(GetShadowDummyTexture(), nullptr);
    EXPECT_EQ(GetShadowDummyTexture()->entry.width, kShadowDummySize);
    for (const vhgl::CShadowMapper* mapper : Lists().shadowMappers) {
        EXPECT_EQ(mapper->shadowTextures[0], GetShadowDummyTexture());
        EXPECT_EQ(mapper->depthSurfaces[0], nullptr);
    }
    // Two frames: nothing is gathered, the targets are cleared in the first only (each split's
    // pass clears its own target in both).
    platform::gfx::Device* gfx = device_->GetPlatformDevice();
    // The device logs its calls from here on. The log is emptied at the start of each frame, so
    // each count covers one frame.
    platform::gfx::headless::SetCallLogEnabled(gfx, true);
    std::size_t clears[2] = {};
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        platform::gfx::headless::ClearCalls(gfx);
        // Each frame first writes the lists and then reads them: gathering and submitting lie
        // between BeginWrite and EndWrite, and rendering between BeginRead and EndRead inside a
        // device scene.
        ASSERT_TRUE(Lists().BeginWrite());
        shadows.PrepareView(0);
        shadows.GatherCasters(0);
        // Zero from both kinds of coordinator shows that this quality collects no casters, though
        // the gather call itself still runs.
        EXPECT_EQ(shadows.unitCoordinators[0].Collected() + shadows.stageCoordinators[0].Collected(), 0u);
        shadows.SubmitCasters(0);
        Lists().EndWrite();
        ASSERT_TRUE(Lists().BeginRead());
        ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
        EXPECT_TRUE(shadows.RenderShadowMaps(0));
        device_->EndScene();
        Lists().EndRead();
        EXPECT_TRUE(AreShadowTargetsCleared());
        EXPECT_EQ(GetViewSet().scene->passTarget, nullptr) << "every split's pass closed";
        clears[frame] = platform::gfx::headless::CallCount(gfx, platform::gfx::headless::CallKind::Clear);
    }
    // If the split passes clear n times per frame, the first frame counts n + 2 and the second n.
    // Comparing the frames keeps the test independent of n.
    EXPECT_EQ(clears[0], clears[1] + 2) << "the map and the small map, once";
}

// A camera module whose view tests answer as the test says.
class ViewTestModule final : public RecordingViewModule {
public:
    // Static, so a test can steer the module that the factory built without holding a pointer to
    // it. As a single number it lets at most one view test answer yes.
    static inline int holds = -1;  // 0 closest, 1 low, 2 middle, 3 high, 4 top; -1 none
    [[nodiscard]] bool IsClosestView() const override { return holds == 0; }
    [[nodiscard]] bool IsLowView() const override { return holds == 1; }
    [[nodiscard]] bool IsMiddleView() const override { return holds == 2; }
    [[nodiscard]] bool IsHighView() const override { return holds == 3; }
    [[nodiscard]] bool IsTopView() const override { return holds == 4; }
};

// Builds the module inside the storage the caller passes in and allocates nothing itself. Storage
// that is too small gives null before anything is constructed.
CViewModuleBase* MakeViewTestModule(std::int32_t kind, void* storage, std::size_t bytes) {
    if (bytes < sizeof(ViewTestModule)) return nullptr;
    auto* module = ::new (storage) ViewTestModule();
    module->kind = kind;
    return module;
}

// Needs neither an archive nor a shadow scene, because ShadowCasterDistance answers from global
// state. Each row sets that state in full and names the reach it must give.
TEST_F(ShadowSceneTest, TheCastersReachByScenesBattleViewsAndZoomLevels) {
    struct Case {
        const char* what;
        bool duel;
        bool debate;
        bool debateMode;
        bool battle;
        bool kind27;  // the battle's stage is of kind 27
        int holds;
        int zoomLevel;
        float reach;
    };
    // The duel row keeps the closest view, which alone would give 15000, and still expects 202000,
    // so a duel outranks the battle. The last row has the debate flag set, but the map's own mode
    // brings back the zoom rule, and level 1 gives 20000.
    const Case cases[] = {
        {"map, level 0", false, false, false, false, false, -1, 0, 8000.0f},
        {"map, level 1", false, false, false, false, false, -1, 1, 20000.0f},
        {"map, level 2", false, false, false, false, false, -1, 2, 202000.0f},
        {"map, level 5", false, false, false, false, false, -1, 5, 202000.0f},
        {"battle, closest view", false, false, false, true, false, 0, 0, 15000.0f},
        {"battle, closest view on a stage of kind 27", false, false, false, true, true, 0, 0, 5000.0f},
        {"battle, low view", false, false, false, true, false, 1, 0, 15000.0f},
        {"battle, middle view", false, false, false, true, false, 2, 0, 30000.0f},
        {"battle, high view", false, false, false, true, false, 3, 0, 80000.0f},
        {"battle, top view", false, false, false, true, false, 4, 0, 100000.0f},
        {"battle, no view test holds", false, false, false, true, false, -1, 0, 202000.0f},
        {"duel, over a battle", true, false, false, true, false, 0, 0, 202000.0f},
        {"debate", false, true, false, false, false, -1, 0, 202000.0f},
        {"debate in the map's own mode: the map's rules", false, true, true, false, false, -1, 1, 20000.0f},
    };
    // The factory has to be in place before CreateViewModule, which otherwise would not build the
    // test's module.
    SetViewModuleFactoryForTests(&MakeViewTestModule);
    CreateViewModule(kViewModuleBattle);
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    CreateWarMode();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every input is written for every row, so no row depends on what the one before it left.
        g_DuelSceneActive = c.duel;
        g_DebateSceneActive = c.debate;
        GetStrategyWinMgr().m_DebateMode = c.debateMode ? 1 : 0;
        GetWarMode()->state = c.battle ? kWarStateRun : kWarStateIdle;
        // Points the battle at stage record 0, the record whose kind byte the next line sets to 27
        // or 0.
        GetWarMode()->stageIndex = 0;
        GetGameData().battleStages[0].stageByte[0] = c.kind27 ? 27 : 0;
        ViewTestModule::holds = c.holds;
        GetStage().cameraCtrl.distance = GetZoomLevelDistance(c.zoomLevel);
        EXPECT_EQ(ShadowCasterDistance(), c.reach);
    }
    // TearDown does not put these globals back, so the test does it before other tests can see
    // them.
    GetStrategyWinMgr().m_DebateMode = 0;
    GetGameData().battleStages[0].stageByte[0] = 0;
    g_DuelSceneActive = false;
    g_DebateSceneActive = false;
    DestroyWarMode();
    DestroyViewModule();
    SetViewModuleFactoryForTests(nullptr);
    ViewTestModule::holds = -1;
}

// The hold is tested in both directions within one device scene: refused while the window is
// visible, drawn as soon as it is hidden.
TEST_F(ShadowSceneTest, TheRelationshipScreenHoldsTheShadowMapsBack) {
    OpenShadowArchive();
    GetScreenSettings().cgQuality = 2;
    ShadowScene& shadows = BuildScene();
    // An empty write, so that there is a finished list for BeginRead to open.
    ASSERT_TRUE(Lists().BeginWrite());
    Lists().EndWrite();
    ASSERT_TRUE(Lists().BeginRead());
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    GetSocialWnd().SetVisible(true);
    // A refused call must not mark the targets as cleared. If it did, the later call would skip
    // the one clear they need.
    EXPECT_FALSE(shadows.RenderShadowMaps(0));
    EXPECT_FALSE(AreShadowTargetsCleared()) << "nothing was drawn";
    GetSocialWnd().SetVisible(false);
    EXPECT_TRUE(shadows.RenderShadowMaps(0));
    EXPECT_TRUE(AreShadowTargetsCleared());
    device_->EndScene();
    Lists().EndRead();
}

}  // namespace
}  // namespace zorel::test
