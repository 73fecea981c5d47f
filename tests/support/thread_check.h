// The thread-checking build (ZOREL_TSAN) ends a test program at its first report. A case that
// provokes a data race or an inverted lock order on purpose starts with this skip, which names
// its reason; in the other builds it runs as always.
#pragma once

#include <gtest/gtest.h>

#if defined(ZOREL_TSAN)
#define ZOREL_SKIP_UNDER_THREAD_CHECK(reason) GTEST_SKIP() << "not run in the thread-checking build: " << (reason)
#else
#define ZOREL_SKIP_UNDER_THREAD_CHECK(reason) static_cast<void>(reason)
#endif
