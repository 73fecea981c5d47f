// Node paths and the stores under them: a path's ends and second node, popping a path empty,
// pushing and appending within the store's links, the store's bulk clear, the armies standing on
// a node, the map army index's link and halt buckets with the order its tables are made in, the
// removal of target references from a list, and the quad tree before it is set up.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/system/allocator.h"
#include "march/gunzei_func.h"
#include "march/indexed_list_pool.h"
#include "march/linear_quad_tree.h"
#include "march/map_army_index.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_ref_list.h"
#include "tests/support/road_graph_fixture.h"

namespace route_paths_test {

using zorel::test::ClearRoadGraph;
using zorel::test::LoadRoadGraph;

// Three target nodes on a straight road, a road point between each pair (elements 3 and 4).
constexpr const char* kLine =
    "target 0 0 0\ntarget 1 10000 0\ntarget 2 20000 0\n"
    "point p 5000 0\npoint q 15000 0\n"
    "road 0 p 1\nroad 1 q 2\n";

// Copies the path index by index into a vector, so that a test compares contents and order in one
// check. An empty path gives an empty vector.
std::vector<CNode*> Nodes(const CNodePath& path) {
    std::vector<CNode*> out;
    for (std::uint32_t i = 0; i < path.Count(); ++i) out.push_back(path.At(i));
    return out;
}

// CNodePath::Store() is shared by all paths, and its TotalCount() adds up the links of every list
// in it. A test that expects exact totals therefore counts the nodes of each path it still has
// alive, not just the one at hand.
class NodePathTest : public ::testing::Test {
protected:
    // The graph is loaded first because GetNode looks the nodes up in it. The store has to be set
    // up as well, or no path could be given a slot.
    void SetUp() override {
        ASSERT_TRUE(LoadRoadGraph(kLine));
        ASSERT_TRUE(CNodePath::Store().IsSetUp());
        a_ = GetNode(0);
        b_ = GetNode(1);
        c_ = GetNode(2);
    }
    void TearDown() override { ClearRoadGraph(); }

    // A path holding the nodes, taken through the appending that gives it a list.
    static void Fill(CNodePath* path, const std::vector<CNode*>& nodes) {
        // Append of a node gives a path without a slot its list, which PushBack does not do. A
        // failed ASSERT here returns from Fill alone; the calling test runs on and fails at its
        // own checks.
        for (CNode* n : nodes) ASSERT_TRUE(path->Append(n));
    }

