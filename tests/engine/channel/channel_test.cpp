// The model-object channel and the cloth channel: the opcode table, kicks, the cloth workers, and
// a stress run of three model-object channels sharing one cloth channel.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/channel/channel_records.h"
#include "engine/channel/channel_wait.h"
#include "engine/channel/cloth_channel.h"
#include "engine/channel/model_object_channel.h"
#include "engine/cloth/cloth_set.h"
#include "engine/io/input_stream.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/motion_pack.h"
#include "platform/clock.h"
#include "platform/kernel.h"
#include "tests/engine/cloth/cloth_fixture.h"
#include "tools/databuild/g2a_writer.h"
#include "tools/databuild/motion_pack_writer.h"

namespace {

using vhgl::CommandWord;
using vhgl::EModelOperation;
using vhgl::S_MODEL_OBJECT_RECORD;
using zorel::test::SyntheticModel;

// Only two of the counts are set here; the rest keep their defaults. Together they size one byte
// buffer, at 48 bytes a record and 8 a word, so Budget(2, 4) gives 2 x 48 + 4 x 8 = 128 bytes.
vhgl::S_MODEL_OBJECT_CHANNEL_BUDGET Budget(std::uint32_t records, std::uint32_t words) {
    vhgl::S_MODEL_OBJECT_CHANNEL_BUDGET budget;
    budget.counts[0] = records;
    budget.counts[8] = words;  // weight 1
    return budget;
}

// Fixture that checks thread lifetime around each test: the running threads are counted before a
// test makes a channel and must be back at that number afterwards. A test therefore has to release
// its channels before it returns.
class ChannelTest : public zorel::test::ClothArenaTest {
protected:
    void SetUp() override {
        ClothArenaTest::SetUp();
        // Installed again for each test, so a test may replace a cloth kind's operations without
        // putting them back.
        zorel::test::InstallCountingKinds();
        threadsBefore_ = platform::RunningThreadCount();
    }
    void TearDown() override {
        // Compared before the base class tears down, so the count reflects what the test itself
        // left running. Release has to have ended the workers by the time it returns, as nothing
        // here waits for them.
        EXPECT_EQ(platform::RunningThreadCount(), threadsBefore_) << "a worker outlived its channel";
        ClothArenaTest::TearDown();
    }
    // Builds a record holding at most eight opcodes. The entries not given keep the record's
    // default, which the tests rely on to end it. The record points at the model's data and node
    // matrices, so the model must outlive the run, also when a worker does it later.
    [[nodiscard]] S_MODEL_OBJECT_RECORD Head(SyntheticModel& model, std::initializer_list<std::uint8_t> opcodes) {
        S_MODEL_OBJECT_RECORD head;
        head.modelData = &model.data;
        head.nodeMatrices = model.Nodes();
        std::copy(opcodes.begin(), opcodes.end(), head.opcodes);
        return head;
    }
    // Runs one record on the model straight away, on the calling thread.
    void RunRecord(vhgl::CModelObjectChannel& channel, SyntheticModel& model, const std::vector<std::uint8_t>& opcodes,
                   const std::vector<CommandWord>& words) {
        // Head takes an initializer list, which a vector cannot become, so the record starts with
        // no opcodes and they are copied in after.
        S_MODEL_OBJECT_RECORD head = Head(model, {});
        std::copy(opcodes.begin(), opcodes.end(), head.opcodes);
        // The layout the channel walks: the record, then the operand words of all its opcodes
        // packed one after another in opcode order, with nothing between them.
        std::vector<std::uint8_t> bytes(sizeof head + words.size() * sizeof(CommandWord));
        std::memcpy(bytes.data(), &head, sizeof head);
        std::memcpy(bytes.data() + sizeof head, words.data(), words.size() * sizeof(CommandWord));
        (void)channel.RunModelObjectCommands(bytes.data());
    }
    // The running thread count at the end of SetUp, which TearDown and the tests compare against.
    std::size_t threadsBefore_ = 0;
};

// Sums the counters of all model operations, so a test can show that nothing ran besides the
// operations it expects.
std::uint64_t TotalOperations() {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < vhgl::kModelOperationCount; ++i) n += vhgl::GetModelOperationCount(static_cast<EModelOperation>(i));
    return n;
}

