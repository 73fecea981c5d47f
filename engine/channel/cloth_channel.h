// The cloth channel: a pool of worker threads that step cloth sets posted by the model-object
// channels, each worker on its own scratch stack, optionally computing the model's draw palette
// afterwards and counting the job done on its poster's counter.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/cloth/cloth_scratch.h"
#include "engine/system/resource.h"
#include "platform/sync.h"

namespace vhgl {

class CDX9CriticalSection;
class CDX9SimpleThread;
class IMemoryAllocator;
struct S_CLOTH_JOB_COUNTER;
struct S_CLOTH_SET;
struct S_MODEL_OBJECT_RECORD;

// The stack each library worker thread asks for.
inline constexpr std::uint32_t kChannelThreadStack = 64u << 10;

struct S_CLOTH_CHANNEL_DESC {
    int priority = 3;
    std::uint32_t workerCount = 4;
    std::int32_t firstProcessor = 1;
    const std::int32_t* processors = nullptr;  // one per worker, or null (ignored here)
    std::uint32_t scratchSize = 65536;
};

struct S_CLOTH_JOB {
    S_CLOTH_SET* set = nullptr;
    float frameTime = 0.0f;
    S_CLOTH_JOB_COUNTER* pending = nullptr;
    const S_MODEL_OBJECT_RECORD* record = nullptr;
    void* paletteTarget = nullptr;  // null: no palette
};

class CClothChannel;

struct S_CLOTH_WORKER {
    CClothChannel* channel = nullptr;
    CDX9SimpleThread* thread = nullptr;
    std::atomic<std::uint32_t> idle{0};
    std::atomic<std::uint32_t> quit{0};
    S_CLOTH_SCRATCH scratch;
    CDX9CriticalSection* lock = nullptr;
};

struct S_CLOTH_JOB_QUEUE {
    CDX9CriticalSection* lock = nullptr;
    std::uint32_t capacity = 0;
    std::uint32_t read = 0;
    std::uint32_t count = 0;
    // Set whenever a worker takes an entry: a poster finding the queue full sleeps on it.
    platform::Event room{platform::ResetMode::Auto};
    [[nodiscard]] S_CLOTH_JOB* Entries() { return reinterpret_cast<S_CLOTH_JOB*>(this + 1); }
};

class CClothChannel final : public CResource {
public:
    // Slot 2: stops every worker and gives the block back.
    void OnLastRelease() override;

    // Called on the posting thread: counts the job on the poster's counter, queues it (sleeping
    // while the queue is full) and wakes at most one idle worker.
    void PostClothJob(S_CLOTH_SET* set, float frameTime, S_CLOTH_JOB_COUNTER* pending,
                      const S_MODEL_OBJECT_RECORD* record, void* paletteTarget);

    [[nodiscard]] std::uint32_t GetWorkerCount() const { return started_; }
    [[nodiscard]] std::int32_t GetRunningCount() const { return running_.load(); }
    [[nodiscard]] S_CLOTH_WORKER& Worker(std::uint32_t i) { return Workers()[i]; }
    [[nodiscard]] S_CLOTH_JOB_QUEUE& Queue() { return *queue_; }

private:
    friend CClothChannel* CreateClothChannel(IMemoryAllocator*, std::uint32_t, std::uint32_t, const S_CLOTH_CHANNEL_DESC&);
    friend std::uint32_t ClothWorkerMain(CDX9SimpleThread*, void*);
    CClothChannel() = default;
    ~CClothChannel() override;

    [[nodiscard]] S_CLOTH_WORKER* Workers() { return reinterpret_cast<S_CLOTH_WORKER*>(this + 1); }
    void StartClothWorkers(const S_CLOTH_CHANNEL_DESC& desc, std::uint32_t asked);
    void PushClothJob(const S_CLOTH_JOB& job);
    void RunJob(S_CLOTH_WORKER& worker, const S_CLOTH_JOB& job);

    IMemoryAllocator* allocator_ = nullptr;
    S_CLOTH_JOB_QUEUE* queue_ = nullptr;
    std::uint32_t started_ = 0;
    std::atomic<std::int32_t> running_{0};
};

// The system's default allocator when none is given; the queue holds the larger of the two
// capacities. Null without an allocator, block or queue lock; a channel with fewer workers than
// asked when not all could be started.
[[nodiscard]] CClothChannel* CreateClothChannel(IMemoryAllocator* allocator, std::uint32_t capacityA,
                                                std::uint32_t capacityB, const S_CLOTH_CHANNEL_DESC& desc);

}  // namespace vhgl
