// Float to integer as the effect data expects it: truncation toward zero, and a value that no
// 32-bit integer can hold (or NaN) gives 0x80000000, as the processor's own conversion does.
#pragma once

#include <cstdint>

namespace vhgl {

inline std::int32_t TruncateToInt32(float f) {
    if (!(f > -2147483904.0f && f < 2147483648.0f)) return INT32_MIN;
    return static_cast<std::int32_t>(f);
}

}  // namespace vhgl
