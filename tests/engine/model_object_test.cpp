// A model object's pose work on a figure of twelve bones in two node groups, read through the
// G1M writer and reader: the local (also with a node scale record), linked and separate-scale
// hierarchies against a brute-force product along each parent chain, node lookups, combining
// kinds, palettes and extra weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/scene/camera.h"
#include "engine/scene/model_object.h"
#include "engine/scene/motion_data.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/figure_source.h"
#include "tools/databuild/g1m_writer.h"

namespace {

using namespace databuild;
using vhgl::S_MATRIX;

// Twelve bones: group 0 is bone 0 with 1..5 after it, group 1 is bone 6 with 7..11.
G1mSkeleton Figure(bool scaled) {
    // Bit 0 of the flags goes with bones that carry their own scale; bit 1 is set in both
    // variants.
    G1mSkeleton s;
    s.flags = (1u << 1) | (scaled ? 1u : 0u);
    s.groupTable = {5, 5};
    for (int i = 0; i < 12; ++i) s.idMap.push_back(static_cast<std::int16_t>(i));
    s.idMap.push_back(-1);  // id 12 is not in the skeleton
    // Parents stand before their children, and the two -1 entries, bones 0 and 6, are the roots of
    // the two groups.
    const int parents[12] = {-1, 0, 1, 1, 0, 4, -1, 6, 7, 7, 6, 10};
    for (int i = 0; i < 12; ++i) {
        G1mBone b;
        b.parent = parents[i];
        // The angle goes straight into sine and cosine, so it is half the turn: bone 0 turns by
        // 0.6 radians about the axis (1, 2, 3), bone 1 by 1.2. Every bone gets a different turn,
        // so a mixed-up parent shows in the result.
        const float a = 0.3f * static_cast<float>(i + 1);
        const float n = std::sqrt(1.0f + 4.0f + 9.0f);
        b.rotation = {std::sin(a) * 1.0f / n, std::sin(a) * 2.0f / n, std::sin(a) * 3.0f / n, std::cos(a)};
        b.translation = {0.5f * static_cast<float>(i), 1.0f, -0.25f * static_cast<float>(i % 3)};
        // The scale differs per axis, and in x per bone as well (bone 5 has 1.5, 0.9, 1.2), so
        // swapped axes cannot cancel out.
        b.scale = scaled ? std::array<float, 3>{1.0f + 0.1f * static_cast<float>(i), 0.9f, 1.2f} : std::array<float, 3>{1, 1, 1};
        s.bones.push_back(b);
    }
    return s;
}

S_MATRIX Local(const G1mBone& b, bool scaled) {
    S_MATRIX m{};
    vhgl::MatrixFromQuaternionTranslation(m, vhgl::S_QUATERNION{b.rotation[0], b.rotation[1], b.rotation[2], b.rotation[3]},
                                          vhgl::S_VECTOR3{b.translation[0], b.translation[1], b.translation[2]});
    // Scaling the rows and leaving row 3 alone applies the scale before the rotation and keeps the
    // bone's own offset unscaled.
    for (int r = 0; r < 3 && scaled; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] *= b.scale[r];
    }
    return m;
}

// The product along the parent chain, then the matrix the chain's top hangs under.
S_MATRIX Chain(const G1mSkeleton& s, int node, const S_MATRIX& top, bool scaled) {
    S_MATRIX m = vhgl::MatrixIdentity();
    // Vectors are rows here, so the child's matrix stands on the left. Node 3 gives Local(3) *
    // Local(1) * Local(0), and top is multiplied on last.
    for (int k = node; k >= 0; k = s.bones[k].parent) m = vhgl::MatrixMultiply(m, Local(s.bones[k], scaled));
    return vhgl::MatrixMultiply(m, top);
}

// Separate scale: rotations and translations compose, scales multiply axis by axis.
struct Split {
    S_MATRIX rotation;  // rows normalised, translation in row 3
    vhgl::S_VECTOR3 scale;
};
Split SplitChain(const G1mSkeleton& s, int node, const S_MATRIX& top) {
    Split parent;
    // A group root has no parent bone, so the top matrix is split instead: its row lengths become
    // the parent scale and its rows are divided by them. Root() gives the scale (2, 1, 1). No row
    // of top may have length zero.
    if (s.bones[node].parent < 0) {
        parent.rotation = top;
        float len[3];
        for (int r = 0; r < 3; ++r) {
            len[r] = std::sqrt(top.m[r][0] * top.m[r][0] + top.m[r][1] * top.m[r][1] + top.m[r][2] * top.m[r][2]);
            for (int c = 0; c < 3; ++c) parent.rotation.m[r][c] /= len[r];
        }
        parent.scale = {len[0], len[1], len[2]};
    } else {
        parent = SplitChain(s, s.bones[node].parent, top);
    }
    S_MATRIX own = Local(s.bones[node], false);
    const auto& sc = s.bones[node].scale;
    // The parent's accumulated scale stretches the child's offset along the parent's axes, before
    // the parent's rotation is applied. The child's rotation is not touched by it, so no shear
    // arises.
    own.m[3][0] *= parent.scale.x;
    own.m[3][1] *= parent.scale.y;
    own.m[3][2] *= parent.scale.z;
    return Split{vhgl::MatrixMultiply(own, parent.rotation),
                 {parent.scale.x * sc[0], parent.scale.y * sc[1], parent.scale.z * sc[2]}};
}

