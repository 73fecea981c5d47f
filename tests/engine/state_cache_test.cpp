// The device's state cache: equal values make no call, every state setter flushes the pending 2-D
// batch first, the blend word's fields, the default states, the sampler cache, instanced draws
// and the re-application of the whole cache after a reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture.h"
#include "engine/device/vertex_decl.h"
#include "graphics_device_fixture.h"

namespace {

using namespace zorel::test;
using gfx::RenderState;
using vhgl::CDX9GraphicsDevice;

// Calls the caching setters, bindings and draws of the graphics device and reads the headless
// device's call log to see what got through. The usual path is to clear the log, act, and then
// compare the recorded calls, the values held by the platform device or the cached copies.
// StateCacheTest works inside an open scene, while tests that need other capabilities or creation
// flags derive from GraphicsDeviceTest and make their own device. One table of setters serves both
// the equal-value test and the flush test, so an entry has to suit the two of them. Streams and
// textures are unbound before they are released.
class StateCacheTest : public InSceneDeviceTest {
protected:
    // Leaves a rectangle waiting in the 2-D batch; a non-null vertexWrite marks a batch that is
    // open and not yet drawn. The ASSERT ends this helper alone, not the test that called it.
    void QueueRect() {
        device_->DrawRect2D({0, 0, 8, 8}, {0, 0, 1, 1}, 0xFFFFFFFFu, 0.0f);
        ASSERT_NE(device_->Batch().vertexWrite, nullptr);
    }

    // The index of the first call of that kind in the log, or -1.
    [[nodiscard]] int FirstCall(hl::CallKind kind) const {
        // Calls() is copied once, so the indices belong to one state of the log. They can be
        // compared with each other as long as nothing else is recorded in between.
        const std::vector<hl::CallRecord> calls = Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].kind == kind) return static_cast<int>(i);
        }
        return -1;
    }
};

struct SetterCase {
    const char* name;
    // Kept as a callable so that a test can apply the same change twice and compare the two logs.
    std::function<void(CDX9GraphicsDevice&)> set;
};

// Each changes its state away from the start value.
std::vector<SetterCase> StateSetters() {
    // The entries run in this order on one device and nothing is put back between them. A new
    // entry therefore needs a value that differs from the start value and from what earlier
    // entries left behind.
    return {
        {"blend word", [](CDX9GraphicsDevice& d) { d.SetBlendMode(0x115501); }},
        {"fill mode", [](CDX9GraphicsDevice& d) { d.SetFillMode(2); }},
        {"shade mode", [](CDX9GraphicsDevice& d) { d.SetShadeMode(1); }},
        {"stencil function", [](CDX9GraphicsDevice& d) { d.SetStencilFunc(2, 5, 0xFF); }},
        {"stencil operations", [](CDX9GraphicsDevice& d) { d.SetStencilOps(1, 2, 3); }},
        {"stencil write mask", [](CDX9GraphicsDevice& d) { d.SetStencilWriteMask(0xF0); }},
        {"alpha test", [](CDX9GraphicsDevice& d) { d.SetAlphaTest(4, 100); }},
        {"depth function", [](CDX9GraphicsDevice& d) { d.SetDepthFunc(3); }},
        {"alpha blend", [](CDX9GraphicsDevice& d) { d.SetAlphaBlendEnable(0, 1); }},
        {"colour write", [](CDX9GraphicsDevice& d) { d.SetColorWriteEnable(0, 1, 0); }},
        {"stencil enable", [](CDX9GraphicsDevice& d) { d.SetStencilEnable(1); }},
        {"alpha test enable", [](CDX9GraphicsDevice& d) { d.SetAlphaTestEnable(1); }},
        {"depth test", [](CDX9GraphicsDevice& d) { d.SetDepthTest(1); }},
        {"depth write", [](CDX9GraphicsDevice& d) { d.SetDepthWrite(0); }},
        {"scissor test", [](CDX9GraphicsDevice& d) { d.SetScissorTestEnable(1); }},
        {"depth bias enable", [](CDX9GraphicsDevice& d) { d.SetDepthBiasEnable(1); }},
        {"depth bias", [](CDX9GraphicsDevice& d) { d.SetDepthBias(1.5f, 0.25f); }},
        {"scissor rectangle", [](CDX9GraphicsDevice& d) { d.SetScissorRect({4, 4, 100, 50}); }},
        {"clip plane modes", [](CDX9GraphicsDevice& d) { d.SetClipPlaneEnable(vhgl::kReflectionClipModes); }},
        {"clip plane 0",
         [](CDX9GraphicsDevice& d) {
             // A new local array on each call, so the second call counts as equal only when the
             // four floats are compared and not the pointer.
             const float plane[4] = {0.0f, 1.0f, 0.0f, -50.0f};
             d.SetClipPlane0(plane);
         }},
    };
}