TEST_F(ChannelTest, EveryOpcodeReadsItsOperandsAndRecordsEndAfterEight) {
    // The index is the opcode and the value its number of operand words. A changed entry shifts
    // where the operands of each later opcode in the same record are read. The largest is 7, for
    // opcode 1.
    EXPECT_EQ(vhgl::kModelObjectOperandCounts,
              (std::array<std::uint8_t, 31>{0, 7, 6, 5, 3, 2, 0, 2, 3, 2, 2, 0, 0, 2, 4, 1, 2, 1, 2, 5, 4, 3, 4, 3, 2,
                                            0, 2, 2, 3, 2, 0}));
    vhgl::CModelObjectChannel* channel = vhgl::CreateModelObjectChannel(Budget(4, 64), nullptr, {}, nullptr);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(std::string(channel->Head().tag, 4), "OM00");
    EXPECT_EQ(channel->Head().started.load(), 1u);
    SyntheticModel model(0, 0, 0, 0);
    // Room for one record and 64 zero words, more than the 7 that a single opcode can read, so
    // each operand in the loop below is zero or null.
    std::vector<std::uint8_t> bytes(sizeof(S_MODEL_OBJECT_RECORD) + 8 * 8 * sizeof(CommandWord), 0);
    // Opcodes 13-15 need a cloth set or channel, 18 and 27 a pose buffer: their null operands do
    // nothing but are read all the same.
    for (std::uint32_t op = 0; op < 40; ++op) {
        // The trailing 6 takes no words, so the distance the run advances is due to the first
        // opcode alone, and its counter tells whether the run got past that opcode.
        S_MODEL_OBJECT_RECORD head = Head(model, {static_cast<std::uint8_t>(op), 6});
        std::memcpy(bytes.data(), &head, sizeof head);
        const std::uint8_t* next = channel->RunModelObjectCommands(bytes.data());
        // Opcode 0 ends the record, so it is expected to read nothing. The loop runs past the
        // table to 39 to show that unknown opcodes read no words and do not stop the record.
        const std::uint32_t words = op == 0 ? 0 : vhgl::OperandCountOf(static_cast<std::uint8_t>(op));
        // For opcode 5, with two words, the run must end 48 + 2 x 8 = 64 bytes in.
        EXPECT_EQ(next - bytes.data(), static_cast<std::ptrdiff_t>(sizeof head + 8 * words)) << op;
        EXPECT_EQ(words, op < 31 ? vhgl::kModelObjectOperandCounts[op] : 0u) << op;
    }
    // Opcode 0 ended its record before the 6; every other opcode let the 6 run (and 6 ran twice).
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::GetModelNodeMatrices), 40u);
    vhgl::ResetModelOperationCounts();
    // All eight places are filled, so no 0 ends this record. The run has to stop by the length of
    // the opcode array.
    S_MODEL_OBJECT_RECORD eight = Head(model, {6, 6, 6, 6, 6, 6, 6, 6});
    std::memcpy(bytes.data(), &eight, sizeof eight);
    EXPECT_EQ(channel->RunModelObjectCommands(bytes.data()) - bytes.data(), static_cast<std::ptrdiff_t>(sizeof eight));
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::GetModelNodeMatrices), 8u);
    // The total equals the count for opcode 6, so nothing beyond the eight opcodes was taken for
    // an opcode and run.
    EXPECT_EQ(TotalOperations(), 8u);
    channel->Release();
}

