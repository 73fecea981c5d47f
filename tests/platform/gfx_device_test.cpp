/*
 * Runs the platform::gfx system and device on the headless implementation and checks result codes,
 * stored state, pixels and call records read back through the hl functions. The fixtures build on
 * one another: GfxTest supplies system_, MakeDevice and Dev, GfxStateTest makes a device before
 * the test body, and the target, draw and loss fixtures derive from that. Caps are put in place
 * before the MakeDevice call that should see them, while provoked failures also act on a device
 * already made. Several tests push a table of cases through one body and print the case when an
 * expectation fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/platform/gfx_test_support.h"

namespace {

using namespace platform::gfx;
namespace hl = platform::gfx::headless;
using zorel::test::GfxTest;

// ---------------------------------------------------------------------------------------------
// Adapter and creation

using GfxSystemTest = GfxTest;

TEST_F(GfxSystemTest, DisplayModesAreTheConfiguredListFilteredByFormat) {
    // Two of the three modes are X8R8G8B8 and one is R5G6B5, so the counts below differ by format
    // and show that the list is filtered.
    hl::SetDisplayModes({{800, 600, 60, Format::X8R8G8B8}, {1024, 768, 75, Format::R5G6B5}, {1280, 720, 60, Format::X8R8G8B8}});
    ASSERT_EQ(system_->AdapterModeCount(0, Format::X8R8G8B8), 2u);
    EXPECT_EQ(system_->AdapterModeCount(0, Format::R5G6B5), 1u);
    // An adapter number past the only adapter gives a count of 0, as the call has no result code
    // to report an error with.
    EXPECT_EQ(system_->AdapterModeCount(1, Format::X8R8G8B8), 0u);
    DisplayMode mode;
    // The index counts within the filtered list: 1 is the second X8R8G8B8 mode, 1280 x 720,
    // although that mode stands third in the configured list.
    ASSERT_EQ(system_->EnumAdapterMode(0, Format::X8R8G8B8, 1, &mode), Result::Ok);
    EXPECT_EQ(mode, (DisplayMode{1280, 720, 60, Format::X8R8G8B8}));
    // With two matching modes the valid indices are 0 and 1, so 2 is the first one refused.
    EXPECT_EQ(system_->EnumAdapterMode(0, Format::X8R8G8B8, 2, &mode), Result::InvalidCall);

    ASSERT_EQ(system_->GetAdapterDisplayMode(0, &mode), Result::Ok);
    EXPECT_EQ(mode, hl::GetConfig().desktopMode);
    // The same query that just succeeded fails once the failure is switched on, so the result
    // comes from the switch and not from the arguments.
    hl::SetFailure(hl::Failure::DisplayMode, true);
    EXPECT_EQ(system_->GetAdapterDisplayMode(0, &mode), Result::Failed);
}

TEST_F(GfxSystemTest, CapsFollowTheConfiguration) {
    Caps caps = hl::DefaultCaps();
    // Only one bit is taken out of the defaults. The check on kMiscIndependentWriteMasks below
    // then shows that the other bits come through unchanged.
    caps.primitiveMiscCaps &= ~kMiscSeparateAlphaBlend;
    caps.numSimultaneousRenderTargets = 2;
    hl::SetCaps(caps);
    Caps read;
    ASSERT_EQ(system_->GetDeviceCaps(0, DeviceType::Hardware, &read), Result::Ok);
    EXPECT_EQ(read.primitiveMiscCaps & kMiscSeparateAlphaBlend, 0u);
    EXPECT_NE(read.primitiveMiscCaps & kMiscIndependentWriteMasks, 0u);
    EXPECT_EQ(read.numSimultaneousRenderTargets, 2u);
    // The headless adapter offers the Hardware type and turns down Reference, even with valid
    // arguments.
    EXPECT_EQ(system_->GetDeviceCaps(0, DeviceType::Reference, &read), Result::NotAvailable);
    // The device is made after SetCaps, so its own GetDeviceCaps has to agree with what the system
    // reported: 2 targets.
    ASSERT_NE(MakeDevice(), nullptr);
    ASSERT_EQ(Dev()->GetDeviceCaps(&read), Result::Ok);
    EXPECT_EQ(read.numSimultaneousRenderTargets, 2u);
}

TEST_F(GfxSystemTest, FormatChecksKnowRenderTargetsDepthAndSrgb) {
    // One query to CheckDeviceFormat with its expected answer; the adapter format and device type
    // stay the same for the whole table.
    struct Case {
        std::uint32_t usage;
        ResourceType resource;
        Format format;
        Result expected;
    };
    // The table tells two kinds of refusal apart: NotAvailable for a well-formed question whose
    // answer is no, such as a depth format used as a plain texture, and InvalidCall for a usage
    // bit the call does not accept. The sRGB pair differs only in format, so R32F is refused for
    // the sRGB write and not for being a target.
    const Case cases[] = {
        {kUsageRenderTarget, ResourceType::Texture, Format::A16B16G16R16F, Result::Ok},
        {kUsageRenderTarget, ResourceType::Surface, Format::BlockRgbaA8, Result::NotAvailable},
        {kUsageRenderTarget, ResourceType::VolumeTexture, Format::A8R8G8B8, Result::NotAvailable},
        {kUsageDepthStencil, ResourceType::Surface, Format::D24S8, Result::Ok},
        {kUsageDepthStencil, ResourceType::Surface, Format::A8R8G8B8, Result::NotAvailable},
        {0, ResourceType::Texture, Format::D24S8, Result::NotAvailable},
        {0, ResourceType::Texture, Format::BlockRgb1, Result::Ok},
        {kUsageRenderTarget | kUsageQuerySrgbWrite, ResourceType::Surface, Format::A8R8G8B8, Result::Ok},
        {kUsageRenderTarget | kUsageQuerySrgbWrite, ResourceType::Surface, Format::R32F, Result::NotAvailable},
        {0x80000000u, ResourceType::Texture, Format::A8R8G8B8, Result::InvalidCall},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(system_->CheckDeviceFormat(0, DeviceType::Hardware, Format::X8R8G8B8, c.usage, c.resource, c.format),
                  c.expected)
            << "usage " << c.usage << " format " << static_cast<int>(c.format);
    }
    // The adapter format must be one the display can show.
    EXPECT_EQ(system_->CheckDeviceFormat(0, DeviceType::Hardware, Format::A8R8G8B8, 0, ResourceType::Texture,
                                         Format::A8R8G8B8),
              Result::NotAvailable);
    // R32F as a render-target texture is switched off by configuration here. The earlier R32F case
    // cannot stand in for this one, as it also asked for sRGB writes.
    hl::SetFormatSupported(Format::R32F, false);
    EXPECT_EQ(system_->CheckDeviceFormat(0, DeviceType::Hardware, Format::X8R8G8B8, kUsageRenderTarget,
                                         ResourceType::Texture, Format::R32F),
              Result::NotAvailable);

    // Starting at 9 shows that the call really writes the number of quality levels, which is 1 for
    // four samples.
    std::uint32_t quality = 9;
    EXPECT_EQ(system_->CheckDeviceMultisampleType(0, DeviceType::Hardware, Format::A8R8G8B8, true,
                                                  MultisampleType::Samples4, &quality),
              Result::Ok);
    EXPECT_EQ(quality, 1u);
    EXPECT_EQ(system_->CheckDeviceMultisampleType(0, DeviceType::Hardware, Format::A8R8G8B8, true,
                                                  MultisampleType::Samples8, &quality),
              Result::NotAvailable);
}

// Walks through combinations of present parameters and behaviour flags and checks only whether a
// device comes back, since creation reports failure as a null pointer.
TEST_F(GfxSystemTest, CreationChecksPresentParametersAndBehaviour) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*edit)(PresentParameters&);
        std::uint32_t behaviour;
        bool created;
    };
    constexpr std::uint32_t kHw = kCreateHardwareVertexProcessing | kCreateMultithreaded;
    // Several rows come in pairs that isolate one rule. Exactly one kind of vertex processing must
    // be chosen, so both flags fail and so does neither. An interval of two is refused in a window
    // but accepted full screen. Full screen needs a listed mode: 1280 x 720 passes and 1000 x 700
    // does not. Four samples work with the default swap effect, while two samples with Flip fail.
    const Case cases[] = {
        {"plain window", [](PresentParameters&) {}, kHw, true},
        {"software processing", [](PresentParameters&) {}, kCreateSoftwareVertexProcessing, true},
        {"two processing kinds", [](PresentParameters&) {}, kCreateHardwareVertexProcessing | kCreateSoftwareVertexProcessing, false},
        {"no processing kind", [](PresentParameters&) {}, kCreateMultithreaded, false},
        {"four back buffers", [](PresentParameters& p) { p.backBufferCount = 4; }, kHw, false},
        {"copy with two buffers", [](PresentParameters& p) { p.swapEffect = SwapEffect::Copy; p.backBufferCount = 2; }, kHw, false},
        {"back buffer format A8", [](PresentParameters& p) { p.backBufferFormat = Format::A8; }, kHw, false},
        {"interval two in a window", [](PresentParameters& p) { p.presentInterval = kPresentIntervalTwo; }, kHw, false},
        {"full screen listed mode", [](PresentParameters& p) { p.windowed = false; p.backBufferWidth = 1280; p.backBufferHeight = 720; p.presentInterval = kPresentIntervalTwo; }, kHw, true},
        {"full screen unlisted mode", [](PresentParameters& p) { p.windowed = false; p.backBufferWidth = 1000; p.backBufferHeight = 700; }, kHw, false},
        {"multisample with flip", [](PresentParameters& p) { p.multisample = MultisampleType::Samples2; p.swapEffect = SwapEffect::Flip; }, kHw, false},
        {"multisample 4", [](PresentParameters& p) { p.multisample = MultisampleType::Samples4; }, kHw, true},
        {"automatic depth of a colour format", [](PresentParameters& p) { p.autoDepthStencil = true; p.autoDepthStencilFormat = Format::A8R8G8B8; }, kHw, false},
    };
    for (const Case& c : cases) {
        // The parameters are built anew for every case, so an edit made by one row cannot leak
        // into the next.
        PresentParameters p = WindowedParams();
        c.edit(p);
        EXPECT_EQ(MakeDevice(p, c.behaviour) != nullptr, c.created) << c.what;
    }
}

// CreateDevice resolves the fields left open and writes them back into the caller's structure,
// which is why this test calls it directly and inspects p afterwards.
TEST_F(GfxSystemTest, ZeroSizesInAWindowTakeTheClientSize) {
    PresentParameters p;
    p.windowed = true;
    // With no window given, the headless client area of 1280 x 720 supplies the size. The format
    // and the count of one back buffer are filled in the same way.
    Device* device = system_->CreateDevice(0, DeviceType::Hardware, nullptr, kCreateHardwareVertexProcessing, &p);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(p.backBufferWidth, 1280u);
    EXPECT_EQ(p.backBufferHeight, 720u);
    EXPECT_EQ(p.backBufferFormat, Format::X8R8G8B8);
    EXPECT_EQ(p.backBufferCount, 1u);
    // The raw pointer from CreateDevice carries a reference that nothing else holds, so it is
    // released by hand.
    device->Release();
}

// The switches stay on once set, so the order matters: each step adds a failure that stops
// something the step before it could still do.
TEST_F(GfxSystemTest, ProvokedFailures) {
    hl::SetFailure(hl::Failure::HardwareVertexProcessing, true);
    EXPECT_EQ(MakeDevice(), nullptr);
    // Software processing still yields a device, so the first switch blocks only the hardware
    // kind.
    EXPECT_NE(MakeDevice(WindowedParams(), kCreateSoftwareVertexProcessing), nullptr);
    hl::SetFailure(hl::Failure::CreateDevice, true);
    // This repeats the call that has just succeeded; the CreateDevice switch alone turns it into a
    // failure.
    EXPECT_EQ(MakeDevice(WindowedParams(), kCreateSoftwareVertexProcessing), nullptr);
    hl::SetFailure(hl::Failure::CreateSystem, true);
    EXPECT_EQ(CreateSystem(), nullptr);
}

TEST_F(GfxSystemTest, FullScreenDeviceReportsItsMode) {
    PresentParameters p = WindowedParams(1280, 720);
    // Full screen needs a listed mode, so the size above must be one of the configured ones or
    // MakeDevice returns null.
    p.windowed = false;
    ASSERT_NE(MakeDevice(p), nullptr);
    DisplayMode mode;
    ASSERT_EQ(Dev()->GetDisplayMode(&mode), Result::Ok);
    EXPECT_EQ(mode, (DisplayMode{1280, 720, 60, Format::X8R8G8B8}));
}

// ---------------------------------------------------------------------------------------------
// States

class GfxStateTest : public GfxTest {
protected:
    // The base set-up runs first because MakeDevice belongs to it. A failed ASSERT here makes
    // GoogleTest skip the test body, so tests may use Dev() without checking it.
    void SetUp() override {
        GfxTest::SetUp();
        ASSERT_NE(MakeDevice(), nullptr);
    }
};

TEST_F(GfxStateTest, RenderStatesStartAtTheirDefaultsAndKeepWhatIsSet) {
    struct Case {
        RenderState state;
        std::uint32_t start;
    };
    // The starts cover plain numbers, enumerators, masks and a float kept as its bits: PointSize
    // holds the bit pattern of 1.0f, not the integer 1.
    const Case cases[] = {
        {RenderState::DepthEnable, 0},  // no automatic depth buffer
        {RenderState::CullMode, StateValue(CullMode::CounterClockwise)},
        {RenderState::DepthFunc, StateValue(CompareFunc::LessEqual)},
        {RenderState::StencilMask, 0xFFFFFFFFu},
        {RenderState::ColorWriteEnable2, 0xFu},
        {RenderState::PointSize, FloatBits(1.0f)},
        {RenderState::SrcBlendAlpha, StateValue(BlendFactor::One)},
        {static_cast<RenderState>(131), 0},  // a wrap state between the named ones
    };
    for (const Case& c : cases) {
        // A value of 7 going in makes a getter that writes nothing visible, above all for the
        // states that start at 0.
        std::uint32_t value = 7;
        ASSERT_EQ(Dev()->GetRenderState(c.state, &value), Result::Ok);
        EXPECT_EQ(value, c.start) << static_cast<int>(c.state);
        // 0x1234 is accepted for CullMode and DepthFunc as well as for the masks: the call checks
        // the number of the state but stores the value as given.
        ASSERT_EQ(Dev()->SetRenderState(c.state, 0x1234), Result::Ok);
        ASSERT_EQ(Dev()->GetRenderState(c.state, &value), Result::Ok);
        EXPECT_EQ(value, 0x1234u);
    }
    // Both a gap in the numbering (3) and a number past its end (300) are refused, whereas 131 in
    // the table above is accepted without having a name.
    EXPECT_EQ(Dev()->SetRenderState(static_cast<RenderState>(3), 1), Result::InvalidCall);
    EXPECT_EQ(Dev()->SetRenderState(static_cast<RenderState>(300), 1), Result::InvalidCall);
}

TEST_F(GfxStateTest, SamplerAndStageStatesPerIndex) {
    std::uint32_t value = 0;
    ASSERT_EQ(Dev()->SetSamplerState(15, SamplerState::AddressW, StateValue(TextureAddress::Mirror)), Result::Ok);
    ASSERT_EQ(Dev()->GetSamplerState(15, SamplerState::AddressW, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(TextureAddress::Mirror));
    // Sampler 14 still holds the default Wrap after sampler 15 was changed, so the states are kept
    // per sampler.
    ASSERT_EQ(Dev()->GetSamplerState(14, SamplerState::AddressW, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(TextureAddress::Wrap));
    ASSERT_EQ(Dev()->GetSamplerState(3, SamplerState::MaxAnisotropy, &value), Result::Ok);
    EXPECT_EQ(value, 1u);
    // Samplers run from 0 to 15, which makes 16 the first index out of range.
    EXPECT_EQ(Dev()->SetSamplerState(16, SamplerState::MagFilter, 1), Result::InvalidCall);

    // The default depends on the stage: stage 0 starts with Modulate and stage 1 with Disable.
    ASSERT_EQ(Dev()->GetTextureStageState(0, StageState::ColorOp, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(TextureOp::Modulate));
    ASSERT_EQ(Dev()->GetTextureStageState(1, StageState::ColorOp, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(TextureOp::Disable));
    // TexCoordIndex starts as the number of its own stage, so stage 5 reads 5 and not a shared
    // constant.
    ASSERT_EQ(Dev()->GetTextureStageState(5, StageState::TexCoordIndex, &value), Result::Ok);
    EXPECT_EQ(value, 5u);
    ASSERT_EQ(Dev()->SetTextureStageState(0, StageState::AlphaOp, StateValue(TextureOp::Modulate2x)), Result::Ok);
    ASSERT_EQ(Dev()->GetTextureStageState(0, StageState::AlphaOp, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(TextureOp::Modulate2x));
    // Stages run from 0 to 7, fewer than the samplers; the next line refuses an unknown state
    // number on a valid stage.
    EXPECT_EQ(Dev()->SetTextureStageState(8, StageState::ColorOp, 1), Result::InvalidCall);
    EXPECT_EQ(Dev()->SetTextureStageState(0, static_cast<StageState>(12), 1), Result::InvalidCall);
}

TEST_F(GfxStateTest, TransformsViewportScissorAndClipPlanes) {
    Matrix4 m = IdentityMatrix();
    // One element off the identity is enough to tell the stored matrix from the default one.
    m.m[3][0] = 5.0f;
    ASSERT_EQ(Dev()->SetTransform(WorldTransform(3), m), Result::Ok);
    ASSERT_EQ(Dev()->SetTransform(TransformKind::Texture7, m), Result::Ok);
    Matrix4 read;
    ASSERT_EQ(Dev()->GetTransform(WorldTransform(3), &read), Result::Ok);
    EXPECT_EQ(read, m);
    // Setting world matrix 3 leaves the plain World matrix at the identity: the two are separate
    // slots.
    ASSERT_EQ(Dev()->GetTransform(TransformKind::World, &read), Result::Ok);
    EXPECT_EQ(read, IdentityMatrix());
    EXPECT_EQ(Dev()->SetTransform(static_cast<TransformKind>(4), m), Result::InvalidCall);

    Viewport v;
    ASSERT_EQ(Dev()->GetViewport(&v), Result::Ok);
    // The viewport starts out covering the whole 640 x 480 back buffer with the full depth range
    // from 0 to 1.
    EXPECT_EQ(v, (Viewport{0, 0, 640, 480, 0.0f, 1.0f}));
    // 600 + 41 = 641 is one pixel past the width of 640.
    EXPECT_EQ(Dev()->SetViewport({600, 0, 41, 10, 0.0f, 1.0f}), Result::InvalidCall);  // past the target
    EXPECT_EQ(Dev()->SetViewport({0, 0, 10, 10, 0.0f, 1.5f}), Result::InvalidCall);
    // 600 + 40 = 640 ends exactly on the edge and is accepted. The two refused calls before it
    // left nothing behind that would show in the read below.
    ASSERT_EQ(Dev()->SetViewport({600, 0, 40, 10, 0.25f, 0.75f}), Result::Ok);
    ASSERT_EQ(Dev()->GetViewport(&v), Result::Ok);
    EXPECT_EQ(v, (Viewport{600, 0, 40, 10, 0.25f, 0.75f}));

    // A rectangle is left, top, right, bottom. Here the right edge 5 lies before the left edge 10,
    // and such a reversed rectangle is refused.
    EXPECT_EQ(Dev()->SetScissorRect({10, 10, 5, 20}), Result::InvalidCall);
    ASSERT_EQ(Dev()->SetScissorRect({1, 2, 3, 4}), Result::Ok);
    Rect r;
    ASSERT_EQ(Dev()->GetScissorRect(&r), Result::Ok);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));

    const float plane[4] = {0.0f, 1.0f, 0.0f, -2.0f};
    float readPlane[4] = {};
    ASSERT_EQ(Dev()->SetClipPlane(5, plane), Result::Ok);
    ASSERT_EQ(Dev()->GetClipPlane(5, readPlane), Result::Ok);
    EXPECT_EQ(readPlane[3], -2.0f);
    // There are six clip planes, 0 to 5, so plane 5 above is the last valid one.
    EXPECT_EQ(Dev()->SetClipPlane(6, plane), Result::InvalidCall);
}

// Switching vertex processing at run time needs a device made with the mixed flag; on any other
// kind the call is refused rather than ignored.
TEST_F(GfxStateTest, SoftwareProcessingOnlyOnAMixedDevice) {
    EXPECT_EQ(Dev()->SetSoftwareVertexProcessing(true), Result::InvalidCall);
    // MakeDevice replaces the device from SetUp, and Dev() refers to the new one from here on.
    ASSERT_NE(MakeDevice(WindowedParams(), kCreateMixedVertexProcessing), nullptr);
    EXPECT_FALSE(Dev()->GetSoftwareVertexProcessing());
    EXPECT_EQ(Dev()->SetSoftwareVertexProcessing(true), Result::Ok);
    EXPECT_TRUE(Dev()->GetSoftwareVertexProcessing());
}

TEST_F(GfxStateTest, CallLogRecordsEveryChangeWithItsArguments) {
    // Empties the log first, so that the count of 4 below covers only the calls made in this test.
    hl::ClearCalls(Dev());
    ASSERT_EQ(Dev()->SetRenderState(RenderState::CullMode, 1), Result::Ok);
    // The same value set a second time is logged again: the log shows what the caller did, not
    // what changed in the device.
    ASSERT_EQ(Dev()->SetRenderState(RenderState::CullMode, 1), Result::Ok);
    ASSERT_EQ(Dev()->SetSamplerState(2, SamplerState::MinFilter, 2), Result::Ok);
    // A refused call is logged as well, with its result, and becomes the last record, calls[3].
    EXPECT_EQ(Dev()->SetSamplerState(16, SamplerState::MinFilter, 2), Result::InvalidCall);
    std::uint32_t value = 0;
    ASSERT_EQ(Dev()->GetRenderState(RenderState::CullMode, &value), Result::Ok);  // reads are not logged

    const std::vector<hl::CallRecord> calls = hl::Calls(Dev());
    // Two render state calls and two sampler calls make 4; the read adds nothing.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, hl::CallKind::SetRenderState);
    EXPECT_EQ(calls[0].args[0], StateValue(RenderState::CullMode));
    EXPECT_EQ(calls[0].args[1], 1u);
    EXPECT_EQ(hl::CallCount(Dev(), hl::CallKind::SetRenderState), 2u);
    // For a sampler call the first argument is the sampler index and the second the state, whereas
    // a render state call begins with the state itself.
    EXPECT_EQ(calls[2].args[0], 2u);
    EXPECT_EQ(calls[2].args[1], StateValue(SamplerState::MinFilter));
    EXPECT_EQ(calls[3].result, Result::InvalidCall);

    // Switching the log off stops new records but keeps the old ones, so the size stays 4 until
    // ClearCalls.
    hl::SetCallLogEnabled(Dev(), false);
    ASSERT_EQ(Dev()->SetRenderState(RenderState::CullMode, 2), Result::Ok);
    EXPECT_EQ(hl::Calls(Dev()).size(), 4u);
    hl::ClearCalls(Dev());
    EXPECT_TRUE(hl::Calls(Dev()).empty());
}

// A device that runs for hours keeps no record of its frames unless asked to.
TEST_F(GfxStateTest, CallLogIsOffUnlessTurnedOn) {
    // The fixture leaves logging on, as the test above relies on. Resetting the configuration
    // undoes that for devices made later, hence the new device on the next line.
    hl::ResetConfig();
    ASSERT_NE(MakeDevice(), nullptr);
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF102030u, 1.0f, 0), Result::Ok);
    ASSERT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_TRUE(hl::Calls(Dev()).empty());

    // Records start from this point: of the two presents made on this device only the second is
    // counted.
    hl::SetCallLogEnabled(Dev(), true);
    ASSERT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(hl::CallCount(Dev(), hl::CallKind::Present), 1u);

    // This switch sets the starting state of later devices. The count of 1 below also shows that a
    // log belongs to its device, as the present logged on the one before is not included.
    hl::SetCallLogForNewDevices(true);
    ASSERT_NE(MakeDevice(), nullptr);
    ASSERT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::Ok);
    EXPECT_EQ(hl::CallCount(Dev(), hl::CallKind::Present), 1u);
}

// ---------------------------------------------------------------------------------------------
// Targets and clears

class GfxTargetTest : public GfxStateTest {
protected:
    // Adopt takes over the reference that the create call returns, so the surface is released with
    // the Ref. A failed creation gives an empty Ref, which callers test before use. The final
    // argument is false here; the test that locks a target creates its own and passes true.
    Ref<Surface> Target(std::uint32_t w, std::uint32_t h, Format format = Format::A8R8G8B8) {
        return Ref<Surface>::Adopt(Dev()->CreateRenderTarget(w, h, format, MultisampleType::None, 0, false));
    }
    // The counterpart for depth surfaces, with the same ownership. The default format carries
    // stencil, which the combined depth and stencil clears need.
    Ref<Surface> Depth(std::uint32_t w, std::uint32_t h, Format format = Format::D24S8) {
        return Ref<Surface>::Adopt(Dev()->CreateDepthStencilSurface(w, h, format, MultisampleType::None, 0, false));
    }
    // Returns the texel as 0xAARRGGBB whatever the format of the surface. A failed read is
    // reported through EXPECT, so the test goes on with 0 instead of stopping.
    std::uint32_t Pixel(Surface* surface, std::uint32_t x, std::uint32_t y) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(hl::ReadColor(surface, x, y, &argb));
        return argb;
    }
};

TEST_F(GfxTargetTest, TargetSlotsFollowTheCaps) {
    Ref<Surface> rt = Target(64, 32);
    ASSERT_TRUE(rt);
    // Target 0 can never be empty, while the higher slots accept null to unbind, as slot 3 does
    // below.
    EXPECT_EQ(Dev()->SetRenderTarget(0, nullptr), Result::InvalidCall);
    // The default caps allow four targets, so slot 3 is the last valid one and slot 4 is refused.
    ASSERT_EQ(Dev()->SetRenderTarget(3, rt.Get()), Result::Ok);
    EXPECT_EQ(Dev()->SetRenderTarget(4, rt.Get()), Result::InvalidCall);
    ASSERT_EQ(Dev()->SetRenderTarget(3, nullptr), Result::Ok);

    Ref<Surface> plain = Ref<Surface>::Adopt(Dev()->CreateOffscreenPlainSurface(8, 8, Format::A8R8G8B8, Pool::Default));
    // The format alone does not make a surface a target: this one has the same A8R8G8B8 but was
    // created as a plain surface.
    EXPECT_EQ(Dev()->SetRenderTarget(1, plain.Get()), Result::InvalidCall);
    EXPECT_EQ(Dev()->SetDepthStencilSurface(rt.Get()), Result::InvalidCall);

    // Target 0 brings the viewport and scissor to its size.
    ASSERT_EQ(Dev()->SetRenderTarget(0, rt.Get()), Result::Ok);
    Viewport v;
    ASSERT_EQ(Dev()->GetViewport(&v), Result::Ok);
    EXPECT_EQ(v, (Viewport{0, 0, 64, 32, 0.0f, 1.0f}));
    // GetRenderTarget hands out a reference of its own, which Adopt takes over so that it is given
    // back.
    Ref<Surface> bound = Ref<Surface>::Adopt(Dev()->GetRenderTarget(0));
    EXPECT_EQ(bound.Get(), rt.Get());

    Caps caps = hl::DefaultCaps();
    caps.numSimultaneousRenderTargets = 1;
    hl::SetCaps(caps);
    ASSERT_NE(MakeDevice(), nullptr);
    // A new target is made because the old one came from the earlier device. Slot 1 is then
    // refused purely because the caps now allow a single target.
    rt = Target(8, 8);
    EXPECT_EQ(Dev()->SetRenderTarget(1, rt.Get()), Result::InvalidCall);
}

TEST_F(GfxTargetTest, ClearWritesTheColourInsideViewportRectanglesAndScissor) {
    Ref<Surface> back = Ref<Surface>::Adopt(Dev()->GetBackBuffer(0));
    ASSERT_TRUE(back);
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0x80102030u, 1.0f, 0), Result::Ok);
    EXPECT_EQ(Pixel(back.Get(), 0, 0), 0xFF102030u);  // X8R8G8B8 reads back opaque
    EXPECT_EQ(Pixel(back.Get(), 639, 479), 0xFF102030u);

    // The viewport covers pixels 100 to 149 in both directions, so 149 takes the new colour while
    // 99 and 150 keep the old one.
    ASSERT_EQ(Dev()->SetViewport({100, 100, 50, 50, 0.0f, 1.0f}), Result::Ok);
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFFFF0000u, 1.0f, 0), Result::Ok);
    EXPECT_EQ(Pixel(back.Get(), 100, 100), 0xFFFF0000u);
    EXPECT_EQ(Pixel(back.Get(), 149, 149), 0xFFFF0000u);
    EXPECT_EQ(Pixel(back.Get(), 150, 149), 0xFF102030u);
    EXPECT_EQ(Pixel(back.Get(), 99, 100), 0xFF102030u);

    // Rectangles are cut to the viewport: of the first only 100 to 109 remains, so (105, 105)
    // turns green and (50, 50) does not. The second covers 140 to 144, and (120, 120) lies in
    // neither.
    const Rect rects[2] = {{0, 0, 110, 110}, {140, 140, 145, 145}};
    ASSERT_EQ(Dev()->Clear(2, rects, kClearTarget, 0xFF00FF00u, 1.0f, 0), Result::Ok);
    EXPECT_EQ(Pixel(back.Get(), 105, 105), 0xFF00FF00u);
    EXPECT_EQ(Pixel(back.Get(), 50, 50), 0xFF102030u);  // outside the viewport
    EXPECT_EQ(Pixel(back.Get(), 142, 142), 0xFF00FF00u);
    EXPECT_EQ(Pixel(back.Get(), 120, 120), 0xFFFF0000u);

    // The right and bottom edges are exclusive, so this scissor holds the single pixel (120, 120).
    // It is set while the test is still off, to show that the rectangle alone does not limit a
    // clear.
    ASSERT_EQ(Dev()->SetScissorRect({120, 120, 121, 121}), Result::Ok);
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);
    EXPECT_EQ(Pixel(back.Get(), 120, 120), 0xFF0000FFu);  // scissor test off: whole viewport
    EXPECT_EQ(Pixel(back.Get(), 130, 130), 0xFF0000FFu);
    ASSERT_EQ(Dev()->SetRenderState(RenderState::ScissorTestEnable, 1), Result::Ok);
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFFFFFFFFu, 1.0f, 0), Result::Ok);
    EXPECT_EQ(Pixel(back.Get(), 120, 120), 0xFFFFFFFFu);
    // One pixel to the right of the scissor keeps the blue of the clear before.
    EXPECT_EQ(Pixel(back.Get(), 121, 120), 0xFF0000FFu);
}

TEST_F(GfxTargetTest, ClearReachesEveryBoundTargetInItsOwnFormat) {
    struct Case {
        Format format;
        std::uint32_t readBack;  // of the colour 0x80FF8000
    };
    // Values are rounded to the format and widened again. Green 0x80 becomes 32 of 63 in six bits
    // and reads back as 130, or 0x82; in five bits it becomes 16 of 31 and reads back as 132, or
    // 0x84. Channels that a format lacks read as 0 for colour and 0xFF for alpha, which is why
    // R32F keeps only the red.
    const Case cases[] = {
        {Format::A8R8G8B8, 0x80FF8000u},
        {Format::A8B8G8R8, 0x80FF8000u},
        {Format::R5G6B5, 0xFFFF8200u},
        {Format::A1R5G5B5, 0xFFFF8400u},  // half alpha or more keeps the bit
        {Format::A16B16G16R16F, 0x80FF8000u},
        {Format::R32F, 0xFFFF0000u},
        {Format::G16R16, 0xFFFF8000u},
    };
    for (const Case& c : cases) {
        Ref<Surface> rt = Target(4, 4, c.format);
        ASSERT_TRUE(rt) << static_cast<int>(c.format);
        // The target goes into slot 1 while the back buffer stays in slot 0, so one Clear has to
        // convert the colour separately for two bound targets.
        ASSERT_EQ(Dev()->SetRenderTarget(1, rt.Get()), Result::Ok);
        ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0x80FF8000u, 1.0f, 0), Result::Ok);
        EXPECT_EQ(Pixel(rt.Get(), 3, 3), c.readBack) << static_cast<int>(c.format);
    }
}

// A clear of a whole target is kept until the bytes are needed: what a lock sees afterwards is
// what an immediate clear would have left, the bytes past each row's texels included, and a
// clear of a locked target reaches the memory the caller holds.
TEST_F(GfxTargetTest, WholeClearsReadBackAsIfWrittenAtOnce) {
    // Created lockable, since the test compares raw bytes. The odd width of 3 is what leaves
    // padding at the end of a row.
    Ref<Surface> rt = Ref<Surface>::Adopt(Dev()->CreateRenderTarget(3, 2, Format::R5G6B5, MultisampleType::None, 0, true));
    ASSERT_TRUE(rt);
    ASSERT_EQ(Dev()->SetRenderTarget(0, rt.Get()), Result::Ok);
    // ASSERT needs a function returning void, so the bytes go out through the pointer. A failure
    // inside leaves only the lambda, not the test.
    const auto lockRow = [&](std::uint32_t y, std::uint8_t* row) {  // the whole pitch of one row
        LockedRect locked;
        ASSERT_EQ(rt->LockRect(&locked, nullptr, 0), Result::Ok);
        ASSERT_EQ(locked.pitch, 8);  // 6 bytes of texels, rounded up to 4
        std::memcpy(row, static_cast<const std::uint8_t*>(locked.bits) + y * 8, 8);
        ASSERT_EQ(rt->UnlockRect(), Result::Ok);
    };
    std::uint8_t row[8] = {};
    lockRow(1, row);
    EXPECT_EQ(std::vector<std::uint8_t>(row, row + 8), std::vector<std::uint8_t>(8, 0)) << "new memory is 0";

    // Bytes past the texels written through a lock stay through later clears.
    LockedRect locked;
    ASSERT_EQ(rt->LockRect(&locked, nullptr, 0), Result::Ok);
    // 16 bytes are both rows of 8, so the padding is filled with 0x5A along with the texels.
    std::memset(locked.bits, 0x5A, 16);
    ASSERT_EQ(rt->UnlockRect(), Result::Ok);
    // Two whole clears follow each other with no read between them: only the second colour may
    // show, and neither may touch the padding.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);  // 0x001F
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFFFF0000u, 1.0f, 0), Result::Ok);  // 0xF800
    lockRow(1, row);
    // 0xF800 is stored low byte first, so three texels give 00 F8 three times, followed by the two
    // padding bytes still holding 0x5A.
    const std::vector<std::uint8_t> cleared{0x00, 0xF8, 0x00, 0xF8, 0x00, 0xF8, 0x5A, 0x5A};
    EXPECT_EQ(std::vector<std::uint8_t>(row, row + 8), cleared);

    // A part cleared after a whole clear lands on it.
    const Rect middle{1, 0, 2, 2};
    // The rectangle covers column 1 in both rows. Thus (1, 1) takes the blue of the part clear,
    // while (0, 1) and (2, 0) show the green of the whole clear beneath it.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF00FF00u, 1.0f, 0), Result::Ok);  // 0x07E0
    ASSERT_EQ(Dev()->Clear(1, &middle, kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);
    EXPECT_EQ(Pixel(rt.Get(), 0, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(rt.Get(), 1, 1), 0xFF0000FFu);
    EXPECT_EQ(Pixel(rt.Get(), 2, 0), 0xFF00FF00u);

    ASSERT_EQ(rt->LockRect(&locked, nullptr, 0), Result::Ok);
    // Clearing is allowed while the target is locked, and it cannot be put off here because the
    // caller is already looking at the memory.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFFFF0000u, 1.0f, 0), Result::Ok);
    // Byte 9 is the high byte of the first texel in the second row (8 + 1), which is 0xF8 for red.
    EXPECT_EQ(static_cast<const std::uint8_t*>(locked.bits)[9], 0xF8) << "the locked memory is cleared";
    ASSERT_EQ(rt->UnlockRect(), Result::Ok);

    // A target copied from while its clear is still pending gives the cleared texels.
    Ref<Surface> copy = Target(3, 2, Format::R5G6B5);
    // Only rt is bound, so the clear does not reach the copy; its blue can arrive there only
    // through StretchRect.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);
    ASSERT_EQ(Dev()->StretchRect(rt.Get(), nullptr, copy.Get(), nullptr, TextureFilter::Point), Result::Ok);
    EXPECT_EQ(Pixel(copy.Get(), 2, 1), 0xFF0000FFu);
}

TEST_F(GfxTargetTest, DepthAndStencilClears) {
    EXPECT_EQ(Dev()->Clear(0, nullptr, kClearDepth, 0, 1.0f, 0), Result::InvalidCall);  // no depth surface
    Ref<Surface> depth = Depth(640, 480);
    ASSERT_TRUE(depth);
    ASSERT_EQ(Dev()->SetDepthStencilSurface(depth.Get()), Result::Ok);
    // Depth and stencil share the texels of this format, so they are first cleared together to
    // give both a known value.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearDepth | kClearStencil, 0, 0.5f, 0x7F), Result::Ok);
    float z = 0.0f;
    std::uint32_t s = 0;
    ASSERT_TRUE(hl::ReadDepth(depth.Get(), 10, 10, &z));
    // 24 bits cannot hold 0.5 exactly, so the comparison has a tolerance. One step is about 6e-8,
    // well inside 1e-6.
    EXPECT_NEAR(z, 0.5f, 1e-6f);
    ASSERT_TRUE(hl::ReadStencil(depth.Get(), 10, 10, &s));
    EXPECT_EQ(s, 0x7Fu);
    // The stencil argument is 0, but without kClearStencil it is ignored and 0x7F stays.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearDepth, 0, 1.0f, 0), Result::Ok);  // keeps the stencil
    ASSERT_TRUE(hl::ReadStencil(depth.Get(), 10, 10, &s));
    EXPECT_EQ(s, 0x7Fu);
    ASSERT_TRUE(hl::ReadDepth(depth.Get(), 10, 10, &z));
    EXPECT_NEAR(z, 1.0f, 1e-6f);
    // Depth alone over a corner: inside it the depth changes and the stencil stays, outside both stay.
    const Rect corner{0, 0, 4, 4};
    // The rectangle ends before 4, so (3, 3) is its last texel and (4, 4) the first one outside.
    ASSERT_EQ(Dev()->Clear(1, &corner, kClearDepth, 0, 0.25f, 0), Result::Ok);
    ASSERT_TRUE(hl::ReadDepth(depth.Get(), 3, 3, &z));
    EXPECT_NEAR(z, 0.25f, 1e-6f);
    ASSERT_TRUE(hl::ReadStencil(depth.Get(), 3, 3, &s));
    EXPECT_EQ(s, 0x7Fu);
    ASSERT_TRUE(hl::ReadDepth(depth.Get(), 4, 4, &z));
    EXPECT_NEAR(z, 1.0f, 1e-6f);
    ASSERT_TRUE(hl::ReadStencil(depth.Get(), 4, 4, &s));
    EXPECT_EQ(s, 0x7Fu);
    // A depth has to lie between 0 and 1; 1.5 is refused, not clamped.
    EXPECT_EQ(Dev()->Clear(0, nullptr, kClearDepth, 0, 1.5f, 0), Result::InvalidCall);

    // A surface only ever cleared in depth has the depth everywhere and the stencil it began with,
    // and a later clear of the stencil alone keeps that depth.
    Ref<Surface> fresh = Depth(64, 32);
    // The surface is smaller than the 640 x 480 back buffer, and the clears are still accepted.
    ASSERT_EQ(Dev()->SetDepthStencilSurface(fresh.Get()), Result::Ok);
    // Two depth clears in a row, with no read between them, must leave the second value, 0.25.
    for (const float cleared : {0.75f, 0.25f}) {
        ASSERT_EQ(Dev()->Clear(0, nullptr, kClearDepth, 0, cleared, 0), Result::Ok);
    }
    // Reads the first and the last texel of the 64 x 32 surface, to show that the clear reached
    // all the way across.
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{63u, 31u}}) {
        ASSERT_TRUE(hl::ReadDepth(fresh.Get(), x, y, &z));
        EXPECT_NEAR(z, 0.25f, 1e-6f);
        ASSERT_TRUE(hl::ReadStencil(fresh.Get(), x, y, &s));
        EXPECT_EQ(s, 0u);
    }
    // The depth argument of 1.0 must have no effect without kClearDepth, so 0.25 is expected below
    // next to the new stencil of 0x21.
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearStencil, 0, 1.0f, 0x21), Result::Ok);
    ASSERT_TRUE(hl::ReadDepth(fresh.Get(), 5, 5, &z));
    EXPECT_NEAR(z, 0.25f, 1e-6f);
    ASSERT_TRUE(hl::ReadStencil(fresh.Get(), 5, 5, &s));
    EXPECT_EQ(s, 0x21u);
    ASSERT_EQ(Dev()->SetDepthStencilSurface(depth.Get()), Result::Ok);

    Ref<Surface> noStencil = Depth(640, 480, Format::D24X8);
    ASSERT_EQ(Dev()->SetDepthStencilSurface(noStencil.Get()), Result::Ok);
    // Asking for a stencil clear on a format without stencil is an error, even though a depth
    // surface is bound.
    EXPECT_EQ(Dev()->Clear(0, nullptr, kClearStencil, 0, 1.0f, 0), Result::InvalidCall);
    // A clear that names nothing to clear is refused, and so is a rectangle count of 1 without a
    // list on the next line.
    EXPECT_EQ(Dev()->Clear(0, nullptr, 0, 0, 1.0f, 0), Result::InvalidCall);
    EXPECT_EQ(Dev()->Clear(1, nullptr, kClearTarget, 0, 1.0f, 0), Result::InvalidCall);
}

TEST_F(GfxTargetTest, StretchRectAndTargetDataCopyPixels) {
    Ref<Surface> src = Target(4, 4);
    Ref<Surface> dst = Target(8, 8);
    ASSERT_EQ(Dev()->SetRenderTarget(0, src.Get()), Result::Ok);
    ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF112233u, 1.0f, 0), Result::Ok);
    const Rect corner{0, 0, 2, 2};
    // Paints texels 0 and 1 in both directions, so the copy has an edge whose place can be
    // checked.
    ASSERT_EQ(Dev()->Clear(1, &corner, kClearTarget, 0xFFAABBCCu, 1.0f, 0), Result::Ok);
    // 4 x 4 goes onto 8 x 8, so one source texel covers 2 x 2. The corner then fills 0 to 3, which
    // puts (3, 3) inside it and (4, 4) just past it.
    ASSERT_EQ(Dev()->StretchRect(src.Get(), nullptr, dst.Get(), nullptr, TextureFilter::Point), Result::Ok);
    EXPECT_EQ(Pixel(dst.Get(), 3, 3), 0xFFAABBCCu);
    EXPECT_EQ(Pixel(dst.Get(), 4, 4), 0xFF112233u);
    // Source and destination may not be the same surface.
    EXPECT_EQ(Dev()->StretchRect(src.Get(), nullptr, src.Get(), nullptr, TextureFilter::Point), Result::InvalidCall);
    // The right edge 5 is past the source width of 4. Such a rectangle is refused, not cut down.
    const Rect outside{0, 0, 5, 4};
    EXPECT_EQ(Dev()->StretchRect(src.Get(), &outside, dst.Get(), nullptr, TextureFilter::Point), Result::InvalidCall);

    Ref<Surface> copy = Ref<Surface>::Adopt(Dev()->CreateOffscreenPlainSurface(4, 4, Format::A8R8G8B8, Pool::SystemMemory));
    // Reading a target back to system memory needs a surface of the same size; the 8 x 8 target is
    // refused for that reason below.
    ASSERT_EQ(Dev()->GetRenderTargetData(src.Get(), copy.Get()), Result::Ok);
    LockedRect locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, kLockReadOnly), Result::Ok);
    EXPECT_EQ(static_cast<const std::uint32_t*>(locked.bits)[0], 0xFFAABBCCu);
    ASSERT_EQ(copy->UnlockRect(), Result::Ok);
    EXPECT_EQ(Dev()->GetRenderTargetData(dst.Get(), copy.Get()), Result::InvalidCall);  // another size
}

// A copy out of a target that holds only its clear gives the rectangle the cleared colour in the
// destination's format, and the rest of the destination keeps its texels; a copy onto the whole
// destination needs no pixel memory until someone reads it.
TEST_F(GfxTargetTest, StretchOfAClearedTargetGivesItsColour) {
    struct Case {
        const char* name;
        Format to;
        bool part;   // into the rectangle below, not the whole destination
        bool drawn;  // the destination holds texels of a part clear of its own
        std::uint32_t expected;
    };
    // The source colour has alpha 0x80. It survives only into A8R8G8B8; X8R8G8B8 and R5G6B5 have
    // no alpha and read back as 0xFF.
    const Case cases[] = {
        {"whole, same format", Format::A8R8G8B8, false, false, 0x80FF0000u},
        {"whole, without alpha", Format::X8R8G8B8, false, false, 0xFFFF0000u},
        {"whole, 16 bits", Format::R5G6B5, false, false, 0xFFFF0000u},
        {"whole over drawn texels", Format::A8R8G8B8, false, true, 0x80FF0000u},
        {"part over a clear", Format::A8R8G8B8, true, false, 0x80FF0000u},
        {"part over a clear, 16 bits", Format::R5G6B5, true, false, 0xFFFF0000u},
        {"part over drawn texels", Format::A8R8G8B8, true, true, 0x80FF0000u},
    };
    // Covers x from 2 to 5 and y from 2 to 4. The probes (2, 2) and (5, 4) are its first and last
    // texels, while (1, 1) and (6, 5) lie just outside.
    const Rect part{2, 2, 6, 5};
    // Green at 0 to 2, overlapping the part above only at (2, 2), where the copy must win over the
    // drawn texel.
    const Rect corner{0, 0, 3, 3};
    for (const Case& c : cases) {
        Ref<Surface> src = Target(16, 16);
        Ref<Surface> dst = Target(8, 8, c.to);
        ASSERT_EQ(Dev()->SetRenderTarget(0, dst.Get()), Result::Ok);
        // The destination is cleared while it is target 0, before the source takes that slot, so
        // the two surfaces get different colours.
        ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0xFF0000FFu, 1.0f, 0), Result::Ok);
        if (c.drawn) {
            ASSERT_EQ(Dev()->Clear(1, &corner, kClearTarget, 0xFF00FF00u, 1.0f, 0), Result::Ok);
        }
        ASSERT_EQ(Dev()->SetRenderTarget(0, src.Get()), Result::Ok);
        ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, 0x80FF0000u, 1.0f, 0), Result::Ok);
        const std::uint64_t before = hl::HostPixelBytes(Dev(), Pool::Default);
        // Linear filtering makes no difference here because the source has one colour throughout.
        ASSERT_EQ(Dev()->StretchRect(src.Get(), nullptr, dst.Get(), c.part ? &part : nullptr, TextureFilter::Linear),
                  Result::Ok)
            << c.name;
        if (!c.part) {
            // Has to be checked before the Pixel calls, since a read is what may bring pixel
            // memory into being.
            EXPECT_EQ(hl::HostPixelBytes(Dev(), Pool::Default), before) << c.name;
        }
        EXPECT_EQ(Pixel(dst.Get(), 2, 2), c.expected) << c.name;
        EXPECT_EQ(Pixel(dst.Get(), 5, 4), c.expected) << c.name;
        // What a texel outside the part must still hold: (1, 1) lies in the green corner when one
        // was drawn and shows the blue clear otherwise. (6, 5) is outside the corner too, so it is
        // blue in either case.
        const std::uint32_t kept = c.drawn ? 0xFF00FF00u : 0xFF0000FFu;
        EXPECT_EQ(Pixel(dst.Get(), 1, 1), c.part ? kept : c.expected) << c.name;
        EXPECT_EQ(Pixel(dst.Get(), 6, 5), c.part ? 0xFF0000FFu : c.expected) << c.name;
    }
}

// A copy out of a target with texels of its own takes for each destination texel the source
// texel at the same fraction of the two rectangles: row by row when nothing is stretched, texel
// by texel when it is or when the formats differ.
TEST_F(GfxTargetTest, StretchOfDrawnTexelsTakesTheTexelAtTheSameFraction) {
    constexpr std::uint32_t kRed = 0xFFFF0000u;
    constexpr std::uint32_t kBlue = 0xFF0000FFu;
    constexpr std::uint32_t kGreen = 0xFF00FF00u;
    struct Probe {
        std::uint32_t x;
        std::uint32_t y;
        std::uint32_t argb;
    };
    // One copy from a source rectangle into a destination rectangle, with the texels to look at
    // afterwards, some of them just outside the destination rectangle.
    struct Case {
        const char* name;
        Format to;
        Rect from;
        Rect into;
        std::vector<Probe> probes;
    };
    // The source: red, with blue at [1, 3) x [1, 3); the destination: green.
    const Case cases[] = {
        {"rows, same format", Format::A8R8G8B8, {1, 0, 3, 2}, {5, 6, 7, 8},
         {{5, 6, kRed}, {6, 6, kRed}, {5, 7, kBlue}, {6, 7, kBlue}, {4, 7, kGreen}, {7, 7, kGreen}}},
        {"rows, 16 bits", Format::R5G6B5, {1, 0, 3, 2}, {5, 6, 7, 8},
         {{5, 6, kRed}, {6, 7, kBlue}, {4, 7, kGreen}}},
        {"twice the size", Format::A8R8G8B8, {0, 0, 4, 4}, {0, 0, 8, 8},
         {{1, 1, kRed}, {2, 2, kBlue}, {5, 5, kBlue}, {6, 6, kRed}, {5, 6, kRed}}},
        {"half the size, 16 bits", Format::R5G6B5, {0, 0, 4, 4}, {3, 3, 5, 5},
         {{3, 3, kRed}, {4, 4, kBlue}, {4, 3, kRed}, {2, 2, kGreen}, {5, 5, kGreen}}},
    };
    // The part clear gives the source texels of its own, so it no longer holds just one clear
    // colour.
    const Rect middle{1, 1, 3, 3};
    for (const Case& c : cases) {
        Ref<Surface> src = Target(4, 4);
        Ref<Surface> dst = Target(8, 8, c.to);
        ASSERT_EQ(Dev()->SetRenderTarget(0, dst.Get()), Result::Ok);
        ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, kGreen, 1.0f, 0), Result::Ok);
        ASSERT_EQ(Dev()->SetRenderTarget(0, src.Get()), Result::Ok);
        ASSERT_EQ(Dev()->Clear(0, nullptr, kClearTarget, kRed, 1.0f, 0), Result::Ok);
        ASSERT_EQ(Dev()->Clear(1, &middle, kClearTarget, kBlue, 1.0f, 0), Result::Ok);
        // The source texel is the offset within the rectangle times the ratio, rounded down. At
        // twice the size (5, 6) takes 5 * 4 / 8 = 2 and 6 * 4 / 8 = 3, which is red below the blue
        // square. At half the size (3, 3) has offset 0 and takes texel (0, 0), red, while (4, 4)
        // has offset 1 and takes (2, 2), blue.
        ASSERT_EQ(Dev()->StretchRect(src.Get(), &c.from, dst.Get(), &c.into, TextureFilter::Point), Result::Ok) << c.name;
        for (const Probe& p : c.probes) EXPECT_EQ(Pixel(dst.Get(), p.x, p.y), p.argb) << c.name << " at " << p.x << ", " << p.y;
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes and draws

class GfxDrawTest : public GfxStateTest {
protected:
    // Creates what a draw needs but binds none of it, so that tests can check draws with the
    // bindings still absent.
    void SetUp() override {
        GfxStateTest::SetUp();
        // A position of three floats takes bytes 0 to 11 and the colour bytes 12 to 15, which
        // gives the stride of 16 used in BindAll and in the buffer size.
        const VertexElement elements[] = {
            {0, 0, ElementType::Float3, 0, ElementUsage::Position, 0},
            {0, 12, ElementType::ColorArgb, 0, ElementUsage::Color, 0},
        };
        declaration_ = Ref<VertexDeclaration>::Adopt(Dev()->CreateVertexDeclaration(elements, 2));
        // The contents are never written, as the draw tests check results and counts, not pixels.
        // What matters is the size: 96 bytes make vertices 0 to 5 valid.
        vertices_ = Ref<VertexBuffer>::Adopt(Dev()->CreateVertexBuffer(16 * 6, 0, 0, Pool::Managed));  // 6 vertices
        indices_ = Ref<IndexBuffer>::Adopt(Dev()->CreateIndexBuffer(2 * 6, 0, IndexFormat::Index16, Pool::Managed));
        ASSERT_TRUE(declaration_ && vertices_ && indices_);
    }
    // Gives up the references before the base takes its turn, so the fixture holds no resources by
    // then.
    void TearDown() override {
        declaration_.Reset();
        vertices_.Reset();
        indices_.Reset();
        GfxStateTest::TearDown();
    }
    // Binds the declaration, the vertices at a stride of 16 and the indices. A test that replaces
    // indices_ has to do so before this call.
    void BindAll() {
        ASSERT_EQ(Dev()->SetVertexDeclaration(declaration_.Get()), Result::Ok);
        ASSERT_EQ(Dev()->SetStreamSource(0, vertices_.Get(), 0, 16), Result::Ok);
        ASSERT_EQ(Dev()->SetIndices(indices_.Get()), Result::Ok);
    }
    // Writes from the start of the index buffer, two bytes per index. The list must not be longer
    // than the buffer, which holds six indices unless a test has put in a larger one.
    void WriteIndices(std::vector<std::uint16_t> values) {
        void* data = nullptr;
        ASSERT_EQ(indices_->Lock(0, 0, &data, 0), Result::Ok);
        std::memcpy(data, values.data(), values.size() * 2);
        ASSERT_EQ(indices_->Unlock(), Result::Ok);
    }

    Ref<VertexDeclaration> declaration_;
    Ref<VertexBuffer> vertices_;
    Ref<IndexBuffer> indices_;
};

TEST_F(GfxDrawTest, ScenesOpenOnceAndPresentOutsideThem) {
    EXPECT_EQ(Dev()->EndScene(), Result::InvalidCall);
    ASSERT_EQ(Dev()->BeginScene(), Result::Ok);
    EXPECT_EQ(Dev()->BeginScene(), Result::InvalidCall);
    // Presenting is refused while a scene is open, and the scene stays open, as the EndScene that
    // follows still succeeds.
    EXPECT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::InvalidCall);
    ASSERT_EQ(Dev()->EndScene(), Result::Ok);
    ASSERT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::Ok);
    const Rect part{0, 0, 10, 10};
    EXPECT_EQ(Dev()->Present(&part, nullptr, nullptr), Result::InvalidCall);  // only for copying swaps
    const hl::Stats stats = hl::GetStats(Dev());
    // Three presents were tried and one succeeded; the statistics count only that one. The same
    // goes for the second BeginScene and the count of scenes.
    EXPECT_EQ(stats.presents, 1u);
    EXPECT_EQ(stats.scenes, 1u);
    EXPECT_EQ(stats.lastPresentInterval, kPresentIntervalImmediate);
    const std::vector<hl::CallRecord> calls = hl::Calls(Dev());
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, hl::CallKind::Present);
    EXPECT_EQ(calls.back().args[0], kPresentIntervalImmediate);
    // The scene is closed by now, so BeginScene would succeed without the switch. Failed, not
    // InvalidCall, marks it as a provoked failure.
    hl::SetFailure(hl::Failure::BeginScene, true);
    EXPECT_EQ(Dev()->BeginScene(), Result::Failed);
}

TEST_F(GfxDrawTest, DrawsNeedASceneADeclarationAndUnlockedStreamsInRange) {
    // The indices are in place from the start, so the early refusals below come from the absent
    // scene, declaration or stream.
    WriteIndices({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::InvalidCall);  // no scene
    ASSERT_EQ(Dev()->BeginScene(), Result::Ok);
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::InvalidCall);  // no declaration
    ASSERT_EQ(Dev()->SetVertexDeclaration(declaration_.Get()), Result::Ok);
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::InvalidCall);  // no stream
    BindAll();
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::Ok);
    // Two triangles from vertex 1 need vertices 1 to 6, and the buffer ends at 5.
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 1, 2), Result::InvalidCall);  // a seventh vertex
    // A strip needs two vertices more than it has triangles, so four triangles use exactly the six
    // vertices.
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleStrip, 0, 4), Result::Ok);
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 0, 0), Result::InvalidCall);
    EXPECT_EQ(Dev()->DrawPrimitive(static_cast<PrimitiveType>(7), 0, 1), Result::InvalidCall);
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, 0, 2), Result::Ok);
    // With a base of 1 the highest index, 5, becomes vertex 6.
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 1, 0, 6, 0, 2), Result::InvalidCall);
    // Starting at index 3, two triangles need indices 3 to 8, but the index buffer holds only 0 to
    // 5.
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, 3, 2), Result::InvalidCall);

    void* data = nullptr;
    // A buffer that is locked cannot be drawn from; the lock itself succeeds with the scene open.
    ASSERT_EQ(vertices_->Lock(0, 0, &data, 0), Result::Ok);
    EXPECT_EQ(Dev()->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), Result::InvalidCall);  // locked
    ASSERT_EQ(vertices_->Unlock(), Result::Ok);
    ASSERT_EQ(Dev()->EndScene(), Result::Ok);

    const hl::Stats stats = hl::GetStats(Dev());
    // Only the accepted draws count: the list, the strip and the indexed list, with 2 + 4 + 2 = 8
    // primitives.
    EXPECT_EQ(stats.draws, 3u);
    EXPECT_EQ(stats.primitives, 8u);
}

TEST_F(GfxDrawTest, IndexedDrawsCheckEveryIndexAgainstTheBuffers) {
    WriteIndices({0, 1, 2, 0, 2, 6});  // 6 is past the six vertices
    BindAll();
    ASSERT_EQ(Dev()->BeginScene(), Result::Ok);
    // The first triangle reads indices 0, 1 and 2. The 6 later in the buffer is outside the draw
    // and does not matter.
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Result::Ok);
    // Announcing seven vertices does not help: index 6 needs bytes 96 to 111 of a buffer that ends
    // at 96.
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 7, 0, 2), Result::InvalidCall);
    // With a base of -1 index 0 would become vertex -1.
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, -1, 0, 3, 0, 1), Result::InvalidCall);
    // The same range drawn again after its indices were written anew is checked against the new
    // ones, both ways.
    ASSERT_EQ(Dev()->EndScene(), Result::Ok);
    // The 6 moves into the first triangle, so the range accepted before must now fail. A result
    // remembered from the earlier contents would show here.
    WriteIndices({0, 1, 6, 0, 2, 3});
    ASSERT_EQ(Dev()->BeginScene(), Result::Ok);
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Result::InvalidCall);
    ASSERT_EQ(Dev()->EndScene(), Result::Ok);
    WriteIndices({1, 1, 2, 0, 2, 3});
    ASSERT_EQ(Dev()->BeginScene(), Result::Ok);
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 3, 0, 1), Result::Ok);
    EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, -1, 0, 3, 0, 1), Result::Ok) << "the lowest is 1 now";
    ASSERT_EQ(Dev()->EndScene(), Result::Ok);
}

// A long buffer drawn in ranges that start and end inside its blocks of indices and span whole
// ones: each draw is checked against exactly its own indices, and again after they change.
TEST_F(GfxDrawTest, IndexedDrawsOverLongBuffersCheckExactlyTheirRange) {
    constexpr std::uint32_t kIndices = 1000;
    // Replaces the six-index buffer from SetUp; assigning to the Ref gives up the old one. BindAll
    // comes later and so binds this one.
    indices_ = Ref<IndexBuffer>::Adopt(Dev()->CreateIndexBuffer(2 * kIndices, 0, IndexFormat::Index16, Pool::Managed));
    ASSERT_TRUE(indices_);
    // Indices 1 to 5, but for a 6 (past the six vertices) at one place and a 0 (below vertex 0 for
    // a base of -1) at another.
    const auto plant = [&](std::uint32_t six, std::uint32_t zero) {
        std::vector<std::uint16_t> values(kIndices);
        // 1 + i % 5 runs from 1 to 5, which is valid with a base of 0 and, as 0 to 4, with a base
        // of -1. Only the planted values can therefore make a draw fail.
        for (std::uint32_t i = 0; i < kIndices; ++i) values[i] = static_cast<std::uint16_t>(1 + i % 5);
        values[six] = 6;
        values[zero] = 0;
        WriteIndices(values);
    };
    struct Range {
        std::uint32_t start;
        std::uint32_t count;  // a multiple of 3
    };
    // Many ranges pass a planted place by a single index. 102 + 498 covers 102 to 599 and just
    // misses 600, while 102 + 501 reaches it; 101 starts right after 100, and 601 right after 600.
    // 510 + 6 holds both 511 and 512.
    const Range ranges[] = {
        {0, 99}, {0, 999}, {101, 498}, {102, 498}, {102, 501}, {0, 768}, {256, 513}, {601, 399}, {300, 3}, {510, 6},
    };
    struct Planting {
        std::uint32_t six;
        std::uint32_t zero;
    };
    BindAll();
    for (const Planting planting : {Planting{600, 100}, Planting{300, 900}, Planting{511, 512}}) {
        // The same buffer is rewritten for each planting and the same ranges drawn again, so
        // anything remembered about the old indices would give wrong results.
        plant(planting.six, planting.zero);
        ASSERT_EQ(Dev()->BeginScene(), Result::Ok);
        for (const Range& range : ranges) {
            // Adds the planting and range to the message of a failing check, which the two
            // expectations below do not name themselves.
            SCOPED_TRACE(testing::Message() << "6 at " << planting.six << ", 0 at " << planting.zero << ", range "
                                            << range.start << " + " << range.count);
            // The range is half open: for 300 + 3 it holds 300, 301 and 302, but not 303.
            const auto holds = [&](std::uint32_t at) { return at >= range.start && at < range.start + range.count; };
            const std::uint32_t triangles = range.count / 3;
            // With a base of 0 the planted 0 is a valid vertex, so only the 6 can cause a refusal.
            EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, 6, range.start, triangles),
                      holds(planting.six) ? Result::InvalidCall : Result::Ok);
            // With a base of -1 the 6 becomes vertex 5 and is valid, while the 0 becomes -1. The
            // two draws thus test the highest and the lowest index separately.
            EXPECT_EQ(Dev()->DrawIndexedPrimitive(PrimitiveType::TriangleList, -1, 0, 6, range.start, triangles),
                      holds(planting.zero) ? Result::InvalidCall : Result::Ok);
        }
        ASSERT_EQ(Dev()->EndScene(), Result::Ok);
    }
}

TEST_F(GfxDrawTest, StreamFrequencies) {
    // Stream 0 cannot carry the instance data, though stream 0 does accept the indexed setting
    // below.
    EXPECT_EQ(Dev()->SetStreamSourceFreq(0, kStreamInstanceData | 1), Result::InvalidCall);
    // The two flags exclude each other, and the next line refuses instance data with a count of 0.
    EXPECT_EQ(Dev()->SetStreamSourceFreq(1, kStreamInstanceData | kStreamIndexedData | 1), Result::InvalidCall);
    EXPECT_EQ(Dev()->SetStreamSourceFreq(1, kStreamInstanceData), Result::InvalidCall);
    ASSERT_EQ(Dev()->SetStreamSourceFreq(0, kStreamIndexedData | 5), Result::Ok);
    std::uint32_t setting = 0;
    ASSERT_EQ(Dev()->GetStreamSourceFreq(0, &setting), Result::Ok);
    // The setting comes back whole, with the flag and the count of 5 still combined.
    EXPECT_EQ(setting, kStreamIndexedData | 5);
}

// ---------------------------------------------------------------------------------------------
// Lifetime, loss and reset

TEST_F(GfxStateTest, ABoundObjectOutlivesItsLastReference) {
    // Held as a raw pointer, because the test needs the count that Release returns.
    Texture* texture = Dev()->CreateTexture(8, 8, 1, 0, Format::A8R8G8B8, Pool::Managed);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(Dev()->SetTexture(4, texture), Result::Ok);
    // The count drops to 0 although the texture is still bound: a binding keeps the object alive
    // without being part of the caller's count. The live count below leaves out bound-only
    // resources in the same way.
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(hl::LiveResourceCount(Dev(), Pool::Managed), 0u);
    // Asking for the binding gives the caller a reference again, to the very same object.
    Ref<BaseTexture> bound = Ref<BaseTexture>::Adopt(Dev()->GetTexture(4));
    ASSERT_EQ(bound.Get(), texture);
    EXPECT_EQ(bound->LevelCount(), 1u);
    // The caller's reference goes first, so that unbinding below takes away the last thing that
    // keeps the texture.
    bound.Reset();
    ASSERT_EQ(Dev()->SetTexture(4, nullptr), Result::Ok);  // the texture goes now
    EXPECT_EQ(Dev()->GetTexture(4), nullptr);
}

TEST_F(GfxStateTest, ResourcesKeepTheDeviceUntilTheyAreReleased) {
    Ref<VertexBuffer> buffer = Ref<VertexBuffer>::Adopt(Dev()->CreateVertexBuffer(64, 0, 0, Pool::Managed));
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetDevice(), Dev());
    ASSERT_EQ(Dev()->SetStreamSource(0, buffer.Get(), 0, 16), Result::Ok);
    // Drops the device while the buffer is both held and bound. The buffer then reports no device,
    // but its memory can still be locked and written.
    device_.Reset();
    EXPECT_EQ(buffer->GetDevice(), nullptr);
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, 0), Result::Ok);
    // Byte 63 is the last of the 64, so the whole buffer must still be there.
    static_cast<std::uint8_t*>(data)[63] = 1;
    ASSERT_EQ(buffer->Unlock(), Result::Ok);
}

TEST_F(GfxStateTest, LoaderThreadsCreateAndReleaseWhileTheDrawingThreadSetsStates) {
    std::vector<std::thread> loaders;
    for (int t = 0; t < 4; ++t) {
        // The device pointer is captured by value, so the loaders do not go through the fixture
        // while the main thread is using it.
        loaders.emplace_back([device = Dev()] {
            for (int i = 0; i < 50; ++i) {
                Ref<Texture> texture =
                    Ref<Texture>::Adopt(device->CreateTexture(16, 16, 0, 0, Format::BlockRgb1, Pool::Managed));
                Ref<VertexBuffer> buffer = Ref<VertexBuffer>::Adopt(device->CreateVertexBuffer(64, 0, 0, Pool::Managed));
                // The loaders make no assertions. One that gives up early is noticed through the
                // SetTexture count at the end.
                if (!texture || !buffer) return;
                LockedRect locked;
                if (texture->LockRect(0, &locked, nullptr, 0) == Result::Ok) {
                    // Four rows of the pitch are filled, as a row here is a row of blocks and 16
                    // texels of height make four of them.
                    std::memset(locked.bits, i, static_cast<std::size_t>(locked.pitch) * 4);
                    (void)texture->UnlockRect(0);
                }
                (void)device->SetTexture(0, texture.Get());
            }
        });
    }
    // Runs while the loaders are still working, so state changes and resource creation meet on the
    // same device.
    for (std::uint32_t i = 0; i < 2000; ++i) ASSERT_EQ(Dev()->SetRenderState(RenderState::AlphaRef, i & 0xFF), Result::Ok);
    // Joining comes before the counts are read; until then the loaders may still hold resources
    // and add calls.
    for (std::thread& loader : loaders) loader.join();
    ASSERT_EQ(Dev()->SetTexture(0, nullptr), Result::Ok);
    EXPECT_EQ(hl::LiveResourceCount(Dev(), Pool::Managed), 0u);
    // 4 threads times 50 rounds plus the unbinding call above make 201, so no record was lost
    // between threads.
    EXPECT_EQ(hl::CallCount(Dev(), hl::CallKind::SetTexture), 201u);
}

class GfxLossTest : public GfxStateTest {};

TEST_F(GfxLossTest, LostThenNotResetThenResetOnceDefaultResourcesAreGone) {
    Ref<Texture> managed = Ref<Texture>::Adopt(Dev()->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed));
    Ref<VertexBuffer> dynamic =
        Ref<VertexBuffer>::Adopt(Dev()->CreateVertexBuffer(64, kUsageDynamic | kUsageWriteOnly, 0, Pool::Default));
    ASSERT_TRUE(managed && dynamic);
    // Only the dynamic buffer counts: the managed texture is in another pool, and the device's own
    // back buffer is not counted while no caller holds it.
    EXPECT_EQ(hl::LiveResourceCount(Dev(), Pool::Default), 1u);

    hl::LoseDevice(Dev());
    EXPECT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::DeviceLost);
    EXPECT_EQ(Dev()->TestCooperativeLevel(), Result::DeviceLost);
    PresentParameters p = WindowedParams();
    // While the device is merely lost, Reset reports DeviceLost; it is considered only once the
    // device has become resettable.
    EXPECT_EQ(Dev()->Reset(&p), Result::DeviceLost);

    // Default-pool resources are lost, managed ones are not; no new default-pool ones meanwhile.
    void* data = nullptr;
    EXPECT_EQ(dynamic->Lock(0, 0, &data, kLockDiscard), Result::DeviceLost);
    LockedRect locked;
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), Result::Ok);
    ASSERT_EQ(managed->UnlockRect(0), Result::Ok);
    // Creation has no result code, so the refusal shows as a null pointer.
    EXPECT_EQ(Dev()->CreateRenderTarget(8, 8, Format::A8R8G8B8, MultisampleType::None, 0, false), nullptr);

    hl::MakeResettable(Dev());
    EXPECT_EQ(Dev()->TestCooperativeLevel(), Result::DeviceNotReset);
    // The refused reset changes nothing: the device still reports DeviceNotReset and can be reset
    // once the buffer is gone.
    EXPECT_EQ(Dev()->Reset(&p), Result::InvalidCall);  // the dynamic buffer is still held
    EXPECT_EQ(Dev()->TestCooperativeLevel(), Result::DeviceNotReset);
    // This releases the Ref and with it the last default-pool resource; it is not a reset of the
    // device.
    dynamic.Reset();
    ASSERT_EQ(Dev()->Reset(&p), Result::Ok);
    EXPECT_EQ(Dev()->TestCooperativeLevel(), Result::Ok);
    EXPECT_EQ(Dev()->Present(nullptr, nullptr, nullptr), Result::Ok);
    // The managed texture is the same object as before the loss and can be locked without being
    // created again.
    ASSERT_EQ(managed->LockRect(0, &locked, nullptr, 0), Result::Ok);
    ASSERT_EQ(managed->UnlockRect(0), Result::Ok);
    // Only the successful reset is counted, not the two refused ones.
    EXPECT_EQ(hl::GetStats(Dev()).resets, 1u);
}

TEST_F(GfxLossTest, AHeldBackBufferOrAProvokedFailureKeepsTheDeviceLost) {
    PresentParameters p = WindowedParams(800, 600);
    // Getting the back buffer hands out a reference, and from then on it counts as a live
    // default-pool resource that blocks a reset.
    Surface* back = Dev()->GetBackBuffer(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(hl::LiveResourceCount(Dev(), Pool::Default), 1u);
    EXPECT_EQ(Dev()->Reset(&p), Result::InvalidCall);
    // The device was working before this; the failed reset itself is what puts it into the state
    // that needs a reset.
    EXPECT_EQ(Dev()->TestCooperativeLevel(), Result::DeviceNotReset);  // a failed reset leaves it lost
    back->Release();

    hl::SetFailure(hl::Failure::Reset, true);
    // Nothing is held any more, so the provoked failure gives Failed where the held buffer gave
    // InvalidCall.
    EXPECT_EQ(Dev()->Reset(&p), Result::Failed);
    EXPECT_EQ(Dev()->TestCooperativeLevel(), Result::DeviceNotReset);
    hl::SetFailure(hl::Failure::Reset, false);
    ASSERT_EQ(Dev()->Reset(&p), Result::Ok);
    // The back buffer is fetched anew, and its description shows the 800 x 600 asked for in the
    // reset.
    Ref<Surface> newBack = Ref<Surface>::Adopt(Dev()->GetBackBuffer(0));
    SurfaceDesc desc;
    ASSERT_EQ(newBack->GetDesc(&desc), Result::Ok);
    EXPECT_EQ(desc.width, 800u);
    EXPECT_EQ(desc.height, 600u);
}

TEST_F(GfxLossTest, ResetBringsStatesAndBindingsBackToTheStart) {
    // The texture stays held throughout the reset, which is allowed because it is managed; only
    // its binding is expected to go.
    Ref<Texture> texture = Ref<Texture>::Adopt(Dev()->CreateTexture(4, 4, 1, 0, Format::A8R8G8B8, Pool::Managed));
    Ref<Surface> rt = Ref<Surface>::Adopt(Dev()->CreateRenderTarget(16, 16, Format::A8R8G8B8, MultisampleType::None, 0, false));
    ASSERT_EQ(Dev()->SetTexture(0, texture.Get()), Result::Ok);
    ASSERT_EQ(Dev()->SetRenderTarget(0, rt.Get()), Result::Ok);
    ASSERT_EQ(Dev()->SetRenderState(RenderState::CullMode, 1), Result::Ok);
    ASSERT_EQ(Dev()->SetSamplerState(0, SamplerState::MagFilter, 2), Result::Ok);
    const float one[4] = {1, 1, 1, 1};
    ASSERT_EQ(Dev()->SetVertexShaderConstantF(10, one, 1), Result::Ok);
    // From here on only the device keeps the target, in slot 0. A reference still held by the test
    // would make the reset fail.
    rt.Reset();  // bound only

    PresentParameters p = WindowedParams();
    ASSERT_EQ(Dev()->Reset(&p), Result::Ok);  // the bound-only target does not block the reset
    std::uint32_t value = 0;
    ASSERT_EQ(Dev()->GetRenderState(RenderState::CullMode, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(CullMode::CounterClockwise));
    ASSERT_EQ(Dev()->GetSamplerState(0, SamplerState::MagFilter, &value), Result::Ok);
    EXPECT_EQ(value, StateValue(TextureFilter::Point));
    // Filled with 9 so that the 0 read below must have been written by the call, and so that
    // neither the old 1 nor an untouched array can pass.
    float read[4] = {9, 9, 9, 9};
    ASSERT_EQ(Dev()->GetVertexShaderConstantF(10, read, 1), Result::Ok);
    EXPECT_EQ(read[0], 0.0f);
    EXPECT_EQ(Dev()->GetTexture(0), nullptr);
    Ref<Surface> target = Ref<Surface>::Adopt(Dev()->GetRenderTarget(0));
    Ref<Surface> back = Ref<Surface>::Adopt(Dev()->GetBackBuffer(0));
    // With the old target gone, slot 0 holds the back buffer again, as on a new device.
    EXPECT_EQ(target.Get(), back.Get());
}

// ---------------------------------------------------------------------------------------------
// Cursor

TEST_F(GfxStateTest, HardwareCursorFromA32BitSurface) {
    Ref<Surface> image = Ref<Surface>::Adopt(Dev()->CreateOffscreenPlainSurface(32, 32, Format::A8R8G8B8, Pool::SystemMemory));
    ASSERT_TRUE(image);
    LockedRect locked;
    ASSERT_EQ(image->LockRect(&locked, nullptr, 0), Result::Ok);
    // Marks the second texel of the first row, so a copy of the image can be recognised at
    // pixels[1].
    static_cast<std::uint32_t*>(locked.bits)[1] = 0xFF00FF00u;
    ASSERT_EQ(image->UnlockRect(), Result::Ok);

    // The image is 32 wide, so the hot spot can lie between 0 and 31.
    EXPECT_EQ(Dev()->SetCursorProperties(32, 0, image.Get()), Result::InvalidCall);  // hot spot outside
    ASSERT_EQ(Dev()->SetCursorProperties(3, 4, image.Get()), Result::Ok);
    // ShowCursor returns the visibility from before the call: false the first time and true the
    // second.
    EXPECT_FALSE(Dev()->ShowCursor(true));
    EXPECT_TRUE(Dev()->ShowCursor(true));
    Dev()->SetCursorPosition(100, 200);
    const hl::CursorState cursor = hl::GetCursor(Dev());
    EXPECT_TRUE(cursor.set);
    EXPECT_TRUE(cursor.visible);
    EXPECT_EQ(cursor.hotX, 3u);
    EXPECT_EQ(cursor.hotY, 4u);
    // The cursor keeps its pixels as one list of 1024 without row padding, so index 1 is the texel
    // marked above.
    ASSERT_EQ(cursor.pixels.size(), 32u * 32u);
    EXPECT_EQ(cursor.pixels[1], 0xFF00FF00u);
    EXPECT_EQ(cursor.x, 100);

    // The size is the same as before, so this image is refused for its 16-bit format alone.
    Ref<Surface> wrong = Ref<Surface>::Adopt(Dev()->CreateOffscreenPlainSurface(32, 32, Format::R5G6B5, Pool::SystemMemory));
    EXPECT_EQ(Dev()->SetCursorProperties(0, 0, wrong.Get()), Result::InvalidCall);
    hl::SetFailure(hl::Failure::Cursor, true);
    // The image was accepted earlier with a valid hot spot, so Failed comes from the switch.
    EXPECT_EQ(Dev()->SetCursorProperties(0, 0, image.Get()), Result::Failed);
}

}  // namespace
