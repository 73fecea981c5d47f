// The graphics device: creation and sharing, display settings, present intervals, loss and reset
// with the re-creation of every video-memory object, the quad index buffer and the format codes.
#include "engine/device/graphics_device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/device/draw2d.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "graphics_device_fixture.h"

namespace {

using namespace zorel::test;
using vhgl::CDX9GraphicsDevice;

// The tests drive a graphics device through its public calls and read the outcome back from the
// headless platform through its statistics, call log, resource counts and pixels. MakeDevice
// applies the game's settings and then clears the log, so logged calls start after set-up. Device
// loss is staged in two steps, LoseDevice and then MakeResettable, and a following Present carries
// out the reset. Failure switches belong to the headless configuration rather than to one device,
// so a test turns them off before it expects success again. Objects a test creates must be
// released in its body, because TearDown expects the device allocation category to be back at
// zero.
class DeviceCreationTest : public GraphicsDeviceTest {};

TEST_F(DeviceCreationTest, ASecondCreationSharesTheDevice) {
    MakeDevice();
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = platformSystem_;
    // A device already exists, so the call hands back the same pointer with one more reference.
    // The count goes from 1 to 2, and the returned pointer needs its own Release.
    CDX9GraphicsDevice* again = vhgl::CreateGraphicsDevice(&create, nullptr);
    EXPECT_EQ(again, device_);
    EXPECT_EQ(device_->GetRefCount(), 2);
    EXPECT_EQ(vhgl::GetGraphicsDevice(), device_);
    // This brings the count back to 1. Without it the sharing call below would end at 3 instead of
    // 2.
    again->Release();

    vhgl::S_DX9_GD_CREATE_PARAM share;
    // Sharing can also be asked for by naming the device. It takes a reference just as the first
    // way does.
    share.existingDevice = device_;
    EXPECT_EQ(vhgl::CreateGraphicsDevice(&share, nullptr), device_);
    EXPECT_EQ(device_->GetRefCount(), 2);
    // Both pointers are equal, so releasing through device_ gives up the reference of the sharing
    // call. The one that remains belongs to the fixture and is dropped by DropDevice.
    device_->Release();
    EXPECT_EQ(device_->GetRefCount(), 1);
}

// The three calls fail for different reasons: no parameters, an unsuitable allocator and no system
// object. MakeDevice is not used, so the checks at the end see just what the failed calls left
// behind.
TEST_F(DeviceCreationTest, CreationFailuresLeaveNoDevice) {
    EXPECT_EQ(vhgl::CreateGraphicsDevice(nullptr, nullptr), nullptr) << "parameters are required";

    // A plain heap is not thread-safe.
    std::vector<std::uint8_t> heapBlock(64 * 1024);
    // The heap works inside heapBlock, which is declared first and is therefore destroyed after
    // it.
    vhgl::CMemoryAllocator heap;
    ASSERT_TRUE(heap.InitHeap(heapBlock.data(), heapBlock.size(), 4, 4, 16));
    vhgl::S_DX9_GD_CREATE_PARAM create;
    EXPECT_EQ(vhgl::CreateGraphicsDevice(&create, &heap), nullptr);

    // No stand-in system object.
    hl::SetFailure(hl::Failure::CreateSystem, true);
    // No system object was passed in, so the creation has to make one itself, and that is the step
    // the switch makes fail.
    EXPECT_EQ(vhgl::CreateGraphicsDevice(&create, nullptr), nullptr);
    hl::SetFailure(hl::Failure::CreateSystem, false);

    EXPECT_EQ(vhgl::GetGraphicsDevice(), nullptr);
    // A creation that stops half-way must also give back whatever it had allocated by then.
    EXPECT_EQ(DeviceMemory(), 0);
}

// Creation has two phases. CreateGraphicsDevice makes the engine object, and the first
// ApplyDisplayParams makes the platform device inside it. MakeDevice runs both at once, so the
// steps are written out here to look at the state in between.
TEST_F(DeviceCreationTest, TheStandInDeviceIsMadeByTheFirstApplication) {
    // Stored in the fixture's member, so that DropDevice releases it even when an assertion below
    // ends the test early.
    platformSystem_ = gfx::CreateHeadlessSystem();
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = platformSystem_;
    device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
    ASSERT_NE(device_, nullptr);
    EXPECT_EQ(device_->GetPlatformDevice(), nullptr);
    EXPECT_FALSE(device_->BeginScene(0, 0, 1.0f, 0)) << "nothing can be drawn yet";
    ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), true));
    EXPECT_NE(device_->GetPlatformDevice(), nullptr);
    EXPECT_EQ(device_->GetBackBufferCount(), 2u);
    ASSERT_NE(device_->GetBackBufferDepth(), nullptr);
    EXPECT_EQ(device_->GetBackBufferDepth()->width, 1280u);
    // The test sets no quad capacity, so 256 is what a device gets from default creation
    // parameters.
    EXPECT_EQ(device_->GetQuadCapacity(), 256u);
    EXPECT_FLOAT_EQ(device_->GetRefreshRate(), 60.0f);
}

