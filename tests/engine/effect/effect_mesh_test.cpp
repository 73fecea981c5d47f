// The G1EM effect-mesh file over the headless device: what the container holds, its one
// allocation, the default hook's byte counts, and the files it refuses leaving nothing behind.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/effect/effect_mesh.h"
#include "engine/io/input_stream.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/effect_meshes.h"
#include "tools/databuild/g1em_writer.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;

// A mesh of `vertices` points of three floats (x = i) with `indices` indices 0, 1, 2, 0, ...
databuild::G1emMesh Points(std::uint32_t vertices, std::uint32_t indices, std::uint32_t format = 1) {
    // Vertex count, index count and format are set independently, so the tests can spoil one and
    // leave the rest consistent.
    databuild::G1emMesh m;
    // The first value is the stream number. It is 7 on purpose: the reader has to put the mesh's
    // own elements on stream 0, and TheContainerHoldsEveryMeshAndRecord checks that.
    m.elements = {{7, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}};
    m.vertexCount = vertices;
    m.stride = 12;
    m.indexCount = indices;
    m.indexFormat = format;
    for (std::uint32_t i = 0; i < vertices; ++i) {
        const float p[3] = {static_cast<float>(i), 0.0f, 0.0f};
        // Three floats make 12 bytes, which has to agree with the stride set above.
        m.vertices.append(reinterpret_cast<const char*>(p), sizeof p);
    }
    // Format 2 means four-byte indices and format 1 two-byte ones; other values are written one
    // byte wide, which gives the refusal tests their bad files.
    const std::uint32_t width = format == 2 ? 4 : format == 1 ? 2 : 1;
    for (std::uint32_t i = 0; i < indices; ++i) {
        // The modulus is the smaller of 3 and the vertex count, so no index points past the
        // vertices: with 2 vertices the run is 0, 1, 0, 1. Zero vertices are handled apart, as a
        // modulo by zero is undefined.
        const std::uint32_t v = vertices == 0 ? 0 : i % (vertices < 3 ? vertices : 3);
        // This copies the first `width` bytes of v, which are its low bytes on a little-endian
        // machine only.
        m.indices.append(reinterpret_cast<const char*>(&v), width);
    }
    return m;
}

// The record fields are mesh, primitive type, first vertex, vertex count, first index and index
// count. The third record starts inside mesh 0 and ends exactly at its last index, 3 + 3 = 6, so
// it also tests that the upper bound is inclusive.
databuild::G1emFile TwoMeshes() {
    databuild::G1emFile f;
    f.meshes = {Points(4, 6), Points(3, 3, 2)};
    f.records = {{0, 3, 0, 4, 0, 6}, {1, 3, 0, 3, 0, 3}, {0, 0, 1, 2, 3, 3}};
    return f;
}

// The writer is expected to succeed on spoilt files too, so that a refusal comes from the reader.
// EXPECT is used because ASSERT cannot return from a function with a result.
std::string Bytes(const databuild::G1emFile& f) {
    std::string bytes;
    EXPECT_TRUE(databuild::WriteG1em(f, &bytes));
    return bytes;
}

class EffectMeshTest : public zorel::test::GraphicsDeviceTest {
protected:
    // The baseline is taken after the device exists, so that the device's own resources are not
    // counted as the reader's.
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        baseline_ = LiveResources();
    }

    // A `size` below the length cuts the file short; the default npos is clamped to the whole of
    // it. The input stream ends with this call, and callers often pass a temporary string, so the
    // container has to stand without either.
    vhgl::CEffectMeshContainer* Read(const std::string& bytes, std::size_t size = std::string::npos) {
        vhgl::CByteArrayInputStream in;
        EXPECT_TRUE(in.Open(bytes.data(), 0, static_cast<std::uint32_t>(std::min(size, bytes.size()))));
        return vhgl::ReadEffectMeshFile(device_, &in, nullptr, nullptr);
    }
    // The device's resources besides its own (back buffers and the like).
    std::uint32_t Made() const { return LiveResources() - baseline_; }
    std::uint32_t LiveResources() const {
        return hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Managed) +
               hl::LiveResourceCount(PlatformDevice(), gfx::Pool::Default);
    }
    // The bytes allocated under tag 9. A test that has released its container expects 0 here.
    std::int32_t EffectMemory() const { return system_->GetCurrentAllocator()->GetTaggedSize(9); }

    std::uint32_t baseline_ = 0;
};

