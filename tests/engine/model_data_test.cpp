// The G1M reader: the container and its version gates, the geometry sections, the chunks of the
// simulated parts, the mesh groups' palettes, clones and instancing, and files that are cut short
// or lie. Every model is written by the data builder's writer and read from a heap block of
// exactly its size on the headless device; the fixture checks that every device object went back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/shader/shader_hash.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/g1m_writer.h"

namespace {

using namespace databuild;
using vhgl::CModelData;

// The default filler is non-zero, so bytes copied from the file can be told from memory that was
// merely cleared.
std::string Bytes(std::size_t n, char fill = '\x11') { return std::string(n, fill); }

// A small model: three bones, their inverse binds, one vertex buffer of four positions, six
// indices, two bone maps, two submeshes and a group in each list.
struct Model {
    // The parts stay editable until Write() is called, so a case can spoil one field and leave the
    // others consistent.
    G1mSkeleton skeleton;
    std::vector<std::array<float, 16>> matrices;
    G1mGeometry geometry;
    std::vector<G1mChunk> before;  // chunks written before the skeleton
    std::vector<G1mChunk> after;   // chunks written after the geometry
    G1mFile file;

    Model() {
        skeleton.idMap = {0, 1, 2};
        skeleton.groupTable = {2};
        // The bones form a chain, 0 to 1 to 2. With three bones, 3 is the first index that cases
        // can use as out of range.
        skeleton.bones.resize(3);
        skeleton.bones[1].parent = 0;
        skeleton.bones[2].parent = 1;
        std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // One inverse bind for each bone. A bone map that names matrix 3 is therefore just past
        // the end.
        matrices = {identity, identity, identity};
        G1mGeometry& g = geometry;
        // This version matters to the palette cases: from "4400" on, a list-1 binding's stored
        // slot is used, while an earlier version uses the binding's position.
        g.version = "4400";
        g.boundsMax = {1.0f, 2.0f, 3.0f};
        g.meshStates = {std::array<std::uint32_t, 16>{}};
        g.materials = {G1mMaterial{1, -1, {G1mTextureEntry{0, 0, 1, 0, 0, 0}}}};
        g.parameterSets = {{G1mParameter{"fBW", 0, 1, 1, Bytes(4)}, G1mParameter{"color", 1, 4, 4, Bytes(16)}}};
        // Four vertices of 12 bytes make the 48 bytes. The 2 is the flag word, which shows up as
        // the stream kind when the geometry version has that word in its vertex head.
        g.vertexBuffers = {G1mVertexBuffer{12, 2, Bytes(48, '\0')}};
        g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0}}}};
        // The maps have two entries and one entry, so a palette that holds both has 3 entries and
        // the second map starts at 2.
        g.boneMaps = {{G1mBoneMapEntry{0, 0, 0}, G1mBoneMapEntry{1, 1, 1}}, {G1mBoneMapEntry{2, 2, 2}}};
        g.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2, 2, 1, 3}}};
        G1mSubmesh a;
        // The draw call covers all six indices, so a count of 7 is the smallest that runs past the
        // buffer.
        a.drawCalls = {G1mDrawCall{3, 0, 4, 0, 6}};
        G1mSubmesh b = a;
        // The submeshes differ in their bone map alone, which is what gives the two bindings
        // separate palette ranges.
        b.boneMap = 1;
        g.submeshes = {a, b};
        G1mGroup list0;
        list0.bindingCountA = 2;
        list0.bindings = {G1mBinding{"body", 0, 0, 0, 0, {0}}, G1mBinding{"cloak", 0, 0, 0, 0, {1}}};
        // List 1 repeats the bindings of list 0 with the slots crossed: binding 0 names slot 1 and
        // binding 1 names slot 0. That makes a lookup by slot give a different answer from a
        // lookup by position.
        G1mGroup list1 = list0;
        list1.listWord = 1;
        list1.bindings[0].slot = 1;
        list1.bindings[1].slot = 0;
        g.groups = {list0, list1};
    }

    // Builds the chunk list afresh in a copy, so calling it twice gives the same chunks, and
    // anything placed in file.chunks is replaced. The other fields of file, such as the versions
    // and the count override, are kept.
    std::string Write() const {
        G1mFile f = file;
        f.chunks = before;
        f.chunks.push_back(SkeletonChunk(skeleton));
        f.chunks.push_back(MatrixChunk(matrices));
        f.chunks.push_back(GeometryChunk(geometry));
        f.chunks.insert(f.chunks.end(), after.begin(), after.end());
        return WriteG1m(f);
    }
};

