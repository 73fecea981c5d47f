// The figures' deferred model operations: records of at most eight commands, the skeleton
// carried across records, the spread of the frame's model work over the channels, and the same
// node matrices through a worker channel as from the operations run at once.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/figures/model_ops.h"
#include "engine/channel/model_object_channel.h"
#include "engine/scene/model_object.h"
#include "engine/system/matrix.h"
#include "tests/battle/figure_fixture.h"
#include "tests/engine/cloth/cloth_fixture.h"

namespace zorel::test {
namespace {

// Keeps what a channel was given.
struct RecordingSink final : IUnitModelCommandSink {
    // What one Append brought: the opcodes in use and the argument words of all its commands, run
    // together without any mark of which command a word belongs to.
    struct Record {
        std::vector<std::uint8_t> opcodes;
        std::vector<vhgl::CommandWord> words;
    };
    // A full sink returns false and keeps nothing, which is how a test plays a stream without
    // room. Otherwise the words are copied, as the span belongs to the caller.
    bool Append(const vhgl::S_MODEL_OBJECT_RECORD& head, std::span<const vhgl::CommandWord> words) override {
        if (full) return false;
        Record r;
        // The head has a fixed row of opcode slots in which zero means unused. Leaving the zeros
        // out lets a short record compare equal to a plain list, such as {k, s, s}.
        for (std::uint8_t op : head.opcodes)
            if (op != 0) r.opcodes.push_back(op);
        r.words.assign(words.begin(), words.end());
        records.push_back(r);
        return true;
    }
    void Submit() override { ++submits; }
    std::vector<Record> records;
    int submits = 0;
    bool full = false;
};

// Puts a recording sink in place of each channel, so that the tests see the finished records and
// submits without a worker running. The queue starts on channel 1, so records landing on channel 0
// would show that the choice was ignored.
class ModelOpsTest : public FigureFixture {
protected:
    void SetUp() override {
        FigureFixture::SetUp();
        sinkArray_ = {&sinks_[0], &sinks_[1], &sinks_[2]};
        queue_.UseSinks(&sinkArray_);
        queue_.SetChannel(1);
    }
    void TearDown() override {
        // The sinks are members of this fixture and the queue was handed their addresses, so it
        // lets go of them first.
        queue_.UseSinks(nullptr);
        queue_.ReleaseChannels();
        FigureFixture::TearDown();
    }
    // ASSERT_TRUE leaves only this helper when an Append is refused; the calling test runs on with
    // fewer operations queued.
    void QueueSteps(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(queue_.Append(UnitOpApplySkeleton()));
    }
    std::array<RecordingSink, 3> sinks_;
    std::array<IUnitModelCommandSink*, kUnitModelChannels> sinkArray_{};
    CUnitModelOpQueue queue_;
};

TEST_F(ModelOpsTest, RecordsHoldEightCommandsAndCarryTheSkeletonOn) {
    queue_.Flush();
    EXPECT_TRUE(sinks_[1].records.empty()) << "an empty flush opens no record";
    struct Case {
        int ops;
        std::vector<std::vector<std::uint8_t>> records;
    };
    const std::uint8_t s = kUnitOpApplySkeleton;
    // One opcode serves both directions. The first argument word tells them apart, 1 for the save
    // and 0 for the load.
    const std::uint8_t k = kUnitOpSkeletonStore;
    // Each record holds at most eight commands, the store included. Nine steps become seven and a
    // save, then a load and two: 7 + 2 = 9. With sixteen, the middle record gives up two places,
    // so 7 + 6 + 3 = 16. Exactly eight need no save, because nothing follows them.
    const Case cases[] = {
        {1, {{s}}},
        {8, {{s, s, s, s, s, s, s, s}}},
        {9, {{s, s, s, s, s, s, s, k}, {k, s, s}}},
        {16, {{s, s, s, s, s, s, s, k}, {k, s, s, s, s, s, s, k}, {k, s, s, s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ops);
        // The sink gathers records over all flushes, so each case has to start from an empty list.
        sinks_[1].records.clear();
        QueueSteps(c.ops);
        queue_.Flush();
        EXPECT_EQ(queue_.QueuedCount(), 0);
        ASSERT_EQ(sinks_[1].records.size(), c.records.size());
        for (std::size_t r = 0; r < c.records.size(); ++r) EXPECT_EQ(sinks_[1].records[r].opcodes, c.records[r]) << r;
    }
    // The save ends a record and the load starts the next, through the same buffer.
    sinks_[1].records.clear();
    QueueSteps(9);
    queue_.Flush();
    ASSERT_EQ(sinks_[1].records.size(), 2u);
    const auto& save = sinks_[1].records[0].words;
    const auto& load = sinks_[1].records[1].words;
    // Applying the skeleton takes no argument words, so the two words found here are the store's
    // alone: the direction and then the buffer.
    ASSERT_EQ(save.size(), 2u);
    ASSERT_EQ(load.size(), 2u);
    EXPECT_EQ(save[0], 1u);
    EXPECT_EQ(load[0], 0u);
    EXPECT_EQ(save[1], load[1]);
    EXPECT_NE(save[1], 0u);
    EXPECT_TRUE(sinks_[0].records.empty());
}

// Two ways to lose work are counted in one total: an operation refused at Append, and operations
// whose record the sink refuses at Flush.
TEST_F(ModelOpsTest, OperationsThatFindNoRoomAreCounted) {
    QueueSteps(kUnitModelOpCapacity);
    EXPECT_FALSE(queue_.Append(UnitOpApplySkeleton()));
    EXPECT_EQ(queue_.DroppedOperations(), 1u);
    // The queue is emptied here but the count stays at 1, since it runs on across flushes.
    queue_.Flush();
    EXPECT_EQ(queue_.DroppedOperations(), 1u);
    sinks_[1].full = true;
    // Nine operations make two records with eleven commands, the save and the load among them.
    // Only the nine count as lost, so the total goes from 1 to 10.
    QueueSteps(9);
    queue_.Flush();
    EXPECT_EQ(queue_.DroppedOperations(), 10u) << "a record the stream cannot take loses its operations";
}

// Checks both the choice of channel and the moment of the early submit. Each run submits every
// channel twice, once early and once at the end.
TEST_F(ModelOpsTest, WorkGoesToTheLeastLoadedChannelAndTheWorkersStartEarlyOnce) {
    struct Jobs final : IUnitModelJobList {
        std::vector<std::uint32_t> nodes;
        std::vector<int> channels;
        std::vector<int> submitsSeen;
        std::array<RecordingSink, 3>* sinks = nullptr;
        [[nodiscard]] int Count() const override { return static_cast<int>(nodes.size()); }
        // The returned node count is the job's weight, which is added to the load of its channel.
        // The submit count is noted before anything is queued, so it tells how many submits came
        // before this job.
        std::uint32_t Enqueue(int i, int channel, CUnitModelOpQueue& queue) override {
            channels.push_back(channel);
            submitsSeen.push_back((*sinks)[0].submits);
            (void)queue.Append(UnitOpApplySkeleton());
            queue.Flush();
            return nodes[static_cast<std::size_t>(i)];
        }
    };
    Jobs jobs;
    jobs.sinks = &sinks_;
    // The first three jobs bring the loads to 10, 10, 10. The 5 goes to channel 0 (15) and the 30
    // to channel 1 (40). Channel 2 then stays the lightest for all five single nodes, going from
    // 10 to 15.
    jobs.nodes = {10, 10, 10, 5, 30, 1, 1, 1, 1, 1};
    DistributeModelJobs(jobs, queue_);
    EXPECT_EQ(jobs.channels, (std::vector<int>{0, 1, 2, 0, 1, 2, 2, 2, 2, 2})) << "ties go to the lowest channel";
    EXPECT_EQ(jobs.submitsSeen, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1})) << "after a fifth of ten";
    for (const RecordingSink& s : sinks_) EXPECT_EQ(s.submits, 2);
    // Channel 1 took the second job and the fifth, 10 + 30.
    EXPECT_EQ(queue_.loads[1], 40u);
    Jobs few;
    few.sinks = &sinks_;
    // A fifth of two jobs is less than one, yet the early submit still waits for one job. The
    // sinks keep their counts from the first run, so the numbers go on from 2.
    few.nodes = {3, 3};
    DistributeModelJobs(few, queue_);
    EXPECT_EQ(few.submitsSeen, (std::vector<int>{2, 3})) << "below five the early submit follows the first";
    EXPECT_EQ(sinks_[0].submits, 4);
}

// Runs the same pose through a real channel and through a direct call, then compares the node
// matrices byte for byte.
TEST_F(ModelOpsTest, AWorkerChannelGivesTheNodesOfTheOperationsRunAtOnce) {
    // Takes the recording sinks away, so that the records go to the channels created next.
    queue_.UseSinks(nullptr);
    ASSERT_TRUE(queue_.CreateChannels());
    // A motion of 20 frames that moves node 2 alone, its second component rising from 0 to 1.5.
    databuild::G2aMotion turn;
    turn.frameCount = 20;
    turn.channels.resize(1);
    turn.channels[0].node = 2;
    turn.channels[0].curves = {databuild::LinearG2aCurve(0, {0, 20}, {{0, 0, 0}, {0, 1.5f, 0}})};
    const std::string bytes = databuild::WriteG2a(turn);
    vhgl::CByteArrayInputStream stream;
    ASSERT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
    vhgl::CMotionData2* motion = vhgl::ReadMotionData2(&stream, nullptr);
    stream.Reset();
    ASSERT_NE(motion, nullptr);
    const vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    const std::vector<SUnitModelOp> direct = {UnitOpDefaultMotion(), UnitOpApplyMotion(motion, 0.3f), UnitOpApplySkeleton(),
                                              UnitOpCalcHierarchy(0, &root, nullptr)};
    // The same work stretched over two records: the motion applied six times, then the rest.
    std::vector<SUnitModelOp> stretched = {UnitOpDefaultMotion()};
    // One default motion, six applications, the skeleton and the hierarchy make nine operations,
    // one too many for a record. The split falls after the sixth application, so the second record
    // has to load the saved skeleton to reach the same pose.
    for (int i = 0; i < 6; ++i) stretched.push_back(UnitOpApplyMotion(motion, 0.3f));
    stretched.push_back(UnitOpApplySkeleton());
    stretched.push_back(UnitOpCalcHierarchy(0, &root, nullptr));
    SyntheticModel viaQueue(0, 0, 0, 0);
    SyntheticModel atOnce(0, 0, 0, 0);
    // Fills in only the model and its node matrices. The opcodes are left to whoever uses the
    // head: the queue for one model, the loop below for the other.
    const auto headOf = [](SyntheticModel& m) {
        vhgl::S_MODEL_OBJECT_RECORD head;
        head.modelData = &m.data;
        head.nodeMatrices = m.Nodes();
        return head;
    };
    queue_.SetChannel(2);
    queue_.SetTarget(headOf(viaQueue));
    for (const SUnitModelOp& op : stretched) ASSERT_TRUE(queue_.Append(op));
    queue_.Flush();
    queue_.SubmitAll();
    queue_.SubmitAll();
    EXPECT_EQ(queue_.DroppedOperations(), 0u);
    // At once: one record on the calling thread.
    vhgl::S_MODEL_OBJECT_RECORD head = headOf(atOnce);
    std::vector<vhgl::CommandWord> words;
    for (std::size_t i = 0; i < direct.size(); ++i) {
        head.opcodes[i] = direct[i].opcode;
        // Only the first wordCount words of an operation are in use. They are packed in the order
        // of the opcodes with no gaps.
        words.insert(words.end(), direct[i].words.begin(), direct[i].words.begin() + direct[i].wordCount);
    }
    // The direct call takes one block of bytes, the head with the argument words right behind it.
    std::vector<std::uint8_t> record(sizeof head + words.size() * sizeof(vhgl::CommandWord));
    std::memcpy(record.data(), &head, sizeof head);
    std::memcpy(record.data() + sizeof head, words.data(), words.size() * sizeof(vhgl::CommandWord));
    (void)queue_.Channel(0)->RunModelObjectCommands(record.data());
    // Without this check two untouched models would also compare equal, and the loop below would
    // prove nothing.
    const vhgl::S_MATRIX identity = vhgl::MatrixIdentity();
    EXPECT_NE(std::memcmp(&atOnce.Nodes()[2], &identity, sizeof identity), 0) << "the motion turned node 2";
    for (std::uint32_t n = 0; n < SyntheticModel::kBones; ++n)
        EXPECT_EQ(std::memcmp(&viaQueue.Nodes()[n], &atOnce.Nodes()[n], sizeof(vhgl::S_MATRIX)), 0) << "node " << n;
    // The operations were given the motion's address, so the channels go before the motion is
    // released. TearDown releases the channels a second time.
    queue_.ReleaseChannels();
    (void)motion->Release();
}

TEST_F(ModelOpsTest, InstancedMotionTimesWrapAtTheMotionsLength) {
    PutMotion(0, 30, 30.0f);
    const vhgl::CMotionData2* motion = GetFigureResourceSet()->GetMotion(0);
    EXPECT_NEAR(InstancedMotionSeconds(motion, 30.0f), 0.5f, 1e-5f);
    EXPECT_NEAR(InstancedMotionSeconds(motion, 58.999285f + 6.0f), 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(InstancedMotionSeconds(nullptr, 10.0f), 0.0f);
}

}  // namespace
}  // namespace zorel::test
