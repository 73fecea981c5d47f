// The figure table: what it keeps from frame to frame (planes, pulse starts), what a frame may
// hold, the world matrix by figure kind, the pass light, and the draw on the demo stage with a
// headless device (no figure no pass, hidden figures, a missing figure shader, the blend mode).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/debug_figure.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"
#include "platform/headless/gfx_headless.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/figure_manager.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace {

namespace headless = platform::gfx::headless;

// Adds planes to a figure table and checks the entries, opacities, matrices and draw calls that
// result. One fixture has a table without a device, the other uses the stage's table on a headless
// device and reads back its call log. AddPlane fills the next entry; Draw sets the count to 0 but
// leaves the entries as they are. A test therefore reaches the same entry again by drawing and
// adding, and the planes and pulse starts that last from frame to frame rest on this.
constexpr vhgl::S_VECTOR4 kFigureOrigin{0.0f, 0.0f, 0.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kFigureUnit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kFigureRed{1.0f, 0.0f, 0.0f, 1.0f};
// Alpha 0.5 x 255 = 127.5 is cut to 0x7F, so this colour packs to 0x7FFF0000, the value the plane
// test expects.
constexpr vhgl::S_VECTOR4 kFigureBlue{0.0f, 0.0f, 1.0f, 0.5f};
constexpr std::uint32_t kFigureDefaultBlend = 0x554400;

// Adds an untextured plane, unturned and of unit scale; pulse -1 is no pulse. The plane goes to
// the entry at the current count, so the first add after a draw is figures[0].
void FigureTestAdd(CFigureManager& figures, const vhgl::S_VECTOR4& color, std::int32_t pulse = -1,
               std::int32_t blend = 0, const vhgl::S_VECTOR4& position = kFigureOrigin) {
    figures.AddPlane(position, kFigureUnit, color, pulse, blend, nullptr, 0, vhgl::MatrixIdentity());
}

// ---------------------------------------------------------------------------------------------
// The table on its own: the graphics library's system object, no device (no planes are made).

class FigureTableTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        figures_ = std::make_unique<CFigureManager>();
        // Without a device the table still gets its heap, but AddPlane makes no planes, so entries
        // and pulses can be tested with nothing to draw.
        ASSERT_TRUE(figures_->Setup(nullptr));
    }
    void TearDown() override {
        // Also runs after the test that has released the table itself, so Release must accept a
        // second call. It comes before the base tear-down, because the table's block belongs to
        // the graphics system's allocator.
        figures_->Release();
        figures_.reset();
        StageFixture::TearDown();
    }
    std::unique_ptr<CFigureManager> figures_;
};

