// The data archive over files made from the input, opened as start-up opens it and read the ways
// the game reads it: every present entry whole, in parts, into the game heap and into a buffer
// of the caller's, and as ready data.
//
// Input:
//   0  u32  index word: bits 0-29 the length L of the index bytes given; bit 30: there is no
//           "DATA1.ZRL"; bit 31: "DATA0.ZRL" is exactly the L bytes given. Without bit 31 the
//           index is the given bytes followed by zeros up to 1207 records (cut at 1207), so that
//           an input need not carry 38 KB of absent records.
//   4  u32  the length of "res/D00000.bin" (entry 1207, a loose entry); 0: no such file
//   8  ...  the index bytes, then the loose file, then the rest: "DATA1.ZRL"
// Lengths beyond the input are cut to it.
//
// Checks, beyond the sanitizers: a refused open leaves no entry present and the data file
// closed; a present stored entry that the index accepted loads, and holds the bytes of the data
// file; a part of an entry holds the same bytes as the whole; a compressed entry decodes to the
// same bytes as the image decoded in memory; a load at the end of an entry is refused; every
// load is freed and the game heap ends as it began. The files do not change under the archive,
// so a read that fails is a request that the index and image checks should have refused: the
// pause before a retry ends the process.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/file_reader.h"
#include "app/game_heap.h"
#include "app/work_arena.h"
#include "engine/system/system.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/clock.h"

namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::uint32_t kLengthMask = 0x3FFFFFFFu;
constexpr std::uint32_t kNoDataFile = 1u << 30;
constexpr std::uint32_t kIndexAsGiven = 1u << 31;
constexpr std::size_t kFullIndex = static_cast<std::size_t>(kPackedEntryCount) * kArchiveRecordSize;
constexpr int kLooseEntry = kPackedEntryCount;        // "res/D00000.bin"
constexpr int kMissingLooseEntry = kPackedEntryCount + 1;
// Parts into a buffer of the target's own up to this size; larger ones go to the game heap.
constexpr std::uint64_t kOwnBufferLimit = 1u << 20;
// The bytes an input may have decoded or read before the remaining entries are only looked up:
// a small input can name the same large compressed image from every record.
constexpr std::uint64_t kLoadBudget = 48u << 20;

std::string g_folder;

void RemoveFile(const std::string& path) { (void)std::remove(path.c_str()); }

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    // As in the game, the heap is locked: the file reader works beside the loading thread.
    vhgl::CDX9CriticalSection* lock = vhgl::GetSystem()->CreateCriticalSection();
    if (lock != nullptr && !GetGameHeap().AdoptLock(lock)) lock->Release();
    g_folder = zorel::fuzz::FuzzRoot() + "/archive";
    std::filesystem::create_directories(g_folder + "/res");
    SetDataArchiveFolder(g_folder);
    platform::SetClockSource(&zorel::fuzz::NoRetryClock());
    // The game starts the file threads and the background reader with the archive and keeps them
    // until it quits; started here, every input finds them running.
    ZOREL_FUZZ_CHECK(StartFileThreads() && StartBackgroundReader());
    // Made before the exit handler is registered, the archive outlives it.
    (void)GetDataArchive();
    std::atexit([] { ShutdownDataArchive(); });
}

struct Files {
    const std::uint8_t* data = nullptr;  // "DATA1.ZRL" as written
    std::size_t dataSize = 0;
    bool dataFile = false;
};

Files WriteArchive(const std::uint8_t* input, std::size_t size) {
    using zorel::fuzz::InputWord;
    const std::uint32_t indexWord = InputWord(input, size, 0);
    const std::size_t body = size > kHeaderBytes ? size - kHeaderBytes : 0;
    const std::uint8_t* at = size > kHeaderBytes ? input + kHeaderBytes : input;
    std::size_t indexLength = indexWord & kLengthMask;
    if (indexLength > body) indexLength = body;
    std::size_t looseLength = InputWord(input, size, 4);
    if (looseLength > body - indexLength) looseLength = body - indexLength;

    if ((indexWord & kIndexAsGiven) != 0) {
        ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(ArchiveIndexPath(), at, indexLength));
    } else {
        std::vector<std::uint8_t> index(kFullIndex, 0);
        if (indexLength != 0) std::memcpy(index.data(), at, indexLength < kFullIndex ? indexLength : kFullIndex);
        ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(ArchiveIndexPath(), index.data(), index.size()));
    }
    at += indexLength;
    if (looseLength != 0) {
        ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(LooseEntryPath(kLooseEntry), at, looseLength));
    } else {
        RemoveFile(LooseEntryPath(kLooseEntry));
    }
    at += looseLength;
    Files files;
    files.data = at;
    files.dataSize = body - indexLength - looseLength;
    if ((indexWord & kNoDataFile) != 0) {
        RemoveFile(ArchiveDataPath());
        files.data = nullptr;
        files.dataSize = 0;
    } else {
        ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(ArchiveDataPath(), files.data, files.dataSize));
        files.dataFile = true;
    }
    return files;
}

// Reads every byte of a load, as a caller would.
void Touch(const void* bytes, std::uint64_t size) {
    const auto* p = static_cast<const volatile std::uint8_t*>(bytes);
    std::uint8_t sum = 0;
    for (std::uint64_t i = 0; i < size; ++i) sum = static_cast<std::uint8_t>(sum + p[i]);
    (void)sum;
}

bool Same(const void* a, const void* b, std::uint64_t size) { return std::memcmp(a, b, size) == 0; }

