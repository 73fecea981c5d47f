#include "engine/system/system.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <new>

#include "engine/system/system_test_hooks.h"

namespace vhgl {
namespace {

// The process-wide system pointer.
std::atomic<CDX9System*> g_system{nullptr};

// Serialises CreateSystem calls with one another.
platform::CriticalSection& CreationLock() {
    static platform::CriticalSection lock;
    return lock;
}

// The locks that serve while no system object exists.
platform::CriticalSection& StandInResourceLock() {
    static platform::CriticalSection lock;
    return lock;
}

platform::CriticalSection& StandInAllocatorLock() {
    static platform::CriticalSection lock;
    return lock;
}

test_hooks::S_FILE_SYSTEM_HOOKS DefaultHooks() {
    test_hooks::S_FILE_SYSTEM_HOOKS hooks;
    hooks.memorySize = &GetFileSystemMemorySize;
    hooks.start = &StartFileSystem;
    hooks.stop = &StopFileSystem;
    return hooks;
}

test_hooks::S_FILE_SYSTEM_HOOKS& Hooks() {
    static test_hooks::S_FILE_SYSTEM_HOOKS hooks = DefaultHooks();
    return hooks;
}

std::uint64_t MillisecondClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const std::int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::uint64_t>(ms);  // widened with its sign
}

}  // namespace

namespace test_hooks {

void SetFileSystemHooks(const S_FILE_SYSTEM_HOOKS* hooks) {
    S_FILE_SYSTEM_HOOKS chosen = DefaultHooks();
    if (hooks != nullptr) {
        if (hooks->memorySize != nullptr) chosen.memorySize = hooks->memorySize;
        if (hooks->start != nullptr) chosen.start = hooks->start;
        if (hooks->stop != nullptr) chosen.stop = hooks->stop;
    }
    Hooks() = chosen;
}

}  // namespace test_hooks

// ---------------------------------------------------------------------------------------------
// Priorities

int ClampThreadPriorityIndex(int index) { return std::clamp(index, 0, kThreadPriorityIndexCount - 1); }

int GetThreadPriorityForIndex(int index) {
    return kThreadPriorityTable[static_cast<std::size_t>(ClampThreadPriorityIndex(index))];
}

// ---------------------------------------------------------------------------------------------
// Process-wide access

CDX9System* GetSystem() { return g_system.load(std::memory_order_acquire); }

std::size_t GetSystemObjectSize() { return sizeof(CDX9System); }

platform::CriticalSection& GetGlobalResourceLock() {
    CDX9System* system = GetSystem();
    return system != nullptr ? system->GetResourceLock() : StandInResourceLock();
}

platform::CriticalSection& GetSystemAllocatorLock() {
    CDX9System* system = GetSystem();
    return system != nullptr ? system->GetAllocatorLock() : StandInAllocatorLock();
}

IMemoryAllocator* GetDefaultAllocator() {
    CDX9System* system = GetSystem();
    return system != nullptr ? system->GetCurrentAllocator() : nullptr;
}

IMemoryAllocator* ResolveAllocator(IMemoryAllocator* allocator) {
    return allocator != nullptr ? allocator : GetDefaultAllocator();
}

std::uint64_t GetSystemTicks() {
    CDX9System* system = GetSystem();
    if (system == nullptr || system->UsesPerformanceCounter()) {
        return static_cast<std::uint64_t>(platform::PerformanceCounter());
    }
    return MillisecondClock();
}

bool AdvanceSystemTicksTo(std::uint64_t ticks) {
    CDX9System* system = GetSystem();
    if (system != nullptr && !system->UsesPerformanceCounter()) return false;
    return platform::AdvanceClockTo(static_cast<std::int64_t>(ticks));
}

std::uint64_t GetSystemTickFrequency() {
    CDX9System* system = GetSystem();
    if (system != nullptr) return system->GetTickFrequency();
    const std::int64_t frequency = platform::PerformanceFrequency();
    return frequency > 0 ? static_cast<std::uint64_t>(frequency) : 1000;
}

// ---------------------------------------------------------------------------------------------
// Creation and shutdown