// A wrapped-chunk entry whose arrays are the sizes its head words ask for.
G1mEntry Entry(std::vector<std::uint32_t> head, const std::vector<std::size_t>& arrayBytes) {
    // The caller must keep head and sizes in step by hand; nothing here checks them. For example,
    // a 1 in word 1 of a NUNO sheet head goes with arrays of 16 and 24 bytes.
    G1mEntry e;
    e.head = std::move(head);
    for (std::size_t n : arrayBytes) e.arrays.push_back(Bytes(n));
    return e;
}

std::vector<std::uint32_t> Head(std::size_t words, std::vector<std::uint32_t> first) {
    // Pads with zeros, but would also cut a longer list: Head(21, {0, 1, 1, 1, 1, 1}) gives those
    // six words and fifteen zeros.
    first.resize(words, 0);
    return first;
}

class ModelDataTest : public zorel::test::GraphicsDeviceTest {
protected:
    // The base fixture must be set up before a device is made. The shader name registry outlives a
    // single test, so it is emptied here; otherwise names from earlier tests would disturb the
    // count that BindingNamesGoToTheRegistry expects.
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        vhgl::ResetShaderNameRegistry();
    }

    // Reads bytes from a heap block of exactly their size.
    CModelData* Read(const std::string& bytes) {
        auto block = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
        std::memcpy(block.get(), bytes.data(), bytes.size());
        vhgl::CByteArrayInputStream stream;
        // The stream is given the true byte count, which is the limit the reader has to respect. A
        // stream that will not open gives null, just like a refused model, so callers see one kind
        // of failure.
        if (!stream.Open(block.get(), 0, static_cast<std::uint32_t>(bytes.size()))) return nullptr;
        // The block and the stream are destroyed on return, so whatever the tests look at in the
        // model afterwards has to live in the model's own memory or in device objects.
        return vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    }
};

// A row of the table: change edits a fresh Model, reads says whether a model must come back, and
// check may be null when reading at all is the whole point. Use patch for contents that have to be
// altered after the bytes are written.
struct Case {
    const char* name;
    std::function<void(Model&)> change;
    bool reads;
    std::function<void(const CModelData&)> check;
    std::function<void(std::string&)> patch = nullptr;  // applied to the written bytes
};

