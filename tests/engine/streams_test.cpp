/*
 * Exercises vertex and index streams on the headless device: how a usage word is judged at
 * creation, how the first fill locks the buffer, and which streams the device keeps in its dynamic
 * lists. Creation goes through the device's replaceable hooks, so a test can wrap the real buffer
 * to watch its locks, or make creation fail. Static streams sit in the managed pool and keep their
 * buffer across a reset, while dynamic ones sit in the default pool and get a new one. A stream is
 * created with one reference, and a dynamic one must leave its list when that reference is
 * released.
 */
#include "engine/device/stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using vhgl::CDX9GraphicsDevice;
using vhgl::CDX9IndexStream;
using vhgl::CDX9VertexStream;

// Starts every test with a device that uses hardware vertex processing. A test that needs other
// behaviour flags calls MakeDevice again, which changes what device_ points to, so streams are
// created after that call.
class StreamTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
    }

    // This name hides the base's function of the same name, so the call inside has to be
    // qualified. Unqualified, it would find this overload, which takes plain flags.
    void MakeDevice(std::uint32_t behaviour = gfx::kCreateHardwareVertexProcessing) {
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.behaviourFlags = behaviour;
        GraphicsDeviceTest::MakeDevice(create);
    }
};

// Copies the first size bytes of a buffer. The lock hands back no length, so size must not exceed
// the buffer's own. A failed lock gives an empty vector, which then compares unequal to the
// expected data instead of reading through a null pointer.
template <class Buffer>
std::vector<std::uint8_t> ReadBack(Buffer* buffer, std::uint32_t size) {
    void* data = nullptr;
    std::vector<std::uint8_t> bytes;
    if (!gfx::Succeeded(buffer->Lock(0, 0, &data, gfx::kLockReadOnly))) return bytes;
    // The copy has to be taken before Unlock, because the locked pointer is good only while the
    // lock is held.
    bytes.assign(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    (void)buffer->Unlock();
    return bytes;
}

// A vertex buffer that forwards to a real one and remembers the flags of every lock; installed as
// the device's vertex-buffer hook.
class RecordingVertexBuffer final : public gfx::VertexBuffer {
public:
    explicit RecordingVertexBuffer(gfx::VertexBuffer* inner) : inner_(inner) {}
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        // The count is kept in a local because refs_ is gone once the object has deleted itself.
        const std::uint32_t count = --refs_;
        if (count == 0) {
            // The wrapper took over the one reference the default hook returned, so it gives back
            // exactly that one when its own count reaches zero.
            inner_->Release();
            delete this;
        }
        return count;
    }
    gfx::ResourceType Type() const override { return inner_->Type(); }
    gfx::Pool GetPool() const override { return inner_->GetPool(); }
    gfx::Device* GetDevice() const override { return inner_->GetDevice(); }
    gfx::Result GetDesc(gfx::VertexBufferDesc* desc) const override { return inner_->GetDesc(desc); }
    gfx::Result Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override {
        lockFlags.push_back(flags);
        return inner_->Lock(offset, size, data, flags);
    }
    gfx::Result Unlock() override { return inner_->Unlock(); }

    // Static, because the wrapper is made inside the hook and the tests reach the record without a
    // pointer to it. All wrappers append to the same list, so a test clears it before the creation
    // it wants to observe.
    static inline std::vector<std::uint32_t> lockFlags;

private:
    // Private, so that Release is the way to destroy a wrapper and a plain delete from outside
    // does not compile.
    ~RecordingVertexBuffer() override = default;
    gfx::VertexBuffer* inner_;
    // Starts at one for the caller that receives the wrapper from the hook; no AddRef is made on
    // its behalf.
    std::uint32_t refs_ = 1;
};

// The hook is a plain function and cannot capture, so the hook it forwards to is kept here. It
// must be set before RecordingVertexHook is installed, or the first creation calls through null.
vhgl::DX9CreationHook g_defaultVertexHook = nullptr;

