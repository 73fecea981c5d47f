// Test seams of platform/vectors.cpp. Only tests include this header.
#pragma once

#include "platform/vectors.h"

namespace platform {

// Has every loop of the process (any thread) use vectors no wider than `width`, so that a test
// runs the narrower forms that a processor with wider vectors never picks. A limit wider than
// the processor's own changes nothing.
void LimitVectorWidthForTest(VectorWidth width);
// Lets the loops use the processor's widest vectors again.
void ClearVectorWidthLimitForTest();

}  // namespace platform