void ExpectNear(const S_MATRIX& a, const S_MATRIX& b, const char* what, int node) {
    for (int r = 0; r < 4; ++r) {
        // The tolerance is absolute and covers the float error that builds up along a chain; the
        // message names the node and the cell that differ.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 2e-4f) << what << " node " << node << " [" << r << "][" << c << "]";
    }
}

S_MATRIX Root() {
    S_MATRIX m = vhgl::MatrixRotationAxis(vhgl::S_VECTOR3{0.0f, 1.0f, 0.0f}, 0.7f);
    m.m[3][0] = 3.0f;
    m.m[3][1] = -1.0f;
    m.m[3][2] = 2.0f;
    // Doubling just the x row makes the root scale uneven, so the plain and the separate-scale
    // hierarchies give different results even for bones with unit scale. Row 3 is left out, so the
    // root stays at (3, -1, 2).
    for (int c = 0; c < 3; ++c) m.m[0][c] *= 2.0f;  // a scaled root
    return m;
}

class ModelObjectTest : public zorel::test::GraphicsDeviceTest {
protected:
    // Writes the skeleton chunk first, then the extra ones, and reads the bytes back. No device is
    // passed, so tests with geometry do their own reading with device_. A stream that will not
    // open gives null, which callers have to check.
    vhgl::CModelData* Read(const G1mSkeleton& skeleton, std::vector<G1mChunk> more = {}) {
        G1mFile file;
        file.chunks = {SkeletonChunk(skeleton)};
        file.chunks.insert(file.chunks.end(), more.begin(), more.end());
        bytes_ = WriteG1m(file);
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(reinterpret_cast<const std::uint8_t*>(bytes_.data()), 0, static_cast<std::uint32_t>(bytes_.size()))) return nullptr;
        return vhgl::ReadModelDataChunks(&stream, nullptr, nullptr, nullptr);
    }
    // Node matrices with the root matrix before them.
    struct Nodes {
        // Thirteen matrices serve twelve nodes: First() skips the root matrix, so index -1 from
        // there is the root. The object gets a raw pointer into this vector, which must neither be
        // resized nor go away while the object uses it.
        std::vector<S_MATRIX> m = std::vector<S_MATRIX>(13, vhgl::MatrixIdentity());
        S_MATRIX* First() { return m.data() + 1; }
    };
    void Bind(vhgl::CModelObject& o, vhgl::CModelData* data, Nodes& nodes) {
        o.Attach(data, nullptr, nullptr, nullptr);
        o.attach.first.nodeMatrices = nodes.First();
    }
    std::string bytes_;
};

// A node scale record: one four-float entry a node, its first three scaling the node's axes
// and its children's offsets from it, the group roots' own places left where they hang.
S_MATRIX ScaledChain(const G1mSkeleton& s, int node, const S_MATRIX& top, const std::vector<float>& scales, bool rows) {
    // Uses the bone without its own scale, since in this check the scales come from the record
    // alone.
    S_MATRIX m = Local(s.bones[node], false);
    const int parent = s.bones[node].parent;
    if (parent >= 0) {
        // The offset is scaled by the parent's entry, in the parent's axes. For node 3 that is
        // entry 1, and one step up node 1's offset takes entry 0.
        for (int c = 0; c < 3; ++c) m.m[3][c] *= scales[static_cast<std::size_t>(4 * parent + c)];
    }
    // The recursion passes false for rows, so an ancestor's entry moves its children but does not
    // stretch their axes. Just the node first asked for has its rows scaled, by its own entry.
    m = vhgl::MatrixMultiply(m, parent >= 0 ? ScaledChain(s, parent, top, scales, false) : top);
    for (int r = 0; r < 3 && rows; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] *= scales[static_cast<std::size_t>(4 * node + r)];
    }
    return m;
}

