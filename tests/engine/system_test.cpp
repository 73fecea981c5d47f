// The resource bases, the system object, threads and critical sections.
#include "engine/system/system.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/system_test_hooks.h"
#include "tests/support/manual_clock.h"
#include "tests/support/thread_state.h"

namespace {

using vhgl::CDX9CriticalSection;
using vhgl::CDX9SimpleThread;
using vhgl::CDX9System;
using vhgl::S_SYSTEM_PARAMS;

// Owns raw memory for a system to live in. aligned_alloc wants a size that is a multiple of the
// alignment, so the request is rounded up to 64: 1048616 bytes become 1048640. The size member
// keeps the number asked for, so tests can hand over odd sizes. Copying is deleted because two
// owners would free the same memory twice.
struct Block {
    explicit Block(std::size_t bytes) : size(bytes), data(static_cast<std::uint8_t*>(std::aligned_alloc(64, (bytes + 63) / 64 * 64))) {}
    ~Block() { std::free(data); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    std::size_t size;
    std::uint8_t* data;
};

// Parameters whose description is all zero. A zero first word makes CreateSystem skip the file
// system, so tests that use this need no hooks.
S_SYSTEM_PARAMS NoFileSystem() {
    S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    return params;
}

// Every test leaves no system object and the file system's own hooks behind.
class SystemTest : public ::testing::Test {
protected:
    // A system left over from another test would make CreateSystem share that object instead of
    // building one in the new block, so the test stops here.
    void SetUp() override { ASSERT_EQ(vhgl::GetSystem(), nullptr); }
    // Runs even when a test body stopped at an ASSERT, so fake hooks don't reach the next test. It
    // also runs before the fixture is destroyed, while block_ still backs any system object that
    // was left.
    void TearDown() override {
        vhgl::test_hooks::SetFileSystemHooks(nullptr);
        EXPECT_EQ(vhgl::GetSystem(), nullptr) << "a test left a system object";
    }
    // Allocates a fresh block and builds a system in it without a file system. The result is null
    // when creation fails, so callers assert on it. Calling this again in one test would free the
    // earlier block, so the earlier system has to be released first.
    CDX9System* Create(std::size_t bytes = 1 << 20) {
        block_ = std::make_unique<Block>(bytes);
        const S_SYSTEM_PARAMS params = NoFileSystem();
        return vhgl::CreateSystem(block_->data, block_->size, &params);
    }
    // Both the system object and its heap lie inside this memory, so it has to outlive the last
    // Release.
    std::unique_ptr<Block> block_;
};

// Waits for a condition, giving the processor away between looks: a loaded machine makes it
// longer, never wrong.
void Eventually(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::yield();
}

// Reads the name the kernel holds for a thread of this process, which lets a test check it from
// outside while that thread sleeps. getline drops the trailing newline; if the thread is already
// gone the result is an empty string.
std::string ThreadComm(platform::ThreadId tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

// ---------------------------------------------------------------------------------------------
// Resources

class PlainResource final : public vhgl::CResource {
public:
    // Starts with one reference, the creator's, so the final Release in a test returns 0.
    explicit PlainResource(int* released) : released_(released) { SetRefCount(1); }
    ~PlainResource() override { ++destroyed; }
    // Counts the call and leaves the object alone, since the tests own its storage themselves.
    void OnLastRelease() override { ++*released_; }
    int destroyed = 0;

private:
    int* released_;
};

class SafeResource final : public vhgl::CSafeResource {
public:
    // One initial reference, as for the plain resource.
    SafeResource() { SetRefCount(1); }
    void OnLastRelease() override {
        ++released;
        lockHeldAtRelease = vhgl::GetGlobalResourceLock().IsHeldByCurrentThread();
    }
    // Atomic because the resource is shared with a second thread in the test.
    std::atomic<int> released{0};
    // Starts true, so the later check for false passes only if OnLastRelease ran and found the
    // lock free.
    bool lockHeldAtRelease = true;
};

TEST_F(SystemTest, PlainResourceCountsWithoutALock) {
    int released = 0;
    PlainResource r(&released);
    EXPECT_FALSE(r.IsThreadSafe());
    EXPECT_EQ(r.AddRef(), 2);
    // The count of a plain resource ignores the global lock.
    vhgl::GetGlobalResourceLock().Enter();
    // The lock is held by the main thread here. If AddRef tried to take it, this thread would
    // block and the join below would not return, so a regression shows up as a hang.
    std::thread other([&] { EXPECT_EQ(r.AddRef(), 3); });
    other.join();
    vhgl::GetGlobalResourceLock().Leave();
    // The count stood at 3: one from the constructor and two AddRefs. The releases give 2, 1 and
    // 0, and OnLastRelease is expected at 0 and not before.
    EXPECT_EQ(r.Release(), 2);
    EXPECT_EQ(r.Release(), 1);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(r.Release(), 0);
    EXPECT_EQ(released, 1);
}

TEST_F(SystemTest, DeleteOnAResourceRunsTheDestructorAndFreesNothing) {
    int released = 0;
    // Stack storage with the alignment of the type, so the object can be built by placement new
    // without the free store.
    alignas(PlainResource) std::uint8_t storage[sizeof(PlainResource)];
    auto* r = new (storage) PlainResource(&released);
    int* destroyed = &r->destroyed;
    delete r;  // the memory is not the free store's: nothing may be freed
    EXPECT_EQ(*destroyed, 1);
}

// Holds the lock on the main thread, lets a second thread run into it, and checks that neither of
// its AddRefs gets through until the lock is left.
TEST_F(SystemTest, SafeResourceTakesTheGlobalResourceLock) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    SafeResource r;
    EXPECT_TRUE(r.IsThreadSafe());
    std::atomic<bool> done{false};
    // Zero means the thread has not reported yet; the main thread needs the kernel id to watch its
    // state.
    std::atomic<long> otherId{0};
    system->GetResourceLock().Enter();
    std::thread other([&] {
        otherId = zorel::test::KernelThreadId();
        vhgl::CResource& base = r;  // through the plain base the count is still locked
        base.AddRef();
        r.AddRef();
        done = true;
    });
    while (otherId.load() == 0) std::this_thread::yield();
    // Without this wait, done could be false simply because the thread had not reached AddRef.
    // Once it sleeps in a wait, false means it is blocked on the lock.
    zorel::test::WaitUntilAsleepInWait(otherId.load());
    EXPECT_FALSE(done.load());
    EXPECT_EQ(&vhgl::GetGlobalResourceLock(), &system->GetResourceLock());
    system->GetResourceLock().Leave();
    other.join();
    // One initial reference plus the two AddRefs of the joined thread.
    EXPECT_EQ(r.GetRefCount(), 3);
    EXPECT_EQ(r.Release(), 2);
    vhgl::CResource& base = r;
    EXPECT_EQ(base.Release(), 1);
    EXPECT_EQ(r.released.load(), 0);
    EXPECT_EQ(r.Release(), 0);
    EXPECT_EQ(r.released.load(), 1);
    EXPECT_FALSE(r.lockHeldAtRelease) << "OnLastRelease runs after the lock has been left";
    EXPECT_EQ(system->Release(), 0);
}

// ---------------------------------------------------------------------------------------------
// Creation and shutdown

TEST_F(SystemTest, CreateSystemTwiceSharesOneObjectWithCountTwo) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetRefCount(), 1);
    EXPECT_EQ(vhgl::GetSystem(), system);
    EXPECT_TRUE(system->IsThreadSafe());
    // The second block stays unused: while a system exists, CreateSystem returns it with one more
    // reference and ignores the memory offered.
    Block other(1 << 16);
    CDX9System* again = vhgl::CreateSystem(other.data, other.size, nullptr);
    EXPECT_EQ(again, system);
    EXPECT_EQ(system->GetRefCount(), 2);
    // Naming an existing system object also shares it.
    S_SYSTEM_PARAMS params = NoFileSystem();
    params.existing = system;
    // With params.existing set, no memory is needed, so a null block of size 0 is accepted. The
    // count goes from 2 to 3, and three releases are now needed.
    EXPECT_EQ(vhgl::CreateSystem(nullptr, 0, &params), system);
    EXPECT_EQ(system->GetRefCount(), 3);
    EXPECT_EQ(system->Release(), 2);
    EXPECT_EQ(system->Release(), 1);
    EXPECT_EQ(vhgl::GetSystem(), system) << "two releases are not yet enough";
    // The heap still has to serve requests while one reference is left.
    EXPECT_NE(system->GetCurrentAllocator()->Alloc(16, vhgl::kSystemTag), nullptr);
    EXPECT_EQ(system->Release(), 0);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
    EXPECT_EQ(vhgl::GetDefaultAllocator(), nullptr);
}