// ---------------------------------------------------------------------------------------------
// Display settings

struct NormalisationCase {
    const char* name;
    // This goes into the creation parameters and not the display settings, which is why each case
    // needs a device of its own.
    std::uint32_t swapEffect;
    // The values asked for. A case starts from the game's settings and overwrites these five
    // fields.
    std::uint32_t backBufferCount, backBufferFormat, depthFormat, kind, depthWidth;
    // The values expected back. Depth format and kind have no column because they come out the
    // same in each case, as D24S8 and 9.
    std::uint32_t wantCount, wantFormat, wantDepthWidth;
};

TEST_F(GraphicsDeviceTest, DisplaySettingsAreNormalised) {
    const NormalisationCase cases[] = {
        {"the game's settings", 1, 2, 1, 5, 9, 1280, 2, 1, 1280},
        {"X8R8G8B8 is kept", 1, 2, 33, 5, 9, 1280, 2, 33, 1280},
        {"another format becomes 1", 1, 2, 7, 5, 9, 1280, 2, 1, 1280},
        {"no back buffer becomes two", 1, 0, 1, 5, 9, 1280, 2, 1, 1280},
        {"the copy swap effect has one", 3, 0, 1, 5, 9, 1280, 1, 1, 1280},
        {"depth format and kind are forced", 1, 2, 1, 20, 3, 1280, 2, 1, 1280},
        {"a small depth size is raised", 1, 2, 1, 5, 9, 640, 2, 1, 1280},
    };
    for (const NormalisationCase& c : cases) {
        SCOPED_TRACE(c.name);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.present.swapEffect = c.swapEffect;
        // MakeDevice has already applied the game's settings once, so the application below is the
        // second on this device and must replace the first one's values.
        MakeDevice(create);
        vhgl::S_DX9_GD_DISPLAY_PARAM p = GameDisplayParams();
        p.backBufferCount = c.backBufferCount;
        p.backBufferFormat = c.backBufferFormat;
        p.depthFormat = c.depthFormat;
        p.kind = c.kind;
        p.depthWidth = c.depthWidth;
        ASSERT_TRUE(device_->ApplyDisplayParams(p, true));
        // The stored settings are the normalised ones, not the request. A request for format 7,
        // for example, reads back as 1.
        const vhgl::S_DX9_GD_DISPLAY_PARAM& applied = device_->DisplayParams();
        // A request for 0 back buffers becomes 2, but becomes 1 under swap effect 3. The count
        // therefore depends on the swap effect as well as on the request.
        EXPECT_EQ(applied.backBufferCount, c.wantCount);
        EXPECT_EQ(applied.backBufferFormat, c.wantFormat);
        // One row asks for depth format 20 and kind 3, and still has to end with D24S8 and 9.
        EXPECT_EQ(applied.depthFormat, vhgl::kFormatCodeD24S8);
        EXPECT_EQ(applied.kind, 9u);
        // A request for 640 is raised to 1280, the width of the back buffer in these settings.
        EXPECT_EQ(applied.depthWidth, c.wantDepthWidth);
        EXPECT_EQ(device_->GetBackBufferCount(), c.wantCount);
        gfx::PresentParameters pp;
        // Reading the platform's own parameters shows that the normalised values reached the
        // device and were not just stored by the engine.
        ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetPresentParameters(&pp)));
        EXPECT_EQ(pp.backBufferFormat, vhgl::FormatOfCode(c.wantFormat));
        EXPECT_EQ(pp.backBufferCount, c.wantCount);
        DropDevice();
    }
}