TEST_F(ModelObjectTest, HierarchiesEqualTheParentChains) {
    for (const bool scaled : {false, true}) {
        const G1mSkeleton s = Figure(scaled);
        vhgl::CModelData* data = Read(s);
        ASSERT_NE(data, nullptr);
        // The id map has thirteen entries, but the one holding -1 adds no node, so twelve remain.
        ASSERT_EQ(data->skeletonSets[0].head->paletteNodeCount, 12u);
        vhgl::CModelObject o;
        Nodes nodes;
        Bind(o, data, nodes);
        const S_MATRIX root = Root();

        // UpdateSkeleton works in place and leaves the node matrices already multiplied through
        // their parents. The local ones have to be fetched again before each further update, or
        // the parents would be applied twice.
        o.GetModelNodeMatrices();
        o.UpdateSkeleton(&root);
        // The root passed in is a local of the caller, so the object must not keep its address
        // after the update.
        EXPECT_EQ(o.rootMatrix, nullptr);
        for (int k = 0; k < 12; ++k) ExpectNear(nodes.First()[k], Chain(s, k, root, scaled), "local", k);

        // With a node scale record: each node's entry differs per axis, and its fourth float is
        // one no axis may take.
        if (!scaled) {
            std::vector<float> scales;
            for (int k = 0; k < 12; ++k) {
                // Node 0 gets 0.5, 0.75, 0.25 and node 11 gets 1.6, 2.4, 0.8. If the 100 in the
                // fourth place were used for an axis, the result would be far outside the
                // tolerance.
                const float v = 0.5f + 0.1f * static_cast<float>(k);
                scales.insert(scales.end(), {v, v * 1.5f, v * 0.5f, 100.0f});
            }
            o.GetModelNodeMatrices();
            o.UpdateSkeletonScaled(&root, scales.data());
            for (int k = 0; k < 12; ++k) ExpectNear(nodes.First()[k], ScaledChain(s, k, root, scales, true), "node scales", k);
        }

        o.hierarchyMode = 1;
        o.GetModelNodeMatrices();
        o.UpdateSkeleton(&root);
        for (int k = 0; k < 12; ++k) {
            const Split expected = SplitChain(s, k, root);
            // The node matrix is expected as one piece again, so the separate scale is multiplied
            // back into the rows; row 3 already holds the final position.
            S_MATRIX m = expected.rotation;
            const float sc[3] = {expected.scale.x, expected.scale.y, expected.scale.z};
            for (int r = 0; r < 3; ++r) {
                for (int c = 0; c < 3; ++c) m.m[r][c] *= sc[r];
                m.m[r][3] = 0.0f;
            }
            ExpectNear(nodes.First()[k], m, "separate scale", k);
        }

        // A rider on the figure: its groups hang under the figure's node 5 (by id).
        o.hierarchyMode = 0;
        o.GetModelNodeMatrices();
        o.UpdateSkeleton(&root);
        vhgl::CModelObject rider;
        Nodes riderNodes;
        Bind(rider, data, riderNodes);
        // The rider reads the figure's node matrices through this copy of its set, so the figure
        // has to be updated first.
        rider.attach.second = o.attach.first;
        rider.linkNode = 5;
        rider.GetModelNodeMatrices();
        // With a linked set, a null root does not mean identity: node 5 of the figure takes its
        // place as the top for both groups of the rider.
        rider.UpdateSkeleton(nullptr);
        for (int k = 0; k < 12; ++k) ExpectNear(riderNodes.First()[k], Chain(s, k, nodes.First()[5], scaled), "linked", k);
        rider.attach.second = {};  // the figure's own reference
        rider.ReleaseResources();
        o.ReleaseResources();
        // A count of zero shows that both objects gave back their references and the one from Read
        // was the last.
        EXPECT_EQ(data->Release(), 0);
    }
}

TEST_F(ModelObjectTest, NodeLookups) {
    vhgl::CModelData* data = Read(Figure(false));
    ASSERT_NE(data, nullptr);
    vhgl::CModelObject o;
    Nodes nodes;
    Bind(o, data, nodes);
    for (int i = 0; i < 13; ++i) nodes.m[static_cast<std::size_t>(i)].m[3][0] = static_cast<float>(i);  // root is 0, node k is k + 1
    S_MATRIX out{};
    o.GetNodeWorldMatrix(3, &out);
    EXPECT_EQ(out.m[3][0], 4.0f);
    // Four ways to miss: id 12 is mapped to -1, 13 is the first past the map, 1000 is far past it,
    // and the last is negative as an int. Dropping its top bit would leave id 1 and give 2 instead
    // of 0. Since out still holds 4 from the lookup before, a call that wrote nothing would fail
    // too.
    for (int id : {12, 13, 1000, static_cast<int>(0x80000001u)}) {
        o.GetNodeWorldMatrix(id, &out);
        EXPECT_EQ(out.m[3][0], 0.0f) << id << " gives the root matrix";
    }
    o.ReleaseResources();
    EXPECT_EQ(data->Release(), 0);
}

