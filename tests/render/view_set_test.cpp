// The view set and the technique table: the set-up and release of the view set's block, scene and
// pass contexts, the views after a screen change, the draw cameras, the viewport and the
// projection to the back buffer; the 56 technique names, the slots of the table and who holds the
// shaders' references.
#include "render/view_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application_services.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "app/game_steps.h"
#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_hash.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "render/view.h"
#include "render/view_module.h"
#include "render/view_passes.h"
#include "tests/support/lent_shader.h"

namespace zorel::test {
namespace {

using vhgl::S_VECTOR4;

// The library's system object (the default allocator), a small game heap, and a headless device
// for the tests that want one. Every test ends with the view set released, the table empty and
// the game heap as it began.
class ViewSetTest : public ::testing::Test {
protected:
    // 16 << 20 is 16 MiB. Both sizes are multiples of 64, as std::aligned_alloc requires for the
    // alignment used below.
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = 1 << 20;

    // The library's system comes first and the game heap second, since the view set takes its
    // block from the heap and falls back to the library's allocator. The globals are then put back
    // to their defaults.
    void SetUp() override {
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        region_ = std::aligned_alloc(64, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        // This is the mark for the leak check in TearDown. It is read before anything is allocated
        // from the heap.
        startFree_ = GetGameHeap().FreeBytes();
        ResetScreenSettings();
        frame_services::ResetFrameServices();
        // The technique table is a global, so whatever an earlier test left in it is dropped
        // before the first slot number is checked.
        ReleaseTechniqueShaders();
    }

    // The order matters. Shaders leave the table while the scene still exists, the view set then
    // gives up its scene and block, and after that the heap and the device are checked for
    // anything kept.
    void TearDown() override {
        ReleaseTechniqueShaders();
        GetViewSet().Release();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the view set kept its block";
        if (device_ != nullptr) {
            // One reference is left, the one device_ holds from its creation. A higher count means
            // that something in the view set still points at the device.
            EXPECT_EQ(device_->GetRefCount(), 1) << "the scene kept the device";
            device_->Release();
        }
        // The platform system goes after the device that was created on top of it.
        if (platformSystem_ != nullptr) platformSystem_->Release();
        ResetScreenSettings();
        frame_services::ResetFrameServices();
        // The cases set the views' flags, scales and rectangles: every view goes back to a new one.
        for (CView& view : GetViewSet().views) view = CView{};
        // A new CView has no starting camera until it is set up, so this follows the assignment
        // above and leaves both views usable for the next test.
        GetViewSet().SetupViews();
        // Memory is freed only after its user has let go of it: the heap is detached before
        // region_ is freed, and the system is released before block_.
        GetGameHeap().Detach();
        std::free(region_);
        system_->Release();
        std::free(block_);
    }

    // A headless device with a back buffer of this size.
    vhgl::CDX9GraphicsDevice* MakeDevice(std::uint32_t width = 640, std::uint32_t height = 480) {
        // The headless configuration is shared state, so it is reset before the system is made and
        // not after. Call this helper once in a test, since the fixture keeps a single device and
        // a single system for TearDown to release.
        platform::gfx::headless::ResetConfig();
        platformSystem_ = platform::gfx::CreateHeadlessSystem();
        EXPECT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        EXPECT_NE(device_, nullptr);
        if (device_ == nullptr) return nullptr;
        vhgl::S_DX9_GD_DISPLAY_PARAM display;
        // The depth buffer gets the same size as the back buffer.
        display.width = display.depthWidth = width;
        display.height = display.depthHeight = height;
        EXPECT_TRUE(device_->ApplyDisplayParams(display, true));
        return device_;
    }

    // The view set set up and its names registered, as start-up leaves them.
    static vhgl::CScene& StartViewSet() {
        CreateViewSet();
        EXPECT_TRUE(InitViewSet());
        vhgl::CScene* scene = GetViewSet().scene;
        // Registration ties the technique table to this scene. Shaders lent before it are bound
        // here, and those lent later are bound as they come.
        if (scene != nullptr) RegisterViewTechniques(*scene);
        return *scene;
    }

    // This is the memory the library's system works in. It has to outlive system_.
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
    // This and device_ stay null unless MakeDevice ran, and TearDown skips them in that case.
    platform::gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The view set's set-up and release

TEST_F(ViewSetTest, SetUpAndReleaseRepeatAndGiveEverythingBack) {
    // The device is made first because the scene takes it over during set-up, which the check of
    // set.scene->device relies on.
    MakeDevice();
    ViewSet& set = GetViewSet();
    // The set is initialised three times with no release in between. Each round must end with one
    // usable scene, and the free bytes checked after the release would show a block lost on the
    // way.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(InitViewSet());
        ASSERT_NE(set.heapBlock, nullptr);
        // The heap must have given up at least the block's size. The check is not an equality,
        // because the heap may use some bytes of its own for an allocation.
        EXPECT_LE(GetGameHeap().FreeBytes() + kViewSetBlockBytes, startFree_) << "the block is the game heap's";
        ASSERT_TRUE(set.allocator.HasHeap());
        EXPECT_EQ(set.allocator.GetAlignment(), 16);
        EXPECT_EQ(set.allocator.GetClassCount(), 16);
        const auto base = reinterpret_cast<std::uintptr_t>(set.allocator.GetBase());
        EXPECT_EQ(base % 16, 0u);
        // The allocator's base may lie a little inside the block to reach a 16-byte boundary. Even
        // then the whole heap range must end within the block.
        EXPECT_LE(base + kViewSetHeapBytes, reinterpret_cast<std::uintptr_t>(set.heapBlock) + kViewSetBlockBytes);
        ASSERT_NE(set.scene, nullptr);
        EXPECT_EQ(set.scene->allocator, &set.allocator);
        EXPECT_EQ(set.scene->device, device_);
        for (const vhgl::CSceneContext* context : set.passContexts) {
            ASSERT_NE(context, nullptr);
            EXPECT_EQ(context->capacity, kPassContextCapacity);
            // The four groups have different capacities, 2, 4, 1 and 1, and these are the same in
            // each of the pass contexts.
            EXPECT_EQ(context->GroupCapacity(0), 2u);
            EXPECT_EQ(context->GroupCapacity(1), 4u);
            EXPECT_EQ(context->GroupCapacity(2), 1u);
            EXPECT_EQ(context->GroupCapacity(3), 1u);
            EXPECT_EQ(context->allocator, &set.allocator);
        }
        EXPECT_NE(set.stateManager, nullptr) << "the passes need the state manager";
    }
    // The second round releases a set that is already empty. It must leave everything null and
    // give nothing back twice, so the free bytes stay at the starting mark.
    for (int round = 0; round < 2; ++round) {
        set.Release();
        EXPECT_EQ(set.scene, nullptr);
        EXPECT_EQ(set.heapBlock, nullptr);
        EXPECT_EQ(set.stateManager, nullptr);
        EXPECT_FALSE(set.allocator.HasHeap());
        for (const vhgl::CSceneContext* context : set.passContexts) EXPECT_EQ(context, nullptr);
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
    }
}

TEST_F(ViewSetTest, WithoutRoomInTheGameHeapTheSceneComesFromTheLibrarysAllocator) {
    // Without its region the game heap cannot supply the block, which forces the fallback.
    GetGameHeap().Detach();
    ViewSet& set = GetViewSet();
    // The library's allocator is in use already, by the system itself, so the test compares with
    // this mark and not with zero.
    const std::int32_t before = vhgl::GetDefaultAllocator()->GetUsedSize();
    ASSERT_TRUE(InitViewSet());
    EXPECT_EQ(set.heapBlock, nullptr);
    EXPECT_FALSE(set.allocator.HasHeap());
    ASSERT_NE(set.scene, nullptr);
    EXPECT_EQ(set.scene->allocator, vhgl::GetDefaultAllocator());
    for (const vhgl::CSceneContext* context : set.passContexts) {
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->allocator, vhgl::GetDefaultAllocator());
    }
    set.Release();
    EXPECT_EQ(vhgl::GetDefaultAllocator()->GetUsedSize(), before);
    // TearDown reads the free bytes and detaches the heap, so the region is handed back to it
    // first. A fresh heap over the same region starts with the same amount free.
    ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
}

TEST_F(ViewSetTest, TheStartUpRowsBuildTheViewSetAndTheHolderAndTheirReleaseRowsTakeThemDown) {
    // This looks up a start-up row by its name and runs its init. A name that is not in the table
    // is recorded as a failure, so a renamed row cannot pass unnoticed.
    const auto run = [](const char* name) {
        for (const GameStep& step : GetGameSteps()) {
            if (std::string(step.name) == name) return step.init();
        }
        ADD_FAILURE() << name;
        return false;
    };
    // This runs the release of the rows with the given name and reports nothing when there is
    // none. The checks after each call have to show that it had an effect.
    const auto release = [](const char* name) {
        for (const ReleaseStep& step : GetReleaseSteps()) {
            if (std::string(step.name) == name) step.release();
        }
    };
    ASSERT_TRUE(run("CreateViewSet"));
    ASSERT_NE(GetViewSet().scene, nullptr);
    EXPECT_EQ(GetTechniqueShaderTable().scene, GetViewSet().scene) << "the techniques registered with the scene";
    ASSERT_TRUE(run("CreateViewModuleSlot"));
    ASSERT_NE(GetViewModuleSlot(), nullptr);
    EXPECT_NE(GetViewModuleSlot()->storage, nullptr);
    EXPECT_EQ(GetViewModuleSlot()->requestedKind, kViewModuleNone);

    // The releases run against the order of the start-up: the module holder, then the techniques,
    // which are bound in the scene, and the view set with that scene last.
    release("ReleaseViewModuleSlot");
    // A holder may still be returned after the release. It must then have no storage from the
    // heap.
    if (GetViewModuleSlot() != nullptr) {
        EXPECT_EQ(GetViewModuleSlot()->storage, nullptr);
    }
    release("ClearViewTechniques");
    EXPECT_EQ(GetTechniqueShaderTable().scene, nullptr);
    release("ReleaseViewSet");
    EXPECT_EQ(GetViewSet().scene, nullptr);
    EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_);
}

// ---------------------------------------------------------------------------------------------
// The views

TEST_F(ViewSetTest, AScreenChangeSizesBothViewsFromTheScreenInEffect) {
    struct Case {
        const char* name;
        std::uint16_t configuredWidth, configuredHeight;
        std::uint16_t width, height;  // in effect
        float viewWidth, viewHeight;
    };
    // The view follows the screen within limits, 1024 to 1920 wide and 720 to 1200 high. So 800 x
    // 600 is raised to 1024 x 720 and 2560 x 1440 is cut to 1920 x 1200, each side on its own.
    const Case cases[] = {
        {"800 x 600", 800, 600, 800, 600, 1024.0f, 720.0f},
        {"2560 x 1440", 2560, 1440, 2560, 1440, 1920.0f, 1200.0f},
        {"inside the limits", 1600, 900, 1600, 900, 1600.0f, 900.0f},
        // The device fell back from the configured size: the views follow the screen it has.
        {"after a fall-back", 1920, 1080, 1280, 720, 1280.0f, 720.0f},
    };
    ViewSet& set = GetViewSet();
    for (const Case& c : cases) {
        ScreenSettings& screen = GetScreenSettings();
        screen.configuredWidth = c.configuredWidth;
        screen.configuredHeight = c.configuredHeight;
        screen.width = c.width;
        screen.height = c.height;
        set.OnScreenSizeChanged();
        for (CView& view : set.views) {
            EXPECT_FLOAT_EQ(view.width, c.viewWidth) << c.name;
            EXPECT_FLOAT_EQ(view.height, c.viewHeight) << c.name;
            // The aspect comes from the limited size and not from the screen: at 800 x 600 it is
            // 1024 / 720, about 1.42, where the screen has 1.33.
            EXPECT_FLOAT_EQ(view.aspect, c.viewWidth / c.viewHeight) << c.name;
        }
    }
    // The application's refresh after a device reset is this one.
    GetScreenSettings().width = 1920;
    GetScreenSettings().height = 1200;
    // This goes through the application's service table instead of calling the view set, so it
    // covers the connection between the two. 1920 x 1200 lies exactly on the upper limits and
    // passes unchanged.
    application_services::DefaultApplicationServices().refreshViews();
    EXPECT_FLOAT_EQ(set.views[0].width, 1920.0f);
    EXPECT_FLOAT_EQ(set.views[1].height, 1200.0f);
}

// A screen change also carries out a pending module switch. With neither a request nor a module it
// must build nothing.
TEST_F(ViewSetTest, AScreenChangeMakesTheRequestedCameraModuleCurrent) {
    ASSERT_TRUE(CreateViewModuleSlot());
    ViewModuleSlot* slot = GetViewModuleSlot();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->AllocStorage());
    // Nothing requested and no module: only the views change.
    GetViewSet().OnScreenSizeChanged();
    EXPECT_EQ(GetCurrentViewModule(), nullptr);