// The pose opcodes run the model's own operations: a record gives the node matrices that the
// same calls made directly give, and a skeleton larger than the work area leaves them alone.
TEST_F(ChannelTest, PoseOpcodesRunTheModelOperations) {
    const float edit[3] = {5.0f, 0.0f, 0.0f};
    const vhgl::S_MATRIX identity = vhgl::MatrixIdentity();
    vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    // Row 3 of a matrix holds the translation, so this root moves the hierarchy by 100 along z.
    root.m[3][2] = 100.0f;
    vhgl::S_MATRIX scaled = vhgl::MatrixIdentity();
    scaled.m[0][0] = 2.0f;
    std::vector<vhgl::S_MATRIX> scales(SyntheticModel::kBones, scaled);
    // One edit type serves two lists: the first entry points at three floats for the pose edit,
    // the second at a whole matrix for the node matrix list. Each case passes a count of 1 with
    // the entry it needs.
    const vhgl::S_NODE_EDIT edits[2] = {{2, 1, edit}, {4, 1, &scaled}};
    auto word = [](const void* p) { return static_cast<CommandWord>(reinterpret_cast<std::uintptr_t>(p)); };
    // Pairs a record with the calls it stands for. The words are the operands of all the opcodes
    // joined in order, and direct makes the same changes without a channel.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> opcodes;
        std::vector<CommandWord> words;
        void (*direct)(vhgl::CModelObject& model, std::vector<vhgl::S_BIND_POSE_RECORD>& pose, const void* edits,
                       const vhgl::S_MATRIX* root, const vhgl::S_MATRIX* scales);
    };
    // The words divide by the operand table. In the first case 25 and 11 take none, 26 takes {1,
    // edits} and 7 takes {0, &root}; in the second 30 and 12 take none, 16 takes {1, edits + 1}
    // and 9 takes {2, scales}.
    const Case cases[] = {
        {"rest pose, an edit, the pose and the hierarchy", {25, 26, 11, 7}, {1, word(edits), 0, word(&root)},
         [](vhgl::CModelObject& m, std::vector<vhgl::S_BIND_POSE_RECORD>& pose, const void* e, const vhgl::S_MATRIX* r,
            const vhgl::S_MATRIX*) {
             // The order matters: the pose must be filled before it is edited, and turned into
             // matrices before the hierarchy is updated from the root.
             m.CopyRestTransforms(pose.data(), false);
             vhgl::ApplyPoseOps(*m.attach.first.modelData->SkeletonSet(0), pose.data(),
                                static_cast<const vhgl::S_NODE_EDIT*>(e), 1);
             m.TransformsToMatrices(pose.data());
             m.UpdateSkeleton(r);
         }},
        {"the second view, a node list and a multiplied array", {30, 12, 16, 9}, {1, word(edits + 1), 2, word(scales.data())},
         [](vhgl::CModelObject& m, std::vector<vhgl::S_BIND_POSE_RECORD>& pose, const void* e, const vhgl::S_MATRIX*,
            const vhgl::S_MATRIX* s) {
             m.CopyRestTransforms(pose.data(), false);
             m.TransformsToMatrices(pose.data());
             // The list works on node matrices, so it has to follow TransformsToMatrices, which
             // would otherwise overwrite its result.
             m.ApplyNodeMatrixList(static_cast<const vhgl::S_NODE_EDIT*>(e) + 1, 1);
             m.CombineNodeMatrices(2, s);
         }},
    };
    vhgl::CModelObjectChannel* channel = vhgl::CreateModelObjectChannel(Budget(4, 64), nullptr, {}, nullptr);
    ASSERT_NE(channel, nullptr);
    for (const Case& c : cases) {
        // Two models built alike, one for each route, so neither run starts from matrices the
        // other has changed.
        SyntheticModel viaChannel(0, 0, 0, 0);
        SyntheticModel direct(0, 0, 0, 0);
        RunRecord(*channel, viaChannel, c.opcodes, c.words);
        vhgl::CModelObject model;
        // The bare model object borrows the second model's data and node matrices, so the direct
        // calls write where the comparison below reads.
        model.attach.first = vhgl::S_MODEL_NODE_SET{0, &direct.data, direct.Nodes()};
        std::vector<vhgl::S_BIND_POSE_RECORD> pose(SyntheticModel::kBones);
        c.direct(model, pose, edits, &root, scales.data());
        for (std::uint32_t n = 0; n < SyntheticModel::kBones; ++n) {
            // Compared bit for bit, with no tolerance: both routes should run the same arithmetic
            // on the same input.
            EXPECT_EQ(std::memcmp(&viaChannel.Nodes()[n], &direct.Nodes()[n], sizeof(vhgl::S_MATRIX)), 0) << c.name << ", node " << n;
        }
        // Without this check the case would also pass if both routes did nothing and left identity
        // matrices behind.
        EXPECT_NE(std::memcmp(&viaChannel.Nodes()[2], &identity, sizeof identity), 0) << c.name;
    }
    channel->Release();

    vhgl::S_MODEL_OBJECT_CHANNEL_DESC small;
    // One entry fewer than the skeleton has bones, the largest work area that is still too small.
    small.workAreaEntries = SyntheticModel::kBones - 1;
    channel = vhgl::CreateModelObjectChannel(Budget(4, 64), nullptr, small, nullptr);
    ASSERT_NE(channel, nullptr);
    SyntheticModel model(0, 0, 0, 0);
    // Neither 25 nor 11 takes operands, so the head alone is a complete record and needs no words
    // packed behind it.
    S_MODEL_OBJECT_RECORD head = Head(model, {25, 11});
    (void)channel->RunModelObjectCommands(reinterpret_cast<const std::uint8_t*>(&head));
    for (std::uint32_t n = 0; n < SyntheticModel::kBones; ++n) {
        EXPECT_EQ(std::memcmp(&model.Nodes()[n], &identity, sizeof identity), 0) << "node " << n;
    }
    channel->Release();
}