TEST_F(StateCacheTest, AnEqualValueMakesNoDeviceCall) {
    // Done up front, so that work still owed for the render targets does not land in the first
    // case's log.
    device_->ApplyRenderTargets();
    for (const SetterCase& c : StateSetters()) {
        SCOPED_TRACE(c.name);
        hl::ClearCalls(PlatformDevice());
        c.set(*device_);
        // Without this check the empty log after the second call would prove nothing, as a setter
        // that did nothing at all would pass too.
        EXPECT_FALSE(Calls().empty()) << "a change reaches the device";
        hl::ClearCalls(PlatformDevice());
        c.set(*device_);
        EXPECT_TRUE(Calls().empty());
    }
    hl::ClearCalls(PlatformDevice());
    // Cull mode is tested apart from the table, because the table also serves the flush test and
    // this setter leaves the batch pending.
    device_->SetCullMode(3);
    device_->SetCullMode(3);
    EXPECT_EQ(StateWrites(RenderState::CullMode), (std::vector<std::uint32_t>{3}));
}

TEST_F(StateCacheTest, EveryStateSetterFlushesThePendingBatchFirst) {
    device_->ApplyRenderTargets();
    for (const SetterCase& c : StateSetters()) {
        SCOPED_TRACE(c.name);
        // Queued again for each case, since the setter of the case before has flushed the batch.
        QueueRect();
        hl::ClearCalls(PlatformDevice());
        c.set(*device_);
        const int draw = FirstCall(hl::CallKind::DrawIndexedPrimitive);
        ASSERT_GE(draw, 0) << "the batch was drawn";
        // The recorded result shows that the flush drew with valid bindings, not merely that a
        // draw was tried.
        EXPECT_EQ(Calls()[static_cast<std::size_t>(draw)].result, gfx::Result::Ok);
        // A case may use just one of the three call kinds, and a missing kind gives -1, so the
        // maximum picks the one present. With the draw at 3 and a render state at 4 it is max(4,
        // -1, -1) = 4. If all are missing, -1 fails against the draw's index.
        const int state = std::max({FirstCall(hl::CallKind::SetRenderState), FirstCall(hl::CallKind::SetScissorRect),
                                    FirstCall(hl::CallKind::SetClipPlane)});
        EXPECT_GT(state, draw) << "after the draw";
        EXPECT_EQ(device_->Batch().vertexWrite, nullptr);
    }
}

// The batch sets its own bindings when it is flushed, so a caller's change of stream does not
// affect rectangles already queued. Flushing here would only split the batch.
TEST_F(StateCacheTest, CullModeAndBindingsDoNotFlush) {
    QueueRect();
    device_->SetCullMode(2);
    EXPECT_NE(device_->Batch().vertexWrite, nullptr);
    vhgl::CDX9VertexStream* stream = device_->CreateVertexStream(nullptr, 280, 0);
    ASSERT_NE(stream, nullptr);
    device_->SetVertexStream(1, stream, 28, 0);
    EXPECT_NE(device_->Batch().vertexWrite, nullptr);
    EXPECT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 0u);
    // Unbound before the release, so that the device's cache does not keep a pointer to a stream
    // that may be gone.
    device_->SetVertexStream(1, nullptr, 0, 0);
    stream->Release();
}

// ---------------------------------------------------------------------------------------------
// The blend word

struct BlendCase {
    const char* name;
    bool separateAlpha;
    std::uint32_t word;
    // The expected writes in call order. An empty list means that nothing may reach the device.
    std::vector<std::pair<RenderState, std::uint32_t>> writes;
};