    // The slot is filled by hand, with fresh at 0 and a reset pending, so that both values have to
    // change if the switch really ran.
    slot->requestedKind = kViewModuleCutIn;
    slot->fresh = 0;
    slot->resetRequest = 1;
    GetViewSet().OnScreenSizeChanged();
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleCutIn);
    // No module was current before the switch, so there is no previous kind to record.
    EXPECT_EQ(slot->previousKind, kViewModuleNone);
    EXPECT_EQ(slot->requestedKind, kViewModuleNone);
    EXPECT_EQ(slot->fresh, 1);
    EXPECT_EQ(slot->resetRequest, 0);
    // The holder and its storage come from the same game heap. TearDown does not release them, and
    // its free-bytes check would count them as the view set's.
    ReleaseViewModuleSlot();
}

TEST_F(ViewSetTest, TheDrawCamerasTakeTheViewsCameraAndRebuildItsMatrices) {
    ViewSet& set = GetViewSet();
    CView& view = set.views[0];
    // The matrices are brought up to date for the old camera first, so that after the move below
    // they are stale for certain.
    view.UpdateMatrices();
    view.flags = 0x5A;
    view.userScale = 0.475f;
    // Moved without an update: the view's own matrices are stale, the draw camera's are not.
    view.eye = S_VECTOR4{300.0f, 4000.0f, -2500.0f, 1.0f};
    view.target = S_VECTOR4{100.0f, 0.0f, 50.0f, 1.0f};
    set.RefreshDrawCameras();
    const vhgl::CCamera& camera = set.drawCameras[0];
    EXPECT_FLOAT_EQ(camera.eye.y, 4000.0f);
    EXPECT_FLOAT_EQ(camera.target.z, 50.0f);
    EXPECT_EQ(camera.flags, 0x5Au);
    EXPECT_FLOAT_EQ(camera.userScale, 0.475f);
    // The view itself is updated only now, after the draw camera was checked, and then serves as
    // the reference: both must reach the same matrix from the same eye and target.
    view.UpdateMatrices();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(camera.viewProjection.m[r][c], view.viewProjection.m[r][c], 1e-6f);
    }
    // The refresh has to rebuild the matrices at once. A draw camera left marked as dirty would
    // still have the work ahead of it.
    EXPECT_FALSE(camera.IsViewDirty());
    EXPECT_FALSE(camera.IsProjectionDirty());
}