CDX9System* CreateSystem(void* block, std::size_t size, const S_SYSTEM_PARAMS* params) {
    platform::CriticalSectionGuard creation(CreationLock());
    if (params != nullptr && params->existing != nullptr) {
        g_system.store(params->existing, std::memory_order_release);
        params->existing->AddRef();
        return params->existing;
    }
    if (CDX9System* existing = GetSystem(); existing != nullptr) {
        existing->AddRef();
        return existing;
    }
    if (block == nullptr || size <= sizeof(CDX9System)) return nullptr;
    // The object takes the last bytes of the block; the heap takes the rest.
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t place = (start + size - sizeof(CDX9System)) & ~(std::uintptr_t{alignof(CDX9System)} - 1);
    if (place < start) return nullptr;
    const std::size_t heapSize = static_cast<std::size_t>(place - start);
    // The block must also hold the heap's free-list table and one block header.
    if (!CMemoryAllocator::CanHoldHeap(block, heapSize, CDX9System::kHeapAlignmentShift,
                                       CDX9System::kHeapClassShift, CDX9System::kHeapClassCount)) {
        return nullptr;
    }
    auto* system = new (reinterpret_cast<void*>(place)) CDX9System();
    g_system.store(system, std::memory_order_release);
    system->currentAllocator_ = &system->systemAllocator_;
    const S_SYSTEM_PARAMS copied = params != nullptr ? S_SYSTEM_PARAMS{params->fileSystem, nullptr} : S_SYSTEM_PARAMS{};
    return system->InitDX9System(block, heapSize, copied);
}

CDX9System::~CDX9System() = default;

CDX9System* CDX9System::InitDX9System(void* heapBase, std::size_t heapSize, const S_SYSTEM_PARAMS& params) {
    // 1. The two critical sections are members, ready since construction.
    // 2. Processor identification: the platform's feature probe answers on every processor it
    //    runs on, and its performance counter stands in for the time-stamp counter (always there).
    const platform::ProcessorFeatures features = platform::QueryProcessorFeatures();
    processorId_ = features.logicalProcessors >= 1 ? 1 : 0;
    timeStampCounter_ = processorId_;
    // 3. The tick source.
    const std::int64_t frequency = platform::PerformanceFrequency();
    if (timeStampCounter_ != 0 && frequency > 0) {
        tickFrequency_ = static_cast<std::uint64_t>(frequency);
        performanceCounter_ = 1;
    } else {
        tickFrequency_ = 1000;
        performanceCounter_ = 0;
    }
    currentAllocator_ = &systemAllocator_;

    const auto fail = [this]() -> CDX9System* {
        Release();  // OnLastRelease at 0
        CDX9System* self = this;
        g_system.compare_exchange_strong(self, nullptr);
        return nullptr;
    };

    // 4. The heap (a block InitHeap refuses ends the start-up).
    bool heapRefused = false;
    if (heapBase != nullptr && heapSize != 0) {
        heapRefused = !systemAllocator_.InitHeap(heapBase, heapSize, kHeapAlignmentShift, kHeapClassShift,
                                                 kHeapClassCount);
    }
    // 5. The creator's reference.
    AddRef();
    if (heapRefused) return fail();

    // 6. The file system.
    if (params.fileSystem.words[0] == 0) return this;
    const std::uint32_t bytes = Hooks().memorySize(params.fileSystem);
    if (bytes > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) return fail();
    void* memory = currentAllocator_->Alloc(static_cast<std::int32_t>(bytes), kSystemTag);
    if (memory == nullptr) return fail();
    CFileSystem* fileSystem = Hooks().start(memory, bytes, params.fileSystem);
    if (fileSystem == nullptr) {
        currentAllocator_->Free(memory);
        return fail();
    }
    fileSystem_ = fileSystem;
    fileSystemMemory_ = memory;
    return this;
}

void CDX9System::StopFileSystemAndFree() {
    if (fileSystem_ == nullptr) return;
    Hooks().stop(fileSystem_);
    fileSystem_ = nullptr;
    currentAllocator_->Free(fileSystemMemory_);
    fileSystemMemory_ = nullptr;
}

void CDX9System::OnLastRelease() {
    StopFileSystemAndFree();
    // Under the system allocator lock (the allocator takes it).
    systemAllocator_.DetachHeap();
    // The pointer is cleared before the locks go, so no later caller picks a dead lock.
    CDX9System* self = this;
    g_system.compare_exchange_strong(self, nullptr);
    // The destructor deletes the two critical sections; the block belongs to the caller.
    this->~CDX9System();
}

// ---------------------------------------------------------------------------------------------
// Threads

CDX9SimpleThread::~CDX9SimpleThread() = default;

const char* CDX9SimpleThread::GetName() const {
    return hasName_ != 0 ? reinterpret_cast<const char*>(this + 1) : "";
}

bool CDX9SimpleThread::IsCurrent() const { return thread_.IsCurrent(); }

std::uint32_t CDX9SimpleThread::GetExitCode() const { return thread_.ExitCode(); }

void CDX9SimpleThread::Signal() { startEvent_.Set(); }