TEST_F(GraphicsDeviceTest, TheBlendWordSetsOnlyItsChangedFields) {
    using R = RenderState;
    // The start word is 0x554400. Counted from the right, hex digit 0 is the colour operation, 1
    // the alpha operation, 2 the colour source, 4 the colour destination and 5 the alpha
    // destination. In 0x064403, digit 0 goes from 0 to 3 and is written as 4, digit 4 from 5 to 6
    // and is written as 9. Digit 5 changes as well, but it is an alpha field and is skipped
    // without the capability.
    const BlendCase cases[] = {
        {"the same word", true, 0x554400, {}},
        {"colour operation", true, 0x554401, {{R::BlendOp, 2}}},
        {"colour source factor", true, 0x554100, {{R::SrcBlend, 2}}},
        {"alpha fields with the capability",
         true,
         0x154410,
         {{R::BlendOpAlpha, 2}, {R::DestBlendAlpha, 2}}},
        {"alpha fields without the capability", false, 0x154410, {}},
        {"both without the capability", false, 0x064403, {{R::BlendOp, 4}, {R::DestBlend, 9}}},
    };
    for (const BlendCase& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::Caps caps = hl::DefaultCaps();
        // The default capabilities have the bit, so it is only ever taken away. It has to be set
        // up before MakeDevice, as the device answers for its capabilities from creation on.
        if (!c.separateAlpha) caps.primitiveMiscCaps &= ~gfx::kMiscSeparateAlphaBlend;
        hl::SetCaps(caps);
        MakeDevice();
        EXPECT_EQ(device_->HasSeparateAlphaBlend(), c.separateAlpha);
        // The switch is turned on once at creation, so SetBlendMode has no need to write it and it
        // is missing from the expected lists.
        EXPECT_EQ(DeviceState(R::SeparateAlphaBlendEnable), c.separateAlpha ? 1u : 0u);
        device_->SetBlendMode(c.word);
        std::vector<std::pair<RenderState, std::uint32_t>> writes;
        for (const hl::CallRecord& call : Calls()) {
            // The calls are not filtered by kind: the first two arguments are taken as state and
            // value. A stray call of another kind would thus show up as an extra pair and fail the
            // comparison.
            writes.emplace_back(static_cast<RenderState>(call.args[0]), call.args[1]);
        }
        EXPECT_EQ(writes, c.writes);
        // The next call compares whole words. If skipped alpha fields were left out of the stored
        // word, the same request would look like a change each time.
        EXPECT_EQ(device_->States().blendWord, c.word) << "the word is stored whatever reached the device";
        // Each case counts its changes from the start word, so the next one needs a new device.
        DropDevice();
    }
}

// ---------------------------------------------------------------------------------------------
// Default states

TEST_F(StateCacheTest, DefaultRenderStatesSetWhatDiffersFromTheStartValues) {
    device_->ApplyRenderTargets();
    hl::ClearCalls(PlatformDevice());
    device_->SetDefaultRenderStates();
    EXPECT_EQ(StateWrites(RenderState::AlphaBlendEnable), (std::vector<std::uint32_t>{1}));
    // In Direct3D numbering 5 is greater, and the depth function 4 further down is less or equal.
    // Both are one above the engine's own codes, which count from 0.
    EXPECT_EQ(StateWrites(RenderState::AlphaFunc), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(StateWrites(RenderState::AlphaRef), (std::vector<std::uint32_t>{100}));
    EXPECT_EQ(StateWrites(RenderState::DepthEnable), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(StateWrites(RenderState::DepthFunc), (std::vector<std::uint32_t>{4}));
    EXPECT_TRUE(StateWrites(RenderState::BlendOp).empty()) << "the start word is the default";
    EXPECT_TRUE(StateWrites(RenderState::CullMode).empty());
    EXPECT_TRUE(StateWrites(RenderState::DepthWriteEnable).empty());
    EXPECT_EQ(device_->States().textureStageMode, 4u);

    hl::ClearCalls(PlatformDevice());
    device_->SetDefaultRenderStates();
    // The defaults go through the same cached setters, so calling this again when nothing has
    // changed costs no device call.
    EXPECT_TRUE(Calls().empty());
}

// ---------------------------------------------------------------------------------------------
// Samplers

class SamplerTest : public StateCacheTest {
protected:
    void SetUp() override {
        StateCacheTest::SetUp();
        // Made on the platform device directly, so these tests cover the sampler cache without the
        // engine's texture class. Its creation is then wiped from the log.
        texture_ = PlatformDevice()->CreateTexture(16, 16, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed);
        ASSERT_NE(texture_, nullptr);
        hl::ClearCalls(PlatformDevice());
    }
    void TearDown() override {
        // The binding is dropped while the device still exists and before the texture is released,
        // and the base class takes the device down last.
        if (device_ != nullptr) device_->SetTexture(0, nullptr);
        if (texture_ != nullptr) texture_->Release();
        StateCacheTest::TearDown();
    }

    // The address word has one hex digit for each axis, U lowest, then V, then W. The type goes
    // into the format word, where 0 is a 2-D texture and 2 a volume. The entry borrows texture_
    // without adding a reference.
    vhgl::S_DX9_GD_TEX_CTX Entry(std::uint16_t address, std::uint32_t type) const {
        vhgl::S_DX9_GD_TEX_CTX entry;
        entry.platformTexture = texture_;
        entry.sampler.address = address;
        entry.formatWord = vhgl::MakeFormatWord(vhgl::kFormatCodeA8R8G8B8, type, 1);
        return entry;
    }

    // The sampler states set on stage 0, in call order.
    [[nodiscard]] std::vector<gfx::SamplerState> SamplerWrites() const {
        // The stage is not looked at, so a test using this should bind one stage between clearing
        // the log and reading it. The values are left out and have to be read back from the
        // device.
        std::vector<gfx::SamplerState> states;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetSamplerState) states.push_back(static_cast<gfx::SamplerState>(call.args[1]));
        }
        return states;
    }

    gfx::Texture* texture_ = nullptr;
};