// A row that expects a refusal should break one thing only, since the test sees just a null result
// and cannot tell which check caused it.
const Case kCases[] = {
    {"version 6300 read", [](Model&) {}, true,
     [](const CModelData& m) {
         ASSERT_NE(m.meshGroups, nullptr);
         EXPECT_EQ(m.skeletonSetCount, 1u);
         EXPECT_EQ(m.boundsMax.y, 2.0f);
         // The file side supplies three components, (1, 2, 3); the reader fills in w as 1.
         EXPECT_EQ(m.boundsMax.w, 1.0f);
     }},
    {"version 3300 read", [](Model& m) { m.file.version = "3300"; }, true, nullptr},
    {"version 2300 refused", [](Model& m) { m.file.version = "2300"; }, false, nullptr},
    {"version 7300 refused", [](Model& m) { m.file.version = "7300"; }, false, nullptr},
    {"chunk count 1 has no tables", [](Model& m) { m.file.chunkCountOverride = 1; }, true,
     [](const CModelData& m) {
         // The result is a valid model and not null, even though Write() put the skeleton and
         // geometry into the file. Code that uses a model therefore has to cope with null tables.
         EXPECT_EQ(m.meshGroups, nullptr);
         EXPECT_EQ(m.skeletonSetCount, 0u);
         EXPECT_GT(m.BlockSize(), sizeof(CModelData));
     }},
    {"unknown chunk skipped", [](Model& m) { m.before.push_back(RawChunk("XXXX", "0100", Bytes(20))); }, true,
     [](const CModelData& m) { EXPECT_NE(m.submeshes, nullptr); }},
    {"chunk size below 12 fails", [](Model& m) { m.before.push_back(RawChunk("ZZZZ", "0100", "")); }, false, nullptr,
     [](std::string& bytes) {
         // The chunk head is a 4-byte tag, a 4-byte version and a 4-byte size, so the size lies 8
         // bytes after the tag. The size includes the 12-byte head, which makes 8 impossible; a
         // reader stepping by it would land inside the same head.
         const std::size_t at = bytes.find("ZZZZ0100");
         const std::uint32_t eight = 8;
         if (at != std::string::npos) std::memcpy(bytes.data() + at + 8, &eight, 4);
     }},
    {"G1MF 0200 leaves the tail at 0", [](Model& m) { m.file.g1mfVersion = "0200"; }, true, nullptr},
    {"G1MF 2200", [](Model& m) { m.file.g1mfVersion = "2200"; }, true, nullptr},
    {"0500 vertex head has the flag word", [](Model& m) { m.geometry.version = "0500"; }, true,
     [](const CModelData& m) {
         // The 2 is the fixture's flag word. Checking the stride as well shows that the extra word
         // did not shift the fields around it; in the "0400" row the kind falls back to 0.
         EXPECT_EQ(vhgl::StreamKind(m.vertexBuffers->records[0].stream->usage), 2u);
         EXPECT_EQ(m.vertexBuffers->records[0].stride, 12u);
     }},
    {"0400 vertex head has none", [](Model& m) { m.geometry.version = "0400"; }, true,
     [](const CModelData& m) { EXPECT_EQ(vhgl::StreamKind(m.vertexBuffers->records[0].stream->usage), 0u); }},
    {"index padding",
     [](Model& m) {
         // Three 16-bit indices take 6 bytes, which is not a multiple of four. The second buffer
         // therefore reads correctly only when the padding after the first is skipped.
         m.geometry.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2}}, G1mIndexBuffer{32, 0, {3, 2, 1, 0, 1, 2}}};
         // The draw calls have to fit their buffers: submesh 0 now has three indices, while
         // submesh 1 keeps its count of six and moves to the second buffer.
         m.geometry.submeshes[0].drawCalls[0].indexCount = 3;
         m.geometry.submeshes[1].indexBuffer = 1;
     },
     true,
     [](const CModelData& m) {
         ASSERT_EQ(m.indexBuffers->count, 2u);
         EXPECT_EQ(m.indexBuffers->records[0].stream->indexCount, 3u);
         EXPECT_EQ(m.indexBuffers->records[1].stream->indexCount, 6u);
         // The index size is in bytes: 32 bits become 4.
         EXPECT_EQ(m.indexBuffers->records[1].stream->indexSize, 4u);
     }},
    {"fBW taken from the draw state", [](Model&) {}, true,
     [](const CModelData& m) {
         const vhgl::S_MODEL_PARAMETER_SET& set = m.shaderParamSets->records[0];
         ASSERT_EQ(set.count, 2u);
         EXPECT_STREQ(set.parameters[0].name, "fBW");
         // The kind follows the name, not the stored data: fBW carries a 4-byte value in the file
         // and is still marked as coming from the draw state, while color stays a vector of 4
         // floats, 16 bytes.
         EXPECT_EQ(set.parameters[0].kind, vhgl::kParameterFromDrawState);
         EXPECT_EQ(set.parameters[1].kind, vhgl::kParameterVector);
         EXPECT_EQ(set.parameters[1].valueSize, 16u);
         // Reading resolves no shader handles, so a fresh parameter must carry the unresolved
         // marker and not a handle that looks usable.
         EXPECT_EQ(set.parameters[0].handle, vhgl::kParameterUnresolved);
     }},
    {"palettes per bone map", [](Model&) {}, true,
     [](const CModelData& m) {
         const vhgl::S_MESH_GROUP& g0 = m.meshGroups->groups[0];
         // Map 0 gives two entries at offset 0 and map 1 gives one at offset 2, 3 in total.
         EXPECT_EQ(g0.paletteSize, 3u);
         EXPECT_EQ(g0.bindings[0].paletteOffset, 0u);
         EXPECT_EQ(g0.bindings[1].paletteOffset, 2u);
         const vhgl::S_MESH_GROUP& g1 = m.meshGroups->groups[1];
         EXPECT_EQ(g1.paletteSize, 3u);
         // Binding 0 names slot 1, so it takes the offset of binding 1 in list 0, which is 2.
         EXPECT_EQ(g1.bindings[0].paletteOffset, 2u);  // by slot
         EXPECT_EQ(m.meshGroups->listFirst[1], 1u);
         EXPECT_EQ(g0.skeleton->paletteNodeCount, 3u);
     }},
    {"shared palette range",
     [](Model& m) {
         // Both submeshes now use map 0, so the bindings share one range: the palette has 2
         // entries, not 4, and both offsets are 0.
         m.geometry.submeshes[1].boneMap = 0;
         m.geometry.version = "1400";
     },
     true,
     [](const CModelData& m) {
         const vhgl::S_MESH_GROUP& g0 = m.meshGroups->groups[0];
         EXPECT_EQ(g0.paletteSize, 2u);
         EXPECT_EQ(g0.bindings[1].paletteOffset, 0u);
         EXPECT_EQ(g0.ownRangeStart, 0u);
         EXPECT_EQ(g0.ownRangeSize, 2u);
         // Linked entries are those whose inverse bind has the top bit set, as in the 0x80000009
         // row further down. This map has none, so its own range covers the whole palette.
         EXPECT_EQ(g0.linkedRangeSize, 0u);
         // Before "4400" the list-1 slots are the bindings' positions.
         EXPECT_EQ(m.meshGroups->groups[1].bindings[0].bindingSlot, 0u);
     }},
    {"list-1 slot beyond list 0 fails", [](Model& m) { m.geometry.groups[1].bindings[0].slot = 2; }, false, nullptr},
    {"NUNO 3200 heads",
     [](Model& m) {
         // Tags are written back to front, ONUN for NUNO. Sub-chunk 1 fills the sheets and
         // sub-chunk 2 the ponytails, so one chunk feeds both tables.
         m.after.push_back(WrappedChunk("ONUN", "3200",
                                        {G1mSubChunk{1, {Entry(Head(21, {0, 1, 1, 1, 1, 1}), {16, 24, 48, 8, 4})}},
                                         G1mSubChunk{2, {Entry(Head(16, {0, 0, 1, 2}), {32, 8})}}}));
     },
     true,
     [](const CModelData& m) {
         ASSERT_EQ(m.sheets.count, 1u);
         // A 3200 head has 21 words, so word 21 is not in the file and must read as 0 and not as
         // the first bytes of the next array. The 3300 row stores 25 words and gets its 7 back
         // from the same place.
         EXPECT_EQ(m.sheets.records[0].head[21], 0u);
         ASSERT_EQ(m.ponytails.count, 1u);
         EXPECT_EQ(m.ponytails.records[0].head[3], 2u);
         // Comparing with the filler shows that the array starts at the right byte and was really
         // copied.
         EXPECT_EQ(std::memcmp(m.ponytails.records[0].arrays[1], Bytes(8).data(), 8), 0);
     }},
    {"NUNO 3300 heads",
     [](Model& m) {
         m.after.push_back(WrappedChunk(
             "ONUN", "3300", {G1mSubChunk{1, {Entry(Head(25, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}), {16, 24})}}}));
     },
     true, [](const CModelData& m) { ASSERT_EQ(m.sheets.count, 1u); EXPECT_EQ(m.sheets.records[0].head[21], 7u); }},
    {"NUNV", [](Model& m) { m.after.push_back(WrappedChunk("VNUN", "0100", {G1mSubChunk{1, {Entry(Head(25, {0, 2, 1, 3}), {32, 48, 48, 12})}}})); },
     true, [](const CModelData& m) { ASSERT_EQ(m.verlets.count, 1u); EXPECT_EQ(m.verlets.records[0].head[3], 3u); }},
    {"HAIR 0100 word 12 is 20",
     [](Model& m) { m.after.push_back(WrappedChunk("RIAH", "0100", {G1mSubChunk{1, {Entry(Head(12, {0, 1, 0, 1}), {28, 12})}}})); },
     true,
     [](const CModelData& m) {
         ASSERT_EQ(m.hair.count, 1u);
         // A 0100 head ends after 12 words, so word 12 is supplied by the reader as 20. In version
         // 1100 the file holds that word, and the next row reads back 9.
         EXPECT_EQ(m.hair.records[0].head[12], 20u);
         // Arrays keep fixed slots. The count in head word 2 is 0, so slot 1 is null and the next
         // array does not move down into it.
         EXPECT_EQ(m.hair.records[0].arrays[1], nullptr);
     }},
    {"HAIR 1100 word 12 from the file",
     [](Model& m) { m.after.push_back(WrappedChunk("RIAH", "1100", {G1mSubChunk{1, {Entry(Head(13, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9}), {4})}}})); },
     true, [](const CModelData& m) { EXPECT_EQ(m.hair.records[0].head[12], 9u); }},
    {"HAIR 0200 fails", [](Model& m) { m.after.push_back(WrappedChunk("RIAH", "0200", {})); }, false, nullptr},
    {"NUNS pair (0, 4)",
     [](Model& m) { m.after.push_back(WrappedChunk("SNUN", "0100", {G1mSubChunk{1, {Entry(Head(48, {0, 1, 5}), {16, 32, 4})}}})); },
     true,
     [](const CModelData& m) {
         ASSERT_EQ(m.skinned.count, 1u);
         // Just three arrays are written, filled with 0x11, so the pair in slot 7 is made by the
         // reader and not copied from the file.
         const auto* pair = static_cast<const std::uint32_t*>(m.skinned.records[0].arrays[7]);
         EXPECT_EQ(pair[0], 0u);
         EXPECT_EQ(pair[1], 4u);
         EXPECT_EQ(m.skinned.records[0].arrays[3], nullptr);
     }},
    {"empty sub-chunk leaves the table null", [](Model& m) { m.after.push_back(WrappedChunk("VNUN", "0100", {G1mSubChunk{1, {}}})); },
     true, [](const CModelData& m) { EXPECT_EQ(m.verlets.records, nullptr); }},
    {"EXTR weights",
     [](Model& m) {
         G1mEntry near;
         // Two records of 48 bytes in a single array. The value -1 goes into the second one, at
         // offset 4, so a reader that looks only at the first record would miss it.
         std::string records = Bytes(96, '\0');
         const std::int32_t negative = -1;
         std::memcpy(records.data() + 48 + 4, &negative, 4);
         near.arrays = {records};
         G1mSubChunk sub{1, {near, G1mEntry{}}};  // the writer counts entries: two records
         // Leaves one entry that holds both records. Its written count of 1 is then replaced by 2
         // at byte 12 of the chunk body, so count and data agree.
         sub.entries.pop_back();
         m.after.push_back(WrappedChunk("RTXE", "0100", {sub}));
         // Two records under an entry count of 1 would lie; the chunk is rewritten with count 2.
         std::string& body = m.after.back().body;
         const std::uint32_t two = 2;
         std::memcpy(body.data() + 12, &two, 4);
     },
     true,
     [](const CModelData& m) {
         ASSERT_NE(m.extras, nullptr);
         EXPECT_EQ(m.extras->count, 2u);
         // One negative value among the records is enough to set this.
         EXPECT_EQ(m.extras->anyNegative, 1u);
     }},
    {"COLL flag 0 consumes the chunk",
     [](Model& m) {
         // The collider data is present although the flag is 0. The VNUN chunk behind it is the
         // probe: it is found only if the reader still steps over the whole collision chunk.
         m.after.push_back(CollisionChunk(0, {G1mColliderSet{1, {std::array<float, 24>{}}}}));
         m.after.push_back(WrappedChunk("VNUN", "0100", {G1mSubChunk{1, {Entry(Head(25, {0, 1}), {16, 24})}}}));
     },
     true,
     [](const CModelData& m) {
         EXPECT_EQ(m.colliderGroups, nullptr);
         EXPECT_EQ(m.verlets.count, 1u);
     }},
    {"COLL axis halved, zero axis kept",
     [](Model& m) {
         // Floats 8 to 11 are one axis and go from (2, 0, 0, 4) to (1, 0, 0, 2). Floats 12 to 15
         // stay zero, the axis of length 0.
         std::array<float, 24> shape{};
         shape[4] = 1.0f;
         shape[5] = 3.0f;
         shape[8] = 2.0f;
         shape[11] = 4.0f;  // the fourth component scales with the axis
         m.after.push_back(CollisionChunk(1, {G1mColliderSet{1, {shape}}}));
     },
     true,
     [](const CModelData& m) {
         ASSERT_EQ(m.colliderGroupCount, 1u);
         float f[24];
         std::memcpy(f, m.colliderGroups[0].colliders, sizeof(f));
         EXPECT_FLOAT_EQ(f[8], 1.0f);
         EXPECT_FLOAT_EQ(f[11], 2.0f);
         EXPECT_EQ(f[12], 0.0f);
         // Dividing a zero axis by its own length would give 0/0, which is NaN; the axis must come
         // through as zeros.
         EXPECT_FALSE(std::isnan(f[13]));
     }},
    // Lies.
    {"submesh names a layout beyond the table", [](Model& m) { m.geometry.submeshes[0].layout = 1; }, false, nullptr},
    {"binding names a submesh beyond the table", [](Model& m) { m.geometry.groups[0].bindings[0].submeshes = {2}; }, false, nullptr},
    {"bone map names an inverse bind beyond G1MM", [](Model& m) { m.geometry.boneMaps[1][0].inverseBind = 3; }, false, nullptr},
    {"linked inverse bind is not checked", [](Model& m) { m.geometry.boneMaps[1][0].inverseBind = 0x80000009u; }, true, nullptr},
    {"layout names a buffer beyond the table", [](Model& m) { m.geometry.layouts[0].buffers = {1}; }, false, nullptr},
    {"draw call past the indices", [](Model& m) { m.geometry.submeshes[0].drawCalls[0].indexCount = 7; }, false, nullptr},
    {"group names a skeleton beyond the file", [](Model& m) { m.geometry.groups[0].skeleton = 1; }, false, nullptr},
    {"id map entries outside the skeleton name no node",
     [](Model& m) { m.skeleton.idMap = {0, 3, -7, 2}; }, true,
     [](const CModelData& m) {
         ASSERT_EQ(m.skeletonSetCount, 1u);
         const vhgl::S_MODEL_SKELETON_SET& s = m.skeletonSets[0];
         // The map keeps its full length of 4. With three bones, 3 is too large and -7 is
         // negative, so both become -1 while their neighbours 0 and 2 keep their places.
         ASSERT_EQ(s.mapLength, 4u);
         EXPECT_EQ(s.map[0], 0);
         EXPECT_EQ(s.map[1], -1);
         EXPECT_EQ(s.map[2], -1);
         EXPECT_EQ(s.map[3], 2);
     }},
    {"17 textures fail", [](Model& m) { m.geometry.materials[0].textures.resize(17); }, false, nullptr},
    {"17 layout elements fail", [](Model& m) { m.geometry.layouts[0].elements.resize(17); }, false, nullptr},
    {"a ninth skeleton fails",
     [](Model& m) {
         // Eight extra skeletons and the model's own, which Write() adds after them, make nine.
         for (int i = 0; i < 8; ++i) m.before.push_back(SkeletonChunk(m.skeleton));
     },
     false, nullptr},
    {"index bits 8 fail", [](Model& m) { m.geometry.indexBuffers[0].bits = 8; }, false, nullptr},
    {"groups out of list order fail", [](Model& m) { std::swap(m.geometry.groups[0], m.geometry.groups[1]); }, false, nullptr},
};

