// The sound library's locks carry a rank: a thread may take a lock only while every lock it
// holds ranks lower (or is that lock again). While recording is on, every acquisition is
// checked and an inverted pair is counted, so tests can show that the library keeps its order.
#pragma once

#include <cstdint>

#include "platform/sync.h"

namespace vhsl {

enum class LockRank : std::uint8_t {
    CoreCall = 1,      // the device core's call lock
    CoreState = 2,     // the device core's state lock
    Player = 3,        // a player's lock
    PlayerLife = 4,    // a player's creation and destruction lock
    Engine = 5,        // a stream engine's lock
    StreamCommand = 6, // a streaming voice's command lock
    StreamPosition = 7,
};

void SetLockOrderRecording(bool on);
// Inverted pairs seen while recording, since the last reset.
[[nodiscard]] std::uint32_t LockOrderViolations();
void ResetLockOrderViolations();

class COrderedLock {
public:
    explicit COrderedLock(LockRank rank) : m_rank(rank) {}
    COrderedLock(const COrderedLock&) = delete;
    COrderedLock& operator=(const COrderedLock&) = delete;

    void Enter();
    void Leave();
    [[nodiscard]] bool IsHeldByCurrentThread() const { return m_section.IsHeldByCurrentThread(); }

private:
    platform::CriticalSection m_section;
    LockRank m_rank;
};

class COrderedGuard {
public:
    explicit COrderedGuard(COrderedLock& lock) : m_lock(lock) { m_lock.Enter(); }
    ~COrderedGuard() { m_lock.Leave(); }
    COrderedGuard(const COrderedGuard&) = delete;
    COrderedGuard& operator=(const COrderedGuard&) = delete;

private:
    COrderedLock& m_lock;
};

}  // namespace vhsl
