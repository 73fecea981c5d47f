// The depth-bucket sort of draw nodes: the order of both runs, the pass kinds, the hard limits of
// the pairs and entries, batching materials, the draw windows and how the pairs are drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/depth_sort_buckets.h"
#include "tests/engine/depth_sort_fixture.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

using zorel::test::DepthSortRig;
using zorel::test::LoggingPrimset;
using Names = std::vector<std::string>;

// Gives each test a collection that is already open, with room for 64 pairs and 32 entries. A pair
// is one primitive's place in a run, and an entry is the draw record that a pair points to.
class DepthSortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(rig_.scene, nullptr);
        ASSERT_TRUE(sort_.Init(&rig_.allocator, 64, 32));
        // Nodes are accepted only between a reset and the next sort, so the set-up opens the
        // collection here.
        ASSERT_TRUE(sort_.Reset(rig_.arena));
    }

    [[nodiscard]] Names Opaque() const { return DepthSortRig::Names(sort_.OpaqueRun(), sort_.OpaqueTotal()); }
    [[nodiscard]] Names Translucent() const {
        return DepthSortRig::Names(sort_.TranslucentRun(), sort_.TranslucentTotal());
    }

    // Declared before the sort and so destroyed after it, because the sort's buffer comes from the
    // rig's allocator and is given back to it.
    DepthSortRig rig_;
    vhgl::DepthSortBuckets sort_;
};

// ---- the order of the runs

struct OrderNode {
    const char* name;
    std::uint32_t bucket;
    std::int16_t key;
};

// One table row: nodes added in order through a single pass kind, and the run they must end up in.
// A name such as "b.0" is the node's name and the index of its primitive.
struct OrderCase {
    const char* what;
    std::uint16_t passKind;
    std::vector<OrderNode> nodes;  // in the order they are added
    Names run;                     // the run of the pass kind
};