// The motion opcodes hand their words to the samplers in the order the samplers take them: G2A
// motions into node matrices (5 alone, 3 two blended) and into the pose (22 masked); a pack (its
// bytes and size) by motion number into node matrices (4) and into the pose (23, 20 blended). A
// record gives the node matrices that the same calls made directly give; a null motion or pack
// leaves them alone.
TEST_F(ChannelTest, MotionOpcodesRunTheSamplers) {
    // The encoded bytes go into a string the test owns, so they stay in place until both motions
    // are released. A lambda that returns a value cannot use ASSERT macros, so the motions are
    // checked for null after the calls.
    auto readG2a = [](const databuild::G2aMotion& source, std::string& bytes) {
        bytes = databuild::WriteG2a(source);
        vhgl::CByteArrayInputStream stream;
        EXPECT_TRUE(stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size())));
        return vhgl::ReadMotionData2(&stream, nullptr);
    };
    databuild::G2aMotion turn;
    turn.frameCount = 20;
    turn.channels.resize(2);
    turn.channels[0].node = 2;
    turn.channels[0].curves = {databuild::LinearG2aCurve(0, {0, 20}, {{0, 0, 0}, {0, 1.5f, 0}})};
    turn.channels[1].node = 3;
    turn.channels[1].curves = {databuild::LinearG2aCurve(1, {0, 20}, {{0, 10, 0}, {4, 10, 0}})};
    // A copy of the first motion in which only node 2's curve is replaced. Node 3 moves alike in
    // both, so a blend of the two differs at node 2.
    databuild::G2aMotion lean = turn;
    lean.channels[0].curves = {databuild::LinearG2aCurve(0, {0, 20}, {{0.5f, 0, 0}, {1, 0, 0}})};
    std::string turnBytes;
    std::string leanBytes;
    vhgl::CMotionData2* a = readG2a(turn, turnBytes);
    vhgl::CMotionData2* b = readG2a(lean, leanBytes);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Motion 1 of the pack: node 1 turned about z and node 4 moved, quaternions.
    databuild::MotionPack source;
    source.duration = 2.0f;
    source.flags = vhgl::kPackQuaternions;
    databuild::PackTrack turning{1, 4, {}};
    // Four quaternion parts, then three offsets, one constant curve for each. The quaternion is
    // sin and cos of 22.5 degrees about z, which makes a turn of 45 degrees. The curves must be
    // pushed in this order.
    const float q[7] = {0, 0, 0.38268343f, 0.9238795f, 0, 10, 0};
    for (float v : q) turning.curves.push_back(databuild::ConstantPackCurve(v, 2.0f));
    databuild::PackTrack moving{4, 4, {}};
    const float t[7] = {0, 0, 0, 1, 3, 10, -2};
    for (float v : t) moving.curves.push_back(databuild::ConstantPackCurve(v, 2.0f));
    // Motion 0 lacks the track for node 1, so sampling the wrong motion number shows up as a
    // difference at that node.
    source.motions = {{moving}, {turning, moving}};
    const std::string packBytes = databuild::WriteMotionPack(source);
    // The pack only points into packBytes, and the records carry the address of the pack itself,
    // so both have to outlive the runs below.
    const vhgl::S_MOTION_PACK pack{reinterpret_cast<const std::uint8_t*>(packBytes.data()), packBytes.size()};
    // One byte for each bone, nonzero only at nodes 2 and 3, the two nodes the first motion has
    // channels for.
    const std::uint8_t mask[SyntheticModel::kBones] = {0, 0, 3, 2, 0, 0};

    auto word = [](const void* p) { return static_cast<CommandWord>(reinterpret_cast<std::uintptr_t>(p)); };
    // Only the low 16 bits count, so this must select the same motion as the plain 1 in the direct
    // calls.
    const CommandWord motionOne = 0xABCD0001u;  // the high half is not read
    using Direct = std::function<void(vhgl::CModelObject&, const vhgl::S_MODEL_SKELETON_SET&, vhgl::S_BIND_POSE_RECORD*)>;
    // The direct calls here capture the motions, the pack and the mask, so they are held in a
    // std::function and not in a plain function pointer.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> opcodes;
        std::vector<CommandWord> words;
        Direct direct;
    };
    const Case cases[] = {
        {"5: a motion into the node matrices", {5}, {word(a), vhgl::WordFromFloat(0.4f)},
         [&](vhgl::CModelObject& m, const vhgl::S_MODEL_SKELETON_SET& s, vhgl::S_BIND_POSE_RECORD*) {
             vhgl::SampleToNodeMatrices(s, m.attach.first.nodeMatrices, *a, 0.4f);
         }},
        {"3: two motions blended into the node matrices", {3},
         {word(a), word(b), vhgl::WordFromFloat(0.5f), vhgl::WordFromFloat(0.2f), vhgl::WordFromFloat(0.25f)},
         [&](vhgl::CModelObject& m, const vhgl::S_MODEL_SKELETON_SET& s, vhgl::S_BIND_POSE_RECORD*) {
             vhgl::BlendTwoToNodeMatrices(s, m.attach.first.nodeMatrices, *a, *b, 0.5f, 0.2f, 0.25f);
         }},
        {"4: a pack's motion into the node matrices", {4}, {word(&pack), vhgl::WordFromFloat(1.0f), motionOne},
         [&](vhgl::CModelObject& m, const vhgl::S_MODEL_SKELETON_SET& s, vhgl::S_BIND_POSE_RECORD*) {
             // The words hold the motion number last, while the call takes it before the float.
             vhgl::SamplePackToNodeMatrices(s, m.attach.first.nodeMatrices, pack, 1, 1.0f);
         }},
        {"22: a masked motion into the pose", {25, 22, 11},
         {word(a), word(mask), vhgl::WordFromFloat(0.6f), vhgl::WordFromFloat(0.5f)},
         [&](vhgl::CModelObject& m, const vhgl::S_MODEL_SKELETON_SET& s, vhgl::S_BIND_POSE_RECORD* pose) {
             // The motion has channels for nodes 2 and 3 only, so the rest pose goes in first to
             // give the other bones their values.
             m.CopyRestTransforms(pose, false);
             vhgl::SampleMaskedQuaternionTransforms(mask, s, pose, *a, 0.6f, 0.5f);
             m.TransformsToMatrices(pose);
         }},
        {"23: a pack's motion into the pose", {25, 23, 11}, {word(&pack), vhgl::WordFromFloat(1.0f), motionOne},
         [&](vhgl::CModelObject& m, const vhgl::S_MODEL_SKELETON_SET& s, vhgl::S_BIND_POSE_RECORD* pose) {
             m.CopyRestTransforms(pose, false);
             vhgl::SamplePackToTransforms(s, pose, pack, 1, 1.0f);
             m.TransformsToMatrices(pose);
         }},
        {"20: a pack's motion blended into the pose", {25, 20, 11},
         {word(&pack), vhgl::WordFromFloat(1.0f), vhgl::WordFromFloat(0.3f), motionOne},
         [&](vhgl::CModelObject& m, const vhgl::S_MODEL_SKELETON_SET& s, vhgl::S_BIND_POSE_RECORD* pose) {
             m.CopyRestTransforms(pose, false);
             // The operand order differs here too: the words run pack, 1.0, 0.3, motion number,
             // and the call takes the motion number straight after the pack.
             vhgl::BlendPackIntoTransforms(s, pose, pack, 1, 1.0f, 0.3f);
             m.TransformsToMatrices(pose);
         }},
        {"null motions and packs do nothing", {5, 3, 4, 22},
         {0, vhgl::WordFromFloat(0.4f), word(a), 0, 0, 0, 0, 0, 0, 1, word(mask), 0, 0, 0},
         [](vhgl::CModelObject&, const vhgl::S_MODEL_SKELETON_SET&, vhgl::S_BIND_POSE_RECORD*) {}},
    };
    const vhgl::S_MATRIX identity = vhgl::MatrixIdentity();
    vhgl::CModelObjectChannel* channel = vhgl::CreateModelObjectChannel(Budget(4, 64), nullptr, {}, nullptr);
    ASSERT_NE(channel, nullptr);
    for (const Case& c : cases) {
        SyntheticModel viaChannel(0, 0, 0, 0);
        SyntheticModel direct(0, 0, 0, 0);
        RunRecord(*channel, viaChannel, c.opcodes, c.words);
        vhgl::CModelObject model;
        model.attach.first = vhgl::S_MODEL_NODE_SET{0, &direct.data, direct.Nodes()};
        std::vector<vhgl::S_BIND_POSE_RECORD> pose(SyntheticModel::kBones);
        c.direct(model, *direct.data.SkeletonSet(0), pose.data());
        // Counts the nodes that left the identity matrix, so a case that should move something
        // cannot pass by both routes staying idle.
        std::uint32_t changed = 0;
        for (std::uint32_t n = 0; n < SyntheticModel::kBones; ++n) {
            EXPECT_EQ(std::memcmp(&viaChannel.Nodes()[n], &direct.Nodes()[n], sizeof(vhgl::S_MATRIX)), 0) << c.name << ", node " << n;
            changed += std::memcmp(&viaChannel.Nodes()[n], &identity, sizeof identity) != 0 ? 1 : 0;
        }
        // The case that must leave the nodes alone is the only one with four opcodes; the others
        // have one or three. A new case with four opcodes would be taken for it.
        const bool nothing = c.opcodes.size() == 4;
        EXPECT_EQ(changed == 0, nothing) << c.name;
    }
    channel->Release();
    // A result of 0 means this was the last reference, so neither the channel nor the direct calls
    // kept one on the motion.
    EXPECT_EQ(a->Release(), 0);
    EXPECT_EQ(b->Release(), 0);
}

