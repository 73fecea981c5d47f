// The system object of the graphics library: the default allocator over the
// caller's block, the global resource lock, the system allocator lock, the tick source, the
// thread and critical-section factories and the file system. Everything reaches it through one
// process-wide pointer (GetSystem).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/io/file_system_start.h"
#include "engine/system/allocator.h"
#include "engine/system/resource.h"
#include "platform/kernel.h"

namespace vhgl {

class CDX9System;
class CDX9SimpleThread;
class CDX9CriticalSection;
class CFileSystem;

// ---------------------------------------------------------------------------------------------
// Threads

// A library thread's job: called once with the thread object and the job parameter; its result
// is the thread's exit code.
using ThreadJob = std::uint32_t (*)(CDX9SimpleThread* thread, void* parameter);

// The operating-system priority by priority index.
inline constexpr std::array<int, 7> kThreadPriorityTable = {-15, -2, -1, 0, 1, 2, 15};
inline constexpr int kThreadPriorityIndexCount = static_cast<int>(kThreadPriorityTable.size());
inline constexpr int kThreadPriorityIndexNormal = 3;
// The exit code of a thread that has not ended (or whose code cannot be read).
inline constexpr std::uint32_t kThreadStillActive = 259;

// An index clamped into 0-6 (an index outside the table is never read past it).
[[nodiscard]] int ClampThreadPriorityIndex(int index);
// The table's priority for an index, clamped first: 0 gives -15, 3 gives 0, 6 gives 15.
[[nodiscard]] int GetThreadPriorityForIndex(int index);

// A worker thread: created suspended, named, at its priority; once running it waits for its
// automatic-reset start event, then runs its job once. It lives until both its creator's and the
// running thread's own references are dropped.
class CDX9SimpleThread final : public CSafeResource {
public:
    // The function every library thread runs (given the thread object): holds its own reference,
    // waits for the start event, runs the job, drops its reference (OnLastRelease at 0) and ends
    // with the job's result.
    static std::uint32_t SimpleThreadEntry(void* thread);

    // Waits without time-out for the thread to end and returns its exit code (kThreadStillActive
    // when it cannot be read, or when called from the thread itself).
    std::uint32_t Join();
    // Signals the start event (the job may begin, or run its next round).
    void Signal();
    // The job's wait for the start event between rounds (platform::kInfinite for no time-out).
    [[nodiscard]] platform::WaitResult WaitForSignal(std::uint32_t timeoutMs);
    [[nodiscard]] platform::Event& GetStartEvent() { return startEvent_; }

    [[nodiscard]] platform::ThreadId GetThreadId() const { return threadId_; }
    [[nodiscard]] bool IsCurrent() const;
    // kThreadStillActive until the job has returned.
    [[nodiscard]] std::uint32_t GetExitCode() const;
    [[nodiscard]] bool HasName() const { return hasName_ != 0; }
    // The name as given; "" when none was given.
    [[nodiscard]] const char* GetName() const;
    [[nodiscard]] void* GetParameter() const { return parameter_; }
    [[nodiscard]] ThreadJob GetEntry() const { return entry_; }
    // The clamped priority index the thread was given.
    [[nodiscard]] int GetPriorityIndex() const { return priorityIndex_; }

    // Closes the event and the thread handle, destroys the object and gives its memory back to
    // the system's current allocator.
    void OnLastRelease() override;

private:
    friend class CDX9System;
    CDX9SimpleThread() = default;
    ~CDX9SimpleThread() override;

    platform::ThreadId threadId_ = 0;
    platform::Thread thread_;
    platform::Event startEvent_{platform::ResetMode::Auto};
    std::uint32_t hasName_ = 0;
    void* parameter_ = nullptr;
    ThreadJob entry_ = nullptr;
    int priorityIndex_ = kThreadPriorityIndexNormal;
    // The name (NUL-terminated) is stored behind the object, inside the same allocation.
};

// A counted critical section; its users enter and leave it directly.
class CDX9CriticalSection final : public CSafeResource {
public:
    void Enter() { section_.Enter(); }
    [[nodiscard]] bool TryEnter() { return section_.TryEnter(); }
    void Leave() { section_.Leave(); }
    [[nodiscard]] platform::CriticalSection& Section() { return section_; }

    // Deletes the section, destroys the object and gives its memory back to the system's current
    // allocator.
    void OnLastRelease() override;

private:
    friend class CDX9System;
    CDX9CriticalSection() = default;
    ~CDX9CriticalSection() override;

    platform::CriticalSection section_;
};

// ---------------------------------------------------------------------------------------------
// The system object

// CreateSystem's parameters: the file-system description and an existing system object to share
// (null for none). The game passes {0x20007, 10, 0, 1, 0, 0} and null.
struct S_SYSTEM_PARAMS {
    S_FILE_SYSTEM_DESC fileSystem = kDefaultFileSystemDesc;
    CDX9System* existing = nullptr;
};

class CDX9System final : public CSafeResource {
public:
    // The heap's shape: 16-byte alignment and headers, classes of 16 bytes, 16 classes.
    static constexpr int kHeapAlignmentShift = 4;
    static constexpr int kHeapClassShift = 4;
    static constexpr int kHeapClassCount = 16;