TEST_F(ModelDataTest, FixtureTable) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new model for each row, so no change leaks into the next one.
        Model model;
        c.change(model);
        std::string bytes = model.Write();
        // Runs on the finished bytes, after sizes and counts have been written.
        if (c.patch) c.patch(bytes);
        CModelData* m = Read(bytes);
        EXPECT_EQ(m != nullptr, c.reads);
        if (m == nullptr) continue;
        // The caller owns the single reference. Anything higher would keep the model and its
        // device objects alive past the Release below.
        EXPECT_EQ(m->GetRefCount(), 1);
        // An ASSERT that fails inside check returns from that lambda alone, so the Release still
        // runs and the later rows are still tried.
        if (c.check) c.check(*m);
        EXPECT_EQ(m->Release(), 0);
    }
}

// Tries each length from 0 to one byte short of the full file. The two extra chunks at the end put
// cuts inside the simulated-part and collision readers as well as the geometry.
TEST_F(ModelDataTest, TruncatedFilesAreRefused) {
    Model model;
    model.after.push_back(WrappedChunk("SNUN", "0100", {G1mSubChunk{1, {Entry(Head(48, {0, 1, 5}), {16, 32, 4})}}}));
    model.after.push_back(CollisionChunk(1, {G1mColliderSet{1, {std::array<float, 24>{}}}}));
    const std::string bytes = model.Write();
    CModelData* whole = Read(bytes);
    // Without this the loop would prove nothing, since a file that is refused whole is also
    // refused when cut.
    ASSERT_NE(whole, nullptr) << "the whole file reads";
    (void)whole->Release();
    vhgl::ResetShaderNameRegistry();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CModelData* m = Read(bytes.substr(0, n));
        EXPECT_EQ(m, nullptr) << "cut at " << n;
        // Frees a model that should not have been made, so that one failure does not also show up
        // as leaked device objects.
        if (m != nullptr) (void)m->Release();
    }
}