// Both runs go by ascending key first. Within a key the opaque run takes low buckets first and, in
// one bucket, the node added last. The translucent run takes high buckets first and, in one
// bucket, the node added first. In the last case bucket 5000 is cut to 1023, where "far" was added
// before "last" and so comes after it.
TEST_F(DepthSortTest, RunsGoByKeyThenBucketWithOppositeTieBreaks) {
    const std::vector<OrderCase> cases = {
        {"opaque: the later node of bucket 5, the earlier, then bucket 9",
         vhgl::kPassOpaque,
         {{"a", 5, 0}, {"b", 5, 0}, {"c", 9, 0}},
         {"b.0", "a.0", "c.0"}},
        {"translucent: bucket 9, then the earlier node of bucket 5, the later",
         vhgl::kPassTranslucent,
         {{"a", 5, 0}, {"b", 5, 0}, {"c", 9, 0}},
         {"c.0", "a.0", "b.0"}},
        {"opaque key 1 in bucket 0 after key 0 in bucket 1023",
         vhgl::kPassOpaque,
         {{"x", 0, 1}, {"y", 1023, 0}},
         {"y.0", "x.0"}},
        {"translucent keys ascend too: key 0 in bucket 0 before key 1 in bucket 1023",
         vhgl::kPassTranslucent,
         {{"x", 1023, 1}, {"y", 0, 0}},
         {"y.0", "x.0"}},
        {"a bucket past the last is the last",
         vhgl::kPassOpaque,
         {{"far", 5000, 0}, {"last", 1023, 0}, {"near", 1022, 0}},
         {"near.0", "last.0", "far.0"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        DepthSortRig rig;
        vhgl::DepthSortBuckets sort;
        ASSERT_TRUE(sort.Init(&rig.allocator, 16, 16));
        ASSERT_TRUE(sort.Reset(rig.arena));
        for (const OrderNode& n : c.nodes) {
            // Each set has one primitive, listed under the opaque keys. The pass kind passed below
            // decides which run it joins, even for the translucent cases.
            LoggingPrimset& set = rig.MakeSet(n.name, {n.key}, {});
            ASSERT_TRUE(sort.AddNodeAt(set, 0, n.bucket, c.passKind, nullptr));
        }
        sort.Sort();
        const bool opaque = c.passKind == vhgl::kPassOpaque;
        EXPECT_EQ(DepthSortRig::Names(opaque ? sort.OpaqueRun() : sort.TranslucentRun(),
                                      opaque ? sort.OpaqueTotal() : sort.TranslucentTotal()),
                  c.run);
        // The other run must stay empty, so a node of one kind is not entered twice.
        EXPECT_EQ(opaque ? sort.TranslucentTotal() : sort.OpaqueTotal(), 0u);
        EXPECT_EQ(sort.State(), vhgl::kSortStateIdle);
    }
}

// The primitives of one node keep their own order within a key in both runs, unlike separate
// nodes, whose ties the opaque run reverses. With the keys 2, 0, 1 the order becomes n.1, n.2,
// n.0.
TEST_F(DepthSortTest, PassKindsSplitOrKeepTheGroupTogether) {
    struct Case {
        const char* what;
        std::uint16_t passKind;
        std::vector<std::int16_t> opaqueKeys;
        Names opaque;
        Names translucent;
    };
    const std::vector<Case> cases = {
        {"kind 0: the first 3 opaque, the other 2 translucent", vhgl::kPassSplit, {0, 0, 0},
         {"n.0", "n.1", "n.2"}, {"n.3", "n.4"}},
        {"kind 2: all 5 opaque", vhgl::kPassOpaque, {0, 0, 0}, {"n.0", "n.1", "n.2", "n.3", "n.4"}, {}},
        {"kind 1: all 5 translucent", vhgl::kPassTranslucent, {0, 0, 0}, {}, {"n.0", "n.1", "n.2", "n.3", "n.4"}},
        {"keys order the primitives of one node", vhgl::kPassSplit, {2, 0, 1}, {"n.1", "n.2", "n.0"},
         {"n.3", "n.4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DepthSortRig rig;
        vhgl::DepthSortBuckets sort;
        ASSERT_TRUE(sort.Init(&rig.allocator, 16, 16));
        ASSERT_TRUE(sort.Reset(rig.arena));
        // The two translucent primitives are numbered after the three opaque ones, which makes
        // them n.3 and n.4.
        ASSERT_TRUE(sort.AddNodeAt(rig.MakeSet("n", c.opaqueKeys, {0, 0}), 0, 0, c.passKind, nullptr));
        sort.Sort();
        EXPECT_EQ(DepthSortRig::Names(sort.OpaqueRun(), sort.OpaqueTotal()), c.opaque);
        EXPECT_EQ(DepthSortRig::Names(sort.TranslucentRun(), sort.TranslucentTotal()), c.translucent);
    }
}

// ---- the collection's state

TEST_F(DepthSortTest, ASecondResetBeforeSortChangesNothing) {
    ASSERT_TRUE(sort_.AddNode(rig_.MakeSet("a", {3, 3}, {4}), 0));
    // A reset while the collection is open is refused, so the nodes already added are not lost.
    // Only the sort closes it.
    EXPECT_FALSE(sort_.Reset(rig_.arena));
    EXPECT_EQ(sort_.State(), 1);
    // The counts per key grow while nodes are added, before any sorting: two opaque primitives
    // under key 3 and one translucent under key 4.
    EXPECT_EQ(sort_.OpaqueKeyCount(3), 2u);
    EXPECT_EQ(sort_.TranslucentKeyCount(4), 1u);
    EXPECT_EQ(sort_.OpaqueTotal(), 2u);
    sort_.Sort();
    EXPECT_EQ(Opaque(), (Names{"a.0", "a.1"}));
    // After the sort a reset is accepted again, and it empties the runs.
    EXPECT_TRUE(sort_.Reset(rig_.arena));
    EXPECT_EQ(sort_.OpaqueTotal(), 0u);
}

TEST_F(DepthSortTest, WithoutABufferNothingOpens) {
    DepthSortRig rig;
    // The allocator refuses the one buffer the sort lives in. The later calls must then report
    // failure or do nothing instead of writing through a null buffer.
    rig.allocator.refuse = true;
    vhgl::DepthSortBuckets sort;
    EXPECT_FALSE(sort.Init(&rig.allocator, 20, 10));
    EXPECT_FALSE(sort.HasBuffer());
    EXPECT_FALSE(sort.Reset(rig.arena));
    EXPECT_FALSE(sort.AddNode(rig.MakeSet("a", {0}, {}), 0));
    sort.Sort();
    sort.Draw(rig.context);
    EXPECT_TRUE(rig.log.empty());
}

TEST_F(DepthSortTest, ASortWithNothingOpenDoesNothing) {
    ASSERT_TRUE(sort_.AddNode(rig_.MakeSet("a", {0}, {}), 0));
    sort_.Sort();
    ASSERT_EQ(Opaque(), Names{"a.0"});
    // Between frames: no node is taken and the runs stay as sorted.
    EXPECT_FALSE(sort_.AddNode(rig_.MakeSet("b", {0}, {}), 0));
    sort_.Sort();
    EXPECT_EQ(Opaque(), Names{"a.0"});
}

// ---- the limits

TEST(DepthSortLimits, WhatDoesNotFitIsDroppedInsideTheBuffer) {
    // Each row gives nodes that exceed one limit and what must be left of them. Pairs are counted
    // per primitive and entries per node, so the two limits can be reached separately.
    struct Case {
        const char* what;
        std::vector<std::vector<std::int16_t>> nodes;  // each node's opaque keys, added in order
        std::uint32_t dropped;
        std::uint32_t pairs;
        std::uint32_t entries;
        std::uint32_t withoutEntry;
        std::uint32_t drawn;  // the rig's shaders serve keys 0-7
    };
    const std::vector<Case> cases = {
        {"the seventh node of 3 no longer fits in 20 pairs; one of 2 still does",
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0}}, 1, 20, 7, 0, 20},
        {"12 nodes for 10 entries: the last two sorted keep their places without one",
         std::vector<std::vector<std::int16_t>>(12, {0}), 2, 12, 10, 2, 10},
        {"keys outside 0-255 drop their node", {{0}, {-1}, {256}, {255}}, 2, 2, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DepthSortRig rig;
        vhgl::DepthSortBuckets sort;
        ASSERT_TRUE(sort.Init(&rig.allocator, vhgl::kDuelSortPairs, vhgl::kDuelSortEntries));
        // Everything is one allocation whose size follows from the two limits, so nothing can be
        // added later without dropping.
        ASSERT_EQ(rig.allocator.sizes.back(),
                  static_cast<std::int32_t>(vhgl::DepthSortBufferBytes(vhgl::kDuelSortPairs, vhgl::kDuelSortEntries)));
        EXPECT_EQ(rig.allocator.tags.back().category, 7u);
        EXPECT_EQ(rig.allocator.tags.back().extra, 0u);
        ASSERT_TRUE(sort.Reset(rig.arena));
        for (std::size_t i = 0; i < c.nodes.size(); ++i) {
            (void)sort.AddNode(rig.MakeSet("n" + std::to_string(i), c.nodes[i], {}), 0);
        }
        sort.Sort();
        EXPECT_EQ(sort.Dropped(), c.dropped);
        EXPECT_EQ(sort.OpaqueTotal(), c.pairs);
        EXPECT_EQ(sort.EntriesUsed(), c.entries);
        std::uint32_t without = 0;
        // A pair that got no entry stays in the run with a null pointer, so the total still counts
        // it. Drawing has to pass over it, which is why 12 pairs give 10 draws in the second row.
        for (std::uint32_t i = 0; i < sort.OpaqueTotal(); ++i) without += sort.OpaqueRun()[i].entry == nullptr ? 1 : 0;
        EXPECT_EQ(without, c.withoutEntry);
        sort.Draw(rig.context);
        EXPECT_EQ(rig.Draws().size(), c.drawn);
    }
}

TEST(DepthSortLimits, AFullArenaDropsTheNode) {
    // The arena has room for one draw node and 8 bytes more, so the second node cannot be placed
    // although pairs and entries are still free.
    DepthSortRig rig(sizeof(vhgl::DrawNode) + 8);
    vhgl::DepthSortBuckets sort;
    ASSERT_TRUE(sort.Init(&rig.allocator, 8, 8));
    ASSERT_TRUE(sort.Reset(rig.arena));
    EXPECT_TRUE(sort.AddNode(rig.MakeSet("a", {0}, {}), 0));
    EXPECT_FALSE(sort.AddNode(rig.MakeSet("b", {0}, {}), 0));
    EXPECT_EQ(sort.Dropped(), 1u);
    sort.Sort();
    EXPECT_EQ(DepthSortRig::Names(sort.OpaqueRun(), sort.OpaqueTotal()), Names{"a.0"});
}

TEST(DepthSortLimits, ANodeWithoutAPrimitiveGroupIsDropped) {
    DepthSortRig rig;
    vhgl::DepthSortBuckets sort;
    ASSERT_TRUE(sort.Init(&rig.allocator, 8, 8));
    ASSERT_TRUE(sort.Reset(rig.arena));
    // A mesh has subgroups 0-7 only.
    EXPECT_FALSE(sort.AddNode(rig.MakeSet("lost", {0}, {}, 8), 0));
    EXPECT_TRUE(sort.AddNode(rig.MakeSet("kept", {0}, {}, 7), 0));
    EXPECT_EQ(sort.Dropped(), 1u);
    sort.Sort();
    EXPECT_EQ(DepthSortRig::Names(sort.OpaqueRun(), sort.OpaqueTotal()), Names{"kept.0"});
}

// ---- materials

TEST_F(DepthSortTest, ABatchHookClosesABatchAtTheNodeItNames) {
    // The hooks are plain functions without captures, so they reach these counters through the
    // material's user pointer.
    struct Seen {
        std::uint32_t prepared = 0;
        std::uint32_t handedBack = 0;
    } seen;
    vhgl::S_SG_MATERIAL batching;
    batching.user = &seen;
    // The batch ends with the material's last node of the pass.
    batching.batchHook = [](const vhgl::S_SG_PRIMSET_BASE&, const vhgl::DrawNode& node) {
        return node.materialGroup->remaining == 0;
    };
    // Runs once for the batch and sets where its instances begin. The first offset, 5, must turn
    // up as the first index in the batch's entry.
    batching.prepareGroup = [](vhgl::S_SG_MATERIAL& m, vhgl::S_SG_MATERIAL_GROUP& record) {
        ++static_cast<Seen*>(m.user)->prepared;
        for (std::uint16_t& o : record.offsets) o = 0;
        record.offsets[0] = 5;
    };
    batching.handBack = [](vhgl::S_SG_MATERIAL& m, vhgl::S_SG_MATERIAL_GROUP&) {
        ++static_cast<Seen*>(m.user)->handedBack;
    };
    // Without a batch hook the material's own count goes straight into the entry, giving size 7
    // from first 0.
    vhgl::S_SG_MATERIAL counting;
    counting.count = 7;
    for (const char* name : {"a", "b", "c"}) {
        LoggingPrimset& set = rig_.MakeSet(name, {0}, {});
        set.material = &batching;
        ASSERT_TRUE(sort_.AddNode(set, 0));
    }
    // The attachment is looked up by the address of the sort, so it belongs to this collection. It
    // exists from the first added node and has counted three by now.
    ASSERT_NE(vhgl::FindModelAttachment(batching, &sort_), nullptr);
    EXPECT_EQ(vhgl::FindModelAttachment(batching, &sort_)->remaining, 3);
    LoggingPrimset& own = rig_.MakeSet("own", {1}, {});
    own.material = &counting;
    ASSERT_TRUE(sort_.AddNode(own, 0));
    ASSERT_TRUE(sort_.AddNode(rig_.MakeSet("bare", {2}, {}), 0));
    sort_.Sort();

    // c and b (sorted first) wait for a, which closes the batch of three from offset 5.
    EXPECT_EQ(Opaque(), (Names{"c.0/none", "b.0/none", "a.0", "own.0", "bare.0"}));
    EXPECT_EQ(seen.prepared, 1u);
    EXPECT_EQ(seen.handedBack, 1u);
    // The sort uses up the attachment, so the material is free of this collection again and the
    // next frame counts from nothing.
    EXPECT_EQ(batching.attachments, nullptr);
    // Five nodes need only three entries, because the batch of three shares one.
    ASSERT_EQ(sort_.EntriesUsed(), 3u);
    struct Counters {
        std::uint16_t size, first, sizeAgain, firstAgain;
        // The defaulted comparison lets a whole record be checked at once, including the two
        // repeated fields.
        bool operator==(const Counters&) const = default;
    };
    const auto counters = [](const vhgl::DrawEntry& e) {
        return Counters{e.batchSize, e.batchFirst, e.batchSizeAgain, e.batchFirstAgain};
    };
    // Entries go in sort order: bare (added last), own, then a.
    EXPECT_EQ(counters(sort_.Entries()[0]), (Counters{0, 0, 0, 0}));
    EXPECT_EQ(counters(sort_.Entries()[1]), (Counters{7, 0, 7, 0}));
    EXPECT_EQ(counters(sort_.Entries()[2]), (Counters{3, 5, 3, 5}));

    sort_.Draw(rig_.context);
    // The waiting nodes c and b draw nothing themselves. The entry of a has size 3 and stands for
    // them.
    EXPECT_EQ(rig_.Draws(), (Names{"a.0", "own.0", "bare.0"}));
}

// The lookup tries the set's cached material, then needs a model. A slot from 0 up goes through
// the table to a record. A negative slot takes the mesh part's index directly as a record, and if
// there is none it uses its low bits as a table slot. An index out of range gives null at either
// step.
TEST(DepthSortMaterials, ASetsMaterialComesFromItsCacheOrItsModelsTable) {
    vhgl::S_SG_MATERIAL records[3];
    vhgl::S_SG_MATERIAL cached;
    // Slot 1 holds 0 and leads to the first record, slot 0 holds 2 and leads to the last. Slot 2
    // holds 7, which is past the three records, to show that the table's contents are checked as
    // well as the slot.
    const std::int32_t table[] = {2, 0, 7};
    const vhgl::S_SG_MODEL_MATERIALS materials{records, 3, table, 3};
    int model = 0;
    struct Case {
        const char* what;
        bool hasModel;
        vhgl::S_SG_MATERIAL* cache;
        std::int32_t slot;
        std::int32_t meshIndex;
        const vhgl::S_SG_MATERIAL* expected;
    };
    const std::vector<Case> cases = {
        {"the cached one first", false, &cached, 0, -1, &cached},
        {"none without a model", false, nullptr, 0, -1, nullptr},
        {"the table's entry for the slot", true, nullptr, 1, -1, &records[0]},
        {"a slot past the table", true, nullptr, 3, -1, nullptr},
        {"a table entry past the records", true, nullptr, 2, -1, nullptr},
        {"a negative slot asks the mesh part", true, nullptr, -1, 1, &records[1]},
        {"then the table at the slot's low bits", true, nullptr, static_cast<std::int32_t>(0x80000000u), -1,
         &records[2]},
        {"and past the table gives none", true, nullptr, static_cast<std::int32_t>(0x80000009u), -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vhgl::S_SG_PRIMSET_BASE set;
        // The address of an int is enough for a model here, because the cases only tell a model
        // from none.
        set.model = c.hasModel ? &model : nullptr;
        set.material = c.cache;
        set.materials = &materials;
        set.materialSlot = c.slot;
        set.meshMaterialIndex = c.meshIndex;
        EXPECT_EQ(vhgl::DrawNode::GetMaterial(set), c.expected);
    }
}

// ---- drawing

TEST_F(DepthSortTest, DrawWindowsTakeTheirFirstIndexAndMaximum) {
    struct Case {
        const char* what;
        std::uint32_t opaqueFirst, opaqueMaximum, translucentFirst, translucentMaximum;
        Names drawn;
    };
    const std::vector<Case> cases = {
        {"opaque 2 and 3 of 10; translucent from 1, two", 2, 3, 1, 2, {"o.2", "o.3", "o.4", "t.1", "t.2"}},
        {"a first index at the total draws none of that run", 10, 3, 4, 2, {}},
        {"a maximum past the total stops at the total", 8, 20, 3, 20, {"o.8", "o.9", "t.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DepthSortRig rig;
        vhgl::DepthSortBuckets sort;
        ASSERT_TRUE(sort.Init(&rig.allocator, 20, 10));
        // Init opens both windows to the full number of pairs, so a caller who sets nothing gets
        // everything drawn.
        EXPECT_EQ(sort.opaqueMaximum, 20u);
        EXPECT_EQ(sort.translucentMaximum, 20u);
        ASSERT_TRUE(sort.Reset(rig.arena));
        // One node with ten opaque primitives and one with four translucent ones use 14 of the 20
        // pairs. Equal keys keep the primitive numbers in order, so a number is also the place in
        // the run.
        ASSERT_TRUE(sort.AddNode(rig.MakeSet("o", std::vector<std::int16_t>(10, 0), {}), 0));
        ASSERT_TRUE(sort.AddNodeAt(rig.MakeSet("t", {}, {0, 0, 0, 0}), 0, 0, vhgl::kPassTranslucent, nullptr));
        sort.Sort();
        // The windows are set after the sort and read by the draw. They choose what is drawn and
        // leave the runs as they are.
        sort.opaqueFirst = c.opaqueFirst;
        sort.opaqueMaximum = c.opaqueMaximum;
        sort.translucentFirst = c.translucentFirst;
        sort.translucentMaximum = c.translucentMaximum;
        sort.Draw(rig.context);
        EXPECT_EQ(rig.Draws(), c.drawn);
    }
}

// A shader stays begun as long as the next pair has the same key, so p.0 and p.1 share one begin
// and one end. The log records each step, which makes the order of calls part of the check.
TEST_F(DepthSortTest, ShadersSwitchOnlyWhenTheNextPairNeedsAnother) {
    // Key 0: one pass; key 1 refuses to begin; key 2: two passes over its run; key 3: two passes
    // for each primitive in turn; key 4 refuses its first pass; key 5 draws a skinned primitive.
    rig_.shaders[1].refuseBegin = true;
    rig_.shaders[2].passes = 2;
    rig_.shaders[3].passes = 2;
    // This flag turns the nesting round: every pass is run for p.5 before p.6 begins, instead of
    // each pass going over both.
    rig_.shaders[3].state |= vhgl::kShaderPassesPerPrimitive;
    rig_.shaders[4].refusePassFrom = 0;
    LoggingPrimset& p = rig_.MakeSet("p", {0, 0, 1, 2, 2, 3, 3, 4, 5}, {});
    // The ninth primitive is skinned, so its bones must be set between the start of the pass and
    // the draw. The log shows this as "p bones".
    DepthSortRig::Primitive(p, 8).kind = vhgl::kPrimitiveSkinned;
    ASSERT_TRUE(sort_.AddNode(p, 0));
    sort_.Sort();
    sort_.Draw(rig_.context);
    // A shader that refuses to begin gets neither a finish nor an end. One that begins but refuses
    // its pass gets its end without a finish, as s4 shows. The per-primitive shader finishes after
    // each primitive and still begins and ends once.
    const Names expected = {
        "begin s0", "pass 0", "p.0", "p.1", "finish s0", "end s0",
        "begin s1",
        "begin s2", "pass 0", "p.3", "p.4", "pass 1", "p.3", "p.4", "finish s2", "end s2",
        "begin s3", "pass 0", "p.5", "pass 1", "p.5", "finish s3", "pass 0", "p.6", "pass 1", "p.6", "finish s3",
        "end s3",
        "begin s4", "pass 0", "end s4",
        "begin s5", "pass 0", "p bones", "p.8", "finish s5", "end s5",
    };
    EXPECT_EQ(rig_.log, expected);
    EXPECT_EQ(p.drawState.current, &DepthSortRig::Primitive(p, 8));
    // The primitive under key 4 was never drawn, so the state steps from primitive 6 straight to
    // 8.
    EXPECT_EQ(p.drawState.previous, &DepthSortRig::Primitive(p, 6));
}

// For each pair the draw sets the shader set, the model colour and the fog through the context's
// hooks, unless the view has fixed them. A node without its own shader set or colour must be given
// the defaults, so that nothing of the previous pair remains.
TEST_F(DepthSortTest, PairsSetColourFogAndModeOnlyWhereTheViewLeavesThem) {
    struct Hooks {
        std::vector<std::string> log;
    } hooks;
    rig_.context.user = &hooks;
    rig_.context.fog = true;
    // Only the addresses matter: two separate objects are two different sets although both hold 0.
    // They are static so that the hooks, which capture nothing, can name them.
    static const int kDefaultSet = 0;
    static const int kOwnSet = 0;
    rig_.context.defaultShaderSet = &kDefaultSet;
    rig_.context.bindShaderSet = [](const void* set, void* user) {
        static_cast<Hooks*>(user)->log.push_back(set == &kOwnSet ? "own set" : "default set");
    };
    rig_.context.setModelColour = [](const float* c, void* user) {
        // The first component times ten becomes a whole number for the log: 1.0, used when a node
        // has no colour, gives 10, and 0.5 gives 5.
        static_cast<Hooks*>(user)->log.push_back("colour " + std::to_string(static_cast<int>(c[0] * 10)));
    };
    rig_.context.setShaderFog = [](bool on, void* user) {
        static_cast<Hooks*>(user)->log.push_back(on ? "fog on" : "fog off");
    };
    static const float kHalf[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    LoggingPrimset& a = rig_.MakeSet("a", {0}, {});
    a.shaderSet = &kOwnSet;
    LoggingPrimset& b = rig_.MakeSet("b", {0}, {});
    // Sorted: c, b, a (one bucket, the node added last first).
    ASSERT_TRUE(sort_.AddNodeAt(a, 3, 0, vhgl::kPassOpaque, kHalf));
    // The low part of the flags is the shader mode and the fog bit is combined with it, so the fog
    // is off for this node alone and comes back on for the next.
    ASSERT_TRUE(sort_.AddNodeAt(b, vhgl::kDrawFlagNoFog | 5, 0, vhgl::kPassOpaque, nullptr));
    ASSERT_TRUE(sort_.AddNodeAt(rig_.MakeSet("c", {0}, {}), 2, 0, vhgl::kPassOpaque, nullptr));
    sort_.Sort();
    sort_.Draw(rig_.context);
    EXPECT_EQ(hooks.log, (Names{"default set", "colour 10", "fog on", "default set", "colour 10", "fog off",
                                "own set", "colour 5", "fog on"}));
    // Node a is drawn last, so its mode of 3 is the one left in the context.
    EXPECT_EQ(rig_.context.shaderMode, 3u);

    hooks.log.clear();
    // With shader set, colour and fog all fixed by the view, the same sorted runs are drawn again
    // and no hook may be called.
    rig_.context.fixed = vhgl::kDrawFixShaders | vhgl::kDrawFixColour | vhgl::kDrawFixFog;
    sort_.Draw(rig_.context);
    EXPECT_TRUE(hooks.log.empty());
}

class DepthSortDeviceTest : public zorel::test::GraphicsDeviceTest {};

TEST_F(DepthSortDeviceTest, RunsDrawWithTheirStatesAndGiveTheCullModeBack) {
    MakeDevice();
    {
        // The inner block makes the rig and the sort go away before the fixture takes the device
        // down.
        DepthSortRig rig;
        rig.scene->device = device_;
        vhgl::DepthSortBuckets sort;
        ASSERT_TRUE(sort.Init(&rig.allocator, 16, 16));
        ASSERT_TRUE(sort.Reset(rig.arena));
        // A pointer to the live state and not a copy. The log reads it at each draw and writes the
        // value after the "@".
        const std::uint32_t* cull = &device_->States().cullMode;
        LoggingPrimset& plain = rig.MakeSet("plain", {0}, {0});
        LoggingPrimset& own = rig.MakeSet("own", {0}, {});
        DepthSortRig::Primitive(own, 0).cull = 2;
        LoggingPrimset& open = rig.MakeSet("open", {0}, {0});
        for (LoggingPrimset* s : {&plain, &own, &open}) s->Model()->watch = cull;
        // Sorted opaque: open, own, plain; translucent: plain, open.
        ASSERT_TRUE(sort.AddNode(plain, 0));
        ASSERT_TRUE(sort.AddNode(own, 0));
        // The flag switches culling off for the opaque primitive only. It is drawn with mode 1,
        // while the same node's translucent primitive keeps the caller's mode 3.
        ASSERT_TRUE(sort.AddNode(open, vhgl::kDrawFlagNoCullOpaque));
        sort.Sort();
        // The caller's mode, set just before drawing. It applies to every primitive without a mode
        // of its own and must be in place again afterwards.
        device_->SetCullMode(3);
        sort.Draw(rig.context);
        // The primitive with its own mode is drawn with 2, and the next one is back at 3, so the
        // mode is restored between pairs and not only at the end.
        EXPECT_EQ(rig.Draws(), (Names{"open.0@1", "own.0@2", "plain.0@3", "plain.1@3", "open.1@3"}));
        EXPECT_EQ(device_->States().cullMode, 3u);
        // The translucent run was drawn last: alpha test above 100 and blending on.
        EXPECT_EQ(device_->States().alphaTestEnable, 1);
        EXPECT_EQ(device_->States().alphaBlend[0], 1);
        EXPECT_EQ(device_->States().depthTest, 1);
        // The device was put into the scene by plain assignment, so it is taken out again before
        // the rig is destroyed.
        rig.scene->device = nullptr;
    }
}

TEST(DepthSortCoordinator, DrawsThroughTheSceneAndGivesItsBufferBack) {
    DepthSortRig rig;
    const std::int32_t before = rig.allocator.GetUsedBlockCount();
    {
        auto coordinator = std::make_unique<vhgl::CDepthSortCoordinator<LoggingPrimset>>();
        ASSERT_TRUE(coordinator->sort.Init(&rig.allocator, vhgl::kDuelSortPairs, vhgl::kDuelSortEntries));
        // The sort's whole storage is one block, so one more used block is expected.
        EXPECT_EQ(rig.allocator.GetUsedBlockCount(), before + 1);
        ASSERT_TRUE(coordinator->sort.Reset(rig.arena));
        ASSERT_TRUE(coordinator->sort.AddNode(rig.MakeSet("m", {1}, {0}), 2));
        coordinator->sort.Sort();
        // From here the coordinator is known only by its base class, as a scene would hold it.
        // Drawing goes through the virtual call, and destroying it through this pointer must still
        // give the sort's buffer back, which the last check confirms.
        std::unique_ptr<vhgl::ISceneCoordinator> base = std::move(coordinator);
        base->Draw(*rig.scene);
        EXPECT_EQ(rig.Draws(), (Names{"m.0", "m.1"}));
    }
    EXPECT_EQ(rig.allocator.GetUsedBlockCount(), before);
}

}  // namespace
