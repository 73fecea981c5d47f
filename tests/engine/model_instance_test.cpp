// The instance context of an instanced clone: buffer sets for setCount 0 and 1, the fill callback
// and the instance records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/g1m_writer.h"

namespace {

using namespace databuild;

// Builds a one-bone, one-triangle model in memory, reads it back and clones it. Instancing is set
// up on the clone, while the source model stays as it was read.
class ModelInstanceTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        G1mSkeleton s;
        s.idMap = {0};
        s.bones.resize(1);
        G1mGeometry g;
        g.version = "4400";
        g.materials = {G1mMaterial{}};
        g.parameterSets = {{}};
        g.meshStates = {std::array<std::uint32_t, 16>{}};
        g.vertexBuffers = {G1mVertexBuffer{12, 0, std::string(36, '\0')}};
        g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}}}};
        g.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2}}};
        G1mSubmesh sub;
        sub.flags = 3;
        sub.drawCalls = {G1mDrawCall{3, 0, 3, 0, 3}};
        g.submeshes = {sub};
        G1mFile file;
        file.chunks = {SkeletonChunk(s), GeometryChunk(g)};
        bytes_ = WriteG1m(file);
        vhgl::CByteArrayInputStream stream;
        ASSERT_TRUE(stream.Open(reinterpret_cast<const std::uint8_t*>(bytes_.data()), 0, static_cast<std::uint32_t>(bytes_.size())));
        source_ = vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
        ASSERT_NE(source_, nullptr);
        clone_ = vhgl::CloneModelData(source_);
        vhgl::S_DX9_VERTEX_ELEMENT elements[4];
        // Three elements of four floats each lie at offsets 0, 16 and 32, so one instance takes 48
        // bytes. The buffer size and the float offsets in the tests rest on that number.
        const std::uint32_t n = vhgl::MakeInstanceElements3(elements, 1, vhgl::kUsageTexCoord, 1, vhgl::kUsageTexCoord, 2,
                                                            vhgl::kUsageTexCoord, 3);
        ASSERT_EQ(n, 3u);
        EXPECT_EQ(elements[2].offset, 32);
        ASSERT_TRUE(vhgl::SetupInstancing(clone_, device_, elements, n, 4));
    }
    void TearDown() override {
        // gtest calls TearDown even after a failed ASSERT in SetUp, so either pointer may still be
        // null. Both models are released before the base class tears down the device they were
        // made with.
        if (clone_ != nullptr) (void)clone_->Release();
        if (source_ != nullptr) (void)source_->Release();
        GraphicsDeviceTest::TearDown();
    }
    std::string bytes_;
    vhgl::CModelData* source_ = nullptr;
    vhgl::CModelData* clone_ = nullptr;
};

TEST_F(ModelInstanceTest, BufferSets) {
    // A set without buffers of its own shares those of the set before it: with setCount 1, set 1
    // differs from set 0 and set 2 is the same stream as set 1.
    struct Row {
        std::uint32_t setCount;
        bool secondOwn;
        bool thirdOwn;
    } const rows[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.setCount);
        vhgl::CModelInstanceContext* c = vhgl::CreateModelInstanceContext(clone_, device_, 0, row.setCount, nullptr, 1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->streamCount, 1);
        EXPECT_EQ(c->streamNumbers[0], 1);
        EXPECT_EQ(c->streams[0][0]->size, 2u * 4u * 48u);
        EXPECT_EQ(c->streams[1][0] != c->streams[0][0], row.secondOwn);
        EXPECT_EQ(c->streams[2][0] != c->streams[1][0], row.thirdOwn);
        EXPECT_EQ(c->Release(), 0);
    }
}

TEST_F(ModelInstanceTest, FillAndRecords) {
    vhgl::CModelInstanceContext* c = vhgl::CreateModelInstanceContext(clone_, device_, 0, 1, nullptr, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SetFillCallback(nullptr, false), nullptr) << "nothing active: nothing happens";
    // With no records yet, a lookup gives null and removing an unknown key does nothing. The key
    // is just an address, so the fixture's own pointer will do.
    EXPECT_EQ(c->FindInstanceRecord(this), nullptr);
    c->RemoveInstanceRecord(this);

    std::uint16_t counts[8] = {0, 2, 1, 0, 0, 0, 0, 0};
    std::uint16_t firsts[8] = {};
    vhgl::S_INSTANCE_RECORD a;
    a.counts = counts;
    a.firsts = firsts;
    a.slotCount = 8;
    // The copy shares the counts and firsts arrays with a, which does no harm here because a alone
    // is laid out.
    vhgl::S_INSTANCE_RECORD b = a;
    int keyA = 0;
    int keyB = 0;
    c->AddInstanceRecord(&keyA, &a);
    c->AddInstanceRecord(&keyB, &b);
    EXPECT_EQ(c->FindInstanceRecord(&keyA), &a);
    // New records go in at the head of the list, so b, added last, comes first.
    EXPECT_EQ(c->records, &b);

    ASSERT_EQ(c->SetFillCallback(vhgl::FillInstanceMatrix, true), vhgl::FillInstanceMatrix);
    // Layout turns counts into running starts: slot 1 holds two instances from 0, slot 2 therefore
    // starts at 2, and its single instance moves nextInstance to 3.
    c->LayoutInstanceRecord(&a);
    EXPECT_EQ(a.base, 0);
    EXPECT_EQ(firsts[2], 2);
    EXPECT_EQ(c->nextInstance, 3);
    vhgl::S_MATRIX m{};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < 4; ++k) m.m[r][k] = static_cast<float>(10 * r + k);
    }
    // Slot 1 starts at 0 and already counts one filled instance, so the matrix lands at index 0 +
    // 1 = 1.
    std::uint16_t fillCounts[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    const vhgl::S_INSTANCE_FILL_REQUEST request{0, 1, &m, nullptr, fillCounts, firsts};
    EXPECT_FALSE(vhgl::FillInstanceMatrix(*c, request));
    const auto* out = static_cast<const float*>(c->locked[0]) + 12;  // instance 1
    // The matrix is stored by columns: the first four floats are 0, 10, 20, 30, with the
    // translation's x last, and the fifth float starts column 1 with m[0][1] = 1.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 10.0f);
    EXPECT_EQ(out[3], 30.0f);
    EXPECT_EQ(out[4], 1.0f);
    // Turning the callback off also clears the locked pointer, so everything read through out has
    // to be checked before this call.
    EXPECT_EQ(c->SetFillCallback(nullptr, false), nullptr);
    EXPECT_EQ(c->locked[0], nullptr);

    // Removing the head makes a the first record again and clears b's link to the context. The
    // context is then released with a still in its list.
    c->RemoveInstanceRecord(&keyB);
    EXPECT_EQ(c->records, &a);
    EXPECT_EQ(b.context, nullptr);
    EXPECT_EQ(c->Release(), 0);
}

}  // namespace