TEST_F(SamplerTest, TheCacheBindsAndSetsOnlyWhatChanged) {
    using S = gfx::SamplerState;
    const vhgl::S_DX9_GD_TEX_CTX plain = Entry(0x011, 0);  // clamp U and V
    device_->SetTexture(0, &plain);
    EXPECT_EQ(CallCount(hl::CallKind::SetTexture), 1u);
    EXPECT_EQ(SamplerWrites(), (std::vector<S>{S::AddressU, S::AddressV})) << "no W for a 2-D texture";
    std::uint32_t value = 0;
    // The log helper gives only the names of the states, so the value is checked on the device
    // itself.
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetSamplerState(0, S::AddressU, &value)));
    EXPECT_EQ(value, gfx::StateValue(gfx::TextureAddress::Clamp));

    hl::ClearCalls(PlatformDevice());
    device_->SetTexture(0, &plain);
    EXPECT_TRUE(Calls().empty());

    // The address word is compared as a whole: going from 0x011 to 0x211 changes the W digit
    // alone, yet U and V are written again along with it.
    vhgl::S_DX9_GD_TEX_CTX volume = Entry(0x211, 2);  // border W
    volume.sampler.anisotropy = 7;
    device_->SetTexture(0, &volume);
    EXPECT_EQ(SamplerWrites(), (std::vector<S>{S::AddressU, S::AddressV, S::AddressW, S::MaxAnisotropy}));
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetSamplerState(0, S::MaxAnisotropy, &value)));
    // The entry holds a code and not the number of samples: code 7 arrives at the device as 16.
    EXPECT_EQ(value, 16u);

    hl::ClearCalls(PlatformDevice());
    device_->SetTexture(0, nullptr);
    // The second unbinding finds the stage already empty, which is why one call is counted for the
    // two.
    device_->SetTexture(0, nullptr);
    EXPECT_EQ(CallCount(hl::CallKind::SetTexture), 1u);

    // The description survives the unbinding, as the device's sampler states do.
    hl::ClearCalls(PlatformDevice());
    // The texture itself has to be bound again, but the sampler description still matches the one
    // cached before the unbinding.
    device_->SetTexture(0, &volume);
    EXPECT_EQ(CallCount(hl::CallKind::SetTexture), 1u);
    EXPECT_TRUE(SamplerWrites().empty());
}

