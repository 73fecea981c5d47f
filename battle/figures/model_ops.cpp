/*
 * Packs the work of posing figures' models into small ops and turns them into records for the
 * worker channels. A caller chooses a channel and a target on CUnitModelOpQueue, appends ops and
 * calls Flush, which writes the records; SubmitAll then sets the channels going. Ops carry plain
 * pointers, so the matrices, motions and buffers they name must stay alive until the workers have
 * read them. DistributeModelJobs drives the same queue for a whole job list, sharing it out by
 * load.
 */
#include "battle/figures/model_ops.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "battle/figures/figure_components.h"
#include "engine/channel/cloth_channel.h"
#include "engine/channel/model_object_channel.h"
#include "engine/cloth/cloth_set.h"
#include "engine/scene/model_object.h"

namespace {

constexpr std::uint32_t kUnitChannelStack = 32u << 10;
constexpr int kUnitChannelPriority = 4;
constexpr std::uint32_t kUnitChannelEntries = 128;
constexpr std::uint32_t kUnitClothCapacity = 8000;

// The channels' record budget: the figures' usual counts of each command in a frame.
vhgl::S_MODEL_OBJECT_CHANNEL_BUDGET UnitModelDefaultCapacities() {
    vhgl::S_MODEL_OBJECT_CHANNEL_BUDGET budget;
    for (int i : {0, 4, 5, 7, 10, 12, 13, 14}) budget.counts[static_cast<std::size_t>(i)] = 2667;
    budget.counts[9] = 50;
    budget.counts[11] = 20;
    budget.counts[16] = 10668;
    budget.counts[17] = 200;
    return budget;
}

// Passes records and submits on to one channel. It holds no reference, so ReleaseChannels deletes
// the sink before it releases the channel.
class CUnitChannelSink final : public IUnitModelCommandSink {
public:
    explicit CUnitChannelSink(vhgl::CModelObjectChannel* channel) : channel_(channel) {}
    bool Append(const vhgl::S_MODEL_OBJECT_RECORD& head, std::span<const vhgl::CommandWord> words) override {
        return channel_->AppendRecord(head, words);
    }
    void Submit() override { channel_->Kick(); }

private:
    vhgl::CModelObjectChannel* channel_;
};

// The words keep the order of the list, which is the order the worker reads them in. The longest
// list here has four words, and op.words must have room for it.
SUnitModelOp UnitOp(std::uint8_t opcode, std::initializer_list<vhgl::CommandWord> words) {
    SUnitModelOp op;
    op.opcode = opcode;
    for (vhgl::CommandWord w : words) op.words[op.wordCount++] = w;
    return op;
}

}  // namespace

// The scale record selects a different opcode instead of adding an optional word, so the word
// count is fixed for each opcode.
SUnitModelOp UnitOpCalcHierarchy(std::uint8_t nodeSet, const vhgl::S_MATRIX* root, const float* nodeScales) {
    if (nodeScales != nullptr)
        return UnitOp(kUnitOpHierarchyScaled, {nodeSet, vhgl::WordFromPointer(root), vhgl::WordFromPointer(nodeScales)});
    return UnitOp(kUnitOpHierarchy, {nodeSet, vhgl::WordFromPointer(root)});
}

SUnitModelOp UnitOpDrawMatrixPalette(void* palette, std::uint8_t nodeSetA, std::uint8_t nodeSetB) {
    // Both node-set bytes share one word, A above B: A = 2 and B = 1 give 0x0201.
    return UnitOp(kUnitOpDrawPalette, {vhgl::WordFromPointer(palette), static_cast<vhgl::CommandWord>(nodeSetB | nodeSetA << 8)});
}

SUnitModelOp UnitOpBlendingPalette(void* shaderParameters) {
    return UnitOp(kUnitOpBlendingPalette, {vhgl::WordFromPointer(shaderParameters)});
}

