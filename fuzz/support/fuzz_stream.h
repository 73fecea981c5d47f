// What the stream reader targets share: a headless mixer to submit to, and one run of a reader
// over a memory stream file (open, start, a few buffers, a few passes, a second start, close).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhsl {
class CVhslStrReaderBase;
}

namespace zorel::fuzz {

// Creates the headless mixer with a started mastering voice; a target calls it from its set-up.
void SetUpStreamMixer();

// Plays the bytes through the reader as a memory stream file. The reader is closed afterwards.
void RunStreamReader(vhsl::CVhslStrReaderBase& reader, const std::uint8_t* data, std::size_t size);

}  // namespace zorel::fuzz