// Lets the default hook make the real buffer, then replaces the pointer in out with a wrapper that
// owns it. The device goes on to use the wrapper as if it were the buffer.
std::int32_t RecordingVertexHook(void** out, const void* params, std::uintptr_t user) {
    const std::int32_t result = g_defaultVertexHook(out, params, user);
    // A negative result means failure. It is passed on before wrapping, since there may be no
    // buffer to wrap.
    if (result < 0) return result;
    *out = new RecordingVertexBuffer(static_cast<gfx::VertexBuffer*>(*out));
    return result;
}

// Fails every creation without making anything, for vertex and index buffers alike, as both hooks
// share this signature.
std::int32_t FailingHook(void** out, const void*, std::uintptr_t) {
    *out = nullptr;
    return -1;
}

// From stride 8 to 65535 the expected counts are 524280 / stride, rounded down: 524280 / 9 gives
// 58253 and 524280 / 65535 gives 8. Outside that range the division does not hold: stride 0 gives
// the cap of 65535, and 65536 gives 0 although the quotient would be 7.
TEST(StreamUsage, MaxVertexCountForStride) {
    const std::uint32_t cases[][2] = {
        {0, 65535}, {8, 65535}, {9, 58253}, {28, 18724}, {36, 14563}, {65535, 8}, {65536, 0}, {0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(vhgl::MaxVertexCountForStride(c[0]), c[1]) << "stride " << c[0];
}

TEST_F(StreamTest, BlendCountsAreCheckedAndMarkSoftwareProcessing) {
    struct Case {
        std::uint32_t behaviour;
        std::uint32_t maxBlend;  // caps of the adapter (hardware processing always counts 4)
        std::uint32_t blendCount;
        bool created;
        bool software;
    };
    // With hardware processing the limit is 4 whatever the caps say, and a count of 1 is refused
    // although it is below the limit. With software processing a count above the caps is not
    // refused but marks the stream: 3 against a maximum of 2 is created with the software bit set,
    // while 2 against 2 is created without it.
    const Case cases[] = {
        {gfx::kCreateHardwareVertexProcessing, 0, 0, true, false},
        {gfx::kCreateHardwareVertexProcessing, 0, 1, false, false},
        {gfx::kCreateHardwareVertexProcessing, 0, 2, true, false},
        {gfx::kCreateHardwareVertexProcessing, 0, 4, true, false},
        {gfx::kCreateHardwareVertexProcessing, 0, 5, false, false},
        {gfx::kCreateHardwareVertexProcessing, 0, 255, false, false},
        {gfx::kCreateSoftwareVertexProcessing, 2, 2, true, false},
        {gfx::kCreateSoftwareVertexProcessing, 2, 3, true, true},
        {gfx::kCreateSoftwareVertexProcessing, 0, 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "behaviour " << c.behaviour << " max " << c.maxBlend << " blend "
                                        << c.blendCount);
        gfx::Caps caps = hl::DefaultCaps();
        caps.maxVertexBlendMatrices = c.maxBlend;
        // The caps are changed before the device is made, so the new device starts out with this
        // row's limit.
        hl::SetCaps(caps);
        MakeDevice(c.behaviour);
        // The software bit given by the caller is the device's to decide.
        const std::uint32_t usage = (c.blendCount << 8) | vhgl::kStreamSoftwareBit;
        // The blend count sits in the usage word from bit 8 up, so a count of 4 is passed as 0x400
        // plus the software bit. The data pointer is null because these rows are about acceptance,
        // not contents.
        CDX9VertexStream* vertices = device_->CreateVertexStream(nullptr, 64, usage);
        CDX9IndexStream* indices = device_->CreateIndexStream(nullptr, 64, vhgl::kIndexFormat16, usage);
        EXPECT_EQ(vertices != nullptr, c.created);
        EXPECT_EQ(indices != nullptr, c.created);
        // The expectations above do not stop the test, so a refused stream has to be skipped here.
        if (vertices != nullptr) {
            // The bit was set in the request for every row, so a row that expects false shows that
            // the device cleared it.
            EXPECT_EQ((vertices->usage & vhgl::kStreamSoftwareBit) != 0, c.software);
            EXPECT_EQ(vhgl::StreamBlendCount(vertices->usage), c.blendCount);
            vertices->Release();
        }
        if (indices != nullptr) {
            EXPECT_EQ((indices->usage & vhgl::kStreamSoftwareBit) != 0, c.software);
            indices->Release();
        }
    }
}

TEST_F(StreamTest, VertexStreamsTakeTheirDataAndOnlyDynamicOnesAreListed) {
    // The default hook has to be read before the slot is overwritten. The other way round the
    // recording hook would be saved as its own target and call itself without end.
    g_defaultVertexHook = device_->CreationHooks().hook[vhgl::kCreateVertexBufferHook];
    device_->CreationHooks().hook[vhgl::kCreateVertexBufferHook] = &RecordingVertexHook;
    std::vector<std::uint8_t> data(96);
    // Multiplying by 7 gives 96 different byte values (0 gives 1, 1 gives 8, 95 gives 154 after
    // wrapping), so a shifted or partly copied fill would not compare equal.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);

    struct Case {
        std::uint32_t kind;
        gfx::Pool pool;
        std::uint32_t fillFlags;
    };
    const Case cases[] = {
        {0, gfx::Pool::Managed, 0},
        {vhgl::kStreamKindDynamic, gfx::Pool::Default, gfx::kLockDiscard},
        {2, gfx::Pool::Managed, 0},  // every kind but 1 is static
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RecordingVertexBuffer::lockFlags.clear();
        // The third argument is the vertex format code; it comes back as fvf in the buffer's
        // description.
        const std::uint32_t usage = vhgl::MakeStreamUsage(c.kind, 0, 0x112);
        CDX9VertexStream* stream = device_->CreateVertexStream(data.data(), 96, usage);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetRefCount(), 1);
        EXPECT_EQ(stream->size, 96u);
        EXPECT_EQ(stream->usage, usage);
        EXPECT_EQ(stream->stride, 0);
        EXPECT_EQ(stream->frequencyKind, vhgl::kStreamGeometryData);
        // Compares the whole list, so the fill must take exactly one lock, with exactly these
        // flags.
        EXPECT_EQ(RecordingVertexBuffer::lockFlags, std::vector<std::uint32_t>{c.fillFlags});
        gfx::VertexBufferDesc desc;
        ASSERT_TRUE(gfx::Succeeded(stream->buffer->GetDesc(&desc)));
        EXPECT_EQ(desc.pool, c.pool);
        EXPECT_EQ(desc.size, 96u);
        EXPECT_EQ(desc.fvf, 0x112u);
        // Checks both directions at once: a dynamic stream must head the list, and a static one
        // must not.
        EXPECT_EQ(device_->DynamicVertexStreams() == stream, c.kind == vhgl::kStreamKindDynamic);
        if (c.pool == gfx::Pool::Managed) {
            EXPECT_EQ(ReadBack(stream->buffer, 96), data);
        }
        stream->Release();
        // The last release must unlink a dynamic stream, otherwise the list would point at a
        // destroyed object.
        EXPECT_EQ(device_->DynamicVertexStreams(), nullptr);
    }

    // Without data nothing is locked.
    RecordingVertexBuffer::lockFlags.clear();
    CDX9VertexStream* empty = device_->CreateVertexStream(nullptr, 32, vhgl::kStreamKindDynamic);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(RecordingVertexBuffer::lockFlags.empty());
    empty->Release();
}

TEST_F(StreamTest, IndexStreamsByFormatCode) {
    struct Case {
        std::uint32_t code;
        bool created;
        gfx::IndexFormat format;
        std::uint8_t indexSize;
        std::uint32_t indexCount;
    };
    const Case cases[] = {
        {vhgl::kIndexFormatNone, false, gfx::IndexFormat::Index16, 0, 0},
        {vhgl::kIndexFormat16, true, gfx::IndexFormat::Index16, 2, 13},
        {vhgl::kIndexFormat32, true, gfx::IndexFormat::Index32, 4, 6},
        {3, false, gfx::IndexFormat::Index16, 0, 0},
    };
    // As 16-bit indices the 26 bytes make 13. As 32-bit indices they make 6, and the 2 bytes left
    // over are not counted.
    const std::vector<std::uint8_t> data(26, 0x11);  // 26 bytes: 32-bit indices leave a tail
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Taken before the creation, so that a refused format code can be shown to leave the
        // memory count unchanged.
        const std::int32_t before = DeviceMemory();
        CDX9IndexStream* stream = device_->CreateIndexStream(data.data(), 26, c.code, vhgl::kStreamKindDynamic);
        EXPECT_EQ(stream != nullptr, c.created);
        if (stream == nullptr) {
            EXPECT_EQ(DeviceMemory(), before);
            // The format and sizes in a refused row are fillers; this skips the checks that would
            // read them.
            continue;
        }
        EXPECT_EQ(stream->indexFormat, c.format);
        EXPECT_EQ(stream->indexSize, c.indexSize);
        EXPECT_EQ(stream->indexCount, c.indexCount);
        // A new stream starts with stamp 1. ComputeIndexRange replaces it with the caller's value
        // when a scan succeeds.
        EXPECT_EQ(stream->rangeStamp, 1);
        gfx::IndexBufferDesc desc;
        ASSERT_TRUE(gfx::Succeeded(stream->buffer->GetDesc(&desc)));
        EXPECT_EQ(desc.format, c.format);
        EXPECT_EQ(desc.pool, gfx::Pool::Default);
        EXPECT_EQ(device_->DynamicIndexStreams(), stream);
        stream->Release();
        EXPECT_EQ(device_->DynamicIndexStreams(), nullptr);
    }
}

