// The game heap's lock for a test or benchmark that lays the heap itself and then starts the
// stage: the roads' worker and the stage's background reader take and give back game-heap blocks
// while the main thread does, so the heap needs the lock start-up gives it (InitBlockAllocators).
// Take it once the system object is there and before any worker starts; give it back after the
// workers have stopped and before the system object goes.
#pragma once

#include "app/game_heap.h"
#include "engine/system/system.h"

namespace zorel::test {

class GameHeapLock {
public:
    GameHeapLock() = default;
    GameHeapLock(const GameHeapLock&) = delete;
    GameHeapLock& operator=(const GameHeapLock&) = delete;
    ~GameHeapLock() { Drop(); }

    // A critical section of the system's handed to the game heap; false without a system object,
    // when it makes no section, or when the heap already has a lock of someone else's.
    [[nodiscard]] bool Take(vhgl::CDX9System* system) {
        if (lock_ != nullptr) return true;
        if (system == nullptr) return false;
        vhgl::CDX9CriticalSection* lock = system->CreateCriticalSection();
        if (lock == nullptr) return false;
        if (!GetGameHeap().AdoptLock(lock)) {
            lock->Release();
            return false;
        }
        lock_ = lock;
        return true;
    }
    void Drop() {
        if (lock_ != nullptr) GetGameHeap().DropLock();
        lock_ = nullptr;
    }
    // The section the heap holds while it works (null when not taken): a test that holds it keeps
    // every other thread out of the heap.
    [[nodiscard]] vhgl::CDX9CriticalSection* Get() const { return lock_; }

private:
    vhgl::CDX9CriticalSection* lock_ = nullptr;
};

}  // namespace zorel::test