TEST_F(SystemTest, TheObjectTakesTheEndOfTheBlockAndTheHeapTheRest) {
    // The 40 extra bytes keep the block's end off a round boundary, so the placement checks below
    // mean something.
    constexpr std::size_t kBytes = (1 << 20) + 40;
    CDX9System* system = Create(kBytes);
    ASSERT_NE(system, nullptr);
    const auto start = reinterpret_cast<std::uintptr_t>(block_->data);
    const auto at = reinterpret_cast<std::uintptr_t>(system);
    // Together these two bounds pin the object to the highest aligned address that fits. Were its
    // alignment 16, a block of 1048616 bytes would end 8 bytes past a multiple of 16, and the
    // object would end at offset 1048608.
    EXPECT_LE(at + sizeof(CDX9System), start + kBytes);
    EXPECT_GT(at + sizeof(CDX9System) + alignof(CDX9System), start + kBytes);
    EXPECT_EQ(vhgl::GetSystemObjectSize(), sizeof(CDX9System));
    vhgl::CMemoryAllocator* heap = system->GetSystemAllocator().GetHeapAllocator();
    EXPECT_EQ(heap->GetBase(), block_->data);
    EXPECT_EQ(heap->GetAlignment(), 16);
    EXPECT_EQ(heap->GetClassCount(), 16);
    // The heap gets what lies before the object, less the 64-byte table at the block's start,
    // rounded down to 16. With 1000 bytes before the object that is 936, rounded to 928.
    EXPECT_EQ(static_cast<std::uintptr_t>(heap->GetHeapSize()), (at - start - 64) / 16 * 16);
    EXPECT_EQ(system->GetCurrentAllocator(), &system->GetSystemAllocator());
    // Null stands for the current allocator; an allocator that is given comes back unchanged.
    EXPECT_EQ(vhgl::ResolveAllocator(nullptr), system->GetCurrentAllocator());
    EXPECT_EQ(vhgl::ResolveAllocator(heap), heap);
    EXPECT_EQ(system->GetFileSystem(), nullptr);
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, ABlockTooSmallIsRefused) {
    const std::size_t object = sizeof(CDX9System);
    // Has room to spare, so the sizes passed below can vary while the memory behind them stays
    // valid.
    Block block(object + 256);
    const S_SYSTEM_PARAMS params = NoFileSystem();
    EXPECT_EQ(vhgl::CreateSystem(block.data, object, &params), nullptr) << "exactly the object";
    EXPECT_EQ(vhgl::CreateSystem(block.data, object - 1, &params), nullptr);
    EXPECT_EQ(vhgl::CreateSystem(block.data, 0, &params), nullptr);
    EXPECT_EQ(vhgl::CreateSystem(nullptr, 1 << 20, &params), nullptr);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
    // Larger than the object but short of the free-list table (64 bytes) and one header (16):
    // refused, since the heap would write past the block.
    for (std::size_t extra = 1; extra < 80; ++extra) {
        // Even 79 extra bytes leave at most 15 after the 64-byte table, less than one header.
        EXPECT_EQ(vhgl::CreateSystem(block.data, object + extra, &params), nullptr) << extra;
        EXPECT_EQ(vhgl::GetSystem(), nullptr);
    }
    // 80 extra bytes are the smallest size accepted: 64 for the table and 16 for the heap. The one
    // header fills that heap, so even an allocation of 0 bytes fails.
    CDX9System* system = vhgl::CreateSystem(block.data, object + 80, &params);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->GetCurrentAllocator()->GetHeapSize(), 16);
    EXPECT_EQ(system->GetCurrentAllocator()->Alloc(0, vhgl::kSystemTag), nullptr);
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, ShutdownDetachesTheHeap) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    void* p = system->GetCurrentAllocator()->Alloc(100, vhgl::kSystemTag);
    ASSERT_NE(p, nullptr);
    // Kept so that the memory can be read after Release; the fixture still owns it.
    std::uint8_t* block = block_->data;
    EXPECT_EQ(system->Release(), 0);
    // The heap's contents are left as they are: the block in use is still marked.
    std::int32_t payload;
    // Skips the 64-byte table and the first 4 bytes of the first header. The 100 bytes asked for
    // were rounded up to 112, and the negative sign marks the block as in use, hence -112.
    std::memcpy(&payload, block + 64 + 4, 4);
    EXPECT_EQ(payload, -112);
}

