// The display-list manager: the hand-over of its three buffers between the writer and the reader
// (the first frame, a held buffer skipped, a second read, a refused write), the list table, the
// copies of a coordinator's runs into a buffer's scratch (moved onto the copied nodes, a section
// without room stored empty, empty runs), the view state stored per buffer and the pass lights
// handed to the view set's light contexts.
#include "render/display_list_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/game_heap.h"
#include "engine/scene/model_data.h"
#include "engine/scene/scene.h"
#include "engine/shader/shadow_mapper.h"
#include "engine/system/system.h"
#include "render/scene_coordinator.h"
#include "render/stage_render_set.h"
#include "render/view_set.h"

namespace zorel::test {
namespace {

using CStagePrimset = vhgl::S_SG_PRIMSET<CStageModelObject, vhgl::S_SG_PRIMSET_DRAW_STATE>;

// The library's system object and a game heap with room for the manager, its lists and its
// scratch; the manager built and set up as start-up leaves it.
class DisplayListMgrTest : public ::testing::Test {
protected:
    // Both sizes are whole multiples of the alignment they are requested with (64 and 4096), as
    // aligned_alloc asks.
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = std::size_t{64} << 20;

    // The order matters: the library's system comes first, then the game heap, then the manager
    // that draws on it. An ASSERT that fails here leaves the later members null.
    void SetUp() override {
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        // Measured after the heap is set up but before the manager exists, so TearDown can compare
        // against a heap with nothing of the manager's in it.
        startFree_ = GetGameHeap().FreeBytes();
        ASSERT_TRUE(CreateDisplayListMgr());
        ASSERT_TRUE(GetDisplayListMgr()->Init());
    }

    // Tears down in reverse: whatever holds game-heap memory goes before the free bytes are
    // compared, the heap lets go of its region before the region is freed, and the system is
    // released before the block it lives in.
    void TearDown() override {
        ReleaseDisplayListMgr();
        // This fixture's own SetUp asks for neither a stage render set nor a view set, so this
        // call and the next must also cope with there being nothing to release.
        DestroyStageRenderSet();
        GetViewSet().Release();
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the manager kept game-heap memory";
        GetGameHeap().Detach();
        std::free(region_);
        system_->Release();
        std::free(block_);
    }