TEST_F(GraphicsDeviceTest, PresentIntervalZeroIsImmediate) {
    struct IntervalCase {
        std::uint32_t interval;
        // Direct3D 9 accepts the intervals two and four in full-screen mode only, so those rows
        // use 0 here.
        std::uint32_t windowed;
        std::uint32_t want;
    };
    const IntervalCase cases[] = {
        {0, 1, gfx::kPresentIntervalImmediate},
        {1, 1, gfx::kPresentIntervalOne},
        {2, 0, gfx::kPresentIntervalTwo},
        {4, 0, gfx::kPresentIntervalFour},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(vhgl::PresentIntervalOf(c.interval), c.want);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.present.windowed = c.windowed;
        MakeDevice();
        // Whether the device is windowed is not part of the display settings. It is changed in the
        // stored present values and takes effect with the application below.
        device_->PresentValues().windowed = c.windowed;
        vhgl::S_DX9_GD_DISPLAY_PARAM p = GameDisplayParams();
        p.presentInterval = c.interval;
        ASSERT_TRUE(device_->ApplyDisplayParams(p, true));
        device_->Present(nullptr);
        // The statistics belong to the device made for this case, so the count is 1 in each round
        // and does not add up over the table.
        EXPECT_EQ(hl::GetStats(PlatformDevice()).presents, 1u);
        EXPECT_EQ(hl::GetStats(PlatformDevice()).lastPresentInterval, c.want);
        DropDevice();
    }
}

TEST_F(GraphicsDeviceTest, AFailedApplicationCanBeFollowedByAnother) {
    MakeDevice();
    vhgl::S_DX9_GD_DISPLAY_PARAM p = GameDisplayParams();
    p.width = 100000;  // beyond what the adapter takes
    EXPECT_FALSE(device_->ApplyDisplayParams(p, true));
    // The same device object is used again. A failed application must leave it in a state from
    // which valid settings still work.
    ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), true));
    // Opening a scene with a colour clear goes further than checking the return value above, since
    // it needs usable back-buffer surfaces.
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor, 0, 1.0f, 0));
    device_->EndScene();
}

// ---------------------------------------------------------------------------------------------
// Loss and reset

// Records the resolver calls together with the number of resets the stand-in made by then.
class RecordingResolver final : public vhgl::IDX9DeviceLostResolver {
public:
    void OnDeviceLost(CDX9GraphicsDevice* device) override { Record("lost", device); }
    void OnDeviceReset(CDX9GraphicsDevice* device) override { Record("reset", device); }
    void Record(const char* what, CDX9GraphicsDevice* device) {
        // The reset count is taken at the moment of the call, which turns it into proof of order.
        // "lost@0" followed by "reset@1" means that the platform reset happened between the two
        // calls.
        events.push_back(std::string(what) + "@" + std::to_string(hl::GetStats(device->GetPlatformDevice()).resets));
    }
    std::vector<std::string> events;
};