TEST_F(ChannelTest, AppendsThatDoNotFitOrDoNotMatchTheirOpcodesFail) {
    vhgl::CModelObjectChannel* channel = vhgl::CreateModelObjectChannel(Budget(2, 4), nullptr, {}, nullptr);
    ASSERT_NE(channel, nullptr);
    SyntheticModel model(0, 0, 0, 0);
    const CommandWord two[2] = {1, 0};
    // Opcode 7 takes two words and gets one, so the append is refused. It must use up no space
    // either: the next two appends, of 48 + 16 = 64 bytes each, fill the 128 bytes exactly.
    EXPECT_FALSE(channel->AppendRecord(Head(model, {7}), std::span<const CommandWord>(two, 1)));
    EXPECT_TRUE(channel->AppendRecord(Head(model, {7}), two));
    EXPECT_TRUE(channel->AppendRecord(Head(model, {7}), two));
    // 2 x 48 + 4 x 8 bytes: a third record does not fit.
    EXPECT_FALSE(channel->AppendRecord(Head(model, {6}), {}));
    // The refused appends are not counted.
    EXPECT_EQ(channel->GetQueuedRecords(), 2u);
    channel->Kick();
    // The kick switched to the other, empty buffer, so there is room again even if the worker is
    // still running the first one.
    EXPECT_TRUE(channel->AppendRecord(Head(model, {6}), {}));
    channel->Kick();
    // Nothing has been queued since the last kick, so this one starts no work and only waits for
    // the buffer before it to finish. The counters below may be read only after that.
    channel->Kick();
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::UpdateSkeleton), 2u);
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::GetModelNodeMatrices), 1u);
    channel->Release();
}