TEST_F(SystemTest, TicksComeFromThePerformanceCounter) {
    // Installed before the system is created, so that it meets this counter: 10,000,000 ticks per
    // second, standing at 5000.
    zorel::test::ScopedManualClock clock(10'000'000, 5000);
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->HasProcessorId());
    EXPECT_TRUE(system->HasTimeStampCounter());
    EXPECT_TRUE(system->UsesPerformanceCounter());
    EXPECT_EQ(system->GetTickFrequency(), 10'000'000u);
    EXPECT_EQ(vhgl::GetSystemTickFrequency(), 10'000'000u);
    EXPECT_EQ(vhgl::GetSystemTicks(), 5000u);
    // The clock moves only by hand, so the next reading is exactly 5000 + 123 = 5123.
    clock->Advance(123);
    EXPECT_EQ(vhgl::GetSystemTicks(), 5123u);
    EXPECT_EQ(system->Release(), 0);
    EXPECT_EQ(vhgl::GetSystemTicks(), 5123u) << "without a system: the counter";
}

// ---------------------------------------------------------------------------------------------
// The file system's start

struct FsRecord {
    // Holds both settings and observations. A test sets size and startFails to steer the hooks;
    // the hooks fill in the other fields.
    int sizeCalls = 0;
    int startCalls = 0;
    int stopCalls = 0;
    std::uint32_t size = 1000;
    bool startFails = false;
    vhgl::S_FILE_SYSTEM_DESC desc{};
    void* memory = nullptr;
    std::uint32_t given = 0;
    std::int32_t taggedAtStart = 0;
    bool heapAttachedAtStop = false;
    vhgl::CFileSystem* stopped = nullptr;
};
// Global because the hook lambdas capture nothing and need somewhere to leave what they saw.
FsRecord g_fs;