TEST_F(EffectMeshTest, TheContainerHoldsEveryMeshAndRecord) {
    vhgl::CEffectMeshContainer* c = Read(Bytes(TwoMeshes()));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetRefCount(), 1);
    EXPECT_TRUE(c->IsThreadSafe());
    ASSERT_EQ(c->meshCount, 2u);
    ASSERT_EQ(c->recordCount, 3u);
    // The file names a mesh by its index; in memory the record holds a pointer into the
    // container's own mesh array.
    EXPECT_EQ(c->records[0].mesh, &c->meshes[0]);
    EXPECT_EQ(c->records[1].mesh, &c->meshes[1]);
    EXPECT_EQ(c->records[2].primitiveType, 0u);
    EXPECT_EQ(c->records[2].minVertex, 1);
    EXPECT_EQ(c->records[2].firstIndex, 3);
    // Three records have the indices 0 to 2, so 3 is the first one past the end and gives null
    // instead of a stray pointer.
    EXPECT_EQ(c->Record(3), nullptr);

    const vhgl::S_EFFECT_MESH& m = c->meshes[1];
    EXPECT_EQ(m.stride, 12u);
    EXPECT_EQ(m.offsets[0], 0u);
    EXPECT_EQ(m.offsets[1], 0u);
    // 3 vertices of 12 bytes.
    EXPECT_EQ(m.vertexStream->size, 36u);
    EXPECT_EQ(m.indexStream->indexSize, 4);
    EXPECT_EQ(m.indexStream->indexCount, 3u);
    // The vertex bytes went into the stream as the file has them.
    const void* data = m.vertexStream->Lock(0, 0, 0);
    ASSERT_NE(data, nullptr);
    // Points is deterministic, so a second TwoMeshes() gives the same bytes as the file that was
    // read.
    EXPECT_EQ(std::memcmp(data, TwoMeshes().meshes[1].vertices.data(), 36), 0);
    EXPECT_TRUE(m.vertexStream->Unlock());
    // Five instance elements on stream 1, then the mesh's own on stream 0 whatever the file said.
    ASSERT_EQ(m.declaration->GetRequestedCount(), 6u);
    const vhgl::S_DX9_VERTEX_ELEMENT* e = m.declaration->GetRequestedElements();
    // Three elements of four floats take 16 bytes each, up to 48; two of four shorts take 8 each,
    // so an instance is 64 bytes long.
    const std::uint16_t offsets[5] = {0, 16, 32, 48, 56};
    const std::uint8_t usages[5] = {vhgl::kUsageBlendWeight, vhgl::kUsageBlendIndices, vhgl::kUsageBinormal,
                                    vhgl::kUsageColor, vhgl::kUsageTexCoord};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e[i].stream, 1);
        EXPECT_EQ(e[i].offset, offsets[i]);
        EXPECT_EQ(e[i].usage, usages[i]);
        EXPECT_EQ(e[i].type, i < 3 ? vhgl::kElementFloat4 : vhgl::kElementShort4);
    }
    EXPECT_EQ(e[3].usageIndex, 1);
    EXPECT_EQ(e[4].usageIndex, 3);
    EXPECT_EQ(e[5].stream, 0);
    EXPECT_EQ(e[5].usage, vhgl::kUsagePosition);
    // Both meshes share one declaration from the device's cache.
    EXPECT_EQ(c->meshes[0].declaration, m.declaration);

    // Release returns the references left. With 0 the container is gone, and its streams and
    // memory have to be gone with it.
    EXPECT_EQ(c->Release(), 0);
    EXPECT_EQ(Made(), 0u);
    EXPECT_EQ(EffectMemory(), 0);
}