platform::WaitResult CDX9SimpleThread::WaitForSignal(std::uint32_t timeoutMs) { return startEvent_.Wait(timeoutMs); }

std::uint32_t CDX9SimpleThread::Join() {
    if (thread_.IsCurrent()) return kThreadStillActive;
    if (thread_.Join(platform::kInfinite) != platform::WaitResult::Signalled) return kThreadStillActive;
    return thread_.ExitCode();
}

std::uint32_t CDX9SimpleThread::SimpleThreadEntry(void* raw) {
    auto* thread = static_cast<CDX9SimpleThread*>(raw);
    // 1. The running thread's own reference was taken for it by CreateThread, before the thread
    //    was let run, so the creator cannot drop the last reference before this point.
    // 2. The name was given to the thread before it started (Linux's thread name).
    // 3. The start event.
    (void)thread->startEvent_.Wait(platform::kInfinite);
    // 4. The job, once.
    const std::uint32_t code = thread->entry_(thread, thread->parameter_);
    // 5. The object may be gone after this.
    thread->Release();
    return code;
}

void CDX9SimpleThread::OnLastRelease() {
    if (CDX9System* system = GetSystem(); system != nullptr) {
        system->DestroyThread(this);
    } else {
        this->~CDX9SimpleThread();  // no allocator left to take the memory back
    }
}

CDX9SimpleThread* CDX9System::CreateThread(ThreadJob entry, void* parameter, std::uint32_t stackSize,
                                           int priorityIndex, std::int32_t processor, const char* name) {
    (void)processor;
    if (entry == nullptr || currentAllocator_ == nullptr) return nullptr;
    const std::size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    const bool hasName = nameLength > 0;
    const std::size_t bytes = sizeof(CDX9SimpleThread) + (hasName ? nameLength + 1 : 0);
    if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return nullptr;
    static_assert(alignof(CDX9SimpleThread) <= 16);
    void* memory = currentAllocator_->AllocZero(static_cast<std::int32_t>(bytes), kSystemTag);
    if (memory == nullptr) return nullptr;
    auto* thread = new (memory) CDX9SimpleThread();
    thread->entry_ = entry;
    thread->parameter_ = parameter;
    if (hasName) std::memcpy(reinterpret_cast<char*>(thread + 1), name, nameLength + 1);
    thread->hasName_ = hasName ? 1u : 0u;
    // One reference for the creator and one for the running thread (see SimpleThreadEntry).
    thread->SetRefCount(2);
    if (!thread->thread_.Create(&CDX9SimpleThread::SimpleThreadEntry, thread, stackSize,
                                hasName ? std::string_view(name, nameLength) : std::string_view())) {
        thread->~CDX9SimpleThread();
        currentAllocator_->Free(memory);
        return nullptr;
    }
    thread->priorityIndex_ = ClampThreadPriorityIndex(priorityIndex);
    thread->thread_.SetPriority(thread->priorityIndex_);
    thread->threadId_ = thread->thread_.Id();
    if (!thread->thread_.Start()) {
        thread->~CDX9SimpleThread();  // joins the thread, which never runs its function
        currentAllocator_->Free(memory);
        return nullptr;
    }
    return thread;
}

void CDX9System::DestroyThread(CDX9SimpleThread* thread) {
    if (thread == nullptr) return;
    IMemoryAllocator* allocator = currentAllocator_;
    thread->~CDX9SimpleThread();
    allocator->Free(thread);
}

// ---------------------------------------------------------------------------------------------
// Critical sections

CDX9CriticalSection::~CDX9CriticalSection() = default;

void CDX9CriticalSection::OnLastRelease() {
    if (CDX9System* system = GetSystem(); system != nullptr) {
        system->DestroyCriticalSection(this);
    } else {
        this->~CDX9CriticalSection();
    }
}

CDX9CriticalSection* CDX9System::CreateCriticalSection() {
    if (currentAllocator_ == nullptr) return nullptr;
    static_assert(alignof(CDX9CriticalSection) <= 16);
    void* memory = currentAllocator_->AllocZero(static_cast<std::int32_t>(sizeof(CDX9CriticalSection)), kSystemTag);
    if (memory == nullptr) return nullptr;
    auto* section = new (memory) CDX9CriticalSection();
    section->SetRefCount(1);
    return section;
}

void CDX9System::DestroyCriticalSection(CDX9CriticalSection* section) {
    if (section == nullptr) return;
    IMemoryAllocator* allocator = currentAllocator_;
    section->~CDX9CriticalSection();
    allocator->Free(section);
}

}  // namespace vhgl