TEST_F(ModelObjectTest, UpdateWithoutRootUsesIdentity) {
    const G1mSkeleton s = Figure(false);
    vhgl::CModelData* data = Read(s);
    ASSERT_NE(data, nullptr);
    vhgl::CModelObject o;
    Nodes nodes;
    Bind(o, data, nodes);
    o.GetModelNodeMatrices();
    o.UpdateSkeleton(nullptr);
    EXPECT_EQ(o.rootMatrix, nullptr);
    // Node 11 hangs under 10 and then 6, so this one check covers a three-step chain in the second
    // group.
    ExpectNear(nodes.First()[11], Chain(s, 11, vhgl::MatrixIdentity(), false), "identity root", 11);
    o.ReleaseResources();
    EXPECT_EQ(data->Release(), 0);
}

TEST_F(ModelObjectTest, CombineKinds) {
    vhgl::CModelData* data = Read(Figure(false));
    ASSERT_NE(data, nullptr);
    vhgl::CModelObject o;
    Nodes nodes;
    Bind(o, data, nodes);
    std::vector<S_MATRIX> given(12, vhgl::MatrixIdentity());
    for (auto& m : given) {
        for (int c = 0; c < 4; ++c) m.m[3][c] = 2.0f;
    }
    // Starts at 1 so that the root matrix in front keeps its identity; a later check relies on its
    // x still being 0.
    for (int k = 1; k < 13; ++k) {
        for (int c = 0; c < 4; ++c) nodes.m[static_cast<std::size_t>(k)].m[3][c] = 3.0f;
    }
    // Kind 4 multiplies row 3 value by value: 2 * 3 = 6. A full matrix product would give 8 or 9
    // in x, depending on the order, so the two cannot be confused.
    o.CombineNodeMatrices(4, given.data());
    for (int c = 0; c < 4; ++c) EXPECT_EQ(nodes.First()[0].m[3][c], 6.0f) << "row 3 including m33";
    // Kind 3 replaces the node's matrix: m33 goes from 6 to the given 2.
    o.CombineNodeMatrices(3, given.data());
    EXPECT_EQ(nodes.First()[7].m[3][3], 2.0f);
    // After kind 1, row 3 is (0, 0, 0, 1), though both the node and the given matrix held 2 there.
    // The kinds run on the same matrices in turn, so the order of these calls matters to the
    // numbers.
    o.CombineNodeMatrices(1, given.data());
    EXPECT_EQ(nodes.First()[7].m[3][0], 0.0f);
    EXPECT_EQ(nodes.First()[7].m[3][3], 1.0f);
    S_MATRIX marked = vhgl::MatrixIdentity();
    marked.m[3][0] = 9.0f;
    // Each entry is a node id, a kind and a matrix. Id 12 maps to -1, and used as an index that
    // would overwrite the root matrix, which is why nodes.m[0] is checked afterwards.
    const vhgl::S_NODE_EDIT list[2] = {{2, 3, &marked}, {12, 3, &marked}};
    o.ApplyNodeMatrixList(list, 2);
    EXPECT_EQ(nodes.First()[2].m[3][0], 9.0f) << "id 2 set";
    EXPECT_EQ(nodes.m[0].m[3][0], 0.0f) << "id 12 is not mapped: skipped";
    o.ReleaseResources();
    EXPECT_EQ(data->Release(), 0);
}

