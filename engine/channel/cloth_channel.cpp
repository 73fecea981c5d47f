/*
 * Runs cloth steps on a pool of threads fed from one bounded ring of jobs. PostClothJob counts a
 * job on its poster's counter, queues it and signals an idle worker; ClothWorkerMain takes jobs
 * until the ring is empty, and RunJob steps the set and lowers the counter. The queue lock guards
 * the ring, and each worker's lock covers the handover of its idle flag between posts and the
 * worker; where both are held, the queue lock is taken first. The channel, workers, queue and job
 * slots share one allocation, which OnLastRelease frees after joining the threads.
 */
#include "engine/channel/cloth_channel.h"

#include <algorithm>
#include <new>

#include "engine/channel/channel_records.h"
#include "engine/channel/channel_wait.h"
#include "engine/channel/model_operations.h"
#include "engine/cloth/cloth_set.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr const char* kChannelName = "cloth channel";

// Enters a library critical section for the guard's lifetime.
class SectionGuard {
public:
    explicit SectionGuard(CDX9CriticalSection* section) : section_(section) { section_->Enter(); }
    ~SectionGuard() { section_->Leave(); }
    SectionGuard(const SectionGuard&) = delete;
    SectionGuard& operator=(const SectionGuard&) = delete;

private:
    CDX9CriticalSection* section_;
};

}  // namespace

std::uint32_t ClothWorkerMain(CDX9SimpleThread* thread, void* parameter);

CClothChannel* CreateClothChannel(IMemoryAllocator* allocator, std::uint32_t capacityA, std::uint32_t capacityB,
                                  const S_CLOTH_CHANNEL_DESC& desc) {
    allocator = ResolveAllocator(allocator);
    CDX9System* system = GetSystem();
    if (allocator == nullptr || system == nullptr) return nullptr;
    // At least one slot, since the ring index is taken modulo the capacity.
    const std::uint32_t capacity = std::max(std::max(capacityA, capacityB), 1u);
    const std::uint32_t workers = std::min(desc.workerCount, 64u);
    // Layout of the block: channel, then the workers asked for, then the queue, then its job
    // slots. Workers() and Entries() find their arrays right behind their owner, so this sum, the
    // asserts and the placement below must change together.
    const std::size_t bytes = sizeof(CClothChannel) + workers * sizeof(S_CLOTH_WORKER) + sizeof(S_CLOTH_JOB_QUEUE) +
                              static_cast<std::size_t>(capacity) * sizeof(S_CLOTH_JOB);
    if (bytes > 0x7FFFFFF0u) return nullptr;
    static_assert(sizeof(CClothChannel) % alignof(S_CLOTH_WORKER) == 0);
    static_assert(sizeof(S_CLOTH_WORKER) % alignof(S_CLOTH_JOB_QUEUE) == 0);
    static_assert(sizeof(S_CLOTH_JOB_QUEUE) % alignof(S_CLOTH_JOB) == 0);
    void* block = allocator->AllocAlignedZero(static_cast<std::int32_t>(bytes), 16, kChannelTag);
    if (block == nullptr) return nullptr;
    auto* channel = new (block) CClothChannel();
    channel->SetRefCount(1);
    channel->allocator_ = allocator;
    for (std::uint32_t i = 0; i < workers; ++i) new (&channel->Workers()[i]) S_CLOTH_WORKER();
    channel->queue_ = new (channel->Workers() + workers) S_CLOTH_JOB_QUEUE();
    channel->queue_->capacity = capacity;
    channel->queue_->lock = system->CreateCriticalSection();
    if (channel->queue_->lock == nullptr) {
        channel->queue_->~S_CLOTH_JOB_QUEUE();
        for (std::uint32_t i = 0; i < workers; ++i) channel->Workers()[i].~S_CLOTH_WORKER();
        channel->~CClothChannel();
        allocator->Free(block);
        return nullptr;
    }
    channel->StartClothWorkers(desc, workers);
    return channel;
}