TEST_F(ChannelTest, AKickOfAnEmptyBufferFlipsWithoutWakingTheWorker) {
    vhgl::CModelObjectChannel* channel = vhgl::CreateModelObjectChannel(Budget(4, 16), nullptr, {}, nullptr);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->Head().current.load(), 0u);
    // With nothing queued the current buffer index still changes from 0 to 1, so the record
    // appended below goes into the second buffer.
    channel->Kick();
    EXPECT_EQ(channel->Head().current.load(), 1u);
    // A woken worker that finds an empty buffer ends: it must still be waiting.
    ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
    // The exit code still reads as active, so the worker is blocked waiting and has not returned.
    EXPECT_EQ(channel->Head().thread->GetExitCode(), vhgl::kThreadStillActive);
    SyntheticModel model(0, 0, 0, 0);
    ASSERT_TRUE(channel->AppendRecord(Head(model, {6}), {}));
    channel->Kick();
    // Waits for the record just started, and is itself a second kick of an empty buffer, which
    // must leave the worker alive as well.
    channel->Kick();
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::GetModelNodeMatrices), 1u);
    EXPECT_EQ(channel->Head().thread->GetExitCode(), vhgl::kThreadStillActive);
    channel->Release();
}

// The skeleton-set index of each record the single cloth worker stepped, in order.
std::vector<std::uint16_t> g_stepOrder;

TEST_F(ChannelTest, OneClothWorkerRunsJobsInPostingOrderAndAPaletteOnlyWhenAsked) {
    vhgl::S_CLOTH_CHANNEL_DESC desc;
    // A single worker makes the order observable and runs the steps one at a time, so the step
    // function can append to the shared vector without a lock.
    desc.workerCount = 1;
    vhgl::CClothChannel* cloth = vhgl::CreateClothChannel(nullptr, 16, 4, desc);
    ASSERT_NE(cloth, nullptr);
    ASSERT_EQ(cloth->GetWorkerCount(), 1u);
    EXPECT_EQ(cloth->Queue().capacity, 16u);
    SyntheticModel model(1, 0, 0, 0);
    constexpr int kJobs = 12;
    std::vector<vhgl::CClothModelObject> figures(kJobs);
    std::vector<S_MODEL_OBJECT_RECORD> records(kJobs);
    g_stepOrder.clear();
    // The sheet step is replaced by one that logs the cloth's rootNode. This is done before the
    // figures attach and create their sheets.
    vhgl::SetClothKindOps(vhgl::EClothKind::Sheet,
                          {&zorel::test::CreateCountingCloth<vhgl::EClothKind::Sheet>,
                           [](vhgl::CClothBaseObject& c, float, vhgl::S_CLOTH_NODE_SNAPSHOT*) {
                               g_stepOrder.push_back(static_cast<std::uint16_t>(c.rootNode));
                           },
                           nullptr, nullptr});
    for (int i = 0; i < kJobs; ++i) {
        figures[i].AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
        ASSERT_NE(figures[i].clothSet, nullptr);
        // The root node serves as a label here: it holds the job's index, which the step function
        // logs.
        figures[i].clothSet->sheets[0]->rootNode = i;
        records[i] = Head(model, {13});
    }
    // A palette of one bone map for the jobs that ask for one: nodes 2 and 4, node 4 moved.
    const vhgl::S_BONE_MAP_ENTRY entries[2] = {{0, 2, 2}, {0, 4, 4}};
    vhgl::S_MODEL_BONE_MAP map{2, entries};
    const vhgl::S_MODEL_RECORD_TABLE<vhgl::S_MODEL_BONE_MAP> maps{1, &map};
    vhgl::S_MODEL_SUBMESH submesh{};
    const vhgl::S_MODEL_RECORD_TABLE<vhgl::S_MODEL_SUBMESH> submeshes{1, &submesh};
    const std::uint32_t submeshList[1] = {0};
    vhgl::S_MATERIAL_BINDING binding{};
    binding.submeshCount = 1;
    binding.submeshes = submeshList;
    vhgl::S_MESH_GROUP group{};
    group.bindingCountA = 1;
    // Two palette entries of 12 floats each make the 24 floats of the target buffer.
    group.paletteSize = 2;
    group.bindings = &binding;
    const vhgl::S_MESH_GROUP_TABLE groups{1, {1, 0}, {0, 1}, &group};
    // These tables are locals the model only points at, so they must stay in scope until the wait
    // below has seen all the jobs finish.
    model.data.meshGroups = &groups;
    model.data.boneMaps = &maps;
    model.data.submeshes = &submeshes;
    model.Nodes()[4].m[3][0] = 7.0f;
    platform::Event done(platform::ResetMode::Auto);
    // The worker may finish the jobs posted so far before the next one is posted, so a signal
    // alone does not mean all twelve are done. The wait below checks the count again each time.
    vhgl::S_CLOTH_JOB_COUNTER pending;
    pending.done = &done;
    // Filled with -1, a value the expected palette does not contain, so a float left unwritten is
    // noticed.
    std::vector<float> target(24, -1.0f);
    for (int i = 0; i < kJobs; ++i) {
        // Even jobs pass a target and odd ones null, which makes 6 palettes for 12 jobs. The six
        // write the same values to one buffer, one after another on the single worker.
        cloth->PostClothJob(figures[i].clothSet, 1.0f / 30, &pending, &records[i], i % 2 == 0 ? target.data() : nullptr);
    }
    while (pending.count.load() != 0) vhgl::WaitForChannelEvent(done, "test");
    ASSERT_EQ(g_stepOrder.size(), static_cast<std::size_t>(kJobs));
    for (int i = 0; i < kJobs; ++i) EXPECT_EQ(g_stepOrder[i], i);
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::CalcDrawMatrixPalette), static_cast<std::uint64_t>(kJobs / 2));
    // Entry 1 (node 4): columns of the node matrix, the translation last in the first.
    const float expected[24] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 7, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int f = 0; f < 24; ++f) EXPECT_EQ(target[f], expected[f]) << "float " << f;
    for (auto& f : figures) f.ReleaseResources();
    cloth->Release();
}

