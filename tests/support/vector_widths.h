// Runs a check once at every vector width the processor has, the narrower forms that it never
// picks for itself included, with the width in the trace of a failure.
#pragma once

#include <gtest/gtest.h>

#include "platform/vectors.h"
#include "platform/vectors_test_hooks.h"

namespace zorel::test {

template <class Check>
void AtEveryVectorWidth(Check&& check) {
    struct Restore {
        ~Restore() { platform::ClearVectorWidthLimitForTest(); }
    } restore;
    const int widest = static_cast<int>(platform::MachineVectorWidth());
    for (int width = 0; width <= widest; ++width) {
        SCOPED_TRACE(::testing::Message() << "vectors of " << (16 << width) << " bytes");
        platform::LimitVectorWidthForTest(static_cast<platform::VectorWidth>(width));
        check();
    }
}

}  // namespace zorel::test
