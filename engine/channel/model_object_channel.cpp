/*
 * Replays recorded model commands on a worker thread, using two buffers that swap roles.
 * AppendRecord packs a record head and its operand words into the write buffer; Kick waits for the
 * running buffer and its cloth jobs to finish, swaps the two and signals the worker.
 * ModelObjectWorkerMain walks the records, and RunModelObjectCommands builds a temporary model for
 * each one, runs its opcodes and passes cloth steps to the cloth channel. Appends and kicks take
 * no lock, so they must not overlap each other.
 */
#include "engine/channel/model_object_channel.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/channel/channel_wait.h"
#include "engine/channel/cloth_channel.h"
#include "engine/channel/model_operations.h"
#include "engine/cloth/cloth_set.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/motion_pack.h"
#include "engine/system/allocator.h"
#include "platform/kernel.h"

namespace vhgl {

namespace {

constexpr const char* kModelObjectChannelName = "model-object channel";
constexpr std::uint32_t kPoseEntryBytes = 48;
constexpr std::uint32_t kRecordsPerYield = 16;

std::uint32_t LowHalf(CommandWord word) { return static_cast<std::uint32_t>(word) & 0xFFFFu; }

// Adds 15 and clears the low four bits: 33 becomes 48, and 48 stays 48.
std::uint32_t RoundUp16(std::uint64_t n) { return static_cast<std::uint32_t>((n + 15u) & ~std::uint64_t{15}); }

// The operations opcodes 1-30 run that only hand their operands on, by opcode.
constexpr EModelOperation kPlainOperations[kModelObjectOpcodeCount] = {
    EModelOperation::Count,
    EModelOperation::SampleMotionToNodes,
    EModelOperation::SampleBlendedMotionToNodes,
    EModelOperation::ApplyMotionMatricesToNodes,
    EModelOperation::SampleMotionChannelToNodes,
    EModelOperation::ApplyMotionRecordToNodes,
    EModelOperation::GetModelNodeMatrices,
    EModelOperation::UpdateSkeleton,
    EModelOperation::UpdateSkeletonWithRoot,
    EModelOperation::MultiplyNodeMatrices,
    EModelOperation::PrepareDrawPalette,
    EModelOperation::ApplyPoseToNodes,
    EModelOperation::ApplyPoseBToNodes,
    EModelOperation::Count,
    EModelOperation::Count,
    EModelOperation::Count,
    EModelOperation::TransformListedNodes,
    EModelOperation::UpdateModelAttachments,
    EModelOperation::Count,
    EModelOperation::SampleMotionToPose,
    EModelOperation::SampleMotionToPose2,
    EModelOperation::BlendMotionToPose,
    EModelOperation::BlendMotionToPose2,
    EModelOperation::SampleMotionChannelToPose,
    EModelOperation::ApplyMotionToPose,
    EModelOperation::CopyRestPoseToPose,
    EModelOperation::SetListedPoseTransforms,
    EModelOperation::Count,
    EModelOperation::BlendMotionToPoseB,
    EModelOperation::ApplyMotionToPoseB,
    EModelOperation::CopyRestPoseToPoseB,
};

// The pose work of the opcodes on the model's node matrices and on the work-area pose views
// (48-byte transforms, rotations as quaternions). A pose view's skeleton must fit the work area;
// a null motion, pack, mask, list or array does nothing. A motion word points at a read motion; a
// pack word at the pack's bytes and size together, so that every read stays inside the pack; the
// u16 beside a pack picks its motion.
void RunPoseWork(std::uint8_t op, CModelObject& model, const CommandWord* w, const S_POSE_VIEW (&poses)[2],
                 std::uint32_t workAreaEntries) {
    const S_MODEL_SKELETON_SET* skeleton =
        model.attach.first.modelData != nullptr ? model.attach.first.modelData->SkeletonSet(model.attach.first.skeletonSet) : nullptr;
    if (skeleton == nullptr || model.attach.first.nodeMatrices == nullptr) return;
    // Opcode pairs such as 21 and 28 or 24 and 29 share their code below and differ only in the
    // pose view chosen here.
    const bool second = op == 12 || op >= 28;
    auto* pose = static_cast<S_BIND_POSE_RECORD*>(poses[second ? 1 : 0].workArea);
    // Guards the end of the work area: with 64 entries and an 80-node skeleton the pose opcodes
    // below do nothing, while those that work only on node matrices still run.
    const bool poseFits = pose != nullptr && skeleton->nodeCount <= workAreaEntries;
    switch (op) {
        case 3: {
            const auto* a = PointerOf<const CMotionData2>(w[0]);
            const auto* b = PointerOf<const CMotionData2>(w[1]);
            if (a != nullptr && b != nullptr) {
                BlendTwoToNodeMatrices(*skeleton, model.attach.first.nodeMatrices, *a, *b, FloatOf(w[2]), FloatOf(w[3]),
                                       FloatOf(w[4]));
            }
            break;
        }
        case 4:
            if (const auto* pack = PointerOf<const S_MOTION_PACK>(w[0]); pack != nullptr) {
                SamplePackToNodeMatrices(*skeleton, model.attach.first.nodeMatrices, *pack, LowHalf(w[2]), FloatOf(w[1]));
            }
            break;
        case 5:
            if (const auto* motion = PointerOf<const CMotionData2>(w[0]); motion != nullptr) {
                SampleToNodeMatrices(*skeleton, model.attach.first.nodeMatrices, *motion, FloatOf(w[1]));
            }
            break;
        case 6: model.GetModelNodeMatrices(); break;
        case 7: model.UpdateSkeleton(PointerOf<const S_MATRIX>(w[1])); break;
        case 8: model.UpdateSkeletonScaled(PointerOf<const S_MATRIX>(w[1]), PointerOf<const float>(w[2])); break;
        case 9:
            if (w[1] != 0) model.CombineNodeMatrices(static_cast<std::uint32_t>(w[0]), PointerOf<const S_MATRIX>(w[1]));
            break;
        case 11:
        case 12:
            if (poseFits) model.TransformsToMatrices(pose);
            break;
        case 16:
            if (w[1] != 0) model.ApplyNodeMatrixList(PointerOf<const S_NODE_EDIT>(w[1]), static_cast<std::uint32_t>(w[0]));
            break;
        case 20:
            if (const auto* pack = PointerOf<const S_MOTION_PACK>(w[0]); poseFits && pack != nullptr) {
                BlendPackIntoTransforms(*skeleton, pose, *pack, LowHalf(w[3]), FloatOf(w[1]), FloatOf(w[2]));
            }
            break;
        case 22: {
            const auto* mask = PointerOf<const std::uint8_t>(w[1]);
            const auto* motion = PointerOf<const CMotionData2>(w[0]);
            if (poseFits && mask != nullptr && motion != nullptr) {
                SampleMaskedQuaternionTransforms(mask, *skeleton, pose, *motion, FloatOf(w[2]), FloatOf(w[3]));
            }
            break;
        }
        case 23:
            if (const auto* pack = PointerOf<const S_MOTION_PACK>(w[0]); poseFits && pack != nullptr) {
                SamplePackToTransforms(*skeleton, pose, *pack, LowHalf(w[2]), FloatOf(w[1]));
            }
            break;
        case 21:
        case 28:
            if (const auto* motion = PointerOf<const CMotionData2>(w[0]); poseFits && motion != nullptr) {
                BlendIntoQuaternionTransforms(*skeleton, pose, *motion, FloatOf(w[1]), FloatOf(w[2]));
            }
            break;
        case 24:
        case 29:
            if (const auto* motion = PointerOf<const CMotionData2>(w[0]); poseFits && motion != nullptr) {
                SampleToQuaternionTransforms(*skeleton, pose, *motion, FloatOf(w[1]));
            }
            break;
        case 25:
        case 30:
            if (poseFits) model.CopyRestTransforms(pose, false);
            break;
        case 26:
            if (poseFits && w[1] != 0) {
                ApplyPoseOps(*skeleton, pose, PointerOf<const S_NODE_EDIT>(w[1]), static_cast<std::uint32_t>(w[0]));
            }
            break;
        default: break;
    }
}

}  // namespace

// Stops at the first 0 opcode, as RunModelObjectCommands does. The two must agree, because a
// record stores no length and the next one is found by counting operands.
std::uint32_t RecordOperandCount(const S_MODEL_OBJECT_RECORD& head) {
    std::uint32_t n = 0;
    for (std::uint8_t op : head.opcodes) {
        if (op == 0) break;
        n += OperandCountOf(op);
    }
    return n;
}

// Sums in 64 bits to keep large counts from wrapping at 32 bits before the caller checks the size.
// Ten records and five operand words give 10 * 48 + 5 * 8 = 520 bytes, rounded up to 528 so that
// whatever follows a buffer stays 16-byte aligned.
std::uint64_t ModelObjectBufferSize(const S_MODEL_OBJECT_CHANNEL_BUDGET& budget) {
    std::uint64_t bytes = std::uint64_t{budget.counts[0]} * sizeof(S_MODEL_OBJECT_RECORD);
    for (std::size_t i = 1; i < kModelObjectBudgetCounts; ++i) {
        bytes += std::uint64_t{budget.counts[i]} * kModelObjectBudgetWeights[i] * sizeof(CommandWord);
    }
    return (bytes + 15u) & ~std::uint64_t{15};
}

CModelObjectChannel* CreateModelObjectChannel(const S_MODEL_OBJECT_CHANNEL_BUDGET& budget, CClothChannel* clothChannel,
                                              const S_MODEL_OBJECT_CHANNEL_DESC& desc, IMemoryAllocator* allocator) {
    allocator = ResolveAllocator(allocator);
    CDX9System* system = GetSystem();
    if (allocator == nullptr || system == nullptr) return nullptr;
    const std::uint64_t bufferBytes = ModelObjectBufferSize(budget);
    const std::uint32_t headBytes = RoundUp16(sizeof(S_MODEL_OBJECT_CHANNEL_HEAD));
    const std::uint32_t channelBytes = RoundUp16(sizeof(CModelObjectChannel));
    // One block holds the head, both buffers, the channel and the work area, in that order. The
    // parts before the work area are rounded to 16 bytes, so each part starts aligned.
    const std::uint64_t total = headBytes + 2 * bufferBytes + channelBytes + std::uint64_t{desc.workAreaEntries} * kPoseEntryBytes;
    // The allocator takes a signed 32-bit size, so the sum is checked before it is narrowed.
    if (total > 0x7FFFFFF0u) return nullptr;
    auto* block = static_cast<std::uint8_t*>(allocator->AllocAlignedZero(static_cast<std::int32_t>(total), 16, kChannelTag));
    if (block == nullptr) return nullptr;
    auto* channel = new (block + headBytes + 2 * bufferBytes) CModelObjectChannel();
    const ThreadJob entry = desc.entry != nullptr ? desc.entry : &ModelObjectWorkerMain;
    // Never below kChannelThreadStack: a stackSize of 0 becomes 0x4000 (16384) and is then raised
    // to 65536, while 131072 is kept.
    const std::uint32_t stack = std::max(desc.stackSize != 0 ? desc.stackSize : 0x4000u, kChannelThreadStack);
    CDX9SimpleThread* thread = system->CreateThread(entry, channel, stack, desc.priority, desc.processor, nullptr);
    if (thread == nullptr) {
        channel->~CModelObjectChannel();
        allocator->Free(block);
        return nullptr;
    }
    auto* head = new (block) S_MODEL_OBJECT_CHANNEL_HEAD();
    head->thread = thread;
    for (int i = 0; i < 2; ++i) {
        head->buffers[i].start = block + headBytes + static_cast<std::size_t>(i) * bufferBytes;
        head->buffers[i].capacity = static_cast<std::uint32_t>(bufferBytes);
    }
    channel->SetRefCount(1);
    channel->allocator_ = allocator;
    channel->head_ = head;
    channel->clothChannel_ = clothChannel;
    // Held until OnLastRelease has joined the worker, which posts to this channel.
    if (clothChannel != nullptr) clothChannel->AddRef();
    // The last cloth job and the worker set the same event, so Kick has one place to sleep for
    // both.
    channel->pending_.done = &channel->idle_;
    channel->write_ = &head->buffers[1];
    channel->workArea_ = reinterpret_cast<std::uint8_t*>(channel) + channelBytes;
    channel->workAreaEntries_ = desc.workAreaEntries;
    channel->prepareDrawPalette_ = desc.prepareDrawPalette;
    // The worker reads head_ as soon as it runs, so the signal that lets it start comes after the
    // fields are set.
    thread->Signal();
    WaitForChannelEvent(channel->ready_, kModelObjectChannelName);
    return channel;
}

std::uint32_t ModelObjectWorkerMain(CDX9SimpleThread* thread, void* parameter) {
    auto& channel = *static_cast<CModelObjectChannel*>(parameter);
    S_MODEL_OBJECT_CHANNEL_HEAD& head = *channel.head_;
    head.started.exchange(1);
    channel.ready_.Set();
    for (;;) {
        (void)thread->WaitForSignal(platform::kInfinite);
        S_COMMAND_BUFFER& buffer = head.buffers[head.current.load(std::memory_order_acquire)];
        const std::uint32_t records = buffer.records.load(std::memory_order_acquire);
        // A signal with no records is the order to end, which OnLastRelease gives. Kick therefore
        // sends no signal when the buffer it switches to is empty.
        if (records == 0) return 0;
        const std::uint8_t* record = buffer.start;
        for (std::uint32_t i = 0; i < records; ++i) {
            record = channel.RunModelObjectCommands(record);
            if ((i + 1) % kRecordsPerYield == 0) platform::YieldThread();
        }
        // used is cleared before the release store, so a poster that reads 0 records also sees the
        // buffer's space as free.
        buffer.used = 0;
        buffer.records.store(0, std::memory_order_release);
        channel.idle_.Set();
    }
}

const std::uint8_t* CModelObjectChannel::RunModelObjectCommands(const std::uint8_t* record) {
    S_MODEL_OBJECT_RECORD head;
    std::memcpy(&head, record, sizeof head);
    const auto* words = reinterpret_cast<const CommandWord*>(record + sizeof(S_MODEL_OBJECT_RECORD));
    CModelObject model;
    model.attach.first = S_MODEL_NODE_SET{head.skeletonSet, head.modelData, head.nodeMatrices};
    if (head.secondModelData != nullptr) {
        model.attach.second = S_MODEL_NODE_SET{head.secondSkeletonSet, head.secondModelData, head.secondNodeMatrices};
    }
    model.secondWord = head.secondWord;
    S_POSE_VIEW poses[2];
    InitPoseView(poses[0], head.modelData, head.skeletonSet, workArea_);
    InitPoseView(poses[1], head.modelData, head.skeletonSet, workArea_);
    // Cloth jobs get the record in the buffer and not the local head, because they may still read
    // it after this call has returned. Kick keeps the buffer from being refilled until they are
    // done.
    const auto* posted = reinterpret_cast<const S_MODEL_OBJECT_RECORD*>(record);
    for (std::uint8_t op : head.opcodes) {
        if (op == 0) break;
        const CommandWord* w = words;
        // Moves on before an opcode can be skipped, so a skipped one does not shift the operands
        // of those behind it, and the total matches the count AppendRecord checked.
        words += OperandCountOf(op);
        if (op >= kModelObjectOpcodeCount) continue;
        switch (op) {
            case 7:
            case 8:
                model.updatePath = static_cast<std::uint8_t>(w[0]);
                RunModelOperation(kPlainOperations[op], model, w[1]);
                RunPoseWork(op, model, w, poses, workAreaEntries_);
                break;
            case 10:
                model.paletteTarget = PointerOf<void>(w[0]);
                // Two bytes packed in one word: 0x0201 gives 1 for the first and 2 for the second.
                model.paletteBytes[0] = static_cast<std::uint8_t>(w[1]);
                model.paletteBytes[1] = static_cast<std::uint8_t>(w[1] >> 8);
                RunModelOperation(EModelOperation::PrepareDrawPalette, model, w[0]);
                if (prepareDrawPalette_ != nullptr) prepareDrawPalette_(model);
                break;
            // The step runs on a cloth worker, and later opcodes here do not wait for it. Posting
            // can put this thread to sleep while the cloth queue is full.
            case 13:
                if (clothChannel_ != nullptr && w[0] != 0) {
                    clothChannel_->PostClothJob(PointerOf<S_CLOTH_SET>(w[0]), FloatOf(w[1]), &pending_, posted, nullptr);
                }
                break;
            case 14:
                // Unlike in opcode 13 the set is the third operand; the first is the palette
                // target, which the cloth worker fills after the step.
                if (clothChannel_ != nullptr && w[2] != 0) {
                    clothChannel_->PostClothJob(PointerOf<S_CLOTH_SET>(w[2]), FloatOf(w[3]), &pending_, posted,
                                                PointerOf<void>(w[0]));
                }
                break;
            case 15:
                if (w[0] != 0) RequestClothReset(*PointerOf<S_CLOTH_SET>(w[0]));
                break;
            case 17:
                model.attachments = PointerOf<void>(w[0]);
                RunModelOperation(EModelOperation::UpdateModelAttachments, model, w[0]);
                break;
            case 18:
            case 27: {
                const S_MODEL_SKELETON_SET* skeleton = head.modelData != nullptr ? head.modelData->SkeletonSet(head.skeletonSet) : nullptr;
                // Copies only what fits: 80 nodes with 64 entries gives 64 * 48 = 3072 bytes. The
                // memory at w[1] must hold that much, as no operand carries its size.
                const std::uint32_t nodes = std::min(skeleton != nullptr ? skeleton->nodeCount : 0u, workAreaEntries_);
                auto* saved = PointerOf<std::uint8_t>(w[1]);
                if (saved == nullptr || nodes == 0) break;
                // A nonzero first word saves the work area to the poster's memory; zero loads it
                // back.
                if (w[0] != 0) {
                    std::memcpy(saved, workArea_, std::size_t{nodes} * kPoseEntryBytes);
                } else {
                    std::memcpy(workArea_, saved, std::size_t{nodes} * kPoseEntryBytes);
                }
                break;
            }
            default:
                // An opcode without operands may be the last thing in the buffer, so w[0] is read
                // only when there is one.
                RunModelOperation(kPlainOperations[op], model, OperandCountOf(op) > 0 ? w[0] : 0);
                RunPoseWork(op, model, w, poses, workAreaEntries_);
                break;
        }
    }
    return reinterpret_cast<const std::uint8_t*>(words);
}

bool CModelObjectChannel::AppendRecord(const S_MODEL_OBJECT_RECORD& head, std::span<const CommandWord> operands) {
    // A wrong operand count would make the worker look for the next record in the wrong place.
    if (operands.size() != RecordOperandCount(head)) return false;
    const std::size_t bytes = sizeof head + operands.size_bytes();
    S_COMMAND_BUFFER& buffer = *write_;
    // used never exceeds capacity, so the subtraction does not wrap. A record that does not fit
    // leaves the buffer as it was.
    if (bytes > buffer.capacity - buffer.used) return false;
    std::uint8_t* place = buffer.start + buffer.used;
    std::memcpy(place, &head, sizeof head);
    if (!operands.empty()) std::memcpy(place + sizeof head, operands.data(), operands.size_bytes());
    buffer.used += static_cast<std::uint32_t>(bytes);
    // Raised last, with release order, so the count never covers a record still being copied.
    buffer.records.fetch_add(1, std::memory_order_release);
    return true;
}

void CModelObjectChannel::Kick() {
    S_COMMAND_BUFFER& running = head_->buffers[head_->current.load()];
    // records is read first: the worker counts its cloth jobs before it clears records, so once
    // that reads 0 no job can be missing from pending_. The cloth jobs must be done too, because
    // they read records in the buffer that becomes the write buffer below. The loop checks both
    // again after each wake, since either side may set idle_ while the other still works, and a
    // Set from an earlier run may be left over.
    while (running.records.load(std::memory_order_acquire) != 0 || pending_.count.load(std::memory_order_acquire) != 0) {
        WaitForChannelEvent(idle_, kModelObjectChannelName);
    }
    // The xor flips between 0 and 1: with current 0, buffer 1 runs next and buffer 0 takes the new
    // records.
    const std::uint32_t next = head_->current.load() ^ 1u;
    head_->current.store(next, std::memory_order_release);
    write_ = &head_->buffers[next ^ 1u];
    if (head_->buffers[next].records.load(std::memory_order_relaxed) != 0) head_->thread->Signal();
}

CModelObjectChannel::~CModelObjectChannel() = default;

void CModelObjectChannel::OnLastRelease() {
    // Commands appended but never kicked are dropped. Kick then waits for the running work and
    // swaps to the empty buffer without a signal, so the Signal further down finds zero records
    // and ends the worker.
    write_->used = 0;
    write_->records.store(0);
    Kick();
    write_->used = 0;
    write_->records.store(0);
    head_->thread->Signal();
    (void)head_->thread->Join();
    head_->thread->Release();
    head_->thread = nullptr;
    if (clothChannel_ != nullptr) clothChannel_->Release();
    clothChannel_ = nullptr;
    IMemoryAllocator* allocator = allocator_;
    // The head sits at the start of the block and the channel lies inside it, so the head's
    // address is the one to free. It and the allocator are copied out before the members holding
    // them are destroyed.
    void* block = head_;
    head_->~S_MODEL_OBJECT_CHANNEL_HEAD();
    this->~CModelObjectChannel();
    allocator->Free(block);
}

}  // namespace vhgl