TEST_F(SamplerTest, EndSceneUnbindsEveryStage) {
    const vhgl::S_DX9_GD_TEX_CTX plain = Entry(0, 0);
    device_->SetTexture(0, &plain);
    // A second stage well away from the first, to show that the unbinding covers more than stage
    // 0.
    device_->SetTexture(5, &plain);
    device_->EndScene();
    EXPECT_EQ(PlatformDevice()->GetTexture(0), nullptr);
    EXPECT_EQ(PlatformDevice()->GetTexture(5), nullptr);
    // The cache has to be emptied together with the device. Otherwise the next SetTexture with the
    // same texture would look equal and be skipped, leaving the stage empty.
    EXPECT_EQ(device_->Sampler(5).texture, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Draw calls

TEST_F(StateCacheTest, InstancedDrawsSetTheFrequenciesOfTheDeclaredStreams) {
    // Stream 0 carries the vertices at 12 bytes each and stream 1 the instance data at 16, which
    // are the strides used for the buffers and bindings below.
    const vhgl::S_DX9_VERTEX_ELEMENT elements[] = {
        {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
        {1, 0, vhgl::kElementFloat4, 0, vhgl::kUsageTexCoord, 1},
    };
    vhgl::CDX9VertexDeclaration* declaration = device_->GetVertexDeclaration(elements, 2);
    ASSERT_NE(declaration, nullptr);
    vhgl::CDX9VertexStream* geometry = device_->CreateVertexStream(nullptr, 12 * 3, 0);
    vhgl::CDX9VertexStream* instances = device_->CreateVertexStream(nullptr, 16 * 5, 0);
    const std::uint16_t triangle[3] = {0, 1, 2};
    vhgl::CDX9IndexStream* indices = device_->CreateIndexStream(triangle, sizeof triangle, 1, 0);
    ASSERT_TRUE(geometry != nullptr && instances != nullptr && indices != nullptr);
    // The draw has to tell the device which vertices it uses. The indices run from 0 to 2, so the
    // range holds 3 vertices, the count checked in the draw call.
    ASSERT_TRUE(indices->ComputeIndexRange(2, 0));
    // This mark is what makes stream 1 advance by instance; a stream without it is treated as
    // geometry.
    instances->frequencyKind = vhgl::kStreamInstanceData;

    device_->Draw(3, 0, 3);
    EXPECT_EQ(device_->GetDrawCalls(), 0u) << "nothing is drawn without a declaration";

    // The declaration also decides which streams get a frequency, so it is needed before an
    // instanced draw.
    device_->SetVertexDeclaration(declaration);
    device_->SetVertexStream(0, geometry, 12, 0);
    device_->SetVertexStream(1, instances, 16, 0);
    device_->SetIndexStream(indices);
    hl::ClearCalls(PlatformDevice());
    device_->DrawIndexedInstanced(3, 5);

    std::vector<std::pair<std::uint32_t, std::uint32_t>> frequencies;
    bool drawn = false;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetStreamSourceFreq) frequencies.emplace_back(call.args[0], call.args[1]);
        if (call.kind == hl::CallKind::DrawIndexedPrimitive) {
            EXPECT_EQ(call.result, gfx::Result::Ok);
            EXPECT_EQ(call.args[3], 3u) << "the vertex range of the index stream";
            EXPECT_EQ(call.args[5], 1u);
            // The log is walked in order, so at this point the list holds just the pairs set ahead
            // of the draw. The two that reset the streams come later.
            EXPECT_EQ(frequencies.size(), 2u) << "set before the draw";
            drawn = true;
        }
    }
    EXPECT_TRUE(drawn);
    // The geometry is repeated 5 times and the instance stream moves on once per instance. Both
    // streams then go back to 1, because a frequency stays on the device and would affect the next
    // ordinary draw.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> want = {
        {0, gfx::kStreamIndexedData | 5}, {1, gfx::kStreamInstanceData | 1}, {0, 1}, {1, 1}};
    EXPECT_EQ(frequencies, want);
    EXPECT_EQ(device_->GetDrawCalls(), 1u);

    // All bindings are taken off first, then the references from creation are given back. The
    // declaration goes back through the device that handed it out.
    device_->SetIndexStream(nullptr);
    device_->SetVertexStream(0, nullptr, 0, 0);
    device_->SetVertexStream(1, nullptr, 0, 0);
    device_->SetVertexDeclaration(nullptr);
    indices->Release();
    instances->Release();
    geometry->Release();
    (void)device_->ReleaseDeviceResource(declaration);
}