TEST_F(ChannelTest, DestroyingTheChannelWhileWorkersWaitEndsEveryThread) {
    vhgl::S_CLOTH_CHANNEL_DESC desc;
    // The default description gives four workers, and no model-object channel is made, so these
    // are the only threads the test adds.
    vhgl::CClothChannel* cloth = vhgl::CreateClothChannel(nullptr, 8000, 8000, desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetWorkerCount(), 4u);
    EXPECT_EQ(cloth->Worker(0).scratch.capacity, 65536u);
    // One worker has run a job and waits again; three never ran.
    SyntheticModel model(1, 0, 0, 0);
    vhgl::CClothModelObject figure;
    figure.AttachWithCloth(nullptr, &model.data, nullptr, nullptr, nullptr, 0, true, false);
    S_MODEL_OBJECT_RECORD record = Head(model, {13});
    platform::Event done(platform::ResetMode::Auto);
    vhgl::S_CLOTH_JOB_COUNTER pending;
    pending.done = &done;
    cloth->PostClothJob(figure.clothSet, 1.0f / 30, &pending, &record, nullptr);
    while (pending.count.load() != 0) vhgl::WaitForChannelEvent(done, "test");
    ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
    // The workers are all blocked by now, so Release has to wake them to end them, including the
    // three that had no job.
    EXPECT_EQ(platform::RunningThreadCount(), threadsBefore_ + 4);
    cloth->Release();
    // Read straight after Release with no wait between, so Release must return only once the
    // threads have ended.
    EXPECT_EQ(platform::RunningThreadCount(), threadsBefore_);
    figure.ReleaseResources();
}

// Three model-object channels share one cloth channel of four workers over 10000 frames of
// random records; every record and cloth job runs once (each job steps every cloth of its set) and nothing is left pending.
TEST_F(ChannelTest, StressThreeChannelsShareFourClothWorkers) {
    constexpr int kFrames = 10000;
    constexpr int kFigures = 9;
    vhgl::CClothChannel* cloth = vhgl::CreateClothChannel(nullptr, 8000, 8000, {});
    ASSERT_NE(cloth, nullptr);
    vhgl::CModelObjectChannel* channels[3] = {};
    vhgl::S_MODEL_OBJECT_CHANNEL_DESC desc;
    desc.stackSize = 0x8000;
    for (auto& c : channels) {
        // Sized for the worst case, where all nine records land in one buffer, each with eight
        // opcodes of at most 7 words: 9 x 48 + 504 x 8 = 4464 bytes. The appends below rely on
        // this to succeed.
        c = vhgl::CreateModelObjectChannel(Budget(kFigures, kFigures * 8 * 7), cloth, desc, nullptr);
        ASSERT_NE(c, nullptr);
    }
    // One reference for the creator and one for each of the three channels.
    EXPECT_EQ(cloth->GetRefCount(), 4);
    // The models are held by pointer so their addresses stay put while the vector grows; the
    // figures and records keep pointers into them.
    std::vector<std::unique_ptr<SyntheticModel>> models;
    std::vector<vhgl::CClothModelObject> figures(kFigures);
    std::vector<std::array<std::uint8_t, 48 * SyntheticModel::kBones>> poses(kFigures);
    for (int i = 0; i < kFigures; ++i) {
        // The figures repeat in threes: the first has no cloth, the second has one of the first
        // kind, the third has one of each. The cloth set can therefore be null below.
        models.push_back(std::make_unique<SyntheticModel>(i % 3 == 0 ? 0u : 1u, i % 3 == 2 ? 1u : 0u, 0u, 0u));
        figures[i].attach.first.nodeMatrices = models[i]->Nodes();
        figures[i].AttachWithCloth(nullptr, &models[i]->data, nullptr, nullptr, nullptr, 0, true, false);
    }
    // A fixed seed gives the same records on each run; only the timing of the threads varies.
    std::mt19937 random(20260401);
    std::uint64_t records = 0;
    std::uint64_t operations = 0;
    std::uint64_t clothSteps = 0;
    std::uint64_t palettes = 0;
    int paletteTarget = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (int i = 0; i < kFigures; ++i) {
            // Picks the channel with the fewest queued bytes. On a tie min_element returns the
            // first, so the first record after a kick goes to channels[0].
            vhgl::CModelObjectChannel* least = *std::min_element(
                std::begin(channels), std::end(channels),
                [](auto* a, auto* b) { return a->GetQueuedBytes() < b->GetQueuedBytes(); });
            vhgl::S_CLOTH_SET* set = figures[i].clothSet;
            if (set != nullptr) {
                // Done on this thread before the record is queued. The two rounds of kicks that
                // ended the previous frame waited for its cloth jobs, so no worker is stepping
                // this set now.
                vhgl::CaptureClothSnapshots(*set);
                vhgl::FlipClothOutputs(*set, true);
            }
            S_MODEL_OBJECT_RECORD head = Head(*models[i], {6});
            std::vector<CommandWord> words;
            // One to seven opcodes after the leading 6, so the record's eight places are not
            // exceeded.
            const int count = 1 + static_cast<int>(random() % 7);
            bool posted = false;
            for (int k = 1; k <= count; ++k) {
                // The range 1 to 34 includes four opcodes beyond the table, which take no words
                // and must do nothing. 0 is left out, as it would end the record early and upset
                // the expected counts.
                auto op = static_cast<std::uint8_t>(1 + random() % 34);
                // One cloth job per set and frame, as the figure code posts them.
                const bool posts = op == 13 || op == 14;
                // Without a set, 13, 14 and 15 become 6; so does a second 13 or 14 in the same
                // record.
                if ((posts || op == 15) && (set == nullptr || (posts && posted))) op = 6;
                // Nothing rewrites the node matrices while the posted step reads them.
                if (posted && (op <= 12 || op == 16) && op != 10) op = 25;
                posted = posted || op == 13 || op == 14;
                head.opcodes[k] = op;
                const std::uint32_t n = vhgl::OperandCountOf(op);
                const std::size_t first = words.size();
                // Each operand starts as a random number; the ones that are read as pointers are
                // replaced below.
                for (std::uint32_t w = 0; w < n; ++w) words.push_back(random());
                if (op == 13 || op == 15) words[first] = vhgl::WordFromPointer(set);
                if (op == 14) {
                    // A null first word means a job without a palette. About half the 14s ask for
                    // one, and those are counted for the check at the end.
                    words[first] = (random() & 1) != 0 ? vhgl::WordFromPointer(&paletteTarget) : 0;
                    words[first + 2] = vhgl::WordFromPointer(set);
                    palettes += words[first] != 0 ? 1 : 0;
                }
                if (op == 18 || op == 27) words[first + 1] = vhgl::WordFromPointer(poses[i].data());
                // The pose and hierarchy work reads its matrices, lists and motions through
                // these words: none here (the rest pose and an identity root stand in).
                if ((op >= 3 && op <= 5) || op == 7 || op == 8 || op == 9 || op == 16 || (op >= 20 && op <= 24) ||
                    op == 26 || op == 28 || op == 29) {
                    // The current opcode's words are the last in the list, so filling to the end
                    // leaves earlier operands untouched.
                    std::fill(words.begin() + static_cast<std::ptrdiff_t>(first), words.end(), CommandWord{0});
                }
                if (op == 13 || op == 14) clothSteps += set->sheetCount + set->ponytailCount;
                // Opcodes 13, 14, 15, 18 and 27 and those above 30 add nothing to the model
                // operation counters, so they are left out of the expected total. The palettes a
                // 14 asks for are checked separately.
                const bool runs = op <= 30 && op != 13 && op != 14 && op != 15 && op != 18 && op != 27;
                operations += runs ? 1 : 0;
            }
            ++operations;  // the leading 6
            ASSERT_TRUE(least->AppendRecord(head, words)) << frame;
            ++records;
            // With nine figures this is i == 1, so the first two records start early and the
            // workers run while the rest of the frame is being queued. At least one channel is
            // kicked empty here.
            if (i == kFigures / 5) {
                for (auto* c : channels) c->Kick();
            }
        }
        // The end of the frame starts the last records and waits for all work.
        for (auto* c : channels) c->Kick();
        // All three channels are started before this second round waits on any of them, so they
        // run side by side. The buffers are empty by now, so nothing new starts.
        for (auto* c : channels) c->Kick();
    }
    for (auto* c : channels) EXPECT_EQ(c->GetPendingClothJobs(), 0);
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::GetModelNodeMatrices) > 0, true);
    // Palettes are counted as model operations too but are tallied apart, so they are taken off
    // before comparing.
    EXPECT_EQ(TotalOperations() - vhgl::GetModelOperationCount(EModelOperation::CalcDrawMatrixPalette), operations);
    EXPECT_EQ(vhgl::GetModelOperationCount(EModelOperation::CalcDrawMatrixPalette), palettes);
    // Equality in both directions matters: a lost job would make the count too low, a job run
    // twice too high.
    EXPECT_EQ(zorel::test::g_countingSteps.load(), clothSteps);
    // A worker leaves its running count a moment after the last job it ran reported done.
    while (cloth->GetRunningCount() != 0) platform::YieldThread();
    EXPECT_EQ(cloth->GetRunningCount(), 0);
    EXPECT_GT(records, 0u);
    for (auto* c : channels) c->Release();
    // Each channel gave back its reference, which leaves the creator's, and the next Release ends
    // the cloth workers.
    EXPECT_EQ(cloth->GetRefCount(), 1);
    cloth->Release();
    for (auto& f : figures) f.ReleaseResources();
}

}  // namespace
