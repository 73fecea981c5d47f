#include "sound/library/lock_order.h"

#include <atomic>

namespace vhsl {

namespace {

std::atomic<bool> g_recording{false};
std::atomic<std::uint32_t> g_violations{0};

// The locks this thread holds, innermost last (a re-entered lock counts once per entry).
constexpr int kMaxHeld = 32;
thread_local const COrderedLock* t_held[kMaxHeld];
thread_local LockRank t_ranks[kMaxHeld];
thread_local int t_depth = 0;

}  // namespace

void SetLockOrderRecording(bool on) { g_recording.store(on); }

void ResetLockOrderViolations() { g_violations.store(0); }

std::uint32_t LockOrderViolations() { return g_violations.load(); }

void COrderedLock::Enter() {
    if (g_recording.load(std::memory_order_relaxed)) {
        bool again = false;
        for (int i = 0; i < t_depth; ++i) again = again || t_held[i] == this;
        if (!again) {
            for (int i = 0; i < t_depth; ++i) {
                if (t_ranks[i] >= m_rank) {
                    g_violations.fetch_add(1);
                    break;
                }
            }
        }
    }
    m_section.Enter();
    if (t_depth < kMaxHeld) {
        t_held[t_depth] = this;
        t_ranks[t_depth] = m_rank;
    }
    ++t_depth;
}

void COrderedLock::Leave() {
    --t_depth;
    // Locks are left innermost first almost always; find this one from the top.
    for (int i = (t_depth < kMaxHeld ? t_depth : kMaxHeld - 1); i >= 0; --i) {
        if (t_held[i] == this) {
            for (int j = i; j + 1 < kMaxHeld && j + 1 <= t_depth; ++j) {
                t_held[j] = t_held[j + 1];
                t_ranks[j] = t_ranks[j + 1];
            }
            break;
        }
    }
    m_section.Leave();
}

}  // namespace vhsl