void CClothChannel::StartClothWorkers(const S_CLOTH_CHANNEL_DESC& desc, std::uint32_t asked) {
    CDX9System* system = GetSystem();
    started_ = 0;
    for (std::uint32_t i = 0; i < asked; ++i) {
        S_CLOTH_WORKER& worker = Workers()[i];
        worker.channel = this;
        worker.lock = system->CreateCriticalSection();
        // A failure ends the loop, so the started workers have the indexes 0 to started_ - 1,
        // which the loops for posting and release rely on.
        if (worker.lock == nullptr) break;
        // With firstProcessor 1 and no list, worker 0 asks for processor 1 and worker 3 for
        // processor 4.
        const std::int32_t processor =
            desc.processors != nullptr ? desc.processors[i] : desc.firstProcessor + static_cast<std::int32_t>(i);
        worker.thread = system->CreateThread(&ClothWorkerMain, &worker, kChannelThreadStack, desc.priority, processor, nullptr);
        if (worker.thread == nullptr) {
            worker.lock->Release();
            worker.lock = nullptr;
            break;
        }
        worker.idle.store(1);
        worker.quit.store(0);
        AddScratchReference(worker.scratch);
        if (!SetScratchAllocator(worker.scratch, allocator_, desc.scratchSize)) {
            // The thread has not run its job yet: let it end at once.
            worker.quit.store(1);
            worker.thread->Signal();
            (void)worker.thread->Join();
            worker.thread->Release();
            worker.thread = nullptr;
            ReleaseScratchReference(worker.scratch);
            worker.lock->Release();
            worker.lock = nullptr;
            break;
        }
        ++started_;
    }
}

void CClothChannel::PushClothJob(const S_CLOTH_JOB& job) {
    S_CLOTH_JOB_QUEUE& q = *queue_;
    for (;;) {
        bool pushed = false;
        bool roomLeft = false;
        {
            SectionGuard guard(q.lock);
            if (q.count < q.capacity) {
                // The write slot follows from read and count: with capacity 4, read 3 and count 2
                // it is (3 + 2) % 4 = 1.
                q.Entries()[(q.read + q.count) % q.capacity] = job;
                ++q.count;
                pushed = true;
                roomLeft = q.count < q.capacity;
            }
        }
        // The room event resets itself after waking one thread, and several Sets before that merge
        // into one, so a poster that got in passes the wake-up on.
        if (pushed) {
            // Another poster may sleep on the room this one did not use.
            if (roomLeft) q.room.Set();
            return;
        }
        WaitForChannelEvent(q.room, kChannelName);
    }
}

void CClothChannel::PostClothJob(S_CLOTH_SET* set, float frameTime, S_CLOTH_JOB_COUNTER* pending,
                                 const S_MODEL_OBJECT_RECORD* record, void* paletteTarget) {
    // Counted before the push, because a worker may finish the job and lower the count before
    // PushClothJob returns.
    pending->count.fetch_add(1, std::memory_order_acq_rel);
    PushClothJob(S_CLOTH_JOB{set, frameTime, pending, record, paletteTarget});
    for (std::uint32_t i = 0; i < started_; ++i) {
        S_CLOTH_WORKER& worker = Workers()[i];
        SectionGuard guard(worker.lock);
        // Clearing idle under the lock claims this worker, so the next post picks another. When
        // all started workers are busy no signal is needed: each looks at the queue again before
        // it goes idle.
        if (worker.idle.load() != 0) {
            worker.idle.store(0);
            worker.thread->Signal();
            return;
        }
    }
}

