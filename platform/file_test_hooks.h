// Test seams of platform/file.cpp. Only tests include this header.
#pragma once

#include <cstdint>

namespace platform {

// How an injected fault ends the next WriteFileAtomically call.
enum class WriteFault : std::uint8_t {
    // As if the disk filled: the write fails (ENOSPC), the temporary file is removed, the call
    // returns false and the target is untouched.
    Error,
    // As if the process died mid-write: the temporary file stays behind holding the bytes written
    // so far, it is never renamed, the call returns false and the target is untouched.
    Crash,
};

// Arms a fault for the next WriteFileAtomically call of the process (any thread), or for the one
// after `callsBefore` more calls that write as usual: that call writes at most failAfterBytes
// bytes of the temporary file and then stops as the kind says. The fault is used up by that one
// call. A negative count disarms it.
void SetWriteFaultForTest(std::int64_t failAfterBytes, WriteFault kind = WriteFault::Error, int callsBefore = 0);
// Disarms a fault that no call has used yet.
void ClearWriteFaultForTest();

}  // namespace platform