TEST_F(StreamTest, IndexRangeScanFindsTheLargestIndex) {
    const std::uint16_t small[] = {5, 6, 7, 7, 6, 8};
    // 70000 does not fit in 16 bits. Cut down to 4464 it would give a range of 4465, so the
    // expected 70001 shows that whole 32-bit values are read.
    const std::uint32_t wide[] = {5, 6, 70000, 7, 6, 8};
    CDX9IndexStream* a = device_->CreateIndexStream(small, sizeof small, vhgl::kIndexFormat16, 0);
    CDX9IndexStream* b = device_->CreateIndexStream(wide, sizeof wide, vhgl::kIndexFormat32, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);

    // The range is the largest index plus one, 8 + 1 = 9 here. minIndex is 0 although the smallest
    // index is 5, so the range covers the vertices from the first one on.
    ASSERT_TRUE(a->ComputeIndexRange(7, 0));
    EXPECT_EQ(a->minIndex, 0u);
    EXPECT_EQ(a->vertexRange, 9u);
    EXPECT_EQ(a->rangeStamp, 7);
    ASSERT_TRUE(b->ComputeIndexRange(3, 0xDEAD));
    EXPECT_EQ(b->vertexRange, 70001u);
    EXPECT_EQ(b->rangeStamp, 3);

    // A buffer that cannot be read leaves the range and the stamp as they were.
    hl::SetFailure(hl::Failure::Lock, true);
    EXPECT_FALSE(a->ComputeIndexRange(9, 0));
    // The failure switch stays on until it is turned off, so it is cleared before the streams are
    // used further.
    hl::SetFailure(hl::Failure::Lock, false);
    EXPECT_EQ(a->vertexRange, 9u);
    EXPECT_EQ(a->rangeStamp, 7);

    // Any other index size is not scanned.
    a->indexSize = 1;
    EXPECT_FALSE(a->ComputeIndexRange(10, 0));
    EXPECT_EQ(a->rangeStamp, 7);
    // The true size is put back so that the stream is released in the state it was created in.
    a->indexSize = 2;
    a->Release();
    b->Release();
}