TEST_F(FigureTableTest, AFrameHoldsAtMost256FiguresAndTheDrawEmptiesIt) {
    for (int i = 0; i < 257; ++i) {
        // The running number goes into x to show which figures were kept: the last entry must hold
        // 255, not the 256 of the dropped one.
        FigureTestAdd(*figures_, kFigureRed, -1, 0, vhgl::S_VECTOR4{static_cast<float>(i), 0.0f, 0.0f, 1.0f});
    }
    EXPECT_EQ(figures_->count, 256u) << "the 257th is dropped";
    EXPECT_EQ(figures_->figures[255].position.x, 255.0f) << "the last entry keeps the 256th figure";
    EXPECT_EQ(figures_->figures[255].kind, CFigureManager::kPlaneKind);
    EXPECT_EQ(figures_->figures[0].plane, nullptr) << "no device, no plane: the entry still counts";

    figures_->Draw(nullptr);
    EXPECT_EQ(figures_->count, 0u);
    FigureTestAdd(*figures_, kFigureBlue, -1, 0, vhgl::S_VECTOR4{7.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(figures_->count, 1u);
    EXPECT_EQ(figures_->figures[0].position.x, 7.0f) << "the next frame starts at the first entry";
}

TEST_F(FigureTableTest, EntriesStartWhiteAtTheOriginAndEmpty) {
    const SFigureRecordEx& entry = figures_->figures[17];
    EXPECT_EQ(entry.color.x, 1.0f);
    EXPECT_EQ(entry.color.w, 1.0f) << "white and opaque, unlike the record's own start";
    EXPECT_EQ(entry.scale.y, 1.0f);
    EXPECT_EQ(entry.position.w, 1.0f);
    EXPECT_EQ(entry.kind, CFigureManager::kNoKind);
    EXPECT_EQ(entry.pulseMode, CFigureManager::kNoPulse);
    EXPECT_EQ(entry.plane, nullptr);
    EXPECT_EQ(figures_->passLightVector.w, 1.0f);
    EXPECT_EQ(figures_->passLightScale, 0.0f);
}

TEST_F(FigureTableTest, TheHeapsBlockComesFromTheSystemAndGoesBack) {
    vhgl::IMemoryAllocator* system = vhgl::GetDefaultAllocator();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(figures_->figureBlock, nullptr);
    EXPECT_TRUE(figures_->figureHeap.HasHeap());
    EXPECT_EQ(figures_->figureHeap.GetAlignment(), 16);
    const std::int32_t held = system->GetUsedSize();
    figures_->Release();
    EXPECT_EQ(figures_->figureBlock, nullptr);
    EXPECT_FALSE(figures_->figureHeap.HasHeap());
    // Up to 64 bytes above the heap's size are allowed for what the system's allocator adds to a
    // block.
    EXPECT_LE(held - system->GetUsedSize(), CFigureManager::kHeapBytes + 64);
    EXPECT_GE(held - system->GetUsedSize(), CFigureManager::kHeapBytes);
    figures_->Release();  // a second release changes nothing
    EXPECT_EQ(figures_->figureBlock, nullptr);
}

TEST_F(FigureTableTest, TheFadePulseRunsFromItsStartAndTheClockPulseWithTheClock) {
    const std::uint64_t frequency = vhgl::GetSystem()->GetTickFrequency();
    // The clock takes the system's tick rate and starts at five seconds' worth of ticks, so NowMs
    // gives 5000 until the test moves it on.
    ScopedManualClock clock(static_cast<std::int64_t>(frequency), static_cast<std::int64_t>(frequency) * 5);
    const std::uint32_t start = CFigureManager::NowMs();
    EXPECT_EQ(start, 5000u);

    const vhgl::S_VECTOR4 faint{1.0f, 1.0f, 1.0f, 0.8f};
    FigureTestAdd(*figures_, faint, CFigureManager::kFadePulse);
    const SFigureRecordEx& entry = figures_->figures[0];
    EXPECT_EQ(entry.pulseStart, start);
    EXPECT_FLOAT_EQ(figures_->PulsedOpacity(entry, start), 0.8f) << "full at the start";

    // Added again with the same mode on the next frames: the start stays.
    clock->AdvanceMs(300);
    // The draw sets the count back, so the same add lands in entry 0 and finds its earlier mode
    // there. The time is now 5300, yet the start stays 5000: a start renewed each frame would hold
    // the pulse at full opacity.
    figures_->Draw(nullptr);
    FigureTestAdd(*figures_, faint, CFigureManager::kFadePulse);
    EXPECT_EQ(entry.pulseStart, start);

    struct Case {
        std::uint32_t afterMs;
        float opacity;
    };
    // The opacity is 0.8 x |1 - t / 500| and repeats after 1000 ms. At 250 that is 0.4 and at 500
    // it is 0; 2500 lies 500 into the third period, so it is 0 again.
    const Case fade[] = {{0, 0.8f}, {250, 0.4f}, {500, 0.0f}, {750, 0.4f}, {1000, 0.8f}, {2500, 0.0f}};
    for (const Case& c : fade) {
        SCOPED_TRACE(c.afterMs);
        EXPECT_NEAR(figures_->PulsedOpacity(entry, start + c.afterMs), c.opacity, 1e-5f);
    }
    EXPECT_EQ(entry.color.w, 0.8f) << "the entry keeps its own colour";

    // The clock pulse reads the time itself, from 0.3 up to 0.3 + 0.7 x c3.
    figures_->Draw(nullptr);
    FigureTestAdd(*figures_, faint, CFigureManager::kClockPulse);
    EXPECT_EQ(entry.pulseStart, start + 300) << "a change of mode starts the pulse again";
    // The phase here is the time modulo 1000, not the time since the start. 7000 has phase 0: 0.3
    // + 0.7 x 0.8 = 0.86. 7250 is halfway down: 0.3 + 0.28 = 0.58. Counted from the start at 5300,
    // 7000 would give 0.524.
    const Case clockCases[] = {{0, 0.86f}, {500, 0.3f}, {250, 0.58f}};
    for (const Case& c : clockCases) {
        SCOPED_TRACE(c.afterMs);
        EXPECT_NEAR(figures_->PulsedOpacity(entry, 7000 + c.afterMs), c.opacity, 1e-5f);
    }

    // Any other mode is no pulse.
    figures_->Draw(nullptr);
    FigureTestAdd(*figures_, faint, 5);
    EXPECT_EQ(entry.pulseMode, CFigureManager::kNoPulse);
    EXPECT_EQ(entry.pulseStart, 0u);
    EXPECT_EQ(figures_->PulsedOpacity(entry, 1234), 0.8f);
}

TEST_F(FigureTableTest, ThePulseStartWrapsWithTheMillisecondCounter) {
    SFigureRecordEx entry{};
    CFigureManager::ResetEntry(entry);
    entry.pulseMode = CFigureManager::kFadePulse;
    entry.pulseStart = 0xFFFFFF00u;  // 256 ms before the counter wraps
    // The elapsed time is an unsigned 32-bit difference: 244 - 0xFFFFFF00 wraps to 500, half the
    // period, where the fade reaches 0. Widening the two numbers before the subtraction would
    // break this.
    EXPECT_NEAR(figures_->PulsedOpacity(entry, 244), 0.0f, 1e-5f) << "500 ms after the start";
}

TEST(FigureColour, EachChannelTimes255TruncatedRedLowest) {
    struct Case {
        vhgl::S_VECTOR4 color;
        std::uint32_t packed;
    };
    // 0.5 x 255 = 127.5 becomes 0x7F and 0.25 x 255 = 63.75 becomes 0x3F. With alpha highest, then
    // blue, green and red, the second case reads 3F FF 7F 00; rounding would give 0x80 and 0x40.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFF0000FFu},
        {{0.0f, 0.5f, 1.0f, 0.25f}, 0x3FFF7F00u},
        {{0.999f, 0.004f, 0.0f, 0.0f}, 0x000001FEu},  // 254.7 and 1.02 truncated
        {{2.0f, -1.0f, 0.0f, 1.0f}, 0xFF0000FFu},  // held to the byte's range
    };
    for (const Case& c : cases) EXPECT_EQ(CFigureManager::PackColor(c.color), c.packed) << std::hex << c.packed;
}

TEST(FigureWorldMatrix, ScaleTurnAndPlaceByKind) {
    // A quarter turn taking x to z and z to -x (row vectors).
    const vhgl::S_MATRIX turn{{{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}};
    struct Case {
        std::int32_t kind;
        vhgl::S_VECTOR3 corner;  // where (1, 1, 1) goes
    };
    // With scale (2, 3, 4) and position (10, 20, 30), kind 0 gives x = 10 + 2 x 2 = 14. For kinds
    // 5 to 7 the corner scales to (2, 3, 4), turns to (-4, 3, 2) and lands at (6, 23, 32). The
    // unequal scales show the order: turned first and scaled after, it would land at (8, 23, 34).
    const Case cases[] = {
        {0, {14, 26, 38}},  // twice the scale
        {1, {12, 23, 34}},  // the scale
        {3, {11, 21, 31}},  // placed only
        {5, {6, 23, 32}},   // scaled, then turned
        {6, {6, 23, 32}},
        {7, {6, 23, 32}},
        {8, {1, 1, 1}},     // left as it is, not even placed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SFigureRecordEx entry{};
        CFigureManager::ResetEntry(entry);
        entry.kind = c.kind;
        entry.scale = vhgl::S_VECTOR4{2.0f, 3.0f, 4.0f, 1.0f};
        entry.position = vhgl::S_VECTOR4{10.0f, 20.0f, 30.0f, 1.0f};
        entry.rotation = turn;
        // The shaders take the matrix's first three columns: no division by w.
        const vhgl::S_VECTOR4 p = vhgl::Vec4Transform(vhgl::S_VECTOR4{1, 1, 1, 1}, CFigureManager::WorldMatrix(entry));
        EXPECT_FLOAT_EQ(p.x, c.corner.x);
        EXPECT_FLOAT_EQ(p.y, c.corner.y);
        EXPECT_FLOAT_EQ(p.z, c.corner.z);
    }
}

TEST_F(FigureTableTest, ThePassLightTakesTheFiguresVectorAndScaleAndNoAmbient) {
    vhgl::CSceneContext* pass = vhgl::CreateSceneContext(vhgl::ContextCapacityWord(1, 0, 0, 0, true), nullptr);
    ASSERT_NE(pass, nullptr);
    // Light and ambient start with values unlike the expected ones, so a call that left either
    // alone would fail the test.
    const float light[8] = {0.5f, 0.5f, 0.0f, 0.0f, 0.4f, 0.6f, 0.8f, 1.0f};
    pass->SetLightGroup0(1, light);
    const float ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    pass->SetAmbientLight(ambient);

    figures_->passLightVector = vhgl::S_VECTOR4{0.0f, -1.0f, 0.0f, 1.0f};
    figures_->passLightScale = 0.5f;
    figures_->ApplyPassLight(pass);
    vhgl::S_PASS_ENVIRONMENT lights;
    pass->GetLights(lights);
    ASSERT_EQ(lights.lightCounts[0], 1u);
    const auto* record = static_cast<const float*>(lights.lights[0]);
    const std::vector<float> got(record, record + 8);
    // The first four numbers are the figures' vector, the last four the pass's own light halved,
    // the fourth included: 0.4, 0.6, 0.8, 1 become 0.2, 0.3, 0.4, 0.5. Halving is exact in binary
    // floating point, so comparing for equality works.
    EXPECT_EQ(got, (std::vector<float>{0.0f, -1.0f, 0.0f, 1.0f, 0.2f, 0.3f, 0.4f, 0.5f}));
    EXPECT_EQ((std::vector<float>(lights.ambient, lights.ambient + 4)), (std::vector<float>{0, 0, 0, 0}));
    figures_->ApplyPassLight(nullptr);  // nothing to light
    (void)pass->Release();
}

// ---------------------------------------------------------------------------------------------
// The stage's own table on the demo data, drawn on a headless device.

class FigureStageTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        // The order counts: the archive has to be in place before the stage reads from it, and the
        // device made before the stage is set up. A failed ASSERT ends SetUp, and GoogleTest then
        // skips the test body.
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(stage().Setup());
        ASSERT_TRUE(stage().LoadGround());
        stage().cameraCtrl.JumpToZoomLevel(1, vhgl::S_VECTOR4{180000.0f, 0.0f, 140000.0f, 1.0f});
        // Switched on last, so that the calls made while loading the stage are not recorded.
        headless::SetCallLogEnabled(device_->GetPlatformDevice(), true);
    }
    void TearDown() override {
        // The stage's planes hold vertex streams of the fixture's device, so the stage is reset
        // before the base tear-down.
        CStage::ResetForTests();
        ResetPlayRender();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
    static CFigureManager& figures() { return GetStage().figures; }

    // One frame of the stage; the passes it opened.
    std::vector<std::string> Frame() {
        // Emptied first, so that the log names this frame's passes alone. Figures have to be added
        // before Frame is called, since the stage's draw empties the table.
        ClearScenePassLog();
        (void)stage().cameraCtrl.Update(GetMainView());
        stage().Update();
        PrepareFrame();
        const bool read = BeginFrameRead();
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF404040u, 1.0f, 0));
        (void)stage().Draw();
        device_->EndScene();
        if (read) EndFrameRead();
        return ScenePassLog();
    }
    static bool HasPass(const std::vector<std::string>& passes, const char* name) {
        for (const std::string& pass : passes) {
            if (pass == name) return true;
        }
        return false;
    }

    // The figure table drawn alone; the draws it made.
    std::size_t DrawFigures() {
        // Old calls go first, so the sum is this draw's alone. Both kinds of draw call are
        // counted, however a figure's geometry is drawn.
        headless::ClearCalls(device_->GetPlatformDevice());
        figures().Draw(device_);
        return headless::CallCount(device_->GetPlatformDevice(), headless::CallKind::DrawPrimitive) +
               headless::CallCount(device_->GetPlatformDevice(), headless::CallKind::DrawIndexedPrimitive);
    }
};