// A figure with geometry: three bindings whose submeshes use bone maps 0, 0 and 1, and extra
// records between node 0 and node 1 (five apart).
TEST_F(ModelObjectTest, PalettesAndExtraWeights) {
    MakeDevice();
    G1mGeometry g;
    g.version = "4400";
    g.meshStates = {std::array<std::uint32_t, 16>{}};
    g.materials = {G1mMaterial{}};
    g.parameterSets = {{}};
    g.vertexBuffers = {G1mVertexBuffer{12, 0, std::string(48, '\0')}};
    g.layouts = {G1mLayout{{0}, {G1mElement{0, 0, 2, 0, 0, 0}}}};
    // The last number of an entry is its node. Map 0 has two entries, for nodes 1 and 2, and map 1
    // has one, for node 3.
    g.boneMaps = {{G1mBoneMapEntry{0, 1, 1}, G1mBoneMapEntry{1, 0, 2}}, {G1mBoneMapEntry{2, 3, 3}}};
    g.indexBuffers = {G1mIndexBuffer{16, 0, {0, 1, 2}}};
    G1mSubmesh a;
    a.drawCalls = {G1mDrawCall{3, 0, 3, 0, 3}};
    G1mSubmesh b = a;
    b.boneMap = 1;
    // The first two submeshes share map 0, so the palette must hold 2 + 1 = 3 entries and not 2 +
    // 2 + 1 = 5.
    g.submeshes = {a, a, b};
    G1mGroup group;
    group.bindingCountA = 3;
    group.bindings = {G1mBinding{"a", 0, 0, 0, 0, {0}}, G1mBinding{"b", 0, 0, 0, 0, {1}}, G1mBinding{"c", 0, 0, 0, 0, {2}}};
    g.groups = {group};
    // The inverse bind is a shift of 10 along x, a number no node uses, so its presence or absence
    // in an entry can be read off directly.
    std::array<float, 16> bind{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    std::string extras;
    // Appends one 48-byte record: two node ids, then ten floats with the far distance in the
    // seventh place and the near one in the eighth.
    auto record = [&](float far, float near) {
        const std::uint32_t ids[2] = {0, 1};
        const float f[10] = {0, 0, 0, 0, 0, 0, far, near, 0, 0};
        extras.append(reinterpret_cast<const char*>(ids), 8);
        extras.append(reinterpret_cast<const char*>(f), 40);
    };
    record(9.0f, 1.0f);  // 5 apart: (8 - 4) / 8
    record(2.0f, 6.0f);  // far below near, within near: 1
    // Equal far and near distances would make the divisor of the blend zero, so this record has to
    // be settled by comparison: 5 is beyond 4, which gives 0.
    record(4.0f, 4.0f);  // far at near, beyond near: 0
    G1mEntry entry{{}, {extras}};
    G1mSubChunk sub{1, {entry}};
    G1mChunk extr = WrappedChunk("RTXE", "0100", {sub});
    const std::uint32_t three = 3;
    std::memcpy(extr.body.data() + 12, &three, 4);

    G1mFile file;
    file.chunks = {SkeletonChunk(Figure(false)), MatrixChunk({bind, bind, bind}), GeometryChunk(g), extr};
    bytes_ = WriteG1m(file);
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(reinterpret_cast<const std::uint8_t*>(bytes_.data()), 0, static_cast<std::uint32_t>(bytes_.size())));
    vhgl::CModelData* data = vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->meshGroups->groups[0].paletteSize, 3u);
    vhgl::CModelObject o;
    Nodes nodes;
    Bind(o, data, nodes);
    // The matrices are set by hand, without an update. Node 1 at x = 5 serves both the palette
    // entries and the distance of 5 from node 0 in the extra weights.
    nodes.First()[1].m[3][0] = 5.0f;
    nodes.First()[2].m[3][1] = 7.0f;

    // Filled with -1 so that any vector the builders leave alone can be told from one written with
    // 0.
    std::vector<vhgl::S_VECTOR4> palette(16, vhgl::S_VECTOR4{-1, -1, -1, -1});
    o.paletteTarget = palette.data();
    // Each entry takes three vectors, the columns of its matrix with the translation in w. Entry 1
    // starts at 3 and the three entries end at 8, so 9 must still be -1.
    EXPECT_EQ(o.BuildMatrixPalette(), 3u) << "one block per bone map";
    EXPECT_EQ(palette[0].w, 5.0f) << "entry 0 is node 1 (column 0 with m30 last)";
    EXPECT_EQ(palette[3].w, 10.0f) << "entry 1 is the inverse bind times node 2";
    EXPECT_EQ(palette[4].w, 7.0f);
    EXPECT_EQ(palette[9].x, -1.0f) << "nothing past three entries";
    // Block 0 fills vectors 0 to 5, the gap spans 6 to 11 and block 1 starts at 12. The return
    // value counts entries and leaves the gap out.
    o.paletteMode = 2;
    EXPECT_EQ(o.BuildMatrixPalette(), 3u);
    EXPECT_EQ(palette[12].w, 0.0f) << "block 1 after a gap as large as block 0";
    EXPECT_EQ(o.BuildDualQuaternionPalette(), 3u);
    EXPECT_FLOAT_EQ(palette[0].w, 1.0f);
    // For an unrotated node the dual part is half the translation, so x = 5 becomes 2.5.
    EXPECT_FLOAT_EQ(palette[1].x, 2.5f) << "the dual part holds half the translation";
    // Node 1 scaled (2, 3, 4): the same rotation and dual part, the scale beside them.
    for (int r = 0; r < 3; ++r) {
        // Rows 0 to 2 are stretched by 2, 3 and 4 and row 3 is not, so the node stays at x = 5.
        // That keeps the dual part at 2.5 and the distance for the extra weights at 5.
        for (int c = 0; c < 3; ++c) nodes.First()[1].m[r][c] *= static_cast<float>(r + 2);
    }
    EXPECT_EQ(o.BuildScaledDualQuaternionPalette(), 3u);
    EXPECT_FLOAT_EQ(palette[0].w, 1.0f);
    EXPECT_FLOAT_EQ(palette[1].x, 2.5f);
    // Here an entry takes three vectors: rotation, dual part and the row lengths. Entry 1
    // therefore has its lengths in vector 5.
    EXPECT_FLOAT_EQ(palette[2].x, 2.0f);
    EXPECT_FLOAT_EQ(palette[2].y, 3.0f);
    EXPECT_FLOAT_EQ(palette[2].z, 4.0f);
    EXPECT_FLOAT_EQ(palette[5].x, 1.0f) << "an unscaled entry has unit lengths";
    EXPECT_EQ(palette[9].x, -1.0f) << "the gap of paletteMode 2 is left alone";

    // The caller provides the storage, one vector for each record, and the weight comes back in x.
    std::vector<vhgl::S_VECTOR4> weights(3);
    o.extraWeights = weights.data();
    o.ComputeExtraWeights();
    EXPECT_FLOAT_EQ(weights[0].x, 0.5f);
    EXPECT_FLOAT_EQ(weights[1].x, 1.0f);
    EXPECT_FLOAT_EQ(weights[2].x, 0.0f);
    o.ReleaseResources();
    EXPECT_EQ(data->Release(), 0);
}