TEST_F(StreamTest, FailedCreationsLeaveNothingBehind) {
    const std::uint8_t data[16] = {};
    const std::int32_t memory = DeviceMemory();
    const std::uint32_t managed = hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Managed);
    const std::uint32_t video = hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Default);
    // Compares with the counts taken at the start, not with zero, so resources the device may hold
    // for itself do not matter. The lists are expected to be empty because this test never gets a
    // stream.
    auto expectClean = [&] {
        EXPECT_EQ(DeviceMemory(), memory);
        EXPECT_EQ(hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Managed), managed);
        EXPECT_EQ(hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Default), video);
        EXPECT_EQ(device_->DynamicVertexStreams(), nullptr);
        EXPECT_EQ(device_->DynamicIndexStreams(), nullptr);
    };

    // The first fill cannot lock.
    hl::SetFailure(hl::Failure::Lock, true);
    // Data is passed on purpose: without it the fill takes no lock and the failure would not be
    // met. By then the buffer already exists, so it must be given back, in the managed pool for
    // kind 0 and in the default pool for the dynamic kind.
    for (std::uint32_t kind : {0u, vhgl::kStreamKindDynamic}) {
        EXPECT_EQ(device_->CreateVertexStream(data, 16, kind), nullptr);
        EXPECT_EQ(device_->CreateIndexStream(data, 16, vhgl::kIndexFormat16, kind), nullptr);
    }
    hl::SetFailure(hl::Failure::Lock, false);
    expectClean();

    // The buffer cannot be made: by the stand-in, or by a hook.
    hl::SetFailure(hl::Failure::CreateResource, true);
    EXPECT_EQ(device_->CreateVertexStream(nullptr, 16, 0), nullptr);
    EXPECT_EQ(device_->CreateIndexStream(nullptr, 16, vhgl::kIndexFormat32, 0), nullptr);
    hl::SetFailure(hl::Failure::CreateResource, false);
    // The hooks fail where the previous step failed inside the device, so both ways of getting no
    // buffer are covered. The streams are dynamic, so one that was listed too early would show up
    // in the lists.
    device_->CreationHooks().hook[vhgl::kCreateVertexBufferHook] = &FailingHook;
    device_->CreationHooks().hook[vhgl::kCreateIndexBufferHook] = &FailingHook;
    EXPECT_EQ(device_->CreateVertexStream(data, 16, vhgl::kStreamKindDynamic), nullptr);
    EXPECT_EQ(device_->CreateIndexStream(data, 16, vhgl::kIndexFormat16, vhgl::kStreamKindDynamic), nullptr);
    expectClean();
}