// Whether a buffer's stand-in object can be locked (a lost one cannot).
template <class Buffer>
bool Lockable(Buffer* buffer) {
    // A buffer that was not made again may be null, and it counts as not lockable.
    if (buffer == nullptr) return false;
    void* data = nullptr;
    // Offset 0 and size 0 lock the whole buffer, as in Direct3D 9. The discard flag gives up the
    // contents, so this helper is not for buffers whose data is checked afterwards.
    if (!gfx::Succeeded(buffer->Lock(0, 0, &data, gfx::kLockDiscard))) return false;
    (void)buffer->Unlock();
    return true;
}

TEST_F(GraphicsDeviceTest, LossResetCallsTheResolverAroundTheResetAndRemakesEveryListedObject) {
    RecordingResolver resolver;
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.present.resolver = &resolver;
    MakeDevice(create);

    // From here the test makes one object of each listed kind. They stay alive through the loss,
    // and the same pointers are checked after it.
    vhgl::CDX9Surface* target = MakeTarget();
    ASSERT_NE(target, nullptr);
    // Two mip levels are made so that the surfaces of both can be checked, not just the top one.
    vhgl::CDX9Texture* texture = device_->CreateTextureWithSurfaces(128, 64, 2, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    ASSERT_NE(texture, nullptr);
    vhgl::CDX9VertexStream* vertices = device_->CreateVertexStream(nullptr, 1024, 1);
    ASSERT_NE(vertices, nullptr);
    vhgl::CDX9IndexStream* indices = device_->CreateIndexStream(nullptr, 600, 1, 1);
    ASSERT_NE(indices, nullptr);
    vhgl::CDX92DStreamset* set = device_->Create2DStreamset(6, 64, 1);
    ASSERT_NE(set, nullptr);
    // Taken before the loss for comparison afterwards. An object that was not remade would lower
    // the count, and an old resource still held would raise it.
    const std::uint32_t livePool = hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Default);

    hl::LoseDevice(PlatformDevice());
    device_->Present(nullptr);
    EXPECT_TRUE(resolver.events.empty()) << "the device cannot be reset yet";
    EXPECT_EQ(hl::GetStats(PlatformDevice()).resets, 0u);
    // A second attempt in the same state must be just as quiet. A resolver called on each failed
    // Present would be told of one loss many times.
    device_->Present(nullptr);
    EXPECT_TRUE(resolver.events.empty());

    hl::MakeResettable(PlatformDevice());
    // This one call does the whole sequence: the lost slot, the platform reset, the re-creation of
    // the objects and the reset slot.
    device_->Present(nullptr);
    EXPECT_EQ(resolver.events, (std::vector<std::string>{"lost@0", "reset@1"}));
    EXPECT_FALSE(device_->IsResetPending());

    // Every listed object has a new, usable stand-in object.
    EXPECT_EQ(hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Default), livePool);
    // The engine object keeps its address, and it is the platform surface inside that is replaced.
    // Game code can therefore hold its pointers across a reset.
    EXPECT_NE(target->platformSurface, nullptr);
    ASSERT_NE(texture->entry.platformTexture, nullptr);
    EXPECT_NE(texture->levels[0].platformSurface, nullptr);
    EXPECT_NE(texture->levels[1].platformSurface, nullptr);
    // A lock tells more than a null check, because a pointer to a buffer that is still lost would
    // pass the latter.
    EXPECT_TRUE(Lockable(vertices->buffer));
    EXPECT_TRUE(Lockable(indices->buffer));
    EXPECT_TRUE(Lockable(set->GetBuffer()));
    EXPECT_NE(device_->GetBackBuffer(0)->platformSurface, nullptr);
    EXPECT_NE(device_->GetBackBufferDepth()->platformSurface, nullptr);

    // And it draws again.
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF0000FFu, 1.0f, 0));
    // The back buffer was just cleared to blue and the target is cleared to green, so the colour
    // read below shows which surface the second clear reached.
    ASSERT_TRUE(device_->PushRenderTargets(&target, 1, true, vhgl::kClearColor, 0xFF00FF00u));
    std::uint32_t argb = 0;
    ASSERT_TRUE(hl::ReadColor(target->platformSurface, 3, 3, &argb));
    EXPECT_EQ(argb, 0xFF00FF00u);
    device_->PopRenderTargets();
    device_->EndScene();

    set->Release();
    indices->Release();
    vertices->Release();
    texture->Release();
    target->Release();
}