struct SViewportCall {
    std::uint32_t x, y, width, height;
    float minZ, maxZ;
};
// The list sits at namespace scope so that the lambda installed below can reach it without a
// capture. It outlives the test, which therefore clears it before use.
std::vector<SViewportCall> g_viewports;

TEST_F(ViewSetTest, TheViewportIsViewZerosRectangleCutToWholePixels) {
    // The test starts from the default services and replaces the viewport call alone, so the
    // others keep working. TearDown puts the defaults back.
    frame_services::FrameServices services = frame_services::DefaultFrameServices();
    services.setViewport = [](std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, float minZ,
                              float maxZ) { g_viewports.push_back({x, y, w, h, minZ, maxZ}); };
    frame_services::InstallFrameServices(services);
    g_viewports.clear();
    CView& view = GetViewSet().views[0];
    // The fractions show that values are cut and not rounded: 10.7 gives 10 and 800.9 gives 800.
    // Each value is cut by itself, so the right edge ends at 810 although 10.7 + 800.9 is 811.6.
    view.x = 10.7f;
    view.y = 20.2f;
    view.width = 800.9f;
    view.height = 600.5f;
    GetViewSet().ApplyViewport();
    ASSERT_EQ(g_viewports.size(), 1u);
    const SViewportCall& call = g_viewports[0];
    EXPECT_EQ(call.x, 10u);
    EXPECT_EQ(call.y, 20u);
    EXPECT_EQ(call.width, 800u);
    EXPECT_EQ(call.height, 600u);
    // The viewport spans the full depth range whatever the view's own near and far planes are.
    EXPECT_EQ(call.minZ, 0.0f);
    EXPECT_EQ(call.maxZ, 1.0f);
}