SUnitModelOp UnitOpApplySkeleton() { return UnitOp(kUnitOpApplySkeleton, {}); }

SUnitModelOp UnitOpDefaultMotion() { return UnitOp(kUnitOpDefaultMotion, {}); }

SUnitModelOp UnitOpApplyMotion(const vhgl::CMotionData2* motion, float seconds) {
    return UnitOp(kUnitOpApplyMotion, {vhgl::WordFromPointer(motion), vhgl::WordFromFloat(seconds)});
}

// Load and save share one opcode, and the first word tells them apart: 0 loads from the buffer, 1
// saves to it.
SUnitModelOp UnitOpSkeletonLoad(void* buffer) { return UnitOp(kUnitOpSkeletonStore, {0, vhgl::WordFromPointer(buffer)}); }

SUnitModelOp UnitOpSkeletonSave(void* buffer) { return UnitOp(kUnitOpSkeletonStore, {1, vhgl::WordFromPointer(buffer)}); }

SUnitModelOp UnitOpSimulateCloth(void* clothSet, float step) {
    return UnitOp(kUnitOpSimulateCloth, {vhgl::WordFromPointer(clothSet), vhgl::WordFromFloat(step)});
}

SUnitModelOp UnitOpClothAndPalette(void* palette, void* clothSet, float step) {
    return UnitOp(kUnitOpClothAndPalette, {vhgl::WordFromPointer(palette), 0, vhgl::WordFromPointer(clothSet), vhgl::WordFromFloat(step)});
}

// The snapshots are taken and the outputs flipped here, on the calling thread, before the step is
// queued for the worker.
void AppendClothStep(CUnitModelOpQueue& queue, const vhgl::CModelObject& object, vhgl::S_CLOTH_SET& cloth, float step) {
    vhgl::CaptureClothSnapshots(cloth);
    vhgl::FlipClothOutputs(cloth, true);
    // When the cloth drives the palette, one op does both jobs and the return skips the separate
    // palette op. Otherwise the palette is queued after the cloth.
    if (object.paletteTarget != nullptr && vhgl::ClothSetDrivesPalette(cloth)) {
        (void)queue.Append(UnitOpClothAndPalette(object.paletteTarget, &cloth, step));
        return;
    }
    (void)queue.Append(UnitOpSimulateCloth(&cloth, step));
    AppendDrawPalette(queue, object);
}

void AppendDrawPalette(CUnitModelOpQueue& queue, const vhgl::CModelObject& object) {
    // An object without a palette adds no op, so callers need not test for one.
    if (object.paletteTarget == nullptr) return;
    // The node-set bytes go in reverse order, as the worker reads them back.
    (void)queue.Append(UnitOpDrawMatrixPalette(object.paletteTarget, object.paletteBytes[1], object.paletteBytes[0]));
}

CUnitModelOpQueue::CUnitModelOpQueue() = default;

CUnitModelOpQueue::~CUnitModelOpQueue() { ReleaseChannels(); }