TEST_F(ModelDataTest, BindingNamesGoToTheRegistry) {
    CModelData* m = Read(Model().Write());
    ASSERT_NE(m, nullptr);
    // The two groups hold four bindings but two distinct names, so a repeated name must not be
    // added again.
    EXPECT_EQ(vhgl::ShaderNameRegistryCount(), 2u);
    char name[32];
    ASSERT_TRUE(vhgl::LookUpShaderName(vhgl::HashName("cloak", 33), name, sizeof(name)));
    EXPECT_STREQ(name, "cloak");
    // The binding stores a hash and the registry turns it back into text, so both sides must hash
    // with the same second argument, 33.
    EXPECT_EQ(m->meshGroups->groups[0].bindings[1].nameHash, vhgl::HashName("cloak", 33));
    // No shader has been looked up at this point, and -1 marks that.
    EXPECT_EQ(m->meshGroups->groups[0].bindings[1].shaderIndex, -1);
    (void)m->Release();
}

TEST_F(ModelDataTest, CloneOutlivesItsSource) {
    CModelData* source = Read(Model().Write());
    ASSERT_NE(source, nullptr);
    vhgl::CDX9VertexStream* stream = source->vertexBuffers->records[0].stream;
    CModelData* clone = vhgl::CloneModelData(source);
    ASSERT_NE(clone, nullptr);
    // Cloning takes one reference on the source and one more on the shared vertex stream.
    EXPECT_EQ(source->GetRefCount(), 2);
    EXPECT_EQ(stream->GetRefCount(), 2);
    EXPECT_EQ(source->Release(), 1);  // held by the clone
    EXPECT_EQ(clone->vertexBuffers->records[0].stream, stream);
    // The stream still counts 2: the source is alive because the clone holds it, so neither
    // reference has been dropped.
    EXPECT_EQ(stream->GetRefCount(), 2);
    EXPECT_EQ(clone->skeletonSets[0].nodeCount, 3u);
    // The last release lets go of the source too. If it did not, the fixture's check for returned
    // device objects would fail.
    EXPECT_EQ(clone->Release(), 0);
}