// Resets the record and builds the three hooks. Because of the reset, a test has to change g_fs
// after this call, or its settings are lost.
vhgl::test_hooks::S_FILE_SYSTEM_HOOKS FakeFs() {
    g_fs = FsRecord{};
    vhgl::test_hooks::S_FILE_SYSTEM_HOOKS hooks;
    // Asked first: the size returned here is what the system allocates and then passes to start.
    hooks.memorySize = [](const vhgl::S_FILE_SYSTEM_DESC& desc) {
        ++g_fs.sizeCalls;
        g_fs.desc = desc;
        return g_fs.size;
    };
    hooks.start = [](void* memory, std::uint32_t size, const vhgl::S_FILE_SYSTEM_DESC&) -> vhgl::CFileSystem* {
        ++g_fs.startCalls;
        g_fs.memory = memory;
        g_fs.given = size;
        // Read during the start itself, to show that the file system's memory is already counted
        // under the system category by then.
        g_fs.taggedAtStart = vhgl::GetDefaultAllocator()->GetTaggedSize(vhgl::kAllocCategorySystem);
        // The memory's own address serves as the file system object. Nothing is constructed there
        // and the hooks don't dereference it, so it is good only for comparing pointers.
        return g_fs.startFails ? nullptr : static_cast<vhgl::CFileSystem*>(memory);
    };
    hooks.stop = [](vhgl::CFileSystem* fs) {
        ++g_fs.stopCalls;
        g_fs.stopped = fs;
        // The order of the two checks matters: without a system the default allocator is null, and
        // the second call would go through a null pointer.
        g_fs.heapAttachedAtStop = vhgl::GetSystem() != nullptr && vhgl::GetDefaultAllocator()->GetHeapSize() > 0;
    };
    return hooks;
}

TEST_F(SystemTest, TheFileSystemStartsInSystemMemoryAndStopsAtShutdown) {
    const auto hooks = FakeFs();
    vhgl::test_hooks::SetFileSystemHooks(&hooks);
    Block block(1 << 20);
    CDX9System* system = vhgl::CreateSystem(block.data, block.size, nullptr);
    ASSERT_NE(system, nullptr);
    // Without parameters: the default description.
    const vhgl::S_FILE_SYSTEM_DESC expected{{0x20007, 5, 0, 1, 0, 0}};
    // Compares all six words at once, so a change to any default shows up.
    EXPECT_EQ(std::memcmp(&g_fs.desc, &expected, sizeof expected), 0);
    EXPECT_EQ(g_fs.startCalls, 1);
    EXPECT_EQ(g_fs.given, 1000u);
    // At least rather than exactly 1000, because block sizes are rounded up.
    EXPECT_GE(g_fs.taggedAtStart, 1000);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(g_fs.memory) % 16, 0u);
    EXPECT_EQ(system->GetFileSystem(), static_cast<vhgl::CFileSystem*>(g_fs.memory));
    EXPECT_EQ(system->Release(), 0);
    EXPECT_EQ(g_fs.stopCalls, 1);
    EXPECT_EQ(g_fs.stopped, static_cast<vhgl::CFileSystem*>(g_fs.memory));
    EXPECT_TRUE(g_fs.heapAttachedAtStop) << "the file system stops before the heap is detached";
}