// A resource that counts its references and says when the last one went.
struct Counted final : vhgl::CResource {
    // The object on the stack starts with one reference of its own. Balanced holds bring the count
    // back to 1, and one release too many would reach zero and set gone.
    Counted() { SetRefCount(1); }
    void OnLastRelease() override { gone = true; }
    bool gone = false;
};

// Attach holds a reference on each argument; attaching again, replacing and the reference list
// each give back what they held, and ReleaseResources gives back everything.
TEST_F(ModelObjectTest, AttachHoldsItsReferences) {
    vhgl::CModelData* data = Read(Figure(false));
    ASSERT_NE(data, nullptr);
    Counted resource, other, listed[2];
    vhgl::CModelObject o;
    o.Attach(data, nullptr, &resource, nullptr);
    EXPECT_EQ(data->GetRefCount(), 2);
    EXPECT_EQ(resource.GetRefCount(), 2);
    o.Attach(data, nullptr, &resource, nullptr);  // the same again keeps one reference each
    EXPECT_EQ(data->GetRefCount(), 2);
    EXPECT_EQ(resource.GetRefCount(), 2);
    // Replacing gives back the old resource and takes hold of the new one; null just gives back.
    o.SetAttachedResource(&other);
    EXPECT_EQ(resource.GetRefCount(), 1);
    EXPECT_EQ(other.GetRefCount(), 2);
    o.SetAttachedResource(nullptr);
    EXPECT_EQ(other.GetRefCount(), 1);
    EXPECT_EQ(o.attachedResource, nullptr);

    vhgl::CResource* refs[2] = {&listed[0], &listed[1]};
    ASSERT_TRUE(o.HoldReferences(data, refs, 2));
    EXPECT_EQ(listed[1].GetRefCount(), 2);
    // Three holders: the reference from Read, the attachment and the reference list, which also
    // holds its owner.
    EXPECT_EQ(data->GetRefCount(), 3) << "the list owner";
    S_MATRIX root = vhgl::MatrixIdentity();
    // Set by hand so that the checks after ReleaseResources can show that the pointer is cleared.
    o.rootMatrix = &root;
    o.attach.second.modelData = data;  // a linked set holds no reference
    o.ReleaseResources();
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(listed[0].GetRefCount(), 1);
    EXPECT_EQ(listed[1].GetRefCount(), 1);
    EXPECT_EQ(o.referenceList, nullptr);
    EXPECT_EQ(o.rootMatrix, nullptr);
    EXPECT_EQ(o.attach.second.modelData, nullptr);
    for (const Counted* c : {&resource, &other, &listed[0], &listed[1]}) EXPECT_FALSE(c->gone);

    // The object's own reference alone keeps the model alive while it is attached again.
    o.Attach(data, nullptr, nullptr, nullptr);
    // The test gives up its own reference, so the object's is the last one. Attaching the same
    // model again must take the new reference before giving back the old, or the count would touch
    // zero and the model would be gone.
    EXPECT_EQ(data->Release(), 1);
    o.Attach(data, nullptr, nullptr, nullptr);
    EXPECT_EQ(data->GetRefCount(), 1);
    (void)data->AddRef();
    // The reference added just before keeps the model alive through this call, so the final
    // Release can show that the count ends at exactly zero.
    o.ReleaseResources();
    EXPECT_EQ(data->Release(), 0);
}