    // The target nodes at x 0, 10000 and 20000 of kLine, in that order; null until SetUp has
    // loaded the graph.
    CNode* a_ = nullptr;
    CNode* b_ = nullptr;
    CNode* c_ = nullptr;
};

TEST_F(NodePathTest, OneNodePathEndsAndPoppingItEmpty) {
    CNodePathStore& store = CNodePath::Store();
    CNodePath path;
    EXPECT_EQ(path.Front(), nullptr);
    EXPECT_EQ(path.Back(), nullptr);
    EXPECT_EQ(path.Second(), nullptr);

    Fill(&path, {a_});
    EXPECT_EQ(path.Front(), a_);
    EXPECT_EQ(path.Back(), a_);
    EXPECT_EQ(path.Second(), nullptr) << "one node has no second";
    // Remembered now, because the path forgets its slot when it is popped empty and the number is
    // compared with the next path's slot below.
    const std::int32_t slot = path.ListId();
    ASSERT_GE(slot, 0);
    EXPECT_EQ(store.TotalCount(), 1u);

    path.PopFront();
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(path.ListId(), CNodePath::kNoList) << "popped empty, the path gives its slot back";
    EXPECT_EQ(store.TotalCount(), 0u);
    // PushBack only adds to a list that exists. It answers kNone and leaves the store untouched
    // instead of taking a slot the way Append does.
    EXPECT_EQ(path.PushBack(b_), CNodePathStore::kNone) << "without a slot nothing is pushed";
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(store.TotalCount(), 0u);

    // The slot given back is the next one handed out.
    CNodePath other;
    Fill(&other, {c_});
    EXPECT_EQ(other.ListId(), slot);
    // Once it holds a slot again, the path takes pushed nodes.
    Fill(&path, {a_});
    EXPECT_NE(path.PushBack(b_), CNodePathStore::kNone);
    EXPECT_EQ(Nodes(path), (std::vector<CNode*>{a_, b_}));
    EXPECT_EQ(path.Second(), b_);
}

TEST_F(NodePathTest, PoppingFromEitherEnd) {
    // Each row names the end to pop and what one pop leaves of {a, b, c}: the front pop leaves
    // indexes 1 and 2, so b and c, and the back pop leaves a and b.
    struct Case {
        const char* name;
        bool front;
        std::vector<int> left;  // indexes into {a, b, c} after one pop
    };
    const Case cases[] = {
        {"front", true, {1, 2}},
        {"back", false, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CNode*> all{a_, b_, c_};
        CNodePath path;
        Fill(&path, all);
        // The slot must survive the first pop, which leaves two nodes, and go only with the third,
        // which leaves none.
        const std::int32_t slot = path.ListId();
        c.front ? path.PopFront() : path.PopBack();
        std::vector<CNode*> want;
        for (int i : c.left) want.push_back(all[static_cast<std::size_t>(i)]);
        EXPECT_EQ(Nodes(path), want);
        EXPECT_EQ(path.ListId(), slot) << "a path left with nodes keeps its slot";
        // These two pops take the path from two nodes to none, and the second of them gives the
        // slot back.
        c.front ? path.PopFront() : path.PopBack();
        c.front ? path.PopFront() : path.PopBack();
        EXPECT_EQ(path.ListId(), CNodePath::kNoList);
        c.front ? path.PopFront() : path.PopBack();  // nothing left: nothing happens
        // The total shows that the links went back along with the slot. Were one kept, it would be
        // lost to the other paths sharing the store.
        EXPECT_EQ(CNodePath::Store().TotalCount(), 0u);
    }
    // The older removals keep the slot of a path they empty.
    CNodePath kept;
    Fill(&kept, {a_});
    // Unlike PopFront, RemoveFirst takes the last node out without releasing the list, so the path
    // is empty but still holds a valid slot and could take pushed nodes.
    kept.RemoveFirst();
    EXPECT_GE(kept.ListId(), 0);
}

TEST_F(NodePathTest, PushBackRefusesANullNodeAndReturnsItsLink) {
    CNodePathStore& store = CNodePath::Store();
    CNodePath path;
    Fill(&path, {a_});
    // The null is turned away before a link is taken, so the count stays at one.
    EXPECT_EQ(path.PushBack(nullptr), CNodePathStore::kNone);
    EXPECT_EQ(path.Count(), 1u);
    const std::int32_t link = path.PushBack(c_);
    ASSERT_NE(link, CNodePathStore::kNone);
    EXPECT_EQ(store.Value(link), c_);
    // ListId() is signed because it can be kNoList, while the store's calls take an unsigned slot.
    // The cast is only right once the path is known to hold a slot, which Fill has seen to here.
    EXPECT_EQ(store.Tail(static_cast<std::uint32_t>(path.ListId())), link);
    EXPECT_EQ(path.Back(), c_);
}

TEST_F(NodePathTest, AppendCopiesAnotherPathWithinTheFreeLinks) {
    CNodePath source;
    Fill(&source, {a_, b_, c_});
    CNodePath target;
    // Append has two forms: the one for a node takes a slot when the path has none, the one for
    // another path copies only into a slot already held.
    target.Append(&source);
    EXPECT_TRUE(target.IsEmpty()) << "a path without a slot takes nothing";

    Fill(&target, {c_});
    // The cast picks the overload, since a bare nullptr would fit both the node and the path form.
    // A null path adds nothing, so the contents checked below come from the next call alone.
    target.Append(static_cast<const CNodePath*>(nullptr));
    target.Append(&source);
    EXPECT_EQ(Nodes(target), (std::vector<CNode*>{c_, a_, b_, c_}));
    EXPECT_EQ(Nodes(source), (std::vector<CNode*>{a_, b_, c_})) << "the other path is left as it was";
    // The copying has to stop at the node that was last when the call began, here after four
    // nodes, giving 4 + 4 = 8. A walk that ran on into the nodes it adds would not end before the
    // store was full.
    target.Append(&target);
    EXPECT_EQ(target.Count(), 8u) << "appended to itself, a path doubles once";

    // Two links left free for the appending path: the rest of the other path is left out.
    CNodePath hog;
    Fill(&hog, {a_});
    // The push itself is the loop's work: the path takes one link after another until the store
    // has none left and PushBack answers kNone.
    while (hog.PushBack(a_) != CNodePathStore::kNone) {
    }
    // Three links come free. Filling the next path uses one of them, which leaves two for the
    // append, so a and b of the source are copied and c is not.
    for (int i = 0; i < 3; ++i) hog.PopBack();
    CNodePath last;
    Fill(&last, {c_});
    last.Append(&source);
    EXPECT_EQ(Nodes(last), (std::vector<CNode*>{c_, a_, b_}));
    EXPECT_EQ(last.PushBack(c_), CNodePathStore::kNone) << "the store is full";
    EXPECT_EQ(CNodePath::Store().TotalCount(), CNodePath::Store().Capacity());
}

// The store's own operations on a small store of its own.
class PathStoreTest : public ::testing::Test {
protected:
    // The heap lives inside block_, so the store under test draws on a small memory of its own and
    // its blocks can be counted at the end.
    void SetUp() override { ASSERT_TRUE(heap_.InitHeap(block_.data(), block_.size(), 4, 4, 16)); }
    // The order matters: the store gives its tables back while the heap still works, the count
    // then proves that none is left over, and only after that is the heap detached from its block.
    void TearDown() override {
        store_.Release();
        EXPECT_EQ(heap_.GetUsedBlockCount(), 0);
        heap_.DetachHeap();
    }

    // Members are destroyed in reverse order, so the store goes before the heap it allocates from,
    // and the heap before the bytes it lies in.
    std::vector<std::uint8_t> block_ = std::vector<std::uint8_t>(1 << 14);
    vhgl::CMemoryAllocator heap_;
    CIndexedListPool<int> store_;
};

TEST_F(PathStoreTest, AppendLinkTakesFreeLinksToTheTail) {
    // Three links are shared by two slots, numbered 0 and 1, so slot 2 is the first one out of
    // range.
    ASSERT_TRUE(store_.SetUp(3, 2, &heap_));
    EXPECT_EQ(store_.AppendLink(2), CIndexedListPool<int>::kNone) << "slot out of range";
    const std::int32_t first = store_.AppendLink(0);
    ASSERT_NE(first, CIndexedListPool<int>::kNone);
    EXPECT_EQ(store_.Head(0), first);
    EXPECT_EQ(store_.Tail(0), first);
    // AppendLink hangs an empty link at the tail and leaves the value to the caller; until
    // SetValue it reads as 0.
    EXPECT_EQ(store_.Value(first), 0);
    store_.SetValue(first, 7);
    ASSERT_TRUE(store_.AddTail(0, 8));
    const std::int32_t third = store_.AppendLink(0);
    ASSERT_NE(third, CIndexedListPool<int>::kNone);
    // The list is now 7, 8 and the new link. The link before the third and the link after the
    // first must both be the middle one, which checks the chain in both directions.
    EXPECT_EQ(store_.Prev(third), store_.Next(first));
    EXPECT_EQ(store_.Count(0), 3u);
    EXPECT_EQ(store_.TotalCount(), 3u);
    // Slot 1 is empty but gets nothing, because the limit of three counts links over the whole
    // store and slot 0 holds them all.
    EXPECT_EQ(store_.AppendLink(1), CIndexedListPool<int>::kNone) << "no link free";
    EXPECT_EQ(store_.Count(1), 0u);
}

TEST_F(PathStoreTest, ClearAllEmptiesEverySlotAndKeepsTheSlots) {
    // Eight links and four slots: three slots are taken below, s1 stays without links, and one
    // slot is left to be asked for after the clear.
    ASSERT_TRUE(store_.SetUp(8, 4, &heap_));
    const std::int32_t s0 = store_.TakeListId();
    const std::int32_t s1 = store_.TakeListId();
    const std::int32_t s2 = store_.TakeListId();
    ASSERT_TRUE(store_.AddTail(static_cast<std::uint32_t>(s0), 1) && store_.AddTail(static_cast<std::uint32_t>(s0), 2));
    ASSERT_TRUE(store_.AddTail(static_cast<std::uint32_t>(s2), 3));
    // The link numbers are noted before the clear, since afterwards the slots no longer lead to
    // them.
    const std::vector<std::int32_t> links{store_.Head(static_cast<std::uint32_t>(s0)),
                                          store_.Tail(static_cast<std::uint32_t>(s0)),
                                          store_.Head(static_cast<std::uint32_t>(s2))};
    store_.ClearAll();
    EXPECT_EQ(store_.TotalCount(), 0u);
    for (std::int32_t s : {s0, s1, s2}) {
        EXPECT_EQ(store_.Count(static_cast<std::uint32_t>(s)), 0u);
        EXPECT_EQ(store_.Head(static_cast<std::uint32_t>(s)), CIndexedListPool<int>::kNone);
        EXPECT_EQ(store_.Tail(static_cast<std::uint32_t>(s)), CIndexedListPool<int>::kNone);
    }
    EXPECT_EQ(store_.TakeListId(), 3) << "the slots stay taken";
    // Each slot's links went whole to the front of the free chain, the later slot in front.
    std::vector<std::int32_t> taken;
    // With s1 empty, the free chain begins with the one link of s2, then the two of s0 in their
    // old order, then the five never used. Three appends therefore return links[2], links[0],
    // links[1].
    for (int i = 0; i < 3; ++i) taken.push_back(store_.AppendLink(static_cast<std::uint32_t>(s1)));
    EXPECT_EQ(taken, (std::vector<std::int32_t>{links[2], links[0], links[1]}));
    // Three links are taken and five remain, so these calls must succeed and the ninth must fail.
    // A link dropped from the chain by the clear would show up here.
    for (int i = 0; i < 5; ++i) EXPECT_NE(store_.AppendLink(static_cast<std::uint32_t>(s1)), CIndexedListPool<int>::kNone);
    EXPECT_EQ(store_.AppendLink(static_cast<std::uint32_t>(s1)), CIndexedListPool<int>::kNone) << "all eight links reached";
}

TEST_F(NodePathTest, NodeIndexesAndTheArmiesStandingOnANode) {
    CNodeManager& graph = GetNodeManager();
    // Elements 0 to 2 are the target nodes and 3 and 4 the road points p and q, so this is q, the
    // second road point. Its node index is 3 + 1 = 4.
    CNode* point = FindNodeByElementIndex(4);
    ASSERT_NE(point, nullptr);
    ASSERT_FALSE(point->IsTargetNode());
    EXPECT_EQ(NodeIndex(graph, c_), 2u);
    EXPECT_EQ(NodeIndex(graph, point), graph.GetTargetCount() + 1) << "road points count after the target nodes";
    // A null node also gives 0, which is the first target node's index too, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(NodeIndex(graph, nullptr), 0u);

    EXPECT_EQ(NodeLinksBegin(b_), NodeLinksEnd(b_)) << "nobody stands there";
    CGunzeiFunc* first = GetGunzeiFunc(3);
    CGunzeiFunc* second = GetGunzeiFunc(9);
    // The lists are filed under the node's index, not its pointer, so adding an army goes through
    // NodeIndex, while NodeLinksBegin and NodeLinksEnd take the node.
    auto& lists = graph.ArmiesPerElement();
    ASSERT_TRUE(lists.AddTail(NodeIndex(graph, b_), first) && lists.AddTail(NodeIndex(graph, b_), second));
    ASSERT_TRUE(lists.AddTail(NodeIndex(graph, point), second));
    std::vector<CGunzeiFunc*> seen;
    for (std::int32_t l = NodeLinksBegin(b_); l != NodeLinksEnd(b_); l = lists.Next(l)) seen.push_back(lists.Value(l));
    EXPECT_EQ(seen, (std::vector<CGunzeiFunc*>{first, second}));
    EXPECT_EQ(lists.Value(NodeLinksBegin(point)), second);

    ClearRoadGraph();
    // Begin and end both come back as kNone, so a loop from one to the other still runs zero times
    // when no graph is loaded.
    EXPECT_EQ(NodeLinksBegin(b_), CIndexedListPool<CGunzeiFunc*>::kNone) << "no graph, no lists";
    EXPECT_EQ(NodeLinksEnd(nullptr), CIndexedListPool<CGunzeiFunc*>::kNone);
}

// An allocator over a heap of its own that notes the size of every allocation and refuses the
// one numbered failAt (0 the first; -1 refuses none).
class CountingAllocator final : public vhgl::IMemoryAllocator {
public:
    explicit CountingAllocator(std::size_t bytes) : block_(bytes) {
        ready_ = heap_.InitHeap(block_.data(), block_.size(), 4, 4, 16);
    }
    ~CountingAllocator() override { heap_.DetachHeap(); }

    // A constructor cannot report that the heap failed to start, so the result is kept here for
    // the fixture to assert.
    bool ready_ = false;
    // The number is a position in sizes, so clearing sizes starts the numbering again at 0.
    int failAt = -1;
    std::vector<std::int32_t> sizes;

    std::int32_t GetLargestFreeSize() const override { return heap_.GetLargestFreeSize(); }
    std::int32_t GetTaggedSize(std::uint32_t category) const override { return heap_.GetTaggedSize(category); }
    std::int32_t GetUsedSize() const override { return heap_.GetUsedSize(); }
    std::int32_t GetHeapSize() const override { return heap_.GetHeapSize(); }
    // The size of the list before the call is this request's number. A refused request is noted
    // too, as a negative size, so the numbering moves on and later requests go through to the
    // heap. Only this call notes and refuses; the aligned and resizing calls pass straight
    // through.
    void* Alloc(std::int32_t size, vhgl::S_ALLOC_TAG tag) override {
        if (static_cast<int>(sizes.size()) == failAt) {
            sizes.push_back(-size);
            return nullptr;
        }
        sizes.push_back(size);
        return heap_.Alloc(size, tag);
    }
    void* AllocAligned(std::int32_t size, std::int32_t alignment, vhgl::S_ALLOC_TAG tag) override {
        return heap_.AllocAligned(size, alignment, tag);
    }
    void* Realloc(void* pointer, std::int32_t size, vhgl::S_ALLOC_TAG tag) override { return heap_.Realloc(pointer, size, tag); }
    void* ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment, vhgl::S_ALLOC_TAG tag) override {
        return heap_.ReallocAligned(pointer, size, alignment, tag);
    }
    void Free(void* pointer) override { heap_.Free(pointer); }
    std::int32_t GetUsedBlockCount() const override { return heap_.GetUsedBlockCount(); }
    std::int32_t GetPeakSize() const override { return heap_.GetPeakSize(); }
    void ResetPeakSize() override { heap_.ResetPeakSize(); }
    std::int32_t GetBlockSize(const void* pointer) const override { return heap_.GetBlockSize(pointer); }
    bool IsThreadSafe() const override { return false; }
    vhgl::S_ALLOC_TAG* GetBlockTag(const void* pointer) const override { return heap_.GetBlockTag(pointer); }

private:
    std::vector<std::uint8_t> block_;
    vhgl::CMemoryAllocator heap_;
};

class ArmyIndexBucketTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(heap_.ready_); }
    void TearDown() override {
        index_.Release();
        EXPECT_EQ(heap_.GetUsedBlockCount(), 0);
    }

    // Declared before the index so that it is destroyed after it; the index's tables lie in this
    // heap.
    CountingAllocator heap_{1 << 20};
    CGunzeiMapIndex index_;
};

