/*
 * Puts an input on disk as the data archive's index and data files and opens them through the
 * archive's own code. OpenOneEntryArchive writes both files before opening; CloseFuzzArchive
 * undoes the opening before the next input. A file that cannot be written or an archive that does
 * not open trips a check instead of being returned to the target.
 */
#include "fuzz/support/fuzz_archive.h"

#include <time.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "app/data_archive.h"
#include "fuzz/fuzz_target.h"
#include "platform/clock.h"

namespace zorel::fuzz {
namespace {

class NoRetryClockSource final : public platform::ClockSource {
public:
    [[nodiscard]] std::int64_t Counter() const override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Nanoseconds are added unscaled, which needs kMonotonicFrequency to count one tick per
        // nanosecond.
        return static_cast<std::int64_t>(now.tv_sec) * platform::kMonotonicFrequency + now.tv_nsec;
    }
    [[nodiscard]] std::int64_t Frequency() const override { return platform::kMonotonicFrequency; }
    void Sleep(std::uint32_t milliseconds) override {
        ZOREL_FUZZ_CHECK(milliseconds == 0);  // a failed read about to be retried
        std::this_thread::yield();
    }
};

}  // namespace

platform::ClockSource& NoRetryClock() {
    static NoRetryClockSource clock;
    return clock;
}

bool WriteWholeFile(const std::string& path, const void* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    // With size 0 the write is skipped, so bytes may then be null.
    const bool ok = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    // The file is closed first even after a failed write, and an error while flushing also gives
    // false.
    return std::fclose(file) == 0 && ok;
}

void OpenOneEntryArchive(int entry, const std::uint8_t* data, std::size_t size) {
    // All records start as zero, and only the one for entry is filled; entry must be from 0 to
    // kPackedEntryCount - 1.
    std::vector<std::uint8_t> index(std::size_t{kPackedEntryCount} * kArchiveRecordSize, 0);
    if (size != 0) {
        std::uint8_t* record = index.data() + static_cast<std::size_t>(entry) * kArchiveRecordSize;
        // The size goes in low byte first: 300 is stored as 2C 01 00 00.
        for (int i = 0; i < 4; ++i) record[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        record[16] = 1;
    }
    ZOREL_FUZZ_CHECK(WriteWholeFile(ArchiveIndexPath(), index.data(), index.size()));
    ZOREL_FUZZ_CHECK(size != 0 ? WriteWholeFile(ArchiveDataPath(), data, size) : WriteWholeFile(ArchiveDataPath(), "x", 1));
    ZOREL_FUZZ_CHECK(OpenDataArchive());
}

void CloseFuzzArchive() {
    GetDataArchive().Reader().Close();
    GetDataArchive().ClearSlots();
}

}  // namespace zorel::fuzz