// The demo figure in a walk pose: the sampled local transforms through the hierarchy equal the
// product along each parent chain, and the sword hangs under the right hand.
TEST_F(ModelObjectTest, DemoFigureWalkPose) {
    DemoFigure demo;
    std::string error;
    ASSERT_TRUE(LoadDemoFigure(zorel::test::DemoFolder(), &demo, &error)) << error;
    // Twelve bones of the body and arms and six that the figure's cloth drives.
    const std::size_t bones = demo.boneNames.size();
    ASSERT_EQ(bones, 18u);
    // An unknown name gives the number of bones, which is past the end of the pose, so the names
    // used below must exist in the figure.
    const auto bone = [&](const std::string& name) {
        return static_cast<int>(std::find(demo.boneNames.begin(), demo.boneNames.end(), name) - demo.boneNames.begin());
    };
    MakeDevice();
    auto read = [&](const G1mFile& file) {
        bytes_ = WriteG1m(file);
        vhgl::CByteArrayInputStream stream;
        // The lambda returns a value, and gtest's ASSERT macros work only in functions returning
        // void. A failed read is caught by the null checks after each call.
        EXPECT_TRUE(stream.Open(reinterpret_cast<const std::uint8_t*>(bytes_.data()), 0, static_cast<std::uint32_t>(bytes_.size())));
        return vhgl::ReadModelDataChunks(&stream, device_, nullptr, nullptr);
    };
    vhgl::CModelData* figure = read(demo.figure);
    ASSERT_NE(figure, nullptr);
    vhgl::CModelData* sword = read(demo.weapon);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(figure->meshGroups->listCount[0], 1u);
    EXPECT_EQ(figure->meshGroups->listCount[1], 1u);
    ASSERT_EQ(demo.motions.size(), 2u);
    const std::string walkBytes = databuild::WriteG2a(demo.motions[1].motion);
    vhgl::CByteArrayInputStream motionStream;
    ASSERT_TRUE(motionStream.Open(reinterpret_cast<const std::uint8_t*>(walkBytes.data()), 0, static_cast<std::uint32_t>(walkBytes.size())));
    vhgl::CMotionData2* walk = vhgl::ReadMotionData2(&motionStream, nullptr);
    ASSERT_NE(walk, nullptr);

    const vhgl::S_MODEL_SKELETON_SET& skeleton = figure->skeletonSets[0];
    // Sampling writes into a copy, so the model's own bind pose stays unchanged.
    std::vector<vhgl::S_BIND_POSE_RECORD> pose(skeleton.bindPose, skeleton.bindPose + bones);
    // Time 0.1 is the frame 3 named in the check on the thigh below, that is, 30 frames to one
    // unit of time.
    vhgl::SampleToQuaternionTransforms(skeleton, pose.data(), *walk, 0.1f);
    vhgl::CModelObject o;
    std::vector<S_MATRIX> nodes(bones + 1, vhgl::MatrixIdentity());
    o.Attach(figure, nullptr, nullptr, nullptr);
    o.attach.first.nodeMatrices = nodes.data() + 1;
    // Fills the local node matrices from the sampled pose, in the place GetModelNodeMatrices has
    // in the other tests, and so has to come before UpdateSkeleton.
    o.TransformsToMatrices(pose.data());
    const S_MATRIX root = Root();
    o.UpdateSkeleton(&root);
    auto local = [&](int k) {
        S_MATRIX m{};
        const auto& t = pose[static_cast<std::size_t>(k)];
        // Takes rotation and translation alone; the scale in the pose record does not enter the
        // expected product.
        vhgl::MatrixFromQuaternionTranslation(m, vhgl::S_QUATERNION{t.rotation[0], t.rotation[1], t.rotation[2], t.rotation[3]},
                                              vhgl::S_VECTOR3{t.translation[0], t.translation[1], t.translation[2]});
        return m;
    };
    for (int k = 0; k < static_cast<int>(bones); ++k) {
        S_MATRIX expected = vhgl::MatrixIdentity();
        for (int n = k; n >= 0; n = pose[static_cast<std::size_t>(n)].parent) expected = vhgl::MatrixMultiply(expected, local(n));
        ExpectNear(nodes[static_cast<std::size_t>(k) + 1], vhgl::MatrixMultiply(expected, root), "walk pose", k);
    }
    // Guards against a pose that never moved: a quaternion x above 0.05 means a turn of at least
    // about 0.1 radians.
    EXPECT_GT(std::fabs(pose[static_cast<std::size_t>(bone("thigh_l"))].rotation[0]), 0.05f) << "the left thigh swings at frame 3";

    vhgl::CModelObject blade;
    // One root matrix and one node, as the sword is checked on its node 0 alone.
    std::vector<S_MATRIX> bladeNodes(2, vhgl::MatrixIdentity());
    blade.Attach(sword, nullptr, nullptr, nullptr);
    blade.attach.first.nodeMatrices = bladeNodes.data() + 1;
    // The sword reads the figure's finished matrices, so the figure's update must have run. Unlike
    // for the rider, linkNode is not set here.
    blade.attach.second = o.attach.first;
    blade.GetModelNodeMatrices();
    blade.UpdateSkeleton(nullptr);
    // The sword's node equals the hand's matrix with nothing multiplied in, so its own local
    // transform has to be the identity.
    ExpectNear(bladeNodes[1], nodes[static_cast<std::size_t>(bone("hand_r")) + 1], "sword under hand_r", 0);
    blade.attach.second = {};
    blade.ReleaseResources();
    o.ReleaseResources();
    EXPECT_EQ(walk->Release(), 0);
    EXPECT_EQ(sword->Release(), 0);
    EXPECT_EQ(figure->Release(), 0);
}

}  // namespace