TEST_F(ArmyIndexBucketTest, TablesAreMadeInOrderAndAFailureStopsThere) {
    ASSERT_TRUE(index_.Init(&heap_));
    // Each list set takes three tables (links, list heads, free ids); the word arrays one each,
    // a word more than they hold.
    const std::vector<std::int32_t> made = heap_.sizes;
    // Four list sets of three tables and three word arrays make 4 * 3 + 3 = 15 allocations.
    ASSERT_EQ(made.size(), 15u);
    EXPECT_EQ(made[3], static_cast<std::int32_t>(sizeof(CPlaceFunc*) * 2251)) << "the nearest places come second";
    EXPECT_EQ(made[13], 4 * 114);
    EXPECT_EQ(made[14], 4 * 114);
    // The first list set starts at allocation 0. Allocation 3 is the array of nearest places, so
    // the other sets start at 4, 7 and 10, and the two spare arrays end the row at 13 and 14. The
    // third table of a set holds one 4-byte id more than it has lists: 4 * 61 = 244 bytes for the
    // set of 60.
    const std::uint32_t lists[] = {2250, 2500, 2500, 60};
    const std::size_t firstTable[] = {0, 4, 7, 10};
    for (std::size_t t = 0; t < 4; ++t) {
        EXPECT_EQ(made[firstTable[t] + 2], static_cast<std::int32_t>(4 * (lists[t] + 1))) << "list set " << t;
    }
    EXPECT_EQ(index_.LinkLists().Capacity(), 1000u);
    EXPECT_EQ(index_.HaltLists().Capacity(), 500u);
    EXPECT_EQ(index_.NearLists().Capacity(), 1000u);
    EXPECT_EQ(index_.CityLists().Capacity(), 700u);
    // Taken by reference, so the checks after Release() read the index's own array and see its
    // fields reset.
    const SWordArray<CPlaceFunc*>& places = index_.NearestPlaceArray();
    EXPECT_EQ(places.count, 2250u);
    EXPECT_EQ(places.capacity, 2250u);
    EXPECT_EQ(places.allocator, &heap_);
    for (unsigned w = 0; w < 2; ++w) {
        EXPECT_EQ(index_.SpareWords(w).count, 113u);
        EXPECT_EQ(index_.SpareWords(w).capacity, 113u);
    }
    index_.Release();
    EXPECT_EQ(places.words, nullptr);
    EXPECT_EQ(places.count, 0u);
    EXPECT_EQ(places.allocator, nullptr);
    EXPECT_TRUE(index_.NearestPlaceOfRoutes().empty());

    // Refusing each allocation in turn: set-up fails, asks for nothing after the refused one and
    // leaves nothing behind once released.
    for (int k = 0; k < static_cast<int>(made.size()); ++k) {
        SCOPED_TRACE(k);
        heap_.sizes.clear();
        heap_.failAt = k;
        EXPECT_FALSE(index_.Init(&heap_));
        const std::size_t asked = heap_.sizes.size();
        // A list set asks for its three tables before it looks at them.
        EXPECT_LE(asked, static_cast<std::size_t>(k) + 3);
        EXPECT_GE(asked, static_cast<std::size_t>(k) + 1);
        index_.Release();
        EXPECT_EQ(heap_.GetUsedBlockCount(), 0);
    }
    heap_.failAt = -1;
}

