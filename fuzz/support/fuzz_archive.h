// The data-archive side that several fuzz targets share: a clock that fails a read retried after
// a pause, plain file writes, and an archive of one stored entry written into the archive's
// folder for each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
class ClockSource;
}

namespace zorel::fuzz {

// The monotonic clock, where sleeping is only giving up the time slice. The archive's files do
// not change under a target, so a read that fails is one the reader's checks should have
// refused: the pause before its retry ends the process. Install with platform::SetClockSource.
[[nodiscard]] platform::ClockSource& NoRetryClock();

// Writes the bytes as the whole file; false when it cannot be written.
[[nodiscard]] bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size);

// Writes an archive whose one entry holds the bytes as they are (no entry at all for no bytes; the
// data file is never empty) into the archive's folder and opens it. Written here rather than by
// the data builder's writer, which syncs its files: too slow for every input.
void OpenOneEntryArchive(int entry, const std::uint8_t* data, std::size_t size);

// Closes the archive's data file and clears its slots, so that the next input opens it afresh.
void CloseFuzzArchive();

}  // namespace zorel::fuzz