namespace {

TEST(ModelBoxExtent, OutsideOnePlaneIsHidden) {
    vhgl::S_CAMERA camera{};
    camera.viewProjection = vhgl::MatrixIdentity();  // clip space is the unit box, depth 0..1
    float depth = 0.0f;
    EXPECT_TRUE(vhgl::GetBoxScreenExtent(&depth, camera, vhgl::MatrixIdentity(), {-0.5f, -0.5f, 0.2f}, {0.5f, 0.5f, 0.6f}));
    // The depth that comes back is the box's largest z, 0.6 and not 0.2.
    EXPECT_FLOAT_EQ(depth, 0.6f);
    // All eight corners have x of 2 or more, beyond the plane x = 1, so the box is hidden.
    EXPECT_FALSE(vhgl::GetBoxScreenExtent(&depth, camera, vhgl::MatrixIdentity(), {2.0f, -0.5f, 0.2f}, {3.0f, 0.5f, 0.6f}));
    // Every corner is outside, four at x = -3 and four at x = 3, yet the box crosses the view. A
    // box may be rejected only when all corners are outside the same plane.
    EXPECT_TRUE(vhgl::GetBoxScreenExtent(&depth, camera, vhgl::MatrixIdentity(), {-3.0f, -0.5f, 0.2f}, {3.0f, 0.5f, 0.6f}))
        << "corners outside different planes";
}

TEST(ModelPoseOps, KindsByNodeId) {
    vhgl::S_BIND_POSE_RECORD t[2] = {{{1, 1, 1}, -1, {0, 0, 0, 1}, {1, 2, 3}, 1}, {{1, 1, 1}, 0, {0, 0, 0, 1}, {1, 2, 3}, 1}};
    // The map goes from id to node and is not in order: id 0 is node 1, id 1 has no node and id 2
    // is node 0. Taking an id for a node index would change the wrong record.
    const std::int16_t map[3] = {1, -1, 0};
    vhgl::S_MODEL_SKELETON_SET skeleton;
    skeleton.mapLength = 3;
    skeleton.map = map;
    skeleton.nodeCount = 2;
    const float two[4] = {2, 2, 2, 0};
    // Sine and cosine of 45 degrees, which as a quaternion is a turn of 90 degrees about x.
    const float half[4] = {0.70710678f, 0, 0, 0.70710678f};
    // Edits are applied in list order, each as id, kind and values. Kind 2 adds to the translation
    // (1 + 2 = 3), while kind 1 sets it (z goes from 3 to 2, where adding would give 5). Kind 12
    // comes last and leaves the checked values of node 0 as they are.
    const vhgl::S_NODE_EDIT edits[] = {{0, 2, two}, {0, 6, two}, {2, 1, two}, {1, 4, two}, {7, 3, two},
                                       {0, 8, half}, {0, 9, half}, {2, 12, two}};
    vhgl::ApplyPoseOps(skeleton, t, edits, 8);
    EXPECT_EQ(t[1].translation[0], 3.0f) << "id 0 is node 1: added";
    EXPECT_EQ(t[1].scale[1], 2.0f);
    EXPECT_EQ(t[0].translation[2], 2.0f) << "id 2 is node 0: set";
    EXPECT_EQ(t[0].scale[0], 1.0f) << "id 1 is not mapped, id 7 beyond the map";
    // Multiplying the two turns gives x = 2 * 0.5 = 1 and w = 0.5 - 0.5 = 0, a half turn; a second
    // edit that merely replaced the first would leave 0.707 in both.
    EXPECT_NEAR(t[1].rotation[0], 1.0f, 1e-6f) << "two quarter turns about x";
    EXPECT_NEAR(t[1].rotation[3], 0.0f, 1e-6f);
}

}  // namespace
