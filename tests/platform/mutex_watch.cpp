/*
 * Defines pthread_cond_broadcast and pthread_mutex_destroy in the program itself, does its own
 * checks there, then passes the call on to the next definition the dynamic linker finds. A
 * MutexWatch holds no state of its own: it works through atomics shared by the whole process, so
 * watches that overlap share one count and one exempt thread.
 */
#include "mutex_watch.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>

namespace platform::gltest {
namespace {

// The yields before a watched broadcast: about a millisecond on an idle machine.
constexpr int kYields = 2000;

std::atomic<int> g_destroyedHeld{0};
std::atomic<int> g_watchers{0};
std::atomic<pid_t> g_watchingThread{0};

template <typename Fn>
Fn Next(std::atomic<Fn>* slot, const char* name, const char* version) {
    // Two threads may both look the name up at first; they store the same pointer, so no lock is
    // needed.
    Fn fn = slot->load(std::memory_order_acquire);
    if (fn == nullptr) {
        void* found = version != nullptr ? dlvsym(RTLD_NEXT, name, version) : dlsym(RTLD_NEXT, name);
        fn = reinterpret_cast<Fn>(found);
        slot->store(fn, std::memory_order_release);
    }
    return fn;
}

using BroadcastFn = int (*)(pthread_cond_t*);
using DestroyFn = int (*)(pthread_mutex_t*);
std::atomic<BroadcastFn> g_broadcast{nullptr};
std::atomic<DestroyFn> g_destroy{nullptr};

}  // namespace

MutexWatch::MutexWatch() {
    g_destroyedHeld.store(0);
    g_watchingThread.store(gettid());
    g_watchers.fetch_add(1);
}

MutexWatch::~MutexWatch() { g_watchers.fetch_sub(1); }

int MutexWatch::DestroyedWhileHeld() const { return g_destroyedHeld.load(); }

}  // namespace platform::gltest

extern "C" int pthread_cond_broadcast(pthread_cond_t* cond) noexcept {
    using namespace platform::gltest;
    if (g_watchers.load(std::memory_order_relaxed) > 0 && gettid() != g_watchingThread.load()) {
        for (int i = 0; i < kYields; ++i) sched_yield();
    }
    // The current version, the one the system's libraries call.
    return Next(&g_broadcast, "pthread_cond_broadcast", "GLIBC_2.3.2")(cond);
}

extern "C" int pthread_mutex_destroy(pthread_mutex_t* mutex) noexcept {
    using namespace platform::gltest;
    const int lock = __atomic_load_n(&mutex->__data.__lock, __ATOMIC_ACQUIRE);
    const int owner = __atomic_load_n(&mutex->__data.__owner, __ATOMIC_RELAXED);
    // glibc keeps the owner as a kernel thread id, comparable with gettid, so a mutex held by the
    // caller itself is not counted.
    if (lock != 0 && owner != 0 && owner != gettid()) g_destroyedHeld.fetch_add(1);
    return Next(&g_destroy, "pthread_mutex_destroy", nullptr)(mutex);
}