    // Second half of CreateSystem: locks, processor flags, tick source, heap over
    // [heapBase, heapBase + heapSize) (none when either is 0), count 1, and the file system when
    // the description's first word is nonzero. Returns this, or null after shutting down (a heap
    // InitHeap refuses, or a file system that cannot be given memory or started).
    [[nodiscard]] CDX9System* InitDX9System(void* heapBase, std::size_t heapSize, const S_SYSTEM_PARAMS& params);

    // Stops the file system and frees its memory, detaches the heap under the system allocator
    // lock, clears the process-wide pointer and destroys the object (no memory is freed: the
    // block belongs to the caller).
    void OnLastRelease() override;

    // A new worker thread or null. It holds two references: the creator's, and the running
    // thread's own, taken here before the thread may run and dropped when the job returns (so a
    // creator's early Release can never destroy it under the thread). The processor hint is not
    // used; the name may be null; the priority index is clamped into 0-6.
    [[nodiscard]] CDX9SimpleThread* CreateThread(ThreadJob entry, void* parameter, std::uint32_t stackSize,
                                                 int priorityIndex, std::int32_t processor, const char* name);
    // A new critical-section object (count 1) or null.
    [[nodiscard]] CDX9CriticalSection* CreateCriticalSection();
    // What the objects' OnLastRelease call: destroy and free.
    void DestroyThread(CDX9SimpleThread* thread);
    void DestroyCriticalSection(CDX9CriticalSection* section);

    // The allocator the library creates its own objects from (the system allocator).
    [[nodiscard]] IMemoryAllocator* GetCurrentAllocator() const { return currentAllocator_; }
    [[nodiscard]] CSafeMemoryAllocator& GetSystemAllocator() { return systemAllocator_; }
    // The global resource lock (first section) and the system allocator lock (second).
    [[nodiscard]] platform::CriticalSection& GetResourceLock() { return resourceLock_; }
    [[nodiscard]] platform::CriticalSection& GetAllocatorLock() { return allocatorLock_; }

    [[nodiscard]] bool HasProcessorId() const { return processorId_ != 0; }
    [[nodiscard]] bool HasTimeStampCounter() const { return timeStampCounter_ != 0; }
    [[nodiscard]] bool UsesPerformanceCounter() const { return performanceCounter_ != 0; }
    // Ticks per second of GetSystemTicks.
    [[nodiscard]] std::uint64_t GetTickFrequency() const { return tickFrequency_; }

    // The started file system, null when none.
    [[nodiscard]] CFileSystem* GetFileSystem() const { return fileSystem_; }

private:
    friend CDX9System* CreateSystem(void* block, std::size_t size, const S_SYSTEM_PARAMS* params);
    CDX9System() = default;
    ~CDX9System() override;

    void StopFileSystemAndFree();

    std::uint8_t processorId_ = 0;
    std::uint8_t timeStampCounter_ = 0;
    std::uint8_t performanceCounter_ = 0;
    std::uint64_t tickFrequency_ = 1000;
    IMemoryAllocator* currentAllocator_ = nullptr;
    CSafeMemoryAllocator systemAllocator_;
    platform::CriticalSection resourceLock_;
    platform::CriticalSection allocatorLock_;
    CFileSystem* fileSystem_ = nullptr;
    void* fileSystemMemory_ = nullptr;
};

// Creates (or shares) the system object. params may be null (the default file-system description
// and no existing system). With params->existing, that object becomes the process-wide one and is
// returned with one more reference; otherwise an existing process-wide object is returned with one
// more reference. Otherwise the object is built in the last bytes of the block and the heap takes
// the rest; null when the block cannot hold the object, the heap's free-list table and one block
// header, or when InitDX9System fails.
[[nodiscard]] CDX9System* CreateSystem(void* block, std::size_t size, const S_SYSTEM_PARAMS* params);

// The process-wide system object; null before creation and after shutdown.
[[nodiscard]] CDX9System* GetSystem();

// The bytes of the caller's block the system object itself takes (before alignment).
[[nodiscard]] std::size_t GetSystemObjectSize();

// The tick count: the performance counter when the system uses it, else milliseconds. Without a
// system object, the performance counter.
[[nodiscard]] std::uint64_t GetSystemTicks();
// Ticks per second of GetSystemTicks (the system's frequency; the counter's without a system).
[[nodiscard]] std::uint64_t GetSystemTickFrequency();
// Has the tick count move on to ticks instead of waiting for them (platform::AdvanceClockTo):
// false when the ticks cannot be moved, those of the monotonic clock or the milliseconds.
[[nodiscard]] bool AdvanceSystemTicksTo(std::uint64_t ticks);

// The system's current allocator, null without a system.
[[nodiscard]] IMemoryAllocator* GetDefaultAllocator();
// allocator, or the system's current allocator when allocator is null.
[[nodiscard]] IMemoryAllocator* ResolveAllocator(IMemoryAllocator* allocator);

// The global resource lock and the system allocator lock of the process-wide system; before a
// system exists (and after it is gone) process-wide stand-ins, so callers can always lock.
[[nodiscard]] platform::CriticalSection& GetGlobalResourceLock();
[[nodiscard]] platform::CriticalSection& GetSystemAllocatorLock();

}  // namespace vhgl
