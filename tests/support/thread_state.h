// What a test's own thread is doing, read from the kernel: a case that checks that a thread waits
// (on a lock, an event, a full queue) waits until the kernel has put that thread to sleep in a
// wait, and then looks, rather than giving it a stretch of real time to finish in. A loaded
// machine then makes the case slower, never wrong.
#pragma once

namespace zorel::test {

// The kernel's id of the calling thread.
[[nodiscard]] long KernelThreadId();

// True while the thread (of this process) sleeps in the kernel in a futex wait: the wait of a
// lock, a condition or an event.
[[nodiscard]] bool AsleepInWait(long threadId);

// Gives the processor away until the thread sleeps in such a wait, seen on two looks in a row
// (true), or until it has ended (false). A thread that neither waits nor ends is ctest's time
// limit to end.
bool WaitUntilAsleepInWait(long threadId);

// The same for a sleep in any call of the kernel (a read of a pipe, a poll).
bool WaitUntilAsleep(long threadId);

// Gives the processor away until every other thread of this process sleeps in the kernel, seen
// on two looks in a row: the threads have settled, and nothing more happens until the caller
// acts. A thread that spins never settles: such a case cannot use this.
void WaitUntilOthersAsleep();

}  // namespace zorel::test