// All or nothing: if any channel or skeleton buffer cannot be made, those already made are
// released and the result is false. Existing channels are released first, so calling it again does
// not leak them.
bool CUnitModelOpQueue::CreateChannels() {
    ReleaseChannels();
    vhgl::S_CLOTH_CHANNEL_DESC clothDesc;
    clothDesc.priority = 3;
    clothDesc.workerCount = 4;
    clothDesc.firstProcessor = 0;
    clothDesc.scratchSize = 65536;
    vhgl::CClothChannel* cloth = vhgl::CreateClothChannel(nullptr, kUnitClothCapacity, kUnitClothCapacity, clothDesc);
    if (cloth == nullptr) return false;
    vhgl::S_MODEL_OBJECT_CHANNEL_DESC desc;
    desc.stackSize = kUnitChannelStack;
    desc.priority = kUnitChannelPriority;
    desc.processor = 1;
    desc.workAreaEntries = kUnitChannelEntries;
    // A figure skinned through a palette has it drawn from the nodes its record just computed.
    desc.prepareDrawPalette = [](vhgl::CModelObject& model) { (void)model.BuildMatrixPalette(); };
    bool all = true;
    for (int i = 0; i < kUnitModelChannels; ++i) {
        const auto n = static_cast<std::size_t>(i);
        channels_[n] = vhgl::CreateModelObjectChannel(UnitModelDefaultCapacities(), cloth, desc, nullptr);
        // Flush parks a skeleton here between two records of the same channel, so each channel
        // needs a buffer of its own.
        skeletonBuffers_[n] = std::aligned_alloc(16, kUnitSkeletonBufferBytes);
        if (channels_[n] == nullptr || skeletonBuffers_[n] == nullptr) all = false;
        if (channels_[n] != nullptr) channelSinks_[n] = new CUnitChannelSink(channels_[n]);
    }
    // The model-object channels keep the cloth channel; the queue lets go of its own reference.
    (void)cloth->Release();
    if (!all) ReleaseChannels();
    return all;
}

// Accepts slots that are only partly filled, which CreateChannels relies on after a failure. Each
// pointer is set to null, so a second call, such as the destructor's, does nothing more.
void CUnitModelOpQueue::ReleaseChannels() {
    for (int i = kUnitModelChannels - 1; i >= 0; --i) {
        const auto n = static_cast<std::size_t>(i);
        delete channelSinks_[n];
        channelSinks_[n] = nullptr;
        if (channels_[n] != nullptr) (void)channels_[n]->Release();
        channels_[n] = nullptr;
        std::free(skeletonBuffers_[n]);
        skeletonBuffers_[n] = nullptr;
    }
    // One past the last channel has no sink, so nothing can be written until a channel is chosen
    // again.
    channel_ = kUnitModelChannels;
}

// The given sinks replace the queue's own until null is passed. The array is kept by address and
// must outlive its use here. Skeleton buffers are made where none exist, since Flush needs them to
// split records even without real channels.
void CUnitModelOpQueue::UseSinks(std::array<IUnitModelCommandSink*, kUnitModelChannels>* sinks) {
    sinks_ = sinks;
    for (int i = 0; i < kUnitModelChannels; ++i) {
        auto& buffer = skeletonBuffers_[static_cast<std::size_t>(i)];
        if (sinks != nullptr && buffer == nullptr) buffer = std::aligned_alloc(16, kUnitSkeletonBufferBytes);
    }
}

// Testing the first channel is enough, because CreateChannels leaves either all of them or none.
bool CUnitModelOpQueue::HasChannels() const { return sinks_ != nullptr || channels_[0] != nullptr; }

vhgl::CModelObjectChannel* CUnitModelOpQueue::Channel(int i) const {
    return i >= 0 && i < kUnitModelChannels ? channels_[static_cast<std::size_t>(i)] : nullptr;
}

IUnitModelCommandSink* CUnitModelOpQueue::Sink(int i) const {
    if (i < 0 || i >= kUnitModelChannels) return nullptr;
    return sinks_ != nullptr ? (*sinks_)[static_cast<std::size_t>(i)] : channelSinks_[static_cast<std::size_t>(i)];
}

// An op with opcode 0 is refused without being counted; only ops lost to a full queue add to
// dropped_.
bool CUnitModelOpQueue::Append(const SUnitModelOp& op) {
    if (op.opcode == 0) return false;
    if (count_ >= kUnitModelOpCapacity) {
        ++dropped_;
        return false;
    }
    ops_[static_cast<std::size_t>(count_++)] = op;
    return true;
}

bool CUnitModelOpQueue::WriteRecord(const vhgl::S_MODEL_OBJECT_RECORD& head, const std::vector<vhgl::CommandWord>& words,
                                    int ops) {
    IUnitModelCommandSink* sink = Sink(channel_);
    if (sink != nullptr && sink->Append(head, words)) return true;
    // Counts the caller's ops only; the skeleton loads and saves that Flush adds are left out.
    dropped_ += static_cast<std::uint32_t>(ops);
    return false;
}

// Writes the gathered ops as one record, or as several when they do not fit in one. Count and
// target are reset even if a write failed, so the target has to be set again before the next
// flush. With nothing queued it returns early and leaves the target alone.
void CUnitModelOpQueue::Flush() {
    if (count_ == 0) return;
    void* skeleton = channel_ >= 0 && channel_ < kUnitModelChannels ? skeletonBuffers_[static_cast<std::size_t>(channel_)] : nullptr;
    vhgl::S_MODEL_OBJECT_RECORD head = target_;
    std::memset(head.opcodes, 0, sizeof head.opcodes);
    std::vector<vhgl::CommandWord> words;
    int commands = 0;
    int opsInRecord = 0;
    const auto put = [&](const SUnitModelOp& op) {
        head.opcodes[commands++] = op.opcode;
        words.insert(words.end(), op.words.begin(), op.words.begin() + op.wordCount);
    };
    // With eight commands to a record, 8 ops go out as they are. 14 ops become three records: 7
    // ops and a save, then a load, 6 ops and a save, then a load and the last op.
    const bool split = count_ > kUnitModelBlockCommands;
    for (int i = 0; i < count_; ++i) {
        if (split && commands == kUnitModelBlockCommands - 1) {
            // The eighth command carries the skeleton over to the next record of this channel.
            put(UnitOpSkeletonSave(skeleton));
            (void)WriteRecord(head, words, opsInRecord);
            head = target_;
            std::memset(head.opcodes, 0, sizeof head.opcodes);
            words.clear();
            commands = 0;
            opsInRecord = 0;
            put(UnitOpSkeletonLoad(skeleton));
        }
        put(ops_[static_cast<std::size_t>(i)]);
        ++opsInRecord;
    }
    (void)WriteRecord(head, words, opsInRecord);
    count_ = 0;
    target_ = vhgl::S_MODEL_OBJECT_RECORD{};
}

void CUnitModelOpQueue::SubmitAll() {
    for (int i = 0; i < kUnitModelChannels; ++i)
        if (IUnitModelCommandSink* sink = Sink(i)) sink->Submit();
}

int CUnitModelOpQueue::LeastLoadedChannel() const {
    int best = 0;
    for (int i = 1; i < kUnitModelChannels; ++i)
        if (loads[static_cast<std::size_t>(i)] < loads[static_cast<std::size_t>(best)]) best = i;
    return best;
}

// Each job goes to the channel with the least load so far, and what Enqueue returns is added to
// that channel's load.
void DistributeModelJobs(IUnitModelJobList& jobs, CUnitModelOpQueue& queue) {
    queue.loads.fill(0);
    const int count = jobs.Count();
    const int early = count / 5;
    bool submitted = false;
    for (int i = 0; i < count; ++i) {
        const int channel = queue.LeastLoadedChannel();
        queue.SetChannel(channel);
        queue.loads[static_cast<std::size_t>(channel)] += jobs.Enqueue(i, channel, queue);
        // A first submit after about a fifth of the jobs lets the workers start while the rest are
        // still being queued. With 12 jobs it comes after the second, and with fewer than 5 after
        // the first.
        if (!submitted && i + 1 >= early) {
            queue.SubmitAll();
            submitted = true;
        }
    }
    queue.SetChannel(kUnitModelChannels);
    queue.SubmitAll();
}

// Wraps the time into the motion's length and divides by 60: a time of 150 in a motion of length
// 120 wraps to 30 and gives 0.5. A length of 0 gives 0, which also keeps fmod from dividing by
// zero.
float InstancedMotionSeconds(const vhgl::CMotionData2* motion, float time) {
    const float length = FigureMotionLength(motion);
    const float t = length > 0.0f ? std::fmod(time, length) : 0.0f;
    return t / 60.0f;
}