TEST_F(StreamTest, DynamicStreamsGetNewBuffersAfterAReset) {
    const std::uint8_t data[48] = {1, 2, 3};
    CDX9VertexStream* dynamicVertices = device_->CreateVertexStream(data, 48, vhgl::MakeStreamUsage(1, 0, 0x42));
    CDX9IndexStream* dynamicIndices = device_->CreateIndexStream(data, 48, vhgl::kIndexFormat32, 1);
    CDX9VertexStream* staticVertices = device_->CreateVertexStream(data, 48, 0);
    ASSERT_NE(dynamicVertices, nullptr);
    ASSERT_NE(dynamicIndices, nullptr);
    ASSERT_NE(staticVertices, nullptr);
    // Kept to compare by address later: a managed buffer must still be the very same object after
    // a reset.
    gfx::VertexBuffer* const staticBuffer = staticVertices->buffer;
    const std::uint32_t managed = hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Managed);

    struct Step {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing and convert
        // to it.
        void (*provoke)(CDX9GraphicsDevice* device);
    };
    const Step steps[] = {
        {"display settings applied again",
         [](CDX9GraphicsDevice* device) { ASSERT_TRUE(device->ApplyDisplayParams(device->DisplayParams(), false)); }},
        {"lost device recovered by Present",
         [](CDX9GraphicsDevice* device) {
             // The order matters: the first Present runs into the loss, the device is then made
             // resettable, and the second Present can carry out the reset.
             hl::LoseDevice(device->GetPlatformDevice());
             device->Present(nullptr);  // sees the loss
             hl::MakeResettable(device->GetPlatformDevice());
             device->Present(nullptr);  // resets
             // A fatal assertion here leaves only the lambda, so the loop goes on and the reset
             // count below is still checked.
             ASSERT_FALSE(device->IsResetPending());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Read anew for each step, so that each way of provoking a reset must cause exactly one.
        const std::uint64_t resets = hl::GetStats(PlatformDevice()).resets;
        step.provoke(device_);
        EXPECT_EQ(hl::GetStats(PlatformDevice()).resets, resets + 1);

        ASSERT_NE(dynamicVertices->buffer, nullptr);
        ASSERT_NE(dynamicIndices->buffer, nullptr);
        gfx::VertexBufferDesc vdesc;
        // A new buffer may happen to get the old address, so its description is checked instead.
        // Size, format and pool must be those the stream was created with.
        ASSERT_TRUE(gfx::Succeeded(dynamicVertices->buffer->GetDesc(&vdesc)));
        EXPECT_EQ(vdesc.size, 48u);
        EXPECT_EQ(vdesc.fvf, 0x42u);
        EXPECT_EQ(vdesc.pool, gfx::Pool::Default);
        gfx::IndexBufferDesc idesc;
        ASSERT_TRUE(gfx::Succeeded(dynamicIndices->buffer->GetDesc(&idesc)));
        EXPECT_EQ(idesc.size, 48u);
        EXPECT_EQ(idesc.format, gfx::IndexFormat::Index32);
        EXPECT_EQ(staticVertices->buffer, staticBuffer);

        // The new buffers work: a dynamic stream is written with a discarding lock every frame.
        void* write = dynamicVertices->Lock(0, 0, gfx::kLockDiscard);
        ASSERT_NE(write, nullptr);
        std::memset(write, 0x5A, 48);
        EXPECT_TRUE(dynamicVertices->Unlock());
        EXPECT_NE(dynamicIndices->Lock(0, 0, gfx::kLockDiscard), nullptr);
        EXPECT_TRUE(dynamicIndices->Unlock());
    }

    dynamicVertices->Release();
    dynamicIndices->Release();
    staticVertices->Release();
    EXPECT_EQ(device_->DynamicVertexStreams(), nullptr);
    EXPECT_EQ(device_->DynamicIndexStreams(), nullptr);
    // The earlier count was taken while the static stream was alive, so its release accounts for
    // the one that is missing. The dynamic buffers are in the default pool and do not enter this
    // count.
    EXPECT_EQ(hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Managed), managed - 1);
}

TEST_F(StreamTest, DynamicListsKeepTheOthersWhenOneGoes) {
    CDX9VertexStream* streams[3];
    // A reference to the array's pointer, so that the assignment fills the array and not a copy.
    for (auto*& s : streams) {
        s = device_->CreateVertexStream(nullptr, 16, vhgl::kStreamKindDynamic);
        ASSERT_NE(s, nullptr);
    }
    // Newest first; the middle one goes.
    EXPECT_EQ(device_->DynamicVertexStreams(), streams[2]);
    // The list runs 2, 1, 0. Taking out the middle must redirect the link of stream 2 to stream 0,
    // and leave the head alone.
    streams[1]->Release();
    EXPECT_EQ(device_->DynamicVertexStreams(), streams[2]);
    EXPECT_EQ(streams[2]->next, streams[0]);
    EXPECT_EQ(streams[0]->next, nullptr);
    // Now the head itself goes, so the device's list pointer has to move on to stream 0. The
    // release after it covers the last remaining entry.
    streams[2]->Release();
    EXPECT_EQ(device_->DynamicVertexStreams(), streams[0]);
    streams[0]->Release();
    EXPECT_EQ(device_->DynamicVertexStreams(), nullptr);
}

}  // namespace