TEST_F(EffectMeshTest, OneAllocationOfObjectMeshesAndRecords) {
    struct Case {
        std::uint32_t meshes, records;
    };
    // The case without records matters: the record pointer must then equal the end of the
    // allocation.
    for (const Case c : {Case{1, 0}, Case{2, 3}, Case{3, 1}}) {
        const std::size_t size = vhgl::EffectMeshContainerSize(c.meshes, c.records);
        databuild::G1emFile f;
        for (std::uint32_t i = 0; i < c.meshes; ++i) f.meshes.push_back(Points(3, 3));
        f.records.assign(c.records, databuild::G1emRecord{0, 3, 0, 3, 0, 3});
        vhgl::CEffectMeshContainer* container = Read(Bytes(f));
        ASSERT_NE(container, nullptr);
        const auto* base = reinterpret_cast<const std::uint8_t*>(container);
        const auto* meshes = reinterpret_cast<const std::uint8_t*>(container->meshes);
        const auto* records = reinterpret_cast<const std::uint8_t*>(container->records);
        EXPECT_EQ(meshes, base + sizeof(vhgl::CEffectMeshContainer));
        // Alignment is measured from the start of the object, not as an absolute address.
        EXPECT_EQ((records - base) % 16, 0);
        EXPECT_GE(records, meshes + c.meshes * sizeof(vhgl::S_EFFECT_MESH));
        // Together with the check above, this allows 0 to 15 bytes of padding between meshes and
        // records, so no more than the alignment needs.
        EXPECT_LT(records, meshes + c.meshes * sizeof(vhgl::S_EFFECT_MESH) + 16);
        EXPECT_EQ(records + c.records * sizeof(vhgl::S_EFFECT_MESH_RECORD), base + size);
        EXPECT_GE(EffectMemory(), static_cast<std::int32_t>(size));
        EXPECT_EQ(container->Release(), 0);
    }
    EXPECT_EQ(EffectMemory(), 0);
}

TEST_F(EffectMeshTest, TheDefaultHookTakesTheBytesOfTheIndexFormat) {
    struct Case {
        std::uint32_t format;
        std::uint64_t bytes;
        bool made;  // the device makes 16- and 32-bit index streams only
    };
    const std::string data(2000, '\0');
    // 300 indices take 600 bytes at two each and 1200 at four. The other formats count one byte
    // each, and that count is reported although no stream is made.
    for (const Case c : {Case{1, 600, true}, Case{2, 1200, true}, Case{5, 300, false}, Case{0, 300, false}}) {
        vhgl::CByteArrayInputStream in;
        ASSERT_TRUE(in.Open(data.data(), 0, static_cast<std::uint32_t>(data.size())));
        vhgl::S_EFFECT_MESH_STREAM<vhgl::CDX9IndexStream> out{};
        std::uint64_t bytes = 0;
        const bool made = vhgl::DefaultEffectMeshHook()->CreateIndexStream(&out, &bytes, {300, c.format}, &in, device_);
        EXPECT_EQ(bytes, c.bytes) << c.format;
        EXPECT_EQ(made, c.made) << c.format;
        EXPECT_EQ(out.stream != nullptr, c.made);
        if (made) {
            // The hook must consume exactly the bytes it reports, or whatever follows in a file
            // would be read from the wrong place.
            EXPECT_EQ(in.GetPosition(), c.bytes);
            EXPECT_EQ(out.stream->Release(), 0);
        }
    }
    // More bytes than the input holds, and more than a stream holds.
    vhgl::CByteArrayInputStream in;
    ASSERT_TRUE(in.Open(data.data(), 0, static_cast<std::uint32_t>(data.size())));
    vhgl::S_EFFECT_MESH_STREAM<vhgl::CDX9VertexStream> out{};
    std::uint64_t bytes = 0;
    // 201 * 10 is 2010 bytes, ten more than the input has.
    EXPECT_FALSE(vhgl::DefaultEffectMeshHook()->CreateVertexStream(&out, &bytes, {201, 10}, &in, device_));
    // The product is 2^32, which would wrap to 0 in 32 bits and look like an empty stream. The
    // count is 64 bits wide so that the size can be seen and refused.
    EXPECT_FALSE(vhgl::DefaultEffectMeshHook()->CreateVertexStream(&out, &bytes, {0x10000, 0x10000}, &in, device_));
    EXPECT_EQ(bytes, 0x100000000u);
    EXPECT_EQ(out.stream, nullptr);
    EXPECT_EQ(Made(), 0u);
}