TEST_F(ViewSetTest, APointOnViewZerosAxisProjectsToTheBackBuffersCentre) {
    ViewSet& set = GetViewSet();
    set.SetupViews();
    const CView& view = set.views[0];
    // Along the line of sight: the target, and as far again beyond it.
    const S_VECTOR4 target = view.target;
    // The point is the target plus the step from eye to target once more: t + (t - e) = 2t - e. It
    // lies on the same line of sight at twice the distance.
    const S_VECTOR4 beyond{2 * target.x - view.eye.x, 2 * target.y - view.eye.y, 2 * target.z - view.eye.z, 1.0f};
    struct Case {
        const char* name;
        std::uint32_t width, height;  // of the device's back buffer; 0: no device
        float x, y;
    };
    // The expected point is half the size in use: 640, 360 for a screen of 1280 x 720, and 400,
    // 300 for the 800 x 600 back buffer. The case without a device must come first, because the
    // one made for the second stays until TearDown.
    const Case cases[] = {
        {"no device: the screen in effect", 0, 0, 640.0f, 360.0f},
        {"the back buffer, not the screen", 800, 600, 400.0f, 300.0f},
    };
    for (const Case& c : cases) {
        if (c.width != 0) MakeDevice(c.width, c.height);
        for (const S_VECTOR4& point : {target, beyond}) {
            S_VECTOR4 out{};
            set.ProjectToBackBuffer(out, point);
            EXPECT_NEAR(out.x, c.x, 1e-3f) << c.name;
            EXPECT_NEAR(out.y, c.y, 1e-3f) << c.name;
            // A point between the near and the far plane has a depth strictly between 0 and 1.
            EXPECT_GT(out.z, 0.0f) << c.name;
            EXPECT_LT(out.z, 1.0f) << c.name;
            EXPECT_EQ(out.w, 1.0f) << c.name;
        }
    }
    // A point in the eye's plane has no place on the screen.
    S_VECTOR4 out{1.0f, 1.0f, 1.0f, 1.0f};
    // The eye has no distance along the line of sight, so the perspective division is impossible.
    // The result says so with w = 0, where a placed point has w = 1, and callers can test for
    // that.
    set.ProjectToBackBuffer(out, view.eye);
    EXPECT_EQ(out.w, 0.0f);
}

