// The device's cached bindings and the states the map's draw code sets often: a vertex stream is
// bound again only when its buffer, stride or offset changes; the depth bias pair is kept while
// the bias is off and written back when it is switched on; clip plane 0 and the clip-plane mode
// word reach the device once per change.
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "graphics_device_fixture.h"

namespace {

using namespace zorel::test;
using gfx::RenderState;

// Tests build on an in-scene device and read back the platform's call log, so a setter that the
// cache swallows shows as a missing record. The log grows through a test until ClearCalls empties
// it.
class CachedSetterTest : public InSceneDeviceTest {
protected:
    // Keeps the order of the calls, so back() is the latest one of that kind. The result is a
    // copy: calls made afterwards do not appear in it, and it has to be fetched again.
    [[nodiscard]] std::vector<hl::CallRecord> CallsOf(hl::CallKind kind) const {
        std::vector<hl::CallRecord> out;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == kind) out.push_back(call);
        }
        return out;
    }
};

TEST_F(CachedSetterTest, AVertexStreamIsBoundOncePerChangeOfBufferStrideOrOffset) {
    vhgl::CDX9VertexStream* a = device_->CreateVertexStream(nullptr, 1024, 0);
    vhgl::CDX9VertexStream* b = device_->CreateVertexStream(nullptr, 1024, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    struct Bind {
        const char* what;
        vhgl::CDX9VertexStream* stream;
        std::uint32_t stride;
        std::uint32_t offset;
        bool reachesDevice;
    };
    // The rows depend on their order, because each is judged against the binding the row before it
    // left. The changing rows differ from their predecessor in one field alone, so a cache that
    // forgot to compare that field would fail exactly there. The expected count runs 1, 1, 2, 3,
    // 4, 4.
    const Bind binds[] = {
        {"first bind", a, 24, 0, true},
        {"the same again", a, 24, 0, false},
        {"only the offset", a, 24, 48, true},
        {"only the stride", a, 32, 48, true},
        {"another buffer", b, 32, 48, true},
        {"the same again", b, 32, 48, false},
    };
    // Counting from zero relies on the fixture's set-up leaving no SetStreamSource call in the
    // log.
    std::size_t expected = 0;
    for (const Bind& bind : binds) {
        SCOPED_TRACE(bind.what);
        device_->SetVertexStream(2, bind.stream, bind.stride, bind.offset);
        if (bind.reachesDevice) ++expected;
        const std::vector<hl::CallRecord> calls = CallsOf(hl::CallKind::SetStreamSource);
        // Must be an ASSERT: back() below needs a non-empty list, and the first row guarantees at
        // least one call from then on.
        ASSERT_EQ(calls.size(), expected);
        // For a row that makes no call this is an earlier record, which must still describe the
        // row's binding.
        const hl::CallRecord& last = calls.back();
        EXPECT_EQ(last.object, bind.stream->buffer);
        EXPECT_EQ(last.args[0], 2u);
        EXPECT_EQ(last.args[1], bind.offset);
        EXPECT_EQ(last.args[2], bind.stride);
        EXPECT_EQ(bind.stream->stride, bind.stride) << "the stride is kept in the stream";
    }
    // The binding holds one reference on its buffer and gives it up when the buffer changes.
    EXPECT_EQ(a->GetRefCount(), 1);
    // One reference from creation and one from the binding on stream 2. Unbinding drops the
    // second, which leaves the Release calls below to give up the creation references.
    EXPECT_EQ(b->GetRefCount(), 2);
    device_->SetVertexStream(2, nullptr, 0, 0);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(CallsOf(hl::CallKind::SetStreamSource).size(), expected) << "unbinding makes no call";
    a->Release();
    b->Release();
}

TEST_F(CachedSetterTest, ASoftwareStreamMarksItsNumberUntilAnotherBufferTakesIt) {
    const std::uint32_t blended = vhgl::MakeStreamUsage(0, 4);
    vhgl::CDX9VertexStream* software = device_->CreateVertexStream(nullptr, 1024, blended);
    vhgl::CDX9VertexStream* plain = device_->CreateVertexStream(nullptr, 1024, 0);
    ASSERT_NE(software, nullptr);
    ASSERT_NE(plain, nullptr);
    // The bit has to be in usage before the bind, since the expected mask follows from binding
    // this stream: number 5 gives 1 << 5, or 32.
    software->usage |= vhgl::kStreamSoftwareBit;  // as made on a device that blends fewer matrices
    device_->SetVertexStream(5, software, 16, 0);
    EXPECT_EQ(device_->GetSoftwareStreamBits(), 1u << 5);
    device_->SetVertexStream(5, plain, 16, 0);
    EXPECT_EQ(device_->GetSoftwareStreamBits(), 0u);
    // Unbinds first so that the device no longer holds a reference on the plain stream when the
    // test releases it.
    device_->SetVertexStream(5, nullptr, 0, 0);
    software->Release();
    plain->Release();
}

TEST_F(CachedSetterTest, DepthBiasIsWrittenOnlyWhileOnAndOffWritesZeros) {
    // Render states are logged as 32-bit words, so floats are compared by their bit patterns; 1.5f
    // is 0x3FC00000.
    const std::uint32_t slope = gfx::FloatBits(1.5f);
    const std::uint32_t bias = gfx::FloatBits(0.25f);
    const std::uint32_t zero = gfx::FloatBits(0.0f);
    device_->SetDepthBias(1.5f, 0.25f);
    EXPECT_TRUE(StateWrites(RenderState::DepthBias).empty()) << "kept while off";

    device_->SetDepthBiasEnable(1);
    EXPECT_EQ(StateWrites(RenderState::SlopeScaleDepthBias), (std::vector<std::uint32_t>{slope}));
    EXPECT_EQ(StateWrites(RenderState::DepthBias), (std::vector<std::uint32_t>{bias}));

    // Without clearing, the lists below would also hold the values written when the bias was
    // switched on.
    hl::ClearCalls(PlatformDevice());
    device_->SetDepthBiasEnable(0);
    EXPECT_EQ(StateWrites(RenderState::SlopeScaleDepthBias), (std::vector<std::uint32_t>{zero}));
    EXPECT_EQ(StateWrites(RenderState::DepthBias), (std::vector<std::uint32_t>{zero}));

    hl::ClearCalls(PlatformDevice());
    device_->SetDepthBiasEnable(1);
    EXPECT_EQ(StateWrites(RenderState::SlopeScaleDepthBias), (std::vector<std::uint32_t>{slope})) << "restored";
    EXPECT_EQ(StateWrites(RenderState::DepthBias), (std::vector<std::uint32_t>{bias}));

    hl::ClearCalls(PlatformDevice());
    device_->SetDepthBias(3.0f, 0.25f);
    EXPECT_EQ(StateWrites(RenderState::SlopeScaleDepthBias), (std::vector<std::uint32_t>{gfx::FloatBits(3.0f)}));
    // The log is deliberately not cleared before this repeat, so a size still at 1 shows that the
    // second call wrote nothing.
    device_->SetDepthBias(3.0f, 0.25f);
    EXPECT_EQ(StateWrites(RenderState::SlopeScaleDepthBias).size(), 1u) << "an equal pair makes no call";
}

TEST(ClipPlaneModes, PackedModesEnableTheirPlanes) {
    struct Case {
        const char* what;
        std::uint32_t word;
        std::uint32_t packed;
        std::uint32_t enable;
    };
    // Each plane has four bits of the word, plane n starting at bit 4n, and the enable mask has
    // one bit per plane. Mode 2 on plane 3 is 2 << 12 = 0x2000 and enables 1 << 3 = 0x08; planes
    // 0, 2 and 4 give 1 + 4 + 16 = 0x15. In the last row, 0x12 is cut to 2, as its upper digit
    // would otherwise land in plane 1's field.
    const Case cases[] = {
        {"nothing", vhgl::PackClipPlaneModes(0, 0, 0, 0, 0, 0, 0, 0), 0x0u, 0x00u},
        {"the reflection pass: plane 0", vhgl::kReflectionClipModes, 0x2u, 0x01u},
        {"mode 2 on plane 1", vhgl::PackClipPlaneModes(0, 2, 0, 0, 0, 0, 0, 0), 0x20u, 0x02u},
        {"mode 2 on plane 3", vhgl::PackClipPlaneModes(0, 0, 0, 2, 0, 0, 0, 0), 0x2000u, 0x08u},
        {"mode 2 on plane 5", vhgl::PackClipPlaneModes(0, 0, 0, 0, 0, 2, 0, 0), 0x200000u, 0x20u},
        {"planes 0, 2 and 4", vhgl::PackClipPlaneModes(2, 0, 2, 0, 2, 0, 0, 0), 0x20202u, 0x15u},
        {"planes 6 and 7 do not exist", vhgl::PackClipPlaneModes(0, 0, 0, 0, 0, 0, 2, 2), 0x22000000u, 0x00u},
        {"a mode keeps its four bits", vhgl::PackClipPlaneModes(0x12, 0, 0, 0, 0, 0, 0, 0), 0x2u, 0x01u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.word, c.packed);
        EXPECT_EQ(vhgl::ClipPlaneEnableOfModes(c.word), c.enable);
    }
}

TEST_F(CachedSetterTest, TheClipPlaneModeWordAndPlaneZeroReachTheDeviceOncePerChange) {
    device_->SetClipPlaneEnable(vhgl::kReflectionClipModes);
    device_->SetClipPlaneEnable(vhgl::kReflectionClipModes);
    EXPECT_EQ(StateWrites(RenderState::ClipPlaneEnable), (std::vector<std::uint32_t>{1u}));
    EXPECT_EQ(DeviceState(RenderState::ClipPlaneEnable), 1u);
    device_->SetClipPlaneEnable(0);
    // The log still holds the first write, so both values appear in order.
    EXPECT_EQ(StateWrites(RenderState::ClipPlaneEnable), (std::vector<std::uint32_t>{1u, 0u}));

    const float water[4] = {0.0f, 1.0f, 0.0f, -120.0f};
    device_->SetClipPlane0(water);
    device_->SetClipPlane0(water);
    std::vector<hl::CallRecord> planes = CallsOf(hl::CallKind::SetClipPlane);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(planes[0].args[0], 0u);
    // Argument 0 is the plane's index and 1 to 4 are its coefficients, which makes argument 4 the
    // constant term.
    EXPECT_EQ(planes[0].args[4], gfx::FloatBits(-120.0f));
    // Only the constant differs from the plane before, so the comparison has to cover all four
    // coefficients for this call to get through.
    const float lower[4] = {0.0f, 1.0f, 0.0f, -80.0f};
    device_->SetClipPlane0(lower);
    planes = CallsOf(hl::CallKind::SetClipPlane);
    ASSERT_EQ(planes.size(), 2u);
    EXPECT_EQ(planes[1].args[4], gfx::FloatBits(-80.0f));
}

TEST_F(CachedSetterTest, TwoDimensionalDrawingKeepsClippingOffAndPutsItBack) {
    device_->SetClipPlaneEnable(vhgl::kReflectionClipModes);
    ASSERT_TRUE(device_->Begin2D());
    EXPECT_EQ(DeviceState(RenderState::ClipPlaneEnable), 0u);
    // Modes on planes 0 and 1 pack to 0x22, which enables mask 3. The word from before Begin2D
    // gives 1, so the final check tells the two apart.
    device_->SetClipPlaneEnable(vhgl::PackClipPlaneModes(2, 2, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(DeviceState(RenderState::ClipPlaneEnable), 0u) << "still off while drawing in 2-D";
    device_->End2D();
    EXPECT_EQ(DeviceState(RenderState::ClipPlaneEnable), 3u) << "the word set during 2-D drawing";
}

}  // namespace