TEST_F(EffectMeshTest, RefusedFilesLeaveNothingBehind) {
    struct Case {
        const char* what;
        void (*spoil)(databuild::G1emFile&);
    };
    // No case touches mesh 0, so the later faults also test that a valid first mesh is given back.
    // The record cases go one step past a limit: mesh 2 of 2, vertices 1 + 4 of 4, indices 4 of 3.
    const Case cases[] = {
        {"version 1", [](databuild::G1emFile& f) { f.version = 1; }},
        {"12 vertex elements", [](databuild::G1emFile& f) { f.meshes[1].elements.resize(12, f.meshes[1].elements[0]); }},
        {"a record of mesh M", [](databuild::G1emFile& f) { f.records[2].mesh = 2; }},
        {"a record's vertices past its mesh", [](databuild::G1emFile& f) { f.records[0].minVertex = 1; }},
        {"a record's indices past its mesh", [](databuild::G1emFile& f) { f.records[1].indexCount = 4; }},
        {"an element type without a device type", [](databuild::G1emFile& f) { f.meshes[1].elements[0].type = 30; }},
        {"one-byte indices", [](databuild::G1emFile& f) { f.meshes[1] = Points(3, 3, 5); }},
        {"vertex bytes past the file", [](databuild::G1emFile& f) { f.meshes[1].vertexCount = 0x01000000; }},
    };
    for (const Case& c : cases) {
        // A fresh file for each case keeps the faults from adding up.
        databuild::G1emFile f = TwoMeshes();
        c.spoil(f);
        EXPECT_EQ(Read(Bytes(f)), nullptr) << c.what;
        EXPECT_EQ(Made(), 0u) << c.what;
        EXPECT_EQ(EffectMemory(), 0) << c.what;
    }
    // Eleven elements are taken.
    databuild::G1emFile eleven = TwoMeshes();
    // Ten more elements join the position. Their usage indices run from 5 to 14, clear of index 3,
    // which the instance data uses for its texture coordinate.
    for (std::uint16_t i = 1; i < 11; ++i) {
        eleven.meshes[0].elements.push_back({0, 0, vhgl::kElementFloat1, 0, vhgl::kUsageTexCoord, static_cast<std::uint8_t>(i + 4)});
    }
    vhgl::CEffectMeshContainer* c = Read(Bytes(eleven));
    ASSERT_NE(c, nullptr);
    // Five instance elements and eleven of the mesh.
    EXPECT_EQ(c->meshes[0].declaration->GetRequestedCount(), 16u);
    EXPECT_EQ(c->Release(), 0);
    // The demo file reads whole; cut anywhere, it gives null and the device keeps nothing.
    const std::string whole = Bytes(databuild::DemoEffectMeshes());
    c = Read(whole);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->meshCount, 3u);
    EXPECT_EQ(c->recordCount, 3u);
    EXPECT_EQ(c->meshes[0].indexStream->indexSize, 2);
    EXPECT_EQ(c->meshes[2].indexStream->indexSize, 4);
    EXPECT_EQ(c->records[2].indexCount, 36);
    EXPECT_EQ(c->Release(), 0);
    // Every prefix is tried, from no bytes to one short of the whole, so a cut falls inside each
    // header, table and data block.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_EQ(Read(whole, size), nullptr) << size;
        EXPECT_EQ(Made(), 0u) << size;
    }
    EXPECT_EQ(EffectMemory(), 0);
    EXPECT_EQ(vhgl::ReadEffectMeshFile(device_, nullptr, nullptr, nullptr), nullptr);
}

// The demo data's entry, built from its source as the archive builder builds it.
TEST_F(EffectMeshTest, TheDemoEntryReads) {
    std::string bytes, error;
    ASSERT_TRUE(databuild::BuildEffectMeshesEntry(zorel::test::DemoFolder(), {"effects/meshes.txt"}, &bytes, &error))
        << error;
    // The text source and the mesh built in code must give identical bytes, so a change to one
    // needs the same change in the other.
    EXPECT_EQ(bytes, Bytes(databuild::DemoEffectMeshes()));
    vhgl::CEffectMeshContainer* c = Read(bytes);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->meshCount, 3u);
    EXPECT_EQ(c->Release(), 0);
    databuild::G1emFile file;
    // The parser has to refuse a missing or unsuitable number, a number after cube, and a shape it
    // does not know.
    for (const char* bad : {"", "ring", "ring 2", "cube 3", "sphere"}) {
        EXPECT_FALSE(databuild::ParseEffectMeshSource(bad, &file, &error)) << bad;
    }
}

}  // namespace