TEST_F(SystemTest, GivenParametersAreUsedAndAZeroFirstWordStartsNoFileSystem) {
    const auto hooks = FakeFs();
    vhgl::test_hooks::SetFileSystemHooks(&hooks);
    Block block(1 << 20);
    S_SYSTEM_PARAMS params;
    // Differs from the default description in its second word, 10 instead of 5, which is how the
    // test tells which one was used.
    params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
    CDX9System* system = vhgl::CreateSystem(block.data, block.size, &params);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(g_fs.desc.words[1], 10);
    EXPECT_EQ(system->Release(), 0);
    const S_SYSTEM_PARAMS none = NoFileSystem();
    // The same memory can be used again once the first system is gone. Here the zero first word
    // skips even the size question, so sizeCalls stays at 1 from the first creation, and stopCalls
    // does too.
    system = vhgl::CreateSystem(block.data, block.size, &none);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(g_fs.sizeCalls, 1) << "not asked again";
    EXPECT_EQ(system->GetFileSystem(), nullptr);
    EXPECT_EQ(system->Release(), 0);
    EXPECT_EQ(g_fs.stopCalls, 1);
}

TEST_F(SystemTest, AFileSystemWithoutMemoryFailsTheCreation) {
    const auto hooks = FakeFs();
    vhgl::test_hooks::SetFileSystemHooks(&hooks);
    Block block(1 << 20);
    // 2 MiB asked of a heap inside a 1 MiB block: the allocation fails before start is called, and
    // creation must leave no system behind.
    g_fs.size = 2u << 20;  // more than the heap
    EXPECT_EQ(vhgl::CreateSystem(block.data, block.size, nullptr), nullptr);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
    EXPECT_EQ(g_fs.startCalls, 0);
    // 2415919104 is above the largest signed 32-bit value, 2147483647, and would turn into
    // -1879048192 if converted. The size has to be refused rather than passed on as a negative
    // number.
    g_fs.size = 0x90000000u;  // beyond the 32-bit signed sizes
    EXPECT_EQ(vhgl::CreateSystem(block.data, block.size, nullptr), nullptr);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
    EXPECT_EQ(g_fs.startCalls, 0);
    EXPECT_EQ(g_fs.stopCalls, 0);
}

TEST_F(SystemTest, AFileSystemThatCannotStartFailsTheCreationAndFreesItsMemory) {
    const auto hooks = FakeFs();
    vhgl::test_hooks::SetFileSystemHooks(&hooks);
    Block block(1 << 20);
    g_fs.startFails = true;
    EXPECT_EQ(vhgl::CreateSystem(block.data, block.size, nullptr), nullptr);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
    EXPECT_EQ(g_fs.startCalls, 1);
    // A file system that did not start must not be stopped.
    EXPECT_EQ(g_fs.stopCalls, 0);
    // The detached heap's memory shows one free block again: the memory was given back.
    std::int32_t payload;
    // The same header word as in the shutdown test. There a negative value marked a block in use;
    // a positive one here means the block is free again.
    std::memcpy(&payload, block.data + 64 + 4, 4);
    EXPECT_GT(payload, 0);
    // And a later creation works.
    g_fs.startFails = false;
    CDX9System* system = vhgl::CreateSystem(block.data, block.size, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Release(), 0);
}

// ---------------------------------------------------------------------------------------------
// Threads