TEST_F(GraphicsDeviceTest, AFailedResetIsPendingAndRetriedByTheNextPresent) {
    RecordingResolver resolver;
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.present.resolver = &resolver;
    MakeDevice(create);

    hl::LoseDevice(PlatformDevice());
    hl::MakeResettable(PlatformDevice());
    // Set after MakeResettable, so Present gets past the state check and the lost slot, and fails
    // at the platform reset itself.
    hl::SetFailure(hl::Failure::Reset, true);
    device_->Present(nullptr);
    EXPECT_TRUE(device_->IsResetPending());
    EXPECT_EQ(resolver.events, (std::vector<std::string>{"lost@0"})) << "no reset slot after a failure";
    EXPECT_FALSE(device_->BeginScene(0, 0, 1.0f, 0)) << "no scene while a reset is pending";

    hl::SetFailure(hl::Failure::Reset, false);
    device_->Present(nullptr);
    EXPECT_FALSE(device_->IsResetPending());
    // The failed attempt is not counted, so the first success reads 1. The last entry alone is
    // compared, which leaves open whether the retry calls the lost slot again.
    EXPECT_EQ(resolver.events.back(), "reset@1");
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    device_->EndScene();

    // The game's own fall-back application ends a pending reset as well.
    hl::LoseDevice(PlatformDevice());
    hl::MakeResettable(PlatformDevice());
    hl::SetFailure(hl::Failure::Reset, true);
    device_->Present(nullptr);
    ASSERT_TRUE(device_->IsResetPending());
    hl::SetFailure(hl::Failure::Reset, false);
    // The explicit application stands in for the retry that Present would make, and on success it
    // must clear the pending mark too.
    ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), true));
    EXPECT_FALSE(device_->IsResetPending());
    // A Present after the application must not find an old pending state and go back to it.
    device_->Present(nullptr);
    EXPECT_FALSE(device_->IsResetPending());
    EXPECT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    device_->EndScene();
}

TEST_F(GraphicsDeviceTest, AnEmptySourceRectanglePresentsNothingButStillResets) {
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.present.swapEffect = 3;  // present regions need the copy swap effect
    MakeDevice(create);
    // Left and right are both 10, so the width is 10 - 10 = 0 although the height is 10. One empty
    // dimension is enough.
    const gfx::Rect empty{10, 0, 10, 10};
    const vhgl::S_DX9_GD_PRESENT_REGION region{&empty, nullptr, nullptr};
    device_->Present(&region);
    EXPECT_EQ(CallCount(hl::CallKind::Present), 0u);

    hl::LoseDevice(PlatformDevice());
    hl::MakeResettable(PlatformDevice());
    device_->Present(&region);
    EXPECT_EQ(CallCount(hl::CallKind::Present), 0u);
    // Loss handling has to come before the early return for an empty region. In the other order
    // this count would stay at 0 and the device would remain lost.
    EXPECT_EQ(hl::GetStats(PlatformDevice()).resets, 1u);
}