// ---------------------------------------------------------------------------------------------
// The technique table

TEST_F(ViewSetTest, TheFiftySixNamesAreRegisteredInTheirOrder) {
    // The position in this list is the technique's number, which the other tests and the scene's
    // arrays use as an index, so 43 is "STD" and 47 the first "SHADOW". Two names appear twice
    // under different numbers, so a name alone does not identify a technique.
    static const char* const kNames[kViewTechniqueCount] = {
        "USTD", "USTD-Ria", "USTD-N", "USTD-NRia", "USTD-EfN", "USTD-EfNRia", "USTD-C", "USTD-CRia", "USTD-CN",
        "USTD-CNRia", "USTD-CEfN", "USTD-CEfNRia", "USTD-I", "USTD-IRia", "USTD-NI", "USTD-NIRia", "USTD-B1I",
        "USTD-ETC", "IKSTD", "IKSTD-Ria", "IKSTD-N", "IKSTD-NRia", "IKSTD-C", "IKSTD-CRia", "IKSTD-CN",
        "IKSTD-CNRia", "IKSTD-EfN", "IKSTGENKSTD-N", "IKSTGSTD-N", "", "", "", "", "", "", "", "", "", "", "", "",
        "", "", "STD", "STD-N", "STD-I", "STD-NI", "SHADOW", "SHADOW", "SDCTH", "SDCTH", "SM-B1", "SHADOW-Inst",
        "HEIGHTFOG_MDL", "HEIGHTFOG_MSK", "HEIGHTFOG_MDL_MSK"};
    const vhgl::CScene& scene = StartViewSet();
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    EXPECT_EQ(table.scene, &scene);
    for (std::uint32_t i = 0; i < kViewTechniqueCount; ++i) {
        EXPECT_STREQ(ViewTechniqueName(i), kNames[i]) << i;
        EXPECT_EQ(scene.shaderIds[i], vhgl::HashName(kNames[i], vhgl::kShaderIdNameLength)) << i;
        // The id is zero for numbers 29 to 42 and for no other technique, so the named ones stay
        // distinguishable from the unused numbers.
        EXPECT_EQ(scene.shaderIds[i] == 0, i >= 29 && i <= 42) << i;
    }
    // The scene has room for more ids than there are techniques, and registration must leave the
    // rest at zero.
    for (std::uint32_t i = kViewTechniqueCount; i < vhgl::kSceneShaderCount; ++i) EXPECT_EQ(scene.shaderIds[i], 0u) << i;
    // Slots and techniques are counted separately. Registering the names fills the scene's ids and
    // occupies no slot.
    for (std::uint32_t i = 0; i < kTechniqueSlots; ++i) {
        EXPECT_EQ(table.techniqueIndex[i], kNoTechnique) << i;
        EXPECT_EQ(table.shader[i], nullptr) << i;
    }
}