TEST_F(ArmyIndexBucketTest, LinkBucketsBeforeAndAfterSetUp) {
    // Any value other than kNone will do: it shows that the call wrote its answer and did not just
    // leave the variable alone.
    std::int32_t head = 5;
    for (std::uint32_t link : {0u, 2249u, 2250u}) {
        head = 5;
        index_.GetLinkBucket(&head, link);
        EXPECT_EQ(head, ArmyListSet::kNone) << "before set-up, link " << link;
    }
    index_.RemoveFromLink(GetGunzeiFunc(1), 0);  // nothing to take from
    ASSERT_TRUE(index_.Init(&heap_));
    CGunzeiFunc* army = GetGunzeiFunc(4);
    // 2249 is the last of the 2250 link buckets, so this and the lookup of 2250 below check both
    // sides of the limit.
    ASSERT_TRUE(index_.LinkLists().AddTail(2249, army));
    index_.GetLinkBucket(&head, 2249);
    ASSERT_NE(head, ArmyListSet::kNone);
    EXPECT_EQ(index_.LinkLists().Value(head), army);
    index_.GetLinkBucket(&head, 2250);
    EXPECT_EQ(head, ArmyListSet::kNone) << "one past the last link";
    // A null result pointer is accepted, even for a bucket that holds an army.
    index_.GetLinkBucket(nullptr, 2249);
}