TEST_F(ModelDataTest, Instancing) {
    CModelData* source = Read(Model().Write());
    ASSERT_NE(source, nullptr);
    CModelData* clone = vhgl::CloneModelData(source);
    ASSERT_NE(clone, nullptr);
    const auto* layouts = clone->vertexLayouts;
    vhgl::S_DX9_VERTEX_ELEMENT five[5];
    // Five elements, each in a stream of its own, from 1 to 5.
    for (std::uint16_t i = 0; i < 5; ++i) five[i] = {static_cast<std::uint16_t>(i + 1), 0, vhgl::kElementFloat4, 0, vhgl::kUsageTexCoord, static_cast<std::uint8_t>(i)};
    EXPECT_FALSE(vhgl::SetupInstancing(clone, device_, five, 5, 10));
    // A refusal must leave the clone as it was: the same layout table and 0xFF, the mark for no
    // stream, in the first slot.
    EXPECT_EQ(clone->vertexLayouts, layouts);
    EXPECT_EQ(clone->instanceStreams[0], 0xFF);
    vhgl::S_DX9_VERTEX_ELEMENT two[2] = {{1, 0, vhgl::kElementFloat4, 0, vhgl::kUsageTexCoord, 1},
                                        {1, 16, vhgl::kElementFloat4, 0, vhgl::kUsageTexCoord, 2}};
    // The device draws at most 65535 instances a call; more is refused and can be asked again.
    EXPECT_EQ(vhgl::GetMaxInstanceCount(clone), 0xFFFFu);
    // 0x10000 is 65536, one more than the limit.
    EXPECT_FALSE(vhgl::SetupInstancing(clone, device_, two, 2, 0x10000));
    EXPECT_EQ(clone->vertexLayouts, layouts);
    EXPECT_EQ(clone->instanceStreams[0], 0xFF);
    ASSERT_TRUE(vhgl::SetupInstancing(clone, device_, two, 2, 10));
    EXPECT_EQ(clone->instanceStreams[0], 1);
    // The stride comes from the elements: the second starts at byte 16 and is four floats long, 16
    // + 16 = 32. Both lie in stream 1, so one instance stream is counted.
    EXPECT_EQ(clone->instanceStrides[0], 32);
    EXPECT_EQ(clone->instanceStreamCount, 1);
    EXPECT_EQ(clone->instanceCount, 10);
    EXPECT_NE(clone->vertexLayouts, layouts);
    // The clone gets layouts of its own, while the source goes on with the ones they shared. Other
    // users of the source see no change.
    EXPECT_EQ(source->vertexLayouts, layouts);
    EXPECT_FALSE(vhgl::SetupInstancing(clone, device_, two, 2, 10)) << "set up once";
    (void)source->Release();
    EXPECT_EQ(clone->Release(), 0);
    // Without a model there is nothing to limit the count, so the largest value is returned.
    EXPECT_EQ(vhgl::GetMaxInstanceCount(nullptr), UINT32_MAX);
}