TEST_F(ViewSetTest, TheSixtyFifthShaderFindsTheTableFullAndChangesNothing) {
    vhgl::CScene& scene = StartViewSet();
    std::array<vhgl::CShader, kTechniqueSlots + 1> shaders;
    // The guard is declared after the shaders and so destroyed before them: the table lets go of
    // its references while the shaders still exist. The tests below keep the same order.
    const TechniqueTableRelease release;
    for (std::uint32_t i = 0; i < kTechniqueSlots; ++i) {
        // There are 64 slots for 56 techniques, so the number wraps: slots 56 to 63 hold
        // techniques 0 to 7 a second time. One technique may therefore occupy several slots.
        ASSERT_EQ(LendTechniqueShader(static_cast<std::int32_t>(i % kViewTechniqueCount), shaders[i]),
                  static_cast<std::int32_t>(i));
    }
    // This is a copy of the whole table, made to compare with the live one after the refused call.
    const TechniqueShaderTable before = GetTechniqueShaderTable();
    vhgl::CShader* const overrideBefore = scene.shaders[55];
    vhgl::CShader& last = shaders[kTechniqueSlots];
    // The call is made directly and not through the lending helper, so the count of 1 below shows
    // that a refused shader gains no reference from the table or the scene.
    EXPECT_EQ(AddTechniqueShader(55, &last), kNoTechniqueSlot);
    const TechniqueShaderTable& after = GetTechniqueShaderTable();
    EXPECT_EQ(after.techniqueIndex, before.techniqueIndex);
    EXPECT_EQ(after.shader, before.shader);
    EXPECT_EQ(scene.shaders[55], overrideBefore) << "the shader stays unbound";
    EXPECT_EQ(last.GetRefCount(), 1) << "nobody took its reference";
}

TEST_F(ViewSetTest, NoShaderTakesNoSlot) {
    (void)StartViewSet();
    // A null shader is refused before a slot is looked for, even though the technique number is
    // valid and the table is empty.
    EXPECT_EQ(AddTechniqueShader(43, nullptr), kNoTechniqueSlot);
    EXPECT_EQ(GetTechniqueShaderTable().techniqueIndex[0], kNoTechnique);
    // So the slot a real shader takes is its own.
    vhgl::CShader shader;
    const TechniqueTableRelease release;
    EXPECT_EQ(LendTechniqueShader(43, shader), 0);
}