void CClothChannel::RunJob(S_CLOTH_WORKER& worker, const S_CLOTH_JOB& job) {
    S_CLOTH_SCRATCH* previous = job.set->scratch;
    // Keeps the set's own scratch referenced while the worker's takes its place.
    AddScratchReference(*previous);
    SwitchClothScratch(*job.set, &worker.scratch);
    StepClothSetWithSnapshots(*job.set, job.record->skeletonSet, job.frameTime);
    SwitchClothScratch(*job.set, previous);
    ReleaseScratchReference(*previous);
    if (job.paletteTarget != nullptr) {
        CModelObject temporary;
        const S_MODEL_OBJECT_RECORD& r = *job.record;
        temporary.attach.first = S_MODEL_NODE_SET{r.skeletonSet, r.modelData, r.nodeMatrices};
        if (r.secondModelData != nullptr) {
            temporary.attach.second = S_MODEL_NODE_SET{r.secondSkeletonSet, r.secondModelData, r.secondNodeMatrices};
        }
        temporary.paletteTarget = job.paletteTarget;
        RunModelOperation(EModelOperation::CalcDrawMatrixPalette, temporary, WordFromPointer(job.paletteTarget));
        // The matrix palette of mesh group 0 from the stepped node matrices; the target holds three
        // float4 for each entry of the group's palette.
        (void)temporary.BuildMatrixPalette();
    }
    // Comes after the last use of job.record, because the poster may refill the buffer it points
    // into once the count is 0. fetch_sub returns the old value: with three jobs left the calls
    // return 3, 2 and 1, and the one that gets 1 sets the event.
    if (job.pending->count.fetch_sub(1, std::memory_order_acq_rel) == 1 && job.pending->done != nullptr) {
        job.pending->done->Set();
    }
}

std::uint32_t ClothWorkerMain(CDX9SimpleThread* thread, void* parameter) {
    auto& worker = *static_cast<S_CLOTH_WORKER*>(parameter);
    CClothChannel& channel = *worker.channel;
    S_CLOTH_JOB_QUEUE& q = channel.Queue();
    for (;;) {
        if (worker.quit.load() != 0) return 0;
        {
            SectionGuard guard(worker.lock);
            worker.idle.store(0);
        }
        if (worker.quit.load() != 0) return 0;
        channel.running_.fetch_add(1);
        for (;;) {
            // On an empty queue the lock stays held until idle is set. Otherwise a job pushed in
            // between could find no idle worker to signal and lie there while this worker sleeps.
            q.lock->Enter();
            if (q.count == 0) break;  // keeps the queue lock
            // Copied out, since a poster may fill this slot again once the lock is left.
            const S_CLOTH_JOB job = q.Entries()[q.read];
            q.read = (q.read + 1) % q.capacity;
            --q.count;
            q.lock->Leave();
            q.room.Set();
            channel.RunJob(worker, job);
        }
        channel.running_.fetch_sub(1);
        {
            SectionGuard guard(worker.lock);
            worker.idle.store(1);
        }
        // From here a post can signal before the wait below begins, so the signal must stay set
        // until the wait takes it.
        q.lock->Leave();
        // An idle worker sleeps until a post or the channel's end wakes it.
        (void)thread->WaitForSignal(platform::kInfinite);
    }
}

CClothChannel::~CClothChannel() = default;

void CClothChannel::OnLastRelease() {
    for (std::uint32_t i = 0; i < started_; ++i) {
        S_CLOTH_WORKER& worker = Workers()[i];
        // quit goes up before the signal, so the woken worker reads it and returns. The lock and
        // scratch it uses are released only after the join.
        worker.quit.store(1);
        worker.idle.store(0);
        worker.thread->Signal();
        (void)worker.thread->Join();
        worker.lock->Release();
        worker.lock = nullptr;
        ReleaseScratchReference(worker.scratch);
        worker.thread->Release();
        worker.thread = nullptr;
    }
    queue_->lock->Release();
    queue_->~S_CLOTH_JOB_QUEUE();
    // started_ may be smaller than the number of workers constructed, so the count comes from the
    // distance between the worker array and the queue placed right behind it.
    const std::uint32_t workers = static_cast<std::uint32_t>(reinterpret_cast<S_CLOTH_WORKER*>(queue_) - Workers());
    for (std::uint32_t i = 0; i < workers; ++i) Workers()[i].~S_CLOTH_WORKER();
    IMemoryAllocator* allocator = allocator_;
    this->~CClothChannel();
    allocator->Free(this);
}

}  // namespace vhgl