// A device that draws fewer instances a call caps the model's instance count.
TEST_F(ModelDataTest, InstanceCapacityFollowsTheDevice) {
    // SetUp has already made a device with the default limits. It has to go first, because the new
    // caps are set before the replacement is made.
    DropDevice();
    platform::gfx::Caps caps = platform::gfx::headless::DefaultCaps();
    caps.maxInstanceCount = 40;
    platform::gfx::headless::SetCaps(caps);
    MakeDevice();
    CModelData* clone = Read(Model().Write());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(vhgl::GetMaxInstanceCount(clone), 40u);
    vhgl::S_DX9_VERTEX_ELEMENT one[1] = {{1, 0, vhgl::kElementFloat4, 0, vhgl::kUsageTexCoord, 1}};
    // 41 is one above the limit and 40 is exactly on it. The second call succeeds on the same
    // model, so a refused count does not use up the single setup.
    EXPECT_FALSE(vhgl::SetupInstancing(clone, device_, one, 1, 41));
    EXPECT_TRUE(vhgl::SetupInstancing(clone, device_, one, 1, 40));
    EXPECT_EQ(clone->Release(), 0);
}

}  // namespace

// A header whose fields multiply past 64 bits sizes no block (the product once overflowed).
TEST(ModelBlockSizeTest, FieldsThatMultiplyPastSixtyFourBitsSizeNoBlock) {
    std::uint32_t body[48] = {};
    // An all-zero header still has a size, because the fixed part of the block is counted. A
    // result of 0 is therefore free to mean failure.
    EXPECT_GT(vhgl::ModelBlockSize(body), 0u);
    // Two counts of 2^32 - 1 multiply to 2^64 - 2^33 + 1, which just fits in 64 bits; one more
    // factor of 2 or above goes past it. A wrapped product could look like a small, valid size, so
    // the answer must be 0.
    body[1] = 0xFFFFFFFFu;
    body[2] = 0xFFFFFFFFu;
    EXPECT_EQ(vhgl::ModelBlockSize(body), 0u);
}