TEST_F(SystemTest, PriorityTableAndClamping) {
    // Seven entries from lowest to highest priority, with index 3 as the normal one.
    EXPECT_EQ(vhgl::kThreadPriorityTable, (std::array<int, 7>{-15, -2, -1, 0, 1, 2, 15}));
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(0), -15);
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(3), 0);
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(6), 15);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(vhgl::GetThreadPriorityForIndex(i), vhgl::kThreadPriorityTable[static_cast<std::size_t>(i)]);
    // Outside 0-6: clamped, never read past the table.
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(-1), -15);
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(-1000), -15);
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(7), 15);
    EXPECT_EQ(vhgl::GetThreadPriorityForIndex(1 << 30), 15);
    EXPECT_EQ(vhgl::ClampThreadPriorityIndex(9), 6);

    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    struct Seen {
        std::atomic<int> nice{0};
    } seen;
    const auto job = [](CDX9SimpleThread*, void* p) -> std::uint32_t {
        errno = 0;
        // On Linux the nice value belongs to the single thread, so the job has to ask for its own
        // thread id from within.
        static_cast<Seen*>(p)->nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return 0;
    };
    errno = 0;
    // New threads inherit the creator's nice value, so expectations are relative to this one and
    // hold even if the tests run under nice.
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    // Pairs of the index passed in and the index expected after clamping. The last pair has no
    // nice check below, since raising the priority may need privileges.
    for (const auto& [index, clamped] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {-7, 0}, {42, 6}}) {
        CDX9SimpleThread* t = system->CreateThread(job, &seen, 0, index, 0, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->GetPriorityIndex(), clamped);
        t->Signal();
        // Join comes before the reads below, so the job has already stored its nice value.
        EXPECT_EQ(t->Join(), 0u);
        // Lowering needs no privileges: the platform's hint is applied.
        if (clamped == 1) {
            // Index 1 adds 10, capped at the Linux maximum of 19: a base of 0 gives 10, a base of
            // 12 gives 19.
            EXPECT_EQ(seen.nice.load(), std::min(base + 10, 19));
        }
        if (clamped == 2) {
            EXPECT_EQ(seen.nice.load(), std::min(base + 5, 19));
        }
        if (clamped == 0) {
            EXPECT_EQ(seen.nice.load(), 19);
        }
        EXPECT_EQ(t->Release(), 0);
    }
    EXPECT_EQ(system->Release(), 0);
}

struct NameProbe {
    std::atomic<bool> ran{false};
    // A plain string is enough, because the tests read it after Join.
    std::string seen;
};

// Records the kernel's name for the running thread. It returns 1, not 0, so the tests can tell its
// exit code from a default of zero.
std::uint32_t ReadOwnName(CDX9SimpleThread*, void* p) {
    auto* probe = static_cast<NameProbe*>(p);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    probe->seen = name;
    probe->ran = true;
    return 1;
}

TEST_F(SystemTest, ANamedThreadCarriesItsNameBeforeItsStartEvent) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    NameProbe probe;
    // The name has 19 characters. The object keeps all of them, while the kernel keeps the first
    // 15.
    CDX9SimpleThread* t = system->CreateThread(&ReadOwnName, &probe, 32 << 10, 4, 0, "ThreadStageBackRead");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->HasName());
    EXPECT_STREQ(t->GetName(), "ThreadStageBackRead");
    EXPECT_NE(t->GetThreadId(), 0u);
    // Not started yet: the job waits for its start event, but the name is already there.
    zorel::test::WaitUntilAsleepInWait(static_cast<long>(t->GetThreadId()));
    EXPECT_FALSE(probe.ran.load());
    EXPECT_EQ(ThreadComm(t->GetThreadId()), "ThreadStageBack") << "Linux keeps 15 characters";
    EXPECT_EQ(t->GetExitCode(), vhgl::kThreadStillActive);
    t->Signal();
    EXPECT_EQ(t->Join(), 1u);
    EXPECT_EQ(probe.seen, "ThreadStageBack");
    EXPECT_EQ(t->GetRefCount(), 1) << "the running thread dropped its own reference";
    EXPECT_EQ(t->Release(), 0);
    EXPECT_EQ(system->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategorySystem), 0);
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, AnUnnamedThreadIsNotNamed) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    // Linux gives a new thread its creator's name, so this is what an unnamed thread should
    // report.
    char mine[32] = {};
    pthread_getname_np(pthread_self(), mine, sizeof mine);
    // A null name and an empty one are both treated as no name.
    for (const char* none : {static_cast<const char*>(nullptr), ""}) {
        NameProbe probe;
        CDX9SimpleThread* t = system->CreateThread(&ReadOwnName, &probe, 0, 3, 0, none);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->HasName());
        EXPECT_STREQ(t->GetName(), "");
        t->Signal();
        EXPECT_EQ(t->Join(), 1u);
        EXPECT_EQ(probe.seen, std::string(mine)) << "the creator's name, inherited; nothing announced";
        EXPECT_EQ(t->Release(), 0);
    }
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, ThreadObjectSizeHoldsTheName) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    const auto job = [](CDX9SimpleThread*, void*) -> std::uint32_t { return 0; };
    CDX9SimpleThread* unnamed = system->CreateThread(job, nullptr, 0, 3, 0, nullptr);
    CDX9SimpleThread* named = system->CreateThread(job, nullptr, 0, 3, 0, "FileReader");
    ASSERT_TRUE(unnamed && named);
    EXPECT_GE(allocator->GetBlockSize(unnamed), static_cast<std::int32_t>(sizeof(CDX9SimpleThread)));
    // The name is stored in the object's own block: 10 characters of "FileReader" and the
    // terminator make the 11 extra bytes.
    EXPECT_GE(allocator->GetBlockSize(named), static_cast<std::int32_t>(sizeof(CDX9SimpleThread) + 11));
    EXPECT_EQ(allocator->GetBlockTag(named)->category, 2u);
    for (CDX9SimpleThread* t : {unnamed, named}) {
        // A thread waits for its start event before running its job, so Join without Signal would
        // wait forever.
        t->Signal();
        EXPECT_EQ(t->Join(), 0u);
        EXPECT_EQ(t->Release(), 0);
    }
    EXPECT_EQ(system->Release(), 0);
}