TEST_F(FigureStageTest, OnlyAFrameWithFiguresOpensTheFigurePass) {
    EXPECT_FALSE(HasPass(Frame(), "figures"));
    FigureTestAdd(figures(), kFigureRed);
    EXPECT_TRUE(HasPass(Frame(), "figures"));
    EXPECT_EQ(figures().count, 0u) << "the draw empties the table";
    EXPECT_FALSE(HasPass(Frame(), "figures")) << "and nothing was added since";
}

TEST_F(FigureStageTest, AnUnchangedColourKeepsItsPlaneAndANewColourReplacesIt) {
    // An empty draw first: the figure shaders load their programs at their first pass.
    figures().Draw(device_);
    const std::int32_t deviceStart = DeviceMemory();
    FigureTestAdd(figures(), kFigureRed);
    vhgl::CFigurePlane* plane = figures().figures[0].plane;
    ASSERT_NE(plane, nullptr) << "a plane from the figure heap";
    EXPECT_EQ(plane->GetAllocator(), &figures().figureHeap);
    EXPECT_EQ(plane->GetColor(), 0xFF0000FFu);
    (void)plane->AddRef();  // held here, to see what the table does with it
    const std::int32_t blocks = figures().figureHeap.GetUsedBlockCount();

    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(DrawFigures(), 1u);
        // The position changes and the colour does not. A plane is replaced for a new colour only,
        // so a figure can move each frame without an allocation.
        FigureTestAdd(figures(), kFigureRed, -1, 0, vhgl::S_VECTOR4{100.0f * static_cast<float>(frame), 0, 0, 1});
        EXPECT_EQ(figures().figures[0].plane, plane);
        EXPECT_EQ(figures().figureHeap.GetUsedBlockCount(), blocks) << "nothing allocated per frame";
    }
    // One reference is the table's and one the test's: adding the same colour again has taken no
    // more.
    EXPECT_EQ(plane->GetRefCount(), 2);

    (void)DrawFigures();
    FigureTestAdd(figures(), kFigureBlue);
    ASSERT_NE(figures().figures[0].plane, nullptr);
    // The test's own reference keeps the old plane alive, so the heap cannot give its address to
    // the new one, and unequal pointers really mean a new plane.
    EXPECT_NE(figures().figures[0].plane, plane);
    EXPECT_EQ(figures().figures[0].plane->GetColor(), 0x7FFF0000u);
    EXPECT_EQ(plane->GetRefCount(), 1) << "the table let the old plane go";
    (void)plane->Release();

    // The release lets every plane go (their streams with them) and gives the heap's block back.
    FigureTestAdd(figures(), kFigureRed);
    // No draw came between the last two adds, so blue is in entry 0 and red in entry 1: the
    // release has two planes to let go.
    EXPECT_GT(DeviceMemory(), deviceStart);
    // The device's bindings of the last plane drawn go first, as the stage's draw leaves them.
    device_->SetVertexStream(0, nullptr, 0, 0);
    device_->SetVertexDeclaration(nullptr);
    figures().Release();
    EXPECT_EQ(figures().figures[0].plane, nullptr);
    EXPECT_EQ(figures().figureBlock, nullptr);
    EXPECT_EQ(DeviceMemory(), deviceStart);
}