TEST_F(GraphicsDeviceTest, ResetTellsTheResolverBeforeAndAfterASuccess) {
    RecordingResolver resolver;
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.present.resolver = &resolver;
    MakeDevice(create);
    vhgl::S_DX9_GD_DISPLAY_PARAM p = GameDisplayParams();
    p.width = 1024;
    p.height = 768;
    // Reset is called here on a device that was not lost, and the resolver still gets both calls
    // around it.
    ASSERT_TRUE(device_->Reset(p, true));
    EXPECT_EQ(resolver.events, (std::vector<std::string>{"lost@0", "reset@1"}));
    gfx::PresentParameters pp;
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetPresentParameters(&pp)));
    EXPECT_EQ(pp.backBufferWidth, 1024u);
    // The engine's back-buffer object must follow the new size as well as the platform's
    // parameters.
    EXPECT_EQ(device_->GetBackBuffer(0)->width, 1024u);

    p.width = 100000;
    EXPECT_FALSE(device_->Reset(p, true));
    // The two entries of the first reset are joined by one more "lost", giving 3. A fourth would
    // mean the resolver was told of a reset that did not happen.
    EXPECT_EQ(resolver.events.size(), 3u) << "no reset slot after a failure";
}

// Counts the calls of creation hook 0 and forwards them to the default one.
std::int32_t CountingVertexBufferHook(void** out, const void* params, std::uintptr_t user) {
    // The user value carries the address of the counter, so the counter must stay alive as long as
    // the device may call this hook.
    auto* counter = reinterpret_cast<int*>(user);
    ++*counter;
    const auto& p = *static_cast<const vhgl::S_DX9_HOOK_VERTEX_BUFFER*>(params);
    *out = p.device->CreateVertexBuffer(p.size, gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0, gfx::Pool::Default);
    // Zero reports success, and a buffer that could not be made is reported as a negative result.
    return *out != nullptr ? 0 : -1;
}

TEST_F(GraphicsDeviceTest, RestoreModeBitZeroRemakesThroughTheHooks) {
    for (std::uint32_t mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.restoreMode = mode;
        MakeDevice(create);
        int calls = 0;
        // Installed after MakeDevice, so buffers made during set-up are not counted and the stream
        // below is the first to go through the hook.
        device_->CreationHooks().hook[vhgl::kCreateVertexBufferHook] = &CountingVertexBufferHook;
        device_->CreationHooks().user[vhgl::kCreateVertexBufferHook] = reinterpret_cast<std::uintptr_t>(&calls);
        vhgl::CDX9VertexStream* stream = device_->CreateVertexStream(nullptr, 256, 1);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), false));
        // Mode 1 gives one call for the creation and one for the remake, 2 in all. Mode 0 remakes
        // the buffer without the hook, so the count stays at 1 while the buffer must still be
        // lockable.
        EXPECT_EQ(calls, mode == 1 ? 2 : 1);
        EXPECT_TRUE(Lockable(stream->buffer));
        stream->Release();
        // The hook table holds the address of calls, which ends with this round of the loop, so
        // the device has to go first.
        DropDevice();
    }
}

// ---------------------------------------------------------------------------------------------
// The quad index buffer

TEST_F(GraphicsDeviceTest, TheQuadIndexBufferDrawsQuadsAsTrianglePairsAndIsKeptWhileItsSizeHolds) {
    MakeDevice();
    gfx::IndexBuffer* quads = device_->GetQuadIndexBuffer();
    ASSERT_NE(quads, nullptr);
    void* data = nullptr;
    ASSERT_TRUE(gfx::Succeeded(quads->Lock(0, 0, &data, gfx::kLockReadOnly)));
    std::uint16_t first[12];
    // The locked pointer is valid until Unlock, so the first two quads, 12 indices or 24 bytes,
    // are copied out before it.
    std::memcpy(first, data, sizeof first);
    (void)quads->Unlock();
    // Quad n uses the vertices 4n to 4n + 3 as the triangles (4n, 4n+1, 4n+2) and (4n, 4n+2,
    // 4n+3). For n = 1 that gives 4, 5, 6 and 4, 6, 7.
    const std::uint16_t want[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::memcmp(first, want, sizeof want), 0);

    // A reference of the test's own keeps the old buffer's address from being reused.
    quads->AddRef();
    ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), false));
    EXPECT_EQ(device_->GetQuadIndexBuffer(), quads) << "an unchanged capacity keeps the buffer";

    // A capacity other than the current 256 is what forces a new buffer at the next application.
    device_->PresentValues().quadCapacity = 64;
    ASSERT_TRUE(device_->ApplyDisplayParams(GameDisplayParams(), false));
    EXPECT_NE(device_->GetQuadIndexBuffer(), quads);
    quads->Release();
    EXPECT_EQ(device_->GetQuadCapacity(), 64u);
    gfx::IndexBufferDesc desc;
    ASSERT_TRUE(gfx::Succeeded(device_->GetQuadIndexBuffer()->GetDesc(&desc)));
    // A quad takes six 16-bit indices, or 12 bytes, so 64 quads need 768 bytes.
    EXPECT_EQ(desc.size, 64u * 12);
}