struct Gate {
    // The job sets started, the test then drops its reference and sets open, and only then does
    // the job look at itself.
    std::atomic<bool> started{false};
    std::atomic<bool> open{false};
    std::atomic<bool> sawItself{false};
};

TEST_F(SystemTest, ReleasingTheCreatorsReferenceWhileItRunsKeepsTheThreadObject) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    Gate gate;
    const auto job = [](CDX9SimpleThread* self, void* p) -> std::uint32_t {
        auto* g = static_cast<Gate*>(p);
        g->started = true;
        while (!g->open.load()) std::this_thread::yield();
        // The gate opens after the creator's Release, so the one reference counted here is the
        // thread's own.
        g->sawItself = self->GetParameter() == p && self->GetRefCount() == 1;
        return 5;
    };
    CDX9SimpleThread* t = system->CreateThread(job, &gate, 0, 3, 0, "Worker");
    ASSERT_NE(t, nullptr);
    // The size of the live thread object under its tag. Later checks watch this number instead of
    // t, which must not be touched once the thread may have finished.
    const std::int32_t objectBytes = allocator->GetTaggedSize(vhgl::kAllocCategorySystem);
    EXPECT_GT(objectBytes, 0);
    t->Signal();
    Eventually([&] { return gate.started.load(); });
    EXPECT_EQ(t->Release(), 1) << "the running thread's own reference remains";
    EXPECT_EQ(allocator->GetTaggedSize(vhgl::kAllocCategorySystem), objectBytes) << "not destroyed";
    gate.open = true;
    // Waiting here also keeps gate and the heap alive until the thread is done with both.
    Eventually([&] { return allocator->GetTaggedSize(vhgl::kAllocCategorySystem) == 0; });  // destroyed when the entry returns
    EXPECT_TRUE(gate.sawItself.load());
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, ReleasingTheCreatorsReferenceBeforeTheThreadRunsIsSafe) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    std::atomic<int> runs{0};
    const auto job = [](CDX9SimpleThread*, void* p) -> std::uint32_t {
        static_cast<std::atomic<int>*>(p)->fetch_add(1);
        return 0;
    };
    for (int i = 0; i < 50; ++i) {
        CDX9SimpleThread* t = system->CreateThread(job, &runs, 0, 3, 0, nullptr);
        ASSERT_NE(t, nullptr);
        // Has to come before Release: afterwards the creator holds no reference, and the object
        // may be gone at any moment.
        t->Signal();
        // The creator lets go at once; the thread's own reference was taken before it ran.
        EXPECT_GE(t->Release(), 0);
    }
    // The counter alone is not enough: the last job may have counted while its thread object still
    // sits in the heap, which must not go away under it.
    Eventually([&] { return runs.load() == 50 && allocator->GetTaggedSize(vhgl::kAllocCategorySystem) == 0; });
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, JoinReturnsTheExitCodeAndAJobMayLoopOnItsStartEvent) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    struct Loop {
        std::atomic<int> rounds{0};
        std::atomic<bool> stop{false};
        std::uint32_t selfJoin = 0;
    } loop;
    const auto job = [](CDX9SimpleThread* self, void* p) -> std::uint32_t {
        auto* l = static_cast<Loop*>(p);
        // Stored in a plain field, which the test reads after its own Join.
        l->selfJoin = self->Join();  // from the thread itself: still active, no deadlock
        for (;;) {
            l->rounds.fetch_add(1);
            // Starting the job used up the first signal, so the job sleeps here until the next
            // one. A return of 1 would show up as the wrong exit code.
            if (self->WaitForSignal(platform::kInfinite) != platform::WaitResult::Signalled) return 1;
            if (l->stop.load()) return 0xC0DE;
        }
    };
    CDX9SimpleThread* t = system->CreateThread(job, &loop, 64 << 10, 2, 3, "BackRead");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetEntry(), static_cast<vhgl::ThreadJob>(job));
    EXPECT_EQ(t->GetParameter(), &loop);
    zorel::test::WaitUntilAsleepInWait(static_cast<long>(t->GetThreadId()));
    EXPECT_EQ(loop.rounds.load(), 0) << "waits for its start event";
    t->Signal();
    // Waits for the round before signalling again, since two signals in quick succession could
    // merge into one. The three signals give round 1, round 2 and the exit.
    Eventually([&] { return loop.rounds.load() == 1; });
    t->Signal();
    Eventually([&] { return loop.rounds.load() == 2; });
    // Set before the signal. In the other order the job could wake, find stop still false and go
    // back to waiting, and Join would hang.
    loop.stop = true;
    t->Signal();
    EXPECT_EQ(t->Join(), 0xC0DEu);
    EXPECT_EQ(t->Join(), 0xC0DEu) << "joining again reads the same code";
    EXPECT_EQ(t->GetExitCode(), 0xC0DEu);
    EXPECT_EQ(loop.selfJoin, vhgl::kThreadStillActive);
    EXPECT_EQ(t->Release(), 0);
    EXPECT_EQ(system->Release(), 0);
}