TEST_F(ArmyIndexBucketTest, RemovingFromLinkAndNodeBuckets) {
    ASSERT_TRUE(index_.Init(&heap_));
    CGunzeiFunc* a = GetGunzeiFunc(10);
    CGunzeiFunc* b = GetGunzeiFunc(11);
    CGunzeiFunc* absent = GetGunzeiFunc(12);
    // The table runs both removals through the same steps. The list sets are held by reference, so
    // the rows work on the index itself, and the method is called through its member pointer.
    struct Case {
        const char* name;
        ArmyListSet& lists;
        std::uint32_t bucket;
        std::uint32_t outOfRange;
        void (CGunzeiMapIndex::*remove)(CGunzeiFunc*, std::uint32_t);
    };
    const Case cases[] = {
        {"link", index_.LinkLists(), 17, 2250, &CGunzeiMapIndex::RemoveFromLink},
        {"node", index_.HaltLists(), 2499, 2500, &CGunzeiMapIndex::RemoveFromNode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto contents = [&] {
            std::vector<CGunzeiFunc*> out;
            c.lists.ForEach(c.bucket, [&](CGunzeiFunc* g) { out.push_back(g); });
            return out;
        };
        // The army a is filed on both sides of b. The three removals that follow match nothing: an
        // army not filed, a bucket out of range, and a neighbouring bucket. That neighbour is 18
        // for link bucket 17; node bucket 2499 is the last, so there it wraps to 0.
        ASSERT_TRUE(c.lists.AddTail(c.bucket, a) && c.lists.AddTail(c.bucket, b) && c.lists.AddTail(c.bucket, a));
        (index_.*c.remove)(absent, c.bucket);
        (index_.*c.remove)(a, c.outOfRange);
        (index_.*c.remove)(a, c.bucket + 1 < c.outOfRange ? c.bucket + 1 : 0);
        EXPECT_EQ(contents(), (std::vector<CGunzeiFunc*>{a, b, a})) << "nothing matched: nothing changes";
        EXPECT_EQ(c.lists.TotalCount(), 3u);
        (index_.*c.remove)(a, c.bucket);
        // The first match from the head is taken and the search ends there, turning a, b, a into
        // b, a. A second call is needed for the other entry.
        EXPECT_EQ(contents(), (std::vector<CGunzeiFunc*>{b, a})) << "filed twice, the army loses its first entry only";
        (index_.*c.remove)(a, c.bucket);
        (index_.*c.remove)(b, c.bucket);
        EXPECT_TRUE(contents().empty());
        EXPECT_EQ(c.lists.TotalCount(), 0u);
    }
}

TEST(TargetRefListTest, RemoveTargetRefsTakesEveryEqualReference) {
    const STargetRef place5(TargetKind::Place, 5);
    const STargetRef place6(TargetKind::Place, 6);
    const STargetRef army5(TargetKind::Army, 5);
    const STargetRef none;
    struct Case {
        const char* name;
        std::list<STargetRef> list;
        STargetRef ref;
        std::list<STargetRef> left;
    };
    // Two references are equal only if kind and index both match: removing place 5 leaves army 5
    // standing. A default-made reference equals another such one, so it can be removed like the
    // rest.
    const Case cases[] = {
        {"same index, other kind stays", {place5, army5, place5, place6}, place5, {army5, place6}},
        {"nothing equal", {place5, army5}, place6, {place5, army5}},
        {"none references", {none, place5, none}, none, {place5}},
        {"empty list", {}, army5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetRefList list = c.list;
        RemoveTargetRefs(list, c.ref);
        EXPECT_EQ(list, c.left);
    }
    // The reference may be an entry of the list itself, freed on the way.
    TargetRefList list{army5, place5, army5};
    // The reference passed in is the list's first entry, which is itself a match. Its value must
    // outlast that entry's removal, or the last army5 would be compared with freed memory and
    // could stay.
    RemoveTargetRefs(list, list.front());
    EXPECT_EQ(list, (TargetRefList{place5}));
}

TEST(TargetQuadTreeTest, ATreeBeforeSetUpHoldsAndFindsNothing) {
    CGeneralLinerQuadTree<int> tree;
    EXPECT_FALSE(tree.Tree().IsSetUp());
    EXPECT_EQ(tree.Tree().EntryCount(), 0u);
    int object = 1;
    // Without cells to file it in, the tree refuses the object, and the queries below must come
    // back empty by count and by first entry alike.
    EXPECT_FALSE(tree.Insert(&object, 0));
    EXPECT_EQ(tree.Query(0.0f, 0.0f, 1000.0f, 1000.0f).Count(), 0u);
    EXPECT_EQ(tree.Query(0.0f, 0.0f, 1000.0f, 1000.0f).First(), nullptr);
}

}  // namespace route_paths_test
