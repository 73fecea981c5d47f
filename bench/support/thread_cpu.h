// The calling thread's CPU time, in seconds: what the battle benches measure a frame by, so that a
// loaded machine's waiting does not count.
#pragma once

#include <time.h>

namespace bench {

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench
