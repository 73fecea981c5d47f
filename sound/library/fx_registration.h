// The registration record of one of the library's effects: version 1.0, the library's flags,
// one input and one output buffer.
#pragma once

#include "platform/audio_effect.h"
#include "sound/library/fx_base.h"

namespace vhsl {

// Both strings must be non-null and end in a zero, since the loops read on until that zero or
// until the field is full.
[[nodiscard]] constexpr platform::audio::EffectRegistration MakeRegistration(const platform::audio::Guid& classId,
                                                                             const char16_t* name,
                                                                             const char16_t* information) {
    platform::audio::EffectRegistration registration;
    registration.classId = classId;
    // At most kEffectNameLength - 1 characters are copied, so longer text is cut and the last
    // element keeps the value the record started with. If the length were 8, a ten-letter name
    // would give seven letters.
    for (std::size_t i = 0; name[i] != 0 && i + 1 < platform::audio::kEffectNameLength; ++i) registration.name[i] = name[i];
    for (std::size_t i = 0; information[i] != 0 && i + 1 < platform::audio::kEffectNameLength; ++i) {
        registration.information[i] = information[i];
    }
    registration.majorVersion = 1;
    registration.minorVersion = 0;
    registration.flags = kEffectRegistrationFlags;
    registration.minInputBufferCount = 1;
    registration.maxInputBufferCount = 1;
    registration.minOutputBufferCount = 1;
    registration.maxOutputBufferCount = 1;
    return registration;
}

}  // namespace vhsl