TEST_F(ViewSetTest, TheTableHoldsTheReferenceHandedOverAndARemovedSlotIsReused) {
    vhgl::CScene& scene = StartViewSet();
    vhgl::CShader first;
    vhgl::CShader second;
    vhgl::CShader third;
    const TechniqueTableRelease release;
    // Slots are handed out from the lowest free one, so in an empty table the first two shaders
    // get 0 and 1, whatever their technique numbers are.
    ASSERT_EQ(LendTechniqueShader(43, first), 0);
    ASSERT_EQ(LendTechniqueShader(47, second), 1);
    EXPECT_EQ(scene.shaders[43], &first) << "the scene's override of the technique";
    EXPECT_EQ(first.GetRefCount(), 3) << "its owner's, the table's and the scene's";

    // The argument is the slot returned when the shader was added, not the technique. Slot 0
    // stands for technique 43 here, and its override in the scene has to go together with the
    // table's entry.
    RemoveTechniqueShader(0);
    EXPECT_EQ(scene.shaders[43], nullptr) << "the override is cleared";
    EXPECT_EQ(first.GetRefCount(), 1) << "the table's and the scene's references dropped";
    const TechniqueShaderTable& table = GetTechniqueShaderTable();
    EXPECT_EQ(table.techniqueIndex[0], kNoTechnique);
    EXPECT_EQ(table.shader[0], nullptr);
    EXPECT_EQ(scene.shaders[47], &second) << "the other slot stays";
    // The slot is already free now, and kTechniqueSlots is the first number past the end. Both
    // calls must return without touching a reference count.
    RemoveTechniqueShader(0);
    RemoveTechniqueShader(kTechniqueSlots);
    EXPECT_EQ(first.GetRefCount(), 1) << "a free slot or one outside the table gives back nothing";

    EXPECT_EQ(LendTechniqueShader(53, third), 0) << "the freed slot is the first free one";
    EXPECT_EQ(scene.shaders[53], &third);
}

TEST_F(ViewSetTest, TheReleaseClearsEveryOverrideDropsEveryReferenceAndForgetsTheScene) {
    vhgl::CScene& scene = StartViewSet();
    vhgl::CShader held;
    vhgl::CShader other;
    const TechniqueTableRelease release;
    // Number 60 lies past the 56 named techniques but within the scene's shader array. A release
    // that cleared just 0 to 55 would leave this override behind.
    ASSERT_EQ(LendTechniqueShader(60, held), 0);
    // An override of the scene's set by someone other than the table.
    scene.SetPassShader(12, &other);
    ReleaseTechniqueShaders();
    EXPECT_EQ(scene.shaders[12], nullptr) << "techniques 0-55 are cleared";
    EXPECT_EQ(scene.shaders[60], nullptr) << "so is the technique of every held slot";
    EXPECT_EQ(held.GetRefCount(), 1);
    // The table never held this shader. Its count returns to 1 because clearing the override drops
    // the scene's own reference.
    EXPECT_EQ(other.GetRefCount(), 1);
    EXPECT_EQ(GetTechniqueShaderTable().scene, nullptr);
    EXPECT_EQ(GetTechniqueShaderTable().shader[0], nullptr);
}

// A table that still holds shaders when a scene is registered (the scene made again): freeing every
// slot there would lose the references the table owns and leave their users' slot numbers to
// someone else.
TEST_F(ViewSetTest, ShadersHeldWhenASceneIsRegisteredStayAndBindInIt) {
    vhgl::CShader early;
    const TechniqueTableRelease release;
    ASSERT_EQ(LendTechniqueShader(44, early), 0) << "held before any scene";
    // Registration finds slot 0 occupied, keeps it, and sets the shader as the new scene's
    // override for technique 44. The slot number its user remembers stays valid.
    vhgl::CScene& scene = StartViewSet();
    EXPECT_EQ(GetTechniqueShaderTable().shader[0], &early);
    EXPECT_EQ(GetTechniqueShaderTable().techniqueIndex[0], 44);
    EXPECT_EQ(scene.shaders[44], &early);
    EXPECT_EQ(GetTechniqueShaderTable().techniqueIndex[1], kNoTechnique);
    RemoveTechniqueShader(0);
    // One removal must drop both the table's reference and the one the scene took when it was
    // registered.
    EXPECT_EQ(early.GetRefCount(), 1);
}

