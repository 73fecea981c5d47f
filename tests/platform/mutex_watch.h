// Watches the process's mutexes for one destroyed while another thread still holds it: memory
// given back under a thread that will write into it when it unlocks. Linked into a program of its
// own, whose every call of these two functions, the system libraries' included, comes here first.
#pragma once

namespace platform::gltest {

// While one lives, each broadcast of a condition by a thread other than the one that made it
// yields the processor many times first: a thread that wakes others and then lets its mutex go
// does so late, so that a fault of that order shows in every run instead of once in thousands.
class MutexWatch {
public:
    MutexWatch();
    ~MutexWatch();
    MutexWatch(const MutexWatch&) = delete;
    MutexWatch& operator=(const MutexWatch&) = delete;

    // The mutexes destroyed while another thread held them, since the watch began.
    [[nodiscard]] int DestroyedWhileHeld() const;
};

}  // namespace platform::gltest