TEST_F(StateCacheTest, A3DDrawAfterTheBatchGetsItsOwnBindingsBack) {
    const vhgl::S_DX9_VERTEX_ELEMENT position[] = {{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}};
    vhgl::CDX9VertexDeclaration* declaration = device_->GetVertexDeclaration(position, 1);
    vhgl::CDX9VertexStream* stream = device_->CreateVertexStream(nullptr, 12 * 3, 0);
    ASSERT_TRUE(declaration != nullptr && stream != nullptr);
    device_->SetVertexDeclaration(declaration);
    device_->SetVertexStream(0, stream, 12, 0);

    QueueRect();
    // The flush puts the batch's own buffer on stream 0 of the platform device, behind the binding
    // the caller had made.
    device_->FlushPrimitiveBatch();
    device_->SetVertexStream(0, stream, 12, 0);  // the cache already holds it
    hl::ClearCalls(PlatformDevice());
    // The setter just above saw an equal value, so the real binding has to be restored by the
    // draw. Otherwise it would read the batch's vertices with the wrong layout.
    device_->Draw(3, 0, 3);
    const std::vector<hl::CallRecord> calls = Calls();
    ASSERT_FALSE(calls.empty());
    // The bindings are put back ahead of the draw, so the draw is the last entry in the log.
    EXPECT_EQ(calls.back().kind, hl::CallKind::DrawPrimitive);
    EXPECT_EQ(calls.back().result, gfx::Result::Ok);
    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    gfx::VertexBuffer* bound = PlatformDevice()->GetStreamSource(0, &offset, &stride);
    EXPECT_EQ(bound, stream->buffer);
    EXPECT_EQ(stride, 12u);
    // GetStreamSource hands out a reference, which has to be given back or the buffer would
    // outlive its stream.
    if (bound != nullptr) bound->Release();

    // And the next batch binds its own again.
    QueueRect();
    hl::ClearCalls(PlatformDevice());
    device_->FlushPrimitiveBatch();
    EXPECT_EQ(Calls().back().kind, hl::CallKind::DrawIndexedPrimitive);
    // The same exchange in the other direction: the draw above left the caller's stream bound, and
    // the batch must not draw from it.
    EXPECT_EQ(Calls().back().result, gfx::Result::Ok);

    device_->SetVertexStream(0, nullptr, 0, 0);
    device_->SetVertexDeclaration(nullptr);
    stream->Release();
    (void)device_->ReleaseDeviceResource(declaration);
}

TEST_F(GraphicsDeviceTest, SoftwareProcessingFollowsTheBlendStreamsOfAMixedDevice) {
    vhgl::S_DX9_GD_CREATE_PARAM create;
    // Only a device created for mixed processing can switch between hardware and software vertex
    // processing while it runs.
    create.behaviourFlags = gfx::kCreateMixedVertexProcessing;
    MakeDevice(create);
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    const vhgl::S_DX9_VERTEX_ELEMENT position[] = {{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}};
    vhgl::CDX9VertexDeclaration* declaration = device_->GetVertexDeclaration(position, 1);
    vhgl::CDX9VertexStream* stream = device_->CreateVertexStream(nullptr, 12 * 3, 0);
    ASSERT_TRUE(declaration != nullptr && stream != nullptr);
    // A bit mask by stream number, so 1 means stream 0. The stream needs its own bit as well, and
    // the two together select software processing.
    declaration->softwareStreams = 1;  // stream 0 carries blend data the hardware cannot take
    stream->usage |= vhgl::kStreamSoftwareBit;
    device_->SetVertexDeclaration(declaration);
    device_->SetVertexStream(0, stream, 12, 0);
    EXPECT_EQ(device_->GetSoftwareStreamBits(), 1u);
    hl::ClearCalls(PlatformDevice());
    device_->Draw(3, 0, 3);
    device_->Draw(3, 0, 3);
    // Two draws with the same streams make one switch, since the current mode is cached like any
    // other state.
    EXPECT_EQ(CallCount(hl::CallKind::SetSoftwareVertexProcessing), 1u) << "remembered";
    EXPECT_TRUE(PlatformDevice()->GetSoftwareVertexProcessing());

    stream->usage &= ~vhgl::kStreamSoftwareBit;
    // The bits are gathered when a stream is bound, so clearing the flag alone is not enough. The
    // stride of 16 also makes this binding differ from the cached one.
    device_->SetVertexStream(0, stream, 16, 0);  // bound again, now without the bit
    // 36 bytes at a stride of 16 hold two whole vertices, hence the count of 2. The declaration
    // still has its bit, so the stream's bit alone turns software processing off.
    device_->Draw(3, 0, 2);
    EXPECT_FALSE(PlatformDevice()->GetSoftwareVertexProcessing());
    EXPECT_EQ(CallCount(hl::CallKind::SetSoftwareVertexProcessing), 2u);

    device_->EndScene();
    device_->SetVertexStream(0, nullptr, 0, 0);
    device_->SetVertexDeclaration(nullptr);
    stream->Release();
    (void)device_->ReleaseDeviceResource(declaration);
}