    static CDisplayListMgr& lists() { return *GetDisplayListMgr(); }

    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    std::size_t startFree_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The hand-over

TEST_F(DisplayListMgrTest, TheBuffersAreHandedFromTheWriterToTheReader) {
    enum class EOp { Write, EndWrite, Read, EndRead };
    struct Step {
        EOp op;
        bool result;           // of BeginWrite and BeginRead
        std::uint32_t buffer;  // the buffer written or read afterwards
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the fourth case the reader keeps buffer 0 while 0, 1 and 2 are written. The next in turn
    // would be 0 again, which is held, so the writer steps on to 1.
    const Case cases[] = {
        {"the first frame writes buffer 0 and reads it",
         {{EOp::Write, true, 0}, {EOp::EndWrite, true, 0}, {EOp::Read, true, 0}, {EOp::EndRead, true, 0}}},
        {"frame after frame the write runs 0, 1, 2, 0 and each read takes the buffer just written",
         {{EOp::Write, true, 0}, {EOp::EndWrite, true, 0}, {EOp::Read, true, 0}, {EOp::EndRead, true, 0},
          {EOp::Write, true, 1}, {EOp::EndWrite, true, 1}, {EOp::Read, true, 1}, {EOp::EndRead, true, 1},
          {EOp::Write, true, 2}, {EOp::EndWrite, true, 2}, {EOp::Read, true, 2}, {EOp::EndRead, true, 2},
          {EOp::Write, true, 0}}},
        {"a second read without a finished write in between is refused",
         {{EOp::Write, true, 0}, {EOp::EndWrite, true, 0}, {EOp::Read, true, 0}, {EOp::EndRead, true, 0},
          {EOp::Read, false, 0}}},
        {"while a read holds buffer 0 the writer takes the third buffer in place of it",
         {{EOp::Write, true, 0}, {EOp::EndWrite, true, 0}, {EOp::Read, true, 0},
          {EOp::Write, true, 1}, {EOp::EndWrite, true, 1},
          {EOp::Write, true, 2}, {EOp::EndWrite, true, 2},
          {EOp::Write, true, 1}, {EOp::EndWrite, true, 1}}},
        {"a read takes the newest finished buffer",
         {{EOp::Write, true, 0}, {EOp::EndWrite, true, 0}, {EOp::Write, true, 1}, {EOp::EndWrite, true, 1},
          {EOp::Read, true, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Init puts the indexes and busy flags back to their start, so a case that ends with a
        // buffer still held does not affect the next one, and the first write of a case takes
        // buffer 0.
        ASSERT_TRUE(lists().Init());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.steps[i];
            switch (step.op) {
                case EOp::Write: {
                    // What the frame's update fills before the write is the buffer the write takes.
                    const std::uint32_t update = lists().UpdateBuffer();
                    EXPECT_EQ(lists().BeginWrite(), step.result);
                    EXPECT_EQ(lists().WriteBuffer(), step.buffer);
                    if (step.result) {
                        EXPECT_EQ(update, step.buffer) << "the buffer the update was given";
                        EXPECT_EQ(lists().UpdateBuffer(), step.buffer) << "while it is written";
                    }
                    break;
                }
                case EOp::EndWrite:
                    lists().EndWrite();
                    // For a finished write the step's buffer is the one published as newest, which
                    // is what the next BeginRead picks up.
                    EXPECT_EQ(lists().latestIndex, step.buffer);
                    break;
                case EOp::Read:
                    EXPECT_EQ(lists().BeginRead(), step.result);
                    // Checked after a refused read as well: the read index then stays on the
                    // buffer read last, as in the third case, where it is still 0.
                    EXPECT_EQ(lists().ReadBuffer(), step.buffer);
                    break;
                case EOp::EndRead:
                    lists().EndRead();
                    break;
            }
        }
    }
}

// A buffer still held elsewhere refuses the write: the indexes stay, so the buffer the writer
// last had is the one being read. Nothing is submitted into it, and the write's end neither
// frees it under the reader nor publishes it again.
TEST_F(DisplayListMgrTest, ARefusedWriteLeavesTheBufferBeingReadAsItIs) {
    CDisplayListMgr& m = lists();
    ASSERT_TRUE(m.BeginWrite());
    // The count is a marker. Taking a buffer for writing empties its lists, so finding 5 here at
    // the end proves that the refused write did not clear them.
    m.List(0, kStageModelList)->solidCount[0] = 5;
    m.EndWrite();
    ASSERT_TRUE(m.BeginRead());
    ASSERT_EQ(m.ReadBuffer(), 0u);
    // No flag is set here for buffer 2, yet the write is refused. A free buffer elsewhere is not
    // enough when the next one in turn is held by something other than the reader.
    m.busy[1] = 1;  // the next buffer still held

    EXPECT_FALSE(m.BeginWrite());
    EXPECT_EQ(m.WriteBuffer(), 0u) << "the indexes as they were";
    EXPECT_FALSE(m.IsWriting());
    // This accessor gives null unless a write is open, so code that submits primitives has to
    // check its result.
    EXPECT_EQ(WritingDisplayListMgr(), nullptr) << "the writers find no buffer to submit into";
    // Callers may end a write without looking at what BeginWrite returned. With no write open this
    // must do nothing, since the write index still names buffer 0, whose busy flag now belongs to
    // the reader.
    m.EndWrite();
    EXPECT_EQ(m.busy[0], 1) << "the reader keeps its buffer";
    EXPECT_EQ(m.latestIndex, 0u);
    EXPECT_EQ(m.List(0, kStageModelList)->solidCount[0], 5u) << "the buffer being read untouched";
    EXPECT_EQ(ReadingDisplayListMgr(), &m);
    m.EndRead();
    EXPECT_EQ(ReadingDisplayListMgr(), nullptr);
}

TEST_F(DisplayListMgrTest, TakingABufferForWritingEmptiesItsListsAndScratch) {
    CDisplayListMgr& m = lists();
    // The first write after Init takes buffer 0, so the values planted at index 0 must be cleared,
    // while the blended count at index 1 belongs to buffer 1 and has to survive.
    m.List(1, 19)->solidCount[0] = 3;
    m.List(0, 2)->blendedCount[1] = 4;
    m.workScratch[0].used = 100;
    // The manager's address is just a non-null marker, not a real snapshot. The head of the list
    // can be cleared but must not be followed.
    m.skinSnapshots[0] = reinterpret_cast<SSkinningSnapshot*>(&m);
    ASSERT_TRUE(m.BeginWrite());
    EXPECT_EQ(m.List(1, 19)->solidCount[0], 0u);
    EXPECT_EQ(m.List(0, 2)->blendedCount[1], 4u) << "another buffer's";
    EXPECT_EQ(m.workScratch[0].used, 0u);
    EXPECT_EQ(m.skinSnapshots[0], nullptr);
}

// ---------------------------------------------------------------------------------------------
// The lists

TEST_F(DisplayListMgrTest, TheListTableHasTwentyTypesAndNoMore) {
    CDisplayListMgr& m = lists();
    for (std::uint32_t v = 0; v < kDisplayListViews; ++v) {
        for (std::uint32_t i = 0; i < kDisplayListsPerView; ++i) EXPECT_NE(m.List(v, i), nullptr) << v << " " << i;
    }
    // Valid types run from 0 to 19. The all-ones value would turn into -1 in a signed comparison
    // and slip under the upper bound.
    EXPECT_EQ(m.CreateList(20), nullptr);
    EXPECT_EQ(m.CreateList(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(m.List(0, 20), nullptr);
    // There are two views, 0 and 1, so view 2 is the first one out of range.
    EXPECT_EQ(m.List(2, 0), nullptr);
}

TEST_F(DisplayListMgrTest, TheShadowMappersAndTheChannelAreMadeWithTheLists) {
    CDisplayListMgr& m = lists();
    EXPECT_NE(m.shadowChannel, nullptr);
    for (std::uint32_t b = 0; b < kDisplayListBuffers; ++b) {
        SCOPED_TRACE(b);
        ASSERT_NE(m.shadowMappers[b], nullptr);
        EXPECT_NE(m.shadowResults[b], nullptr);
        // The bias is read back through the mapper's parameter table, so this checks the value the
        // shader parameter holds in the mapper of each buffer.
        const float* bias = m.shadowMappers[b]->shadowParams->parameters[vhgl::kShadowBiasIndex].value;
        EXPECT_FLOAT_EQ(bias[0], 0.5f);
        EXPECT_FLOAT_EQ(bias[1], 0.0015f);
        EXPECT_FLOAT_EQ(bias[3], 100.0f / 255.0f);
    }
    // Released in the middle of the test: TearDown releases the manager again, so a second release
    // has to be harmless.
    m.Release();
    EXPECT_EQ(m.shadowChannel, nullptr);
    EXPECT_EQ(m.List(0, 0), nullptr);
    // Starting from 2, the next index in turn wraps round to 0, which is why the first write takes
    // buffer 0.
    EXPECT_EQ(m.writeIndex, 2u);
}

// A coordinator of stage models over a command area of its own.
class CListTestCoordinator : public vhgl::CSceneCoordinatorTemplate<CStagePrimset> {
public:
    // The inherited command pointer refers to this object's own area, and the area to its own
    // words, so a copied or moved coordinator would still point into the old one. The capacity
    // counts 32-bit words, not bytes.
    CListTestCoordinator() {
        area_.begin = words_.data();
        area_.write = words_.data();
        area_.capacity = static_cast<std::uint32_t>(words_.size());
        commands_ = &area_;
    }
    // The area rewound, the buckets emptied.
    void Restart() {
        // Nodes recorded earlier are not erased, just open to being overwritten. Pointers to them
        // must be treated as dead from here on.
        area_.write = words_.data();
        area_.used = 0;
        vhgl::CoordinatorSort::Reset(*this);
    }
    // Fills the whole command area with a pattern that makes no valid node, so an entry still
    // pointing into it shows up as a wrong primitive instead of passing on leftover data.
    void Scribble() { std::memset(words_.data(), 0xA5, words_.size() * 4); }

private:
    vhgl::S_SG_COMMAND_AREA area_;
    alignas(16) std::array<std::uint32_t, 1024> words_{};
};

class DisplayListCopyTest : public DisplayListMgrTest {
protected:
    void SetUp() override {
        DisplayListMgrTest::SetUp();
        // The coordinator's buffers come from the library's current allocator, so the base SetUp
        // has to have created the system first.
        ASSERT_TRUE(coordinator_.Setup(system_->GetCurrentAllocator(), 16, 64, 4));
        coordinator_.Restart();
    }
    void TearDown() override {
        // The buffers go back before the base TearDown releases the system whose allocator
        // supplied them.
        coordinator_.ReleaseBuffers();
        DisplayListMgrTest::TearDown();
    }

    // Two opaque and two translucent stage models, sorted.
    void Fill() {
        // The keys are chosen out of order so that sorting shows. Opaque models come out by rising
        // key, 1 before 3, so model 1 then model 0; translucent ones by falling key, 5 before 2,
        // so model 3 then model 2.
        ASSERT_TRUE(coordinator_.AddPrimitive(&models_[0], 3, vhgl::kDrawNodeOpaque, nullptr));
        ASSERT_TRUE(coordinator_.AddPrimitive(&models_[1], 1, vhgl::kDrawNodeOpaque, nullptr));
        ASSERT_TRUE(coordinator_.AddPrimitive(&models_[2], 2, vhgl::kDrawNodeTranslucent, nullptr));
        ASSERT_TRUE(coordinator_.AddPrimitive(&models_[3], 5, vhgl::kDrawNodeTranslucent, nullptr));
        vhgl::CoordinatorSort::Sort(coordinator_);
    }

    CListTestCoordinator coordinator_;
    std::array<CStageModelObject, 4> models_;
    CDisplayListMgr::SDisplayList<CStagePrimset> list_;
};

TEST_F(DisplayListCopyTest, TheRunsAreCopiedOntoCopiedNodesThatOutliveTheCoordinatorsFrame) {
    Fill();
    // The buffer is aligned to 16 bytes because the scratch hands out 16-byte steps from its
    // start.
    alignas(16) static std::uint8_t bytes[4096];
    SScratchBlock scratch{bytes, 0, sizeof bytes};
    // The index is reduced by the number of buffers: 4 modulo 3 is 1, so a running count can be
    // passed without wrapping it first.
    CopyCoordinatorToList(4, coordinator_, scratch, list_);  // buffer 1
    ASSERT_EQ(list_.solidCount[1], 2u);
    ASSERT_EQ(list_.blendedCount[1], 2u);
    EXPECT_TRUE(list_.HasEntries(1));
    EXPECT_FALSE(list_.HasEntries(0));
    ASSERT_NE(list_.drawStates[1], nullptr);

    // The coordinator's next frame writes over its own nodes.
    coordinator_.Restart();
    coordinator_.Scribble();
    const CStageModelObject* solid[] = {&models_[1], &models_[0]};
    const CStageModelObject* blended[] = {&models_[3], &models_[2]};
    for (int i = 0; i < 2; ++i) {
        const vhgl::S_SG_DRAW_NODE* s = list_.solidEntries[1][i].node;
        const vhgl::S_SG_DRAW_NODE* t = list_.blendedEntries[1][i].node;
        const auto* at = reinterpret_cast<const std::uint8_t*>(s);
        // The sorted entries point at nodes in the coordinator's area. The copy has to redirect
        // them to the nodes it placed in the scratch, otherwise they would now read the scribbled
        // pattern.
        EXPECT_TRUE(at >= bytes && at < bytes + scratch.used) << "a copied node";
        // The nodes are copied but the models are not: the primitive pointer still refers to the
        // live object, which has to outlast the list.
        EXPECT_EQ(s->primitive, solid[i]) << "solid " << i;
        EXPECT_EQ(t->primitive, blended[i]) << "blended " << i;
        EXPECT_EQ(t->mode, vhgl::kDrawNodeTranslucent);
        EXPECT_NE(s->draw, nullptr);
    }
}

// The nodes are copied first, then the solid run, then the blended run: a scratch that runs out
// part way keeps what it had room for and stores the rest as an empty section.
TEST_F(DisplayListCopyTest, AScratchWithoutRoomStoresAnEmptySection) {
    Fill();
    // How much the nodes and each run take, from a copy with room enough.
    alignas(16) static std::uint8_t bytes[4096];
    SScratchBlock probe{bytes, 0, sizeof bytes};
    CopyCoordinatorToList(0, coordinator_, probe, list_);
    // The runs lie one after another, so the start of the solid run marks the end of the nodes,
    // and the start of the blended run the end of the solid one. Both offsets include the padding
    // up to the next 16 bytes.
    const auto nodesEnd = static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(list_.solidEntries[0]) - bytes);
    const auto solidEnd = static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(list_.blendedEntries[0]) - bytes);
    ASSERT_GT(solidEnd, nodesEnd);

    struct Case {
        const char* what;
        std::uint32_t capacity;
        bool nodes;
        std::uint32_t solid;
        std::uint32_t blended;
    };
    // The padding before the solid run is at most 15 bytes, so taking 16 off nodesEnd is sure to
    // cut into the nodes themselves. At exactly nodesEnd the nodes fit and the solid run finds
    // nothing left.
    const Case cases[] = {
        {"a block the heap could not give", 0, false, 0, 0},
        {"no room for the nodes", nodesEnd - 16, false, 0, 0},
        {"the nodes only", nodesEnd, true, 0, 0},
        {"the nodes and the solid run", solidEnd, true, 2, 0},
        {"room for all", probe.used, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SScratchBlock scratch{c.capacity != 0 ? bytes : nullptr, 0, c.capacity};
        // A stale count is planted, and the list is shared by the cases, so a copy that returned
        // early without storing its zeros would be caught.
        list_.solidCount[2] = 9;
        CopyCoordinatorToList(2, coordinator_, scratch, list_);
        EXPECT_EQ(list_.drawStates[2] != nullptr, c.nodes);
        EXPECT_EQ(list_.solidCount[2], c.solid);
        // Pointer and count have to agree: an empty section has a null pointer as well as a count
        // of zero, so a reader may test either.
        EXPECT_EQ(list_.solidEntries[2] != nullptr, c.solid != 0);
        EXPECT_EQ(list_.blendedCount[2], c.blended);
        EXPECT_EQ(list_.blendedEntries[2] != nullptr, c.blended != 0);
        EXPECT_LE(scratch.used, c.capacity);
    }
}

TEST_F(DisplayListCopyTest, ACoordinatorWithBothRunsEmptyLeavesNullsAndZeros) {
    // Nothing was added since Restart, so the sort yields two empty runs for the copy to work
    // from.
    vhgl::CoordinatorSort::Sort(coordinator_);
    alignas(16) static std::uint8_t bytes[256];
    SScratchBlock scratch{bytes, 0, sizeof bytes};
    // These stand for an earlier frame's leftovers. The copy has to overwrite them even though it
    // has nothing to store.
    list_.solidEntries[0] = reinterpret_cast<vhgl::S_SG_DRAW_ITEM*>(bytes);
    list_.solidCount[0] = 3;
    list_.drawStates[0] = reinterpret_cast<vhgl::S_SG_DRAW_NODE*>(bytes);
    CopyCoordinatorToList(0, coordinator_, scratch, list_);
    EXPECT_EQ(list_.solidEntries[0], nullptr);
    EXPECT_EQ(list_.blendedEntries[0], nullptr);
    EXPECT_EQ(list_.drawStates[0], nullptr);
    EXPECT_EQ(list_.solidCount[0], 0u);
    EXPECT_EQ(list_.blendedCount[0], 0u);
    EXPECT_EQ(scratch.used, 0u) << "no nodes copied";
}

// Only a model whose drawn mesh group is skinned and that holds a palette for it gets a snapshot:
// a copy of its rows (three a palette entry) taken when the buffer is written.
TEST_F(DisplayListCopyTest, SkinnedModelsWithAPaletteGetASnapshotOfItsRows) {
    // Each group draws one item, so that every model has a primitive in the runs.
    vhgl::S_MATERIAL_BINDING item{};
    vhgl::S_MESH_GROUP skinned{};
    // Two palette entries of three rows make the six rows of the array below and the rowCount
    // expected further down.
    skinned.paletteSize = 2;
    skinned.bindingCountA = 1;
    skinned.bindings = &item;
    vhgl::S_MESH_GROUP rigid{};
    rigid.bindingCountA = 1;
    rigid.bindings = &item;
    vhgl::S_MESH_GROUP groups[2] = {skinned, rigid};
    // The table holds two groups, so entry 0 is the skinned one, entry 1 the rigid one, and entry
    // 2 lies past the end and must give no snapshot instead of reading beyond the array.
    const vhgl::S_MESH_GROUP_TABLE table{2, {2, 0}, {0, 2}, groups};
    vhgl::CModelData data;
    data.meshGroups = &table;
    std::array<std::array<float, 4>, 6> rows{};
    // A row begins with its own number, so a row copied to the wrong place can be told from its
    // first value.
    for (std::size_t r = 0; r < rows.size(); ++r) rows[r] = {static_cast<float>(r), 1.0f, 2.0f, 3.0f};

    struct Case {
        const char* what;
        bool model;
        bool palette;
        std::int32_t entry;
        bool snapshot;
    };
    const Case cases[] = {
        {"skinned, with a palette", true, true, 0, true},
        {"skinned, without a palette", true, false, 0, false},
        {"a rigid part", true, true, 1, false},
        {"a part the model has not", true, true, 2, false},
        {"no model data", false, true, 0, false},
    };
    // Four models a round.
    for (std::size_t i = 0; i < std::size(cases); i += models_.size()) {
        coordinator_.Restart();
        for (std::size_t k = i; k < std::min(std::size(cases), i + models_.size()); ++k) {
            const Case& c = cases[k];
            CStageModelObject& model = models_[k % models_.size()];
            model.attach.first.modelData = c.model ? &data : nullptr;
            model.paletteTarget = c.palette ? rows.data() : nullptr;
            model.entryIndex = c.entry;
            ASSERT_TRUE(coordinator_.AddPrimitive(&model, 1, vhgl::kDrawNodeOpaque, nullptr));
        }
        vhgl::CoordinatorSort::Sort(coordinator_);
        alignas(16) static std::uint8_t bytes[4096];
        SScratchBlock scratch{bytes, 0, sizeof bytes};
        // The head has to start as null: the copy links its snapshots onto it, and the search
        // below walks until it meets null.
        SSkinningSnapshot* snapshots = nullptr;
        CopyCoordinatorWithSkinning(0, coordinator_, scratch, list_, snapshots);
        for (std::size_t k = i; k < std::min(std::size(cases), i + models_.size()); ++k) {
            const Case& c = cases[k];
            SCOPED_TRACE(c.what);
            const SSkinningSnapshot* found = nullptr;
            for (const SSkinningSnapshot* s = snapshots; s != nullptr; s = s->next) {
                // Found by model and not by position, so the order in which the snapshots are
                // linked is left open.
                if (s->model == &models_[k % models_.size()]) found = s;
            }
            ASSERT_EQ(found != nullptr, c.snapshot);
            if (found == nullptr) continue;
            EXPECT_EQ(found->part, &groups[0]);
            ASSERT_EQ(found->rowCount, 6u);
            // The model's palette pointer refers to these same rows. The snapshot must keep the
            // old 5 while the live row becomes 50. The first case alone gets this far, so the
            // change upsets no later one.
            rows[5][0] = 50.0f;  // the model's palette changes after the copy
            EXPECT_FLOAT_EQ(found->rows[5][0], 5.0f);
            EXPECT_FLOAT_EQ(found->rows[2][3], 3.0f);
        }
    }
    for (CStageModelObject& model : models_) {
        // The models belong to the fixture and outlive this function, while the model data and
        // rows are locals. The pointers are dropped before they dangle.
        model.attach.first.modelData = nullptr;
        model.paletteTarget = nullptr;
    }
}

TEST(DisplayListScratchTest, EachAllocationStartsOnSixteenBytesAndStopsAtTheCapacity) {
    alignas(16) static std::uint8_t bytes[64];
    SScratchBlock block{bytes, 0, sizeof bytes};
    EXPECT_EQ(ScratchAlloc(block, 5), bytes);
    // The first request ended at 5, which is rounded up to 16, and 16 more bytes bring the end to
    // 32. A request for 33 would then end at 65, one past the 64 there are.
    EXPECT_EQ(ScratchAlloc(block, 16), bytes + 16) << "the end rounded up first";
    EXPECT_EQ(ScratchAlloc(block, 33), nullptr) << "past the capacity";
    EXPECT_EQ(block.used, 32u) << "nothing taken by the refusal";
    EXPECT_EQ(ScratchAlloc(block, 32), bytes + 32);
    // Zero bytes from a full block give the end address and not null, so a null result means a
    // lack of room, not an empty request.
    EXPECT_EQ(ScratchAlloc(block, 0), bytes + 64);
    EXPECT_EQ(ScratchAlloc(block, 1), nullptr);
    SScratchBlock none{};
    EXPECT_EQ(ScratchAlloc(none, 1), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The view state and the pass lights

class DisplayListViewStateTest : public DisplayListMgrTest {
protected:
    void SetUp() override {
        DisplayListMgrTest::SetUp();
        ASSERT_TRUE(InitViewSet());
        ASSERT_TRUE(CreateStageRenderSet());
        set_ = GetStageRenderSet();
        set_->Init();
    }
    // The cases move view 1 and set its flags: every view goes back to a new one.
    void TearDown() override {
        // The view set is global, so a changed eye or flag word would carry over into later tests.
        // It is restored here, before the base TearDown releases the set.
        for (CView& view : GetViewSet().views) view = CView{};
        GetViewSet().SetupViews();
        DisplayListMgrTest::TearDown();
    }

    static SPointLightRecord Light(float r, float g, float b) {
        SPointLightRecord light = DefaultPointLight();
        light.color[0] = r;
        light.color[1] = g;
        light.color[2] = b;
        // The first three parameters differ, so a mix-up would show. The fourth is left alone when
        // the figures' pass scales its lights, and stays at 1.
        light.params[0] = 0.4f;
        light.params[1] = 0.8f;
        light.params[2] = 1.2f;
        light.params[3] = 1.0f;
        return light;
    }

    StageRenderSet* set_ = nullptr;
};

TEST_F(DisplayListViewStateTest, TheViewStateOfTheStageRenderSetIsStoredIntoTheBuffer) {
    CView& view = GetViewSet().views[1];
    view.SetEye({100.0f, 200.0f, 300.0f, 1.0f});
    view.flags = 0x55;
    set_->fog[1][2].color[0] = 0.75f;
    set_->ambient[8] = {0.1f, 0.2f, 0.3f, 1.0f};
    set_->passLights.lights[0][4].color[1] = 0.6f;
    set_->passLights.counts[0][4] = 1;
    set_->pointLights.gathered[0][0] = Light(0.5f, 0.25f, 0.125f);
    set_->pointLights.gatheredCount[0] = 1;

    CDisplayListMgr& m = lists();
    // As with the list copies, the index is reduced by the buffer count: 4 lands in buffer 1,
    // hence the leading 1 in the manager's arrays below.
    m.StoreViewState(4);  // buffer 1
    const vhgl::CCamera& camera = m.cameras[1][1];
    EXPECT_FLOAT_EQ(camera.eye.x, 100.0f);
    EXPECT_FLOAT_EQ(camera.eye.z, 300.0f);
    EXPECT_EQ(camera.flags, 0x55u) << "the flag word too";
    // SetEye changes the view, so the stored camera must have its matrices rebuilt by the time it
    // is kept; a reader then finds them ready to use.
    EXPECT_FALSE(camera.IsViewDirty()) << "its matrices rebuilt";
    // The buffer keeps the fogs of both views in one row, three to a view: view 1, fog 2 becomes 1
    // * 3 + 2 = 5.
    EXPECT_FLOAT_EQ(m.fog[1][5].color[0], 0.75f) << "view 1's third fog";
    EXPECT_EQ(m.ambient[1][8], set_->ambient[8]);
    EXPECT_FLOAT_EQ(m.passLights[1].lights[0][4].color[1], 0.6f);
    EXPECT_EQ(m.passLights[1].counts[0][4], 1);
    EXPECT_EQ(m.pointLights[1].gatheredCount[0], 1);
    EXPECT_FLOAT_EQ(m.pointLights[1].gathered[0][0].color[1], 0.25f);
    EXPECT_NE(m.ambient[0][8], set_->ambient[8]) << "the other buffers as they were";
}

// The lights of buffer readIndex go to the eight passes; the live set only says how many
// directional lights each pass has.
TEST_F(DisplayListViewStateTest, ThePassLightsComeFromTheBufferLastRead) {
    set_->passLights.lights[0][0].direction[2] = -0.5f;
    set_->passLights.lights[0][3].direction[1] = -1.0f;
    set_->passLights.lights[1][0].direction[0] = 1.0f;  // pass 7 reads the first of the second seven
    for (int k = 0; k < kPassLightsPerView; ++k) set_->passLights.counts[0][k] = 1;
    set_->passLights.counts[1][0] = 1;
    for (std::size_t i = 0; i < 8; ++i) set_->ambient[i] = {0.1f * static_cast<float>(i), 0.0f, 0.0f, 1.0f};
    for (std::size_t l = 0; l < 5; ++l) {
        // The blue value rises by 0.2 from light to light, so the checks below can tell which
        // lights arrived and in what order.
        set_->pointLights.gathered[0][l] = Light(1.0f, 0.5f, 0.2f * static_cast<float>(l));
    }
    // One more than the four a context holds, so the fifth light has to be dropped.
    set_->pointLights.gatheredCount[0] = 5;

    CDisplayListMgr& m = lists();
    ASSERT_TRUE(m.BeginWrite());
    // Stored between BeginWrite and EndWrite, while the write index names the open buffer;
    // afterwards the read picks up that same buffer.
    m.StoreViewState(m.writeIndex);
    m.EndWrite();
    ASSERT_TRUE(m.BeginRead());
    // Ending the read frees the buffer but leaves the read index on it, and ApplyPassLights goes
    // by that index, so it may run after the read is over.
    m.EndRead();
    // The live set drops the pass 2 light after the buffer was written.
    set_->passLights.counts[0][2] = 0;
    m.ApplyPassLights(*set_);

    const ViewSet& viewSet = GetViewSet();
    for (std::uint32_t i = 0; i < kScenePassCount; ++i) {
        SCOPED_TRACE(i);
        const vhgl::CSceneContext& context = *viewSet.passContexts[i];
        vhgl::S_PASS_ENVIRONMENT env;
        context.GetLights(env);
        EXPECT_FLOAT_EQ(env.ambient[0], 0.1f * static_cast<float>(i));
        EXPECT_EQ(env.lightCounts[2], 0u);
        EXPECT_EQ(env.lightCounts[3], 0u);
        EXPECT_EQ(env.lightCounts[0], i == 2 ? 0u : 1u) << "the live set's count";
        // Passes 4 and 5 get no point lights although five were gathered, so there is no array to
        // look at for them.
        const bool effects = i == 4 || i == 5;
        ASSERT_EQ(env.lightCounts[1], effects ? 0u : 4u) << "as many point lights as the context holds";
        if (effects) continue;
        const auto* lights = reinterpret_cast<const SPointLightRecord*>(env.lights[1]);
        // Pass 3 gets dimmed copies: colour times 0.01 and the first parameters times 0.25, so the
        // 0.8 becomes 0.2. The fourth parameter is not scaled.
        const float colourScale = i == 3 ? 0.01f : 1.0f;
        const float paramScale = i == 3 ? 0.25f : 1.0f;
        for (std::uint32_t l = 0; l < 4; ++l) {
            EXPECT_FLOAT_EQ(lights[l].color[0], colourScale) << "light " << l;
            EXPECT_FLOAT_EQ(lights[l].color[2], 0.2f * static_cast<float>(l) * colourScale) << "light " << l;
            EXPECT_FLOAT_EQ(lights[l].params[1], 0.8f * paramScale) << "light " << l;
            EXPECT_FLOAT_EQ(lights[l].params[3], 1.0f) << "light " << l;
        }
    }
    vhgl::S_PASS_ENVIRONMENT figures;
    viewSet.passContexts[3]->GetLights(figures);
    EXPECT_FLOAT_EQ(reinterpret_cast<const SPassLight*>(figures.lights[0])->direction[1], -1.0f);
    vhgl::S_PASS_ENVIRONMENT last;
    // View 0 supplies passes 0 to 6, so pass 7 takes the first light of view 1, the one given
    // direction x = 1 above.
    viewSet.passContexts[7]->GetLights(last);
    EXPECT_FLOAT_EQ(reinterpret_cast<const SPassLight*>(last.lights[0])->direction[0], 1.0f);
    // The dimming for pass 3 must work on a copy: done in place it would darken the other passes
    // and shrink again with each call.
    EXPECT_FLOAT_EQ(set_->pointLights.gathered[0][0].color[0], 1.0f) << "the set's own lights not dimmed";
    EXPECT_FLOAT_EQ(GetViewSetMainLightDirection()[2], -0.5f) << "the sky looks along the terrain pass's light";
}

TEST_F(DisplayListViewStateTest, WithoutPointLightsNoPassHasAny) {
    set_->pointLights.gatheredCount[0] = 0;
    set_->pointLights.gatheredCount[1] = 3;  // view 1's do not count
    CDisplayListMgr& m = lists();
    // Stored straight into the buffer the read index names, since ApplyPassLights takes its lights
    // from there; no write or read needs to be opened.
    m.StoreViewState(m.readIndex);
    for (vhgl::CSceneContext* context : GetViewSet().passContexts) {
        // The contexts are given a light beforehand, so a count of zero afterwards proves that
        // ApplyPassLights clears the group instead of skipping it when no lights were gathered.
        context->SetLightGroup1(1, &set_->pointLights.gathered[0][0]);
    }
    m.ApplyPassLights(*set_);
    for (const vhgl::CSceneContext* context : GetViewSet().passContexts) EXPECT_EQ(context->GroupCount(1), 0u);
}

}  // namespace
}  // namespace zorel::test