TEST_F(SystemTest, CreationFailsCleanlyWhenTheHeapIsFull) {
    CDX9System* system = Create(1 << 16);
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    const auto job = [](CDX9SimpleThread*, void*) -> std::uint32_t { return 0; };
    EXPECT_EQ(system->CreateThread(nullptr, nullptr, 0, 3, 0, "x"), nullptr);
    // Takes the whole free space in one block, so no thread or critical section object fits any
    // more.
    void* rest = allocator->Alloc(allocator->GetLargestFreeSize(), {44, 0});
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(system->CreateThread(job, nullptr, 0, 3, 0, "Full"), nullptr);
    EXPECT_EQ(system->CreateCriticalSection(), nullptr);
    // The one block is rest itself: the failed creations left nothing half made behind.
    EXPECT_EQ(allocator->GetUsedBlockCount(), 1);
    allocator->Free(rest);
    // Succeeds with the same heap, so the earlier failures came from the lack of space and did no
    // lasting damage.
    CDX9SimpleThread* t = system->CreateThread(job, nullptr, 0, 3, 0, "Fine");
    ASSERT_NE(t, nullptr);
    t->Signal();
    EXPECT_EQ(t->Join(), 0u);
    EXPECT_EQ(t->Release(), 0);
    EXPECT_EQ(allocator->GetUsedBlockCount(), 0);
    EXPECT_EQ(system->Release(), 0);
}

// ---------------------------------------------------------------------------------------------
// Critical sections

TEST_F(SystemTest, CriticalSectionObjects) {
    CDX9System* system = Create();
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    CDX9CriticalSection* section = system->CreateCriticalSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetRefCount(), 1);
    EXPECT_TRUE(section->IsThreadSafe());
    EXPECT_EQ(allocator->GetBlockTag(section)->category, 2u);
    EXPECT_EQ(allocator->GetBlockTag(section)->extra, 0u);
    EXPECT_GE(allocator->GetTaggedSize(2), static_cast<std::int32_t>(sizeof(CDX9CriticalSection)));
    section->Enter();
    EXPECT_TRUE(section->TryEnter()) << "re-entrant for its owner";
    // Entered twice and left once, so the section is still held when the other thread tries it.
    section->Leave();
    // Starts true, so the check for false fails if the other thread never stored its result.
    std::atomic<bool> got{true};
    std::thread other([&] {
        got = section->TryEnter();
        if (got) section->Leave();
    });
    other.join();
    EXPECT_FALSE(got.load());
    section->Leave();
    EXPECT_EQ(section->AddRef(), 2);
    EXPECT_EQ(section->Release(), 1);
    // The last Release gives the object's memory back, which the tagged size of 0 confirms;
    // section must not be used after this.
    EXPECT_EQ(section->Release(), 0);
    EXPECT_EQ(allocator->GetTaggedSize(2), 0);
    EXPECT_EQ(system->Release(), 0);
}

}  // namespace