TEST_F(FigureStageTest, HiddenFiguresAreNotDrawnAndStillLeaveTheTable) {
    FigureTestAdd(figures(), kFigureRed);
    FigureTestAdd(figures(), kFigureBlue);
    figures().visible = 0;
    EXPECT_EQ(DrawFigures(), 0u);
    EXPECT_EQ(figures().count, 0u);
    figures().visible = 1;
    FigureTestAdd(figures(), kFigureRed);
    FigureTestAdd(figures(), kFigureBlue);
    EXPECT_EQ(DrawFigures(), 2u);
    EXPECT_EQ(figures().count, 0u);
}

TEST_F(FigureStageTest, AMissingFigureShaderStopsTheDrawingAndStillEmptiesTheTable) {
    StageShaderSlots& slots = stage().resources.shaderSlots;
    ASSERT_NE(StageShaderOf(slots[13]), nullptr) << "the demo's first figure shader";
    ASSERT_NE(StageShaderOf(slots[12]), nullptr) << "and its second";
    struct Case {
        const char* what;
        int kind;
        std::int32_t slot;
    };
    // A slot counts as empty with kNoStageShader and with -1. The first shader is needed too,
    // although the planes are drawn by the second. The slots are the stage's live ones, so each
    // case puts the old value back.
    const Case cases[] = {
        {"the first shader's slot empty", 13, kNoStageShader},
        {"the first shader's slot -1", 13, -1},
        {"the second shader's slot empty", 12, kNoStageShader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int32_t kept = slots[static_cast<std::size_t>(c.kind)];
        slots[static_cast<std::size_t>(c.kind)] = c.slot;
        // Blend select 1 is the one that changes the device's blend, so a draw that stopped
        // without restoring it would show in the blend word below.
        FigureTestAdd(figures(), kFigureRed, -1, 1);
        EXPECT_EQ(DrawFigures(), 0u) << "the planes are drawn by the second shader";
        EXPECT_EQ(figures().count, 0u);
        EXPECT_EQ(device_->States().blendWord, kFigureDefaultBlend) << "the pass's blend mode restored";
        slots[static_cast<std::size_t>(c.kind)] = kept;
    }
}

TEST_F(FigureStageTest, ATexturedFigureBindsItsSetAndAnIndexOutsideTheSetDrawsUntextured) {
    // Two textures, so 0 and 1 are valid indices; 2 is one past the end and -1 lies below the
    // start.
    const std::string pack = TexturePack(2);
    vhgl::CDX9TexContext* set = LoadTextureFromMemory(pack.data(), static_cast<std::uint32_t>(pack.size()), false);
    ASSERT_NE(set, nullptr);
    vhgl::CShader* planes = StageShaderOf(stage().resources.shaderSlots[12]);
    ASSERT_NE(planes, nullptr);
    struct Case {
        std::int32_t index;
        bool textured;
    };
    // Valid indices come first and last, with invalid ones between: the shader has to drop the set
    // after a textured figure and take it up again later.
    const Case cases[] = {{1, true}, {2, false}, {-1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        figures().AddPlane(kFigureOrigin, kFigureUnit, kFigureRed, -1, 0, set, c.index, vhgl::MatrixIdentity());
        EXPECT_EQ(DrawFigures(), 1u);
        EXPECT_EQ(planes->textureList, c.textured ? set : nullptr);
        if (c.textured) {
            EXPECT_EQ(planes->material.textures[0].textureIndex, c.index);
        }
    }
    figures().AddPlane(kFigureOrigin, kFigureUnit, kFigureRed, -1, 0, nullptr, 0, vhgl::MatrixIdentity());
    (void)DrawFigures();  // the shader lets the set go
    (void)set->Release();
}

TEST_F(FigureStageTest, EachFigureDrawsWithTheBlendItSelectsAndThePassBlendComesBack) {
    FigureTestAdd(figures(), kFigureRed, -1, 0);
    FigureTestAdd(figures(), kFigureRed, -1, 1);
    FigureTestAdd(figures(), kFigureRed, -1, 7);  // keeps what the figure before it set
    // Another blend on the device first: the figure pass's own default shows in the log.
    device_->SetBlendMode(CFigureManager::kFigureBlendMode);
    // Cleared after the blend was set, so that this call is not in the log and the pass's own
    // blend is the first one seen.
    headless::ClearCalls(device_->GetPlatformDevice());
    figures().Draw(device_);

    // The destination factor in force at each draw.
    std::uint32_t factor = 0;
    std::vector<std::uint32_t> atDraws;
    for (const headless::CallRecord& call : headless::Calls(device_->GetPlatformDevice())) {
        if (call.kind == headless::CallKind::SetRenderState &&
            call.args[0] == static_cast<std::uint32_t>(platform::gfx::RenderState::DestBlend)) {
            factor = call.args[1];
        }
        if (call.kind == headless::CallKind::DrawPrimitive) atDraws.push_back(factor);
    }
    ASSERT_EQ(atDraws.size(), 3u);
    EXPECT_NE(atDraws[0], atDraws[1]) << "blend select 1 draws with the figure blend";
    EXPECT_EQ(atDraws[2], atDraws[1]) << "another select leaves the blend as it was";
    EXPECT_EQ(device_->States().blendWord, kFigureDefaultBlend) << "the pass's blend restored";
}

}  // namespace
}  // namespace zorel::test