// ---------------------------------------------------------------------------------------------
// After a reset

TEST_F(GraphicsDeviceTest, AfterAResetEveryStageStreamAndStateIsBackAsCached) {
    MakeDevice();
    vhgl::CDX9VertexStream* stream = device_->CreateVertexStream(nullptr, 4096, 1);
    ASSERT_NE(stream, nullptr);
    // A render target lives in memory that is lost with the device, so a reset has to create it
    // again and bind the new object to its stage.
    vhgl::CDX9Texture* target = device_->CreateTextureWithSurfaces(64, 64, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
    ASSERT_NE(target, nullptr);
    target->entry.sampler.address = 0x033;  // border U and V
    // The stride comes first and the offset second, the other way round from how they are read
    // back below.
    device_->SetVertexStream(3, stream, 20, 8);
    device_->SetTexture(2, &target->entry);
    device_->SetBlendMode(0x112301);
    device_->SetCullMode(3);
    device_->SetStencilFunc(5, 9, 0x0F);
    device_->SetDepthBiasEnable(1);
    device_->SetDepthBias(2.0f, 0.5f);

    hl::LoseDevice(PlatformDevice());
    // A lost device cannot be reset until it reports that it is ready. With both steps done, the
    // next Present finds it so and carries out the reset.
    hl::MakeResettable(PlatformDevice());
    device_->Present(nullptr);
    // If no reset had taken place, the checks below would pass on the values set before it.
    ASSERT_EQ(hl::GetStats(PlatformDevice()).resets, 1u);

    std::uint32_t offset = 0;
    std::uint32_t stride = 0;
    gfx::VertexBuffer* bound = PlatformDevice()->GetStreamSource(3, &offset, &stride);
    // The engine's stream object stays the same while its platform buffer is replaced, so the
    // current buffer is read from the stream at this point.
    EXPECT_EQ(bound, stream->buffer) << "the stream's new buffer";
    EXPECT_EQ(offset, 8u);
    EXPECT_EQ(stride, 20u);
    if (bound != nullptr) bound->Release();
    gfx::BaseTexture* texture = PlatformDevice()->GetTexture(2);
    EXPECT_EQ(texture, target->entry.platformTexture) << "the render-target texture's new object";
    if (texture != nullptr) texture->Release();
    std::uint32_t address = 0;
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetSamplerState(2, gfx::SamplerState::AddressV, &address)));
    EXPECT_EQ(address, gfx::StateValue(gfx::TextureAddress::Border));

    // The word 0x112301 taken apart: operation digit 1 gives 2, colour source digit 3 gives 4, and
    // colour destination digit 1 gives 2.
    EXPECT_EQ(DeviceState(RenderState::BlendOp), 2u);
    EXPECT_EQ(DeviceState(RenderState::SrcBlend), 4u);
    EXPECT_EQ(DeviceState(RenderState::DestBlend), 2u);
    EXPECT_EQ(DeviceState(RenderState::CullMode), 3u);
    // The engine's comparison code 5 is written as 6; the reference and the mask go through
    // unchanged.
    EXPECT_EQ(DeviceState(RenderState::StencilFunc), 6u);
    EXPECT_EQ(DeviceState(RenderState::StencilRef), 9u);
    EXPECT_EQ(DeviceState(RenderState::StencilMask), 0x0Fu);
    // Render states are 32-bit integers, so a float is passed as its bit pattern: 0.5 is
    // 0x3F000000 and 2.0 is 0x40000000.
    EXPECT_EQ(DeviceState(RenderState::DepthBias), gfx::FloatBits(0.5f));
    EXPECT_EQ(DeviceState(RenderState::SlopeScaleDepthBias), gfx::FloatBits(2.0f));

    device_->SetTexture(2, nullptr);
    device_->SetVertexStream(3, nullptr, 0, 0);
    target->Release();
    stream->Release();
}

}  // namespace