// ---------------------------------------------------------------------------------------------
// Format codes

TEST(FormatCodeTest, TableAndSets) {
    struct FormatCase {
        std::uint32_t code;
        gfx::Format format;
        // For block-compressed codes this is the average per pixel, so it can be as low as 4.
        std::uint32_t bits;
        // Set membership does not depend on a platform format. Codes 19 and 110 count as depth and
        // 90 as block-compressed although all three map to Unknown.
        bool depth, block;
    };
    const FormatCase cases[] = {
        {0, gfx::Format::A8B8G8R8, 32, false, false},   {1, gfx::Format::A8R8G8B8, 32, false, false},
        {5, gfx::Format::D24S8, 32, true, false},       {6, gfx::Format::BlockRgb1, 4, false, true},
        {8, gfx::Format::BlockRgbaA8, 8, false, true},  {19, gfx::Format::Unknown, 0, true, false},
        {22, gfx::Format::Unknown, 16, false, false},   {24, gfx::Format::Unknown, 8, false, false},
        {31, gfx::Format::D24FS8, 32, true, false},     {33, gfx::Format::X8R8G8B8, 32, false, false},
        {64, gfx::Format::A2B10G10R10, 32, false, false}, {90, gfx::Format::Unknown, 0, false, true},
        {106, gfx::Format::R16F, 16, false, false},     {110, gfx::Format::Unknown, 0, true, false},
        {111, gfx::Format::Unknown, 0, false, false},   {200, gfx::Format::Unknown, 0, false, false},
    };
    // The four lookups are checked separately because they can disagree: code 22 has 16 bits but
    // no platform format. Code 200 lies beyond the 128 bits of a mask and must give Unknown, 0 and
    // false.
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(vhgl::FormatOfCode(c.code), c.format);
        EXPECT_EQ(vhgl::BitsPerPixelOfCode(c.code), c.bits);
        EXPECT_EQ(vhgl::IsDepthFormatCode(c.code), c.depth);
        EXPECT_EQ(vhgl::IsBlockCompressedFormatCode(c.code), c.block);
    }
    // Codes 0 to 63 go to the low word and 64 to 127 to the high one, so 63 is the top bit of low
    // and 64 is bit 0 of high.
    EXPECT_EQ(vhgl::MakeFormatMask(63).low, std::uint64_t{1} << 63);
    EXPECT_EQ(vhgl::MakeFormatMask(64).high, 1u);
    // Code 128 fits neither word and must give an empty mask. Shifting a 64-bit value by 64 or
    // more would be undefined in C++.
    EXPECT_EQ(vhgl::MakeFormatMask(128).low | vhgl::MakeFormatMask(128).high, 0u);
}

// Red and blue change places while alpha and green stay where they are.
TEST(ColorTest, LibraryColoursAreReorderedForTheDevice) {
    // Bytes red 0x11, green 0x22, blue 0x33, alpha 0x44 in memory.
    EXPECT_EQ(vhgl::ColorToArgb(0x44332211u), 0x44112233u);
}

}  // namespace