// The view set's release drops the scene the table binds in: the table must not keep it.
TEST_F(ViewSetTest, ReleasingTheViewSetLeavesTheTableWithoutItsScene) {
    (void)StartViewSet();
    vhgl::CShader held;
    const TechniqueTableRelease release;
    ASSERT_EQ(LendTechniqueShader(45, held), 0);
    GetViewSet().Release();
    EXPECT_EQ(GetTechniqueShaderTable().scene, nullptr);
    EXPECT_EQ(GetTechniqueShaderTable().shader[0], &held) << "the shader stays its user's slot";
    // Before the release there were three references. The scene's went with the scene, while the
    // table's remains until the user gives the slot back.
    EXPECT_EQ(held.GetRefCount(), 2) << "the owner's and the table's";
    // Removing a slot has to work without a scene too: there is no override to clear, just the
    // table's reference to drop.
    RemoveTechniqueShader(0);
    EXPECT_EQ(held.GetRefCount(), 1);
}

// ---------------------------------------------------------------------------------------------
// The stage's passes through the view set (a test without start-up)

TEST_F(ViewSetTest, APassOnADeviceWithoutStartUpSetsTheViewSetUpAndKeepsTheCamera) {
    CView& view = GetMainView();
    // The camera is moved before the first set-up. GetViewScene may build the scene and contexts
    // when first needed but must not set the views up again, or the caller's camera would be lost.
    view.eye = S_VECTOR4{5.0f, 6000.0f, 7.0f, 1.0f};
    EXPECT_EQ(GetViewScene(), nullptr) << "no device, no scene";
    MakeDevice();
    vhgl::CShader early;
    const TechniqueTableRelease release;
    // The shader is lent while there is no scene, so finding it bound below proves that this path
    // registers the techniques as start-up does.
    ASSERT_EQ(LendTechniqueShader(43, early), 0);
    vhgl::CScene* scene = GetViewScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->device, device_);
    EXPECT_FLOAT_EQ(view.eye.y, 6000.0f) << "the caller's camera is left as it is";
    EXPECT_EQ(GetTechniqueShaderTable().scene, scene);
    EXPECT_EQ(scene->shaders[43], &early);
    EXPECT_EQ(GetViewScene(), scene) << "made once";

    // Each target has its own pass context, and the number is its index in passContexts: terrain
    // 0, object 1, third 2, figure 3.
    const struct {
        EPassTarget target;
        std::uint32_t pass;
    } cases[] = {{EPassTarget::Terrain, 0}, {EPassTarget::Object, 1}, {EPassTarget::Third, 2}, {EPassTarget::Figure, 3}};
    for (const auto& c : cases) {
        ASSERT_TRUE(BeginViewPass("pass", view, nullptr, c.target)) << c.pass;
        EXPECT_EQ(scene->passContext, GetViewSet().passContexts[c.pass]) << c.pass;
        EXPECT_EQ(ViewPassContext(c.target), GetViewSet().passContexts[c.pass]) << c.pass;
        // A begin while a pass is open is refused. The first pass stays the open one, and the
        // single EndViewPass below closes it.
        EXPECT_FALSE(BeginViewPass("again", view, nullptr, c.target)) << "one pass at a time";
        EndViewPass();
        EXPECT_EQ(scene->passContext, nullptr);
    }
    // A pass left open is closed by the release.
    ASSERT_TRUE(BeginViewPass("left open", view, nullptr, EPassTarget::Terrain));
    // No EndViewPass comes before this, so the release has to end the pass itself before it lets
    // the scene go.
    GetViewSet().Release();
    EXPECT_EQ(GetViewSet().scene, nullptr);
}

}  // namespace
}  // namespace zorel::test