// One part [from, from + length) of an entry of total bytes, of which whole (when loaded) holds
// every byte.
void LoadPart(int entry, std::uint64_t total, const std::uint8_t* whole, std::uint64_t from, std::uint64_t length,
              std::uint64_t* spent) {
    if (from >= total) return;
    const std::uint64_t expected = length == 0 || length > total - from ? total - from : length;
    *spent += expected;
    if (expected <= kOwnBufferLimit) {
        std::vector<std::uint8_t> buffer(expected);
        void* got = LoadArchiveEntry(entry, buffer.data(), from, length);
        ZOREL_FUZZ_CHECK(got == nullptr || got == buffer.data());
        if (got != nullptr && whole != nullptr) ZOREL_FUZZ_CHECK(Same(buffer.data(), whole + from, expected));
        return;
    }
    void* got = LoadArchiveEntry(entry, nullptr, from, length);
    if (got == nullptr) return;
    if (whole != nullptr) {
        ZOREL_FUZZ_CHECK(Same(got, whole + from, expected));
    } else {
        Touch(got, expected);
    }
    GameHeapFree(got);
}

void ExerciseEntry(int entry, const Files& files, std::uint64_t* spent) {
    const bool exists = ArchiveEntryExists(entry);
    const std::uint64_t total = GetArchiveEntrySize(entry);
    if (!exists) {
        ZOREL_FUZZ_CHECK(LoadArchiveEntry(entry, nullptr, 0, 0) == nullptr);
        return;
    }
    if (*spent > kLoadBudget) return;
    *spent += total;

    auto* whole = static_cast<std::uint8_t*>(LoadArchiveEntry(entry, nullptr, 0, 0));
    const bool packed = entry < kPackedEntryCount;
    const SArchiveSlot& slot = GetDataArchive().Slot(entry);
    if (packed && !slot.compressed && total != 0 && total <= kOwnBufferLimit) {
        // The index put the entry inside the data file: it loads, and it is those bytes.
        ZOREL_FUZZ_CHECK(whole != nullptr);
        ZOREL_FUZZ_CHECK(Same(whole, files.data + slot.offset, total));
    } else if (packed && slot.compressed) {
        // The same image decoded in memory gives the same bytes, and one that decodes there to
        // the entry's size loads.
        std::uint32_t decodedSize = 0;
        void* decoded = DecompressZpImageNew(files.data + slot.offset, files.dataSize - slot.offset, &decodedSize);
        if (decoded != nullptr && decodedSize == total) {
            if (total <= kOwnBufferLimit) ZOREL_FUZZ_CHECK(whole != nullptr);
            if (whole != nullptr) ZOREL_FUZZ_CHECK(Same(decoded, whole, total));
        } else if (whole != nullptr) {
            Touch(whole, total);
        }
        GameHeapFree(decoded);
    } else if (whole != nullptr) {
        Touch(whole, total);
    }

    // Parts: the first byte, the last, one across the middle, the second half, and an offset of
    // 0 with a size beyond the end (the rest).
    LoadPart(entry, total, whole, 0, 1, spent);
    LoadPart(entry, total, whole, total - 1, 0, spent);
    LoadPart(entry, total, whole, total / 3, total / 3 + 1, spent);
    LoadPart(entry, total, whole, total / 2, 0, spent);
    LoadPart(entry, total, whole, 0, total + 1, spent);
    // At or beyond the end there is nothing to load.
    std::uint8_t spare = 0;
    ZOREL_FUZZ_CHECK(LoadArchiveEntry(entry, &spare, total, 1) == nullptr);

    std::uint32_t readySize = 0;
    void* ready = LoadArchiveData(entry, &readySize);
    if (ready != nullptr) {
        *spent += readySize;
        if (packed) {
            ZOREL_FUZZ_CHECK(readySize == total);
            if (whole != nullptr) ZOREL_FUZZ_CHECK(Same(ready, whole, total));
        } else {
            Touch(ready, readySize);
        }
        GameHeapFree(ready);
    } else {
        ZOREL_FUZZ_CHECK(readySize == 0);
    }
    GameHeapFree(whole);
}

int Run(const std::uint8_t* data, std::size_t size) {
    const Files files = WriteArchive(data, size);
    const zorel::fuzz::GameHeapMark mark;
    CDataArchive& archive = GetDataArchive();
    if (!InitDataArchive()) {
        // Nothing of a refused archive is left to read.
        ZOREL_FUZZ_CHECK(!archive.Reader().IsOpen());
        for (int entry = 0; entry < kPackedEntryCount; ++entry) ZOREL_FUZZ_CHECK(!ArchiveEntryExists(entry));
        mark.Check();
        return 0;
    }
    ZOREL_FUZZ_CHECK(files.dataFile);
    std::uint64_t spent = 0;
    for (int entry = 0; entry < kPackedEntryCount; ++entry) ExerciseEntry(entry, files, &spent);
    ExerciseEntry(kLooseEntry, files, &spent);
    ExerciseEntry(kMissingLooseEntry, files, &spent);
    ZOREL_FUZZ_CHECK(GetArchiveEntrySize(-1) == 0 && GetArchiveEntrySize(kArchiveEntryCount) == 0);
    ZOREL_FUZZ_CHECK(!IsArchiveLoadBusy());

    // The next input opens the archive afresh, as start-up does.
    archive.Reader().Close();
    archive.ClearSlots();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(data_archive, SetUp, Run)
