/*
 * Serves numbered entries from a pair of archive files and from loose files in a folder beside
 * them, whole or in part. OpenDataArchive opens the data file, then fills a slot table from the
 * index; entry numbers from kPackedEntryCount up are loose files whose sizes are looked up on
 * demand. LoadArchiveEntry lets one load through at a time and hands it to ReadArchiveEntry, which
 * copies stored bytes or decodes a compressed image through LoadChunkedImage. InitDataArchive also
 * starts the file threads and the background job worker, and ShutdownDataArchive stops them before
 * it closes the data file.
 */
#include "app/data_archive.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include "app/archive_pack.h"
#include "app/background_jobs.h"
#include "app/game_heap.h"
#include "data/content_tables.h"
#include "engine/io/zlib_decompressor.h"
#include "engine/io/zp_image.h"
#include "engine/system/system.h"
#include "platform/file.h"
#include "platform/kernel.h"

namespace {

constexpr vhgl::S_ALLOC_TAG kLoadTag{44, 0};
constexpr std::uint32_t kContentPairSize = 8;
constexpr std::uint32_t kContentHeaderSize = 8;

std::string& BaseFolder() {
    static std::string folder = ".";
    return folder;
}

// Why the archive did not open, for the start-up failure line.
std::string& FailureText() {
    static std::string text;
    return text;
}

// Looks at the disk again when the failure is noted: a file that exists gets the caller's reason,
// one that is not found is reported as missing. A folder that cannot be made absolute is named as
// it was set.
void NoteFailure(const char* file, const char* what) {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::absolute(BaseFolder(), error);
    if (error) folder = BaseFolder();
    const std::string path = platform::JoinPath(BaseFolder(), file);
    const bool exists = std::filesystem::exists(path, error);
    std::string where = folder.lexically_normal().string();
    if (where.size() > 1 && where.back() == '/') where.pop_back();
    FailureText() = exists ? std::string(file) + " in " + where + " " + what : std::string(file) + " is missing from " + where;
}

// A number raised when the slots are cleared, the index is read, the folder is set or the archive
// is shut down, so that a holder of earlier results can tell they may be stale. Compare it for
// equality: one successful OpenDataArchive raises it in ClearSlots and again in ReadArchiveIndex.
std::atomic<std::uint64_t>& Opening() {
    static std::atomic<std::uint64_t> opening{0};
    return opening;
}

void NoteNewOpening() { Opening().fetch_add(1, std::memory_order_acq_rel); }

std::atomic<bool>& BusyFlag() {
    static std::atomic<bool> busy{false};
    return busy;
}

// Puts the value together byte by byte, lowest first, so it needs no alignment and does not depend
// on the machine's byte order: 01 02 00 00 gives 513.
std::uint32_t LoadU32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

std::uint64_t LoadU64(const std::uint8_t* at) {
    return static_cast<std::uint64_t>(LoadU32(at)) | static_cast<std::uint64_t>(LoadU32(at + 4)) << 32;
}

std::uint64_t RoundUpToRecord(std::uint64_t n) {
    return (n + vhgl::kZpRecordAlignment - 1) / vhgl::kZpRecordAlignment * vhgl::kZpRecordAlignment;
}

// The first test is true just on the thread of a cancelled job, so loads of the main thread go on;
// a quit request ends loads on either thread.
bool LoadCancelled() { return IsCurrentBackgroundJobCancelled() || FileLayerQuitRequested(); }

// A decompression buffer: the library's system allocator first, the game heap when it refuses.
class CScratch {
public:
    CScratch() = default;
    ~CScratch() { Release(); }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;

    // Drops what it held before, so one object can be reused. The system allocator takes a signed
    // 32-bit size, so anything larger goes straight to the game heap; a zero size is refused.
    [[nodiscard]] bool Take(std::size_t size, std::size_t systemAlignment, std::size_t heapAlignment) {
        Release();
        if (size == 0) return false;
        vhgl::IMemoryAllocator* system = vhgl::GetDefaultAllocator();
        if (system != nullptr && size <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            bytes_ = static_cast<std::uint8_t*>(system->AllocAligned(
                static_cast<std::int32_t>(size), static_cast<std::int32_t>(systemAlignment), kLoadTag));
            if (bytes_ != nullptr) {
                system_ = system;
                size_ = size;
                return true;
            }
        }
        bytes_ = static_cast<std::uint8_t*>(GameHeapAlloc(heapAlignment, size));
        size_ = bytes_ != nullptr ? size : 0;
        return bytes_ != nullptr;
    }
    void Release() {
        if (bytes_ == nullptr) return;
        if (system_ != nullptr) {
            system_->Free(bytes_);
        } else {
            GameHeapFree(bytes_);
        }
        bytes_ = nullptr;
        system_ = nullptr;
        size_ = 0;
    }
    [[nodiscard]] std::uint8_t* Bytes() const { return bytes_; }
    [[nodiscard]] std::size_t Size() const { return size_; }

private:
    std::uint8_t* bytes_ = nullptr;
    vhgl::IMemoryAllocator* system_ = nullptr;
    std::size_t size_ = 0;
};

// The part of the decoded image that the caller wants: [from, from + length) into destination.
struct SWindow {
    std::uint8_t* destination = nullptr;
    std::uint64_t from = 0;
    std::uint64_t length = 0;
};

// The most bytes one deflate stream can give for each byte it takes (a run of 258 bytes coded in
// two bits); a zlib record that claims more than that cannot hold its piece.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Every piece of a checked header can come from its record: a header that claims more than the
// stored image can give is refused before anything is allocated for it.
bool PiecesCanHoldTheirSize(const vhgl::SZpImageInfo& info) {
    for (std::uint32_t k = 0; k < info.pieceCount; ++k) {
        const vhgl::SZpPiece& piece = info.pieces[k];
        if (!vhgl::ZpRecordFits(piece, info.pieceSize)) return false;
        // Ten stored bytes can give at most 10320, so a piece that claims 10321 is refused. A raw
        // piece is not inflated, so the ratio does not apply to it.
        if (!piece.raw && piece.size > static_cast<std::uint64_t>(piece.storedSize) * kMaxInflateRatio) return false;
    }
    return true;
}

// Reads the header of the compressed image at offset of the reader's file into info; false when
// it cannot be read or does not describe pieces that fit in the file.
bool ReadChunkedImageHeader(CFileReader& reader, std::uint64_t offset, vhgl::SZpImageInfo* info) {
    std::uint8_t header[vhgl::kZpHeaderSize];
    if (!reader.ReadRequest(header, offset, sizeof header)) return false;
    const std::uint64_t fileSize = reader.FileSize();
    // Tested before the subtraction below, which is unsigned and would wrap for an offset past the
    // end.
    if (offset > fileSize) return false;
    return vhgl::ReadZpHeader(header, sizeof header, fileSize - offset, info);
}

// Reads and checks the header of the compressed image at offset of the reader's file: it must
// describe an image of expectedTotal bytes whose pieces fit in the file and can come from
// their records.
bool CheckChunkedImageHeader(CFileReader& reader, std::uint64_t offset, std::uint32_t expectedTotal) {
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    return ReadChunkedImageHeader(reader, offset, info.get()) && info->totalSize == expectedTotal &&
           PiecesCanHoldTheirSize(*info);
}

// Decodes piece k into the window, through the piece buffer when the window holds only part of it.
bool DecodeIntoWindow(const std::uint8_t* record, const vhgl::SZpImageInfo& info, std::uint32_t k,
                      const SWindow& window, vhgl::CZlibDecompressor& decompressor, CScratch& work,
                      CScratch& piece) {
    const vhgl::SZpPiece& p = info.pieces[k];
    const std::uint64_t start = static_cast<std::uint64_t>(k) * info.pieceSize;
    const std::uint64_t end = start + p.size;
    const std::uint64_t windowEnd = window.from + window.length;
    if (start >= window.from && end <= windowEnd) {
        return vhgl::DecodeZpPiece(record, p, info.pieceSize, window.destination + (start - window.from), decompressor,
                                   work.Bytes(), work.Size());
    }
    // The buffer belongs to the caller and stays for later calls, so a window that cuts both its
    // first and its last piece allocates it once.
    if (piece.Bytes() == nullptr && !piece.Take(info.pieceSize, 128, 16)) return false;
    if (!vhgl::DecodeZpPiece(record, p, info.pieceSize, piece.Bytes(), decompressor, work.Bytes(), work.Size())) {
        return false;
    }
    // With pieces of 100 bytes and a window from 150 to 300, piece 1 covers 100 to 200: copyFrom
    // is 150 and copyTo 200, so 50 bytes from offset 50 of the piece go to the start of the
    // destination.
    const std::uint64_t copyFrom = start > window.from ? start : window.from;
    const std::uint64_t copyTo = end < windowEnd ? end : windowEnd;
    std::memcpy(window.destination + (copyFrom - window.from), piece.Bytes() + (copyFrom - start), copyTo - copyFrom);
    return true;
}

// The pieces that overlap the window.
void PieceRange(const vhgl::SZpImageInfo& info, const SWindow& window, std::uint32_t* first, std::uint32_t* last) {
    *first = static_cast<std::uint32_t>(window.from / info.pieceSize);
    *last = static_cast<std::uint32_t>((window.from + window.length - 1) / info.pieceSize);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void CDataArchive::ClearSlots() {
    NoteNewOpening();
    for (SArchiveSlot& slot : slots_) slot = SArchiveSlot{};
}

std::uint32_t CDataArchive::LooseSize(int entry, std::uint32_t* cache) {
    // Zero and kArchiveUnknown both count as not yet known: a size once found is kept, while a
    // result of zero, which an oversized file also gets, is looked up anew on the next call.
    if (*cache == 0 || *cache == kArchiveUnknown) {
        CFileChecker checker;
        const std::string path = LooseEntryPath(entry);
        checker.SetPath(path.c_str());
        const std::uint64_t size = checker.Size();
        // A loose file beyond 32-bit sizes is no entry of this archive.
        *cache = size < kArchiveUnknown ? static_cast<std::uint32_t>(size) : 0;
    }
    return *cache;
}

bool CDataArchive::HasEntry(int entry) {
    if (entry < 0 || entry > kLastArchiveEntry) return false;
    if (entry < kPackedEntryCount) return slots_[entry].present != 0;
    return LooseSize(entry, &slots_[entry].present) != 0;
}

std::uint32_t CDataArchive::EntrySize(int entry) {
    if (entry < 0 || entry > kLastArchiveEntry) return 0;
    if (entry < kPackedEntryCount) return slots_[entry].size;
    return LooseSize(entry, &slots_[entry].size);
}

void SetDataArchiveFolder(const std::string& folder) {
    NoteNewOpening();
    BaseFolder() = folder.empty() ? "." : folder;
}

std::uint64_t DataArchiveOpening() { return Opening().load(std::memory_order_acquire); }
const std::string& GetDataArchiveFolder() { return BaseFolder(); }

std::string ArchiveIndexPath() { return platform::JoinPath(BaseFolder(), "DATA0.ZRL"); }
std::string ArchiveDataPath() { return platform::JoinPath(BaseFolder(), "DATA1.ZRL"); }

std::string LooseEntryPath(int entry) {
    char name[32];
    // Loose files are numbered from zero: entry kPackedEntryCount + 7 is D00007.bin.
    std::snprintf(name, sizeof name, "D%05d.bin", entry - kPackedEntryCount);
    return platform::JoinPath(platform::JoinPath(BaseFolder(), "res"), name);
}

std::string ContentFilePath(int fileNumber) {
    char name[32];
    std::snprintf(name, sizeof name, "%06d.bin", fileNumber);
    return platform::JoinPath(platform::JoinPath(BaseFolder(), "res"), name);
}

CDataArchive& GetDataArchive() {
    static CDataArchive archive;
    return archive;
}

bool InitDataArchive() {
    if (!OpenDataArchive()) return false;
    if (!StartFileThreads() || !StartBackgroundReader()) {
        ShutdownDataArchive();
        FailureText() = "the file threads cannot start";
        return false;
    }
    return true;
}

const std::string& GetDataArchiveFailure() { return FailureText(); }

void ShutdownDataArchive() {
    // The job worker goes first, and stopping it waits for a job still on it: such a job may be in
    // the middle of a load that needs the file threads and the open reader.
    StopBackgroundReader();
    StopFileThreads();
    GetDataArchive().Reader().Close();
    NoteNewOpening();
}

bool OpenDataArchive() {
    CDataArchive& archive = GetDataArchive();
    archive.ClearSlots();
    FailureText().clear();
    CFileReader& reader = archive.Reader();
    const std::string path = ArchiveDataPath();
    reader.SetPath(path.c_str());
    reader.SetCounted(true);
    if (!reader.Open()) {
        NoteFailure("DATA1.ZRL", "cannot be read");
        return false;
    }
    if (!ReadArchiveIndex()) {
        reader.Close();
        // A failed index read can leave some slots filled, so they are cleared; no packed entry is
        // then offered from an index that was refused.
        archive.ClearSlots();
        NoteFailure("DATA0.ZRL", "is not an index of DATA1.ZRL");
        return false;
    }
    return true;
}

// Needs the data reader open, since entries are checked against its file size. The index must be
// exactly kPackedEntryCount records long, and a present record that points outside the data file
// makes the whole index fail, not just its entry.
bool ReadArchiveIndex() {
    NoteNewOpening();
    CDataArchive& archive = GetDataArchive();
    const std::uint64_t dataSize = archive.reader_.FileSize();
    CFileReader index;
    const std::string path = ArchiveIndexPath();
    index.SetPath(path.c_str());
    constexpr std::uint64_t kIndexSize = static_cast<std::uint64_t>(kPackedEntryCount) * kArchiveRecordSize;
    if (!index.Open() || index.FileSize() != kIndexSize) return false;
    auto* bytes = static_cast<std::uint8_t*>(GameHeapAlloc(16, kIndexSize));
    if (bytes == nullptr) return false;
    bool ok = index.ReadWhole(bytes);
    for (int n = 0; ok && n < kPackedEntryCount; ++n) {
        const std::uint8_t* record = bytes + static_cast<std::size_t>(n) * kArchiveRecordSize;
        SArchiveSlot slot;
        slot.offset = LoadU64(record + 0);
        slot.size = LoadU32(record + 8);
        slot.present = LoadU32(record + 16);
        // Any nonzero value in these eight bytes marks a compressed entry; its slot size is then
        // the decoded size, not the length stored in the file.
        slot.compressed = LoadU64(record + 24) != 0;
        if (slot.present == 0) {
            archive.slots_[n] = SArchiveSlot{};  // an absent entry has nothing to read
            continue;
        }
        // For a compressed entry the stored length is not known here, so just its header has to
        // fit; the pieces are checked when it is loaded. The test below subtracts instead of
        // adding, so a huge offset cannot wrap: with 1000 data bytes, offset 900 passes with 100
        // bytes and fails with 101.
        const std::uint64_t stored = slot.compressed ? vhgl::kZpHeaderSize : slot.size;
        if (slot.offset > dataSize || stored > dataSize - slot.offset) ok = false;
        archive.slots_[n] = slot;
    }
    GameHeapFree(bytes);
    if (!ok) return false;
    for (int n = kPackedEntryCount; n < kArchiveEntryCount; ++n) {
        archive.slots_[n] = SArchiveSlot{kArchiveUnknown, kArchiveUnknown, 0, false};
    }
    return true;
}

bool ArchiveEntryExists(int entry) {
    if (entry < 0 || entry > kLastArchiveEntry) return false;
    return GetDataArchive().HasEntry(entry);
}

std::uint32_t GetArchiveEntrySize(int entry) { return GetDataArchive().EntrySize(entry); }

bool IsArchiveLoadBusy() { return BusyFlag().load(std::memory_order_acquire); }

void* LoadArchiveEntry(int entry, void* buffer, std::uint64_t offset, std::uint64_t size) {
    std::atomic<bool>& busy = BusyFlag();
    bool expected = false;
    // The flag works as a lock that is waited for by yielding. It is not reentrant: a thread that
    // calls this again while it holds the flag waits forever. ReadArchiveEntry does not take it,
    // so a direct call to that is not kept apart from other loads.
    while (!busy.compare_exchange_weak(expected, true, std::memory_order_acquire)) {
        // A failed exchange stores the flag's value in expected; without this reset the next try
        // would succeed on a flag that is already true.
        expected = false;
        platform::YieldThread();
    }
    void* result = ReadArchiveEntry(entry, buffer, offset, size);
    busy.store(false, std::memory_order_release);
    return result;
}

void* ReadArchiveEntry(int entry, void* buffer, std::uint64_t offset, std::uint64_t size) {
    // LoadArchiveEntry comes here after its wait for the flag, so a load cancelled while it waited
    // gives up before it reads anything.
    if (entry < 0 || entry > kLastArchiveEntry || LoadCancelled()) return nullptr;
    CDataArchive& archive = GetDataArchive();
    const std::uint64_t total = archive.EntrySize(entry);
    if (total == 0 || offset >= total) return nullptr;
    // A size of zero means up to the end, and a longer one is cut: with 100 bytes in total and
    // offset 40, both size 0 and size 80 give 60.
    std::uint64_t length = total - offset;
    if (size != 0 && size < length) length = size;

    const SArchiveSlot& slot = archive.Slot(entry);
    // The index's size of a compressed entry is only a claim: its image's header is read and
    // checked before the heap is asked for that much.
    if (buffer == nullptr && entry < kPackedEntryCount && slot.compressed &&
        !CheckChunkedImageHeader(archive.Reader(), slot.offset, slot.size)) {
        return nullptr;
    }

    void* made = nullptr;
    auto* destination = static_cast<std::uint8_t*>(buffer);
    if (destination == nullptr) {
        made = GameHeapAlloc(16, length);
        destination = static_cast<std::uint8_t*>(made);
        if (destination == nullptr) return nullptr;
    }
    bool ok = false;
    if (entry >= kPackedEntryCount) {
        CWINDlcReader reader;
        const std::string path = LooseEntryPath(entry);
        reader.SetPath(path.c_str());
        ok = reader.ReadRequest(destination, offset, length);
    } else if (slot.compressed) {
        ok = LoadChunkedImage(destination, archive.Reader(), slot.offset, slot.size, offset, length);
    } else {
        ok = true;
        for (std::uint64_t done = 0; ok && done < length; done += kStoredPieceSize) {
            const std::uint64_t piece = length - done < kStoredPieceSize ? length - done : kStoredPieceSize;
            ok = archive.Reader().ReadRequest(destination + done, slot.offset + offset + done, piece);
        }
    }
    if (!ok) {
        // made is set just when this method allocated, so memory from the caller is not freed; it
        // may hold part of the data by then.
        GameHeapFree(made);
        return nullptr;
    }
    return destination;
}

void* LoadArchiveData(int entry, std::uint32_t* size) {
    if (size != nullptr) *size = 0;
    if (entry < 0 || entry > kLastArchiveEntry) return nullptr;
    const std::uint32_t stored = GetArchiveEntrySize(entry);
    void* bytes = LoadArchiveEntry(entry, nullptr, 0, 0);
    if (bytes == nullptr) return nullptr;
    if (entry < kPackedEntryCount) {
        if (size != nullptr) *size = stored;
        return bytes;
    }
    std::uint32_t total = 0;
    // A loose file holds a compressed image that LoadArchiveEntry returns as it lies on disk, so
    // it is unpacked into a second buffer, and the file's bytes are freed whether or not that
    // worked. For packed and loose entries alike the caller gets game heap memory that it has to
    // free.
    void* decoded = DecompressZpImageNew(bytes, stored, &total);
    GameHeapFree(bytes);
    if (decoded != nullptr && size != nullptr) *size = total;
    return decoded;
}

bool DecompressZpImage(const void* image, std::size_t imageSize, void* destination, std::size_t capacity) {
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (image == nullptr || !vhgl::ReadZpHeader(image, imageSize, imageSize, info.get())) return false;
    if (info->totalSize > capacity) return false;
    // An image without pieces is a success that writes nothing, so it is accepted even with a null
    // destination.
    if (info->pieceCount == 0) return true;
    if (destination == nullptr) return false;
    CScratch work;
    if (!work.Take(vhgl::ZpScratchSize(info->pieceSize), 128, 16)) return false;
    return vhgl::DecodeZpPieces(*info, image, destination, capacity, work.Bytes(), work.Size());
}

void* DecompressZpImageNew(const void* image, std::size_t imageSize, std::uint32_t* total) {
    if (total != nullptr) *total = 0;
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (image == nullptr || !vhgl::ReadZpHeader(image, imageSize, imageSize, info.get())) return nullptr;
    // An empty image is refused here, though DecompressZpImage accepts it: null is this method's
    // sign of failure, and there would be nothing to allocate.
    if (info->totalSize == 0 || !PiecesCanHoldTheirSize(*info)) return nullptr;
    void* out = GameHeapAlloc(16, info->totalSize);
    if (out == nullptr) return nullptr;
    if (!DecompressZpImage(image, imageSize, out, info->totalSize)) {
        GameHeapFree(out);
        return nullptr;
    }
    if (total != nullptr) *total = info->totalSize;
    return out;
}

bool LoadChunkedImage(void* destination, CFileReader& reader, std::uint64_t offset, std::uint32_t expectedTotal,
                      std::uint64_t from, std::uint64_t length) {
    if (destination == nullptr || length == 0) return false;
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (!ReadChunkedImageHeader(reader, offset, info.get())) return false;
    if (expectedTotal != kArchiveUnknown && info->totalSize != expectedTotal) return false;
    if (from > info->totalSize || length > info->totalSize - from) return false;

    const SWindow window{static_cast<std::uint8_t*>(destination), from, length};
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // PieceRange subtracts one from the window's end and so relies on the zero length being
    // refused above. With pieces of 100 bytes, a window from 150 to 250 gives pieces 1 and 2.
    PieceRange(*info, window, &first, &last);
    std::uint64_t largest = 0;
    for (std::uint32_t k = first; k <= last; ++k) {
        if (!vhgl::ZpRecordFits(info->pieces[k], info->pieceSize)) return false;
        if (info->pieces[k].storedSize > largest) largest = info->pieces[k].storedSize;
    }
    // Two read buffers taken together, the inflate buffer and, for a window that cuts a piece,
    // one piece.
    const std::uint64_t half = RoundUpToRecord(largest == 0 ? 1 : largest);
    CScratch reads;
    CScratch work;
    CScratch piece;
    if (!reads.Take(static_cast<std::size_t>(half * 2), 128, 128) ||
        !work.Take(vhgl::ZpScratchSize(info->pieceSize), 128, 16)) {
        return false;
    }
    std::uint8_t* buffers[2] = {reads.Bytes(), reads.Bytes() + half};
    vhgl::CZlibDecompressor decompressor(info->pieceSize);

    const auto post = [&](std::uint32_t k) {
        const vhgl::SZpPiece& p = info->pieces[k];
        // Neighbouring pieces take turns with the buffers: when first is 3, pieces 3 and 5 go to
        // buffer 0 and piece 4 to buffer 1, so the read of the next piece does not touch the one
        // being decoded.
        PostFileRead(&reader, buffers[(k - first) % 2], offset + p.offset, p.storedSize);
    };
    post(first);
    bool readOk = WaitFileRead();
    for (std::uint32_t k = first; k <= last; ++k) {
        if (!readOk) return false;
        const bool more = k < last;
        if (more) post(k + 1);
        // The reader fills the other buffer meanwhile; it is always waited for before leaving.
        const bool decoded = DecodeIntoWindow(buffers[(k - first) % 2], *info, k, window, decompressor, work, piece);
        // Comes before the test of decoded, since a read still under way would write into a buffer
        // that the return frees. Its result is looked at when the next round begins.
        if (more) readOk = WaitFileRead();
        if (!decoded) return false;
    }
    return true;
}

// Reads the file into one heap block, walks its items and loads the tables among them. An item
// that fails a check ends the walk with false, but nothing here takes back tables loaded from
// earlier items.
bool ReadContentFile(int fileNumber) {
    CWINDlcReader reader;
    const std::string path = ContentFilePath(fileNumber);
    reader.SetPath(path.c_str());
    if (!reader.Open()) return false;
    const std::uint64_t size = reader.FileSize();
    if (size == 0 || size >= kArchiveUnknown) return false;
    auto* bytes = static_cast<std::uint8_t*>(GameHeapAlloc(16, size));
    if (bytes == nullptr) return false;
    bool ok = reader.ReadRequest(bytes, 0, size) && CheckPackImage(bytes, size);
    const std::uint32_t count = ok ? LoadU32(bytes) : 0;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        const std::uint32_t itemOffset = LoadU32(bytes + 4 + 8 * static_cast<std::size_t>(i));
        const std::uint32_t itemSize = LoadU32(bytes + 8 + 8 * static_cast<std::size_t>(i));
        const std::uint8_t* item = bytes + itemOffset;
        // Each content item is a pack whose item 0 is its header.
        if (!CheckPackImage(item, itemSize) || LoadU32(item) == 0) {
            ok = false;
            break;
        }
        const std::uint32_t headerOffset = LoadU32(item + 4);
        const std::uint32_t headerSize = LoadU32(item + 8);
        // Tested first because the unsigned subtraction below would wrap for a header shorter than
        // its fixed part.
        if (headerSize < kContentHeaderSize) {
            ok = false;
            break;
        }
        const std::uint8_t* header = item + headerOffset;
        const std::uint32_t contentNumber = LoadU32(header);
        const std::uint32_t entries = LoadU32(header + 4) & 0xFF;
        // Three entries take 24 bytes after the fixed eight, so their header must have at least
        // 32.
        if (static_cast<std::uint64_t>(entries) * kContentPairSize > headerSize - kContentHeaderSize) {
            ok = false;
            break;
        }
        for (std::uint32_t e = 0; e < entries; ++e) {
            const std::uint32_t loose = LoadU32(header + kContentHeaderSize + kContentPairSize * e);
            if (loose > static_cast<std::uint32_t>(kLastArchiveEntry - kPackedEntryCount)) ok = false;
        }
        // A content number outside the table range is no error: the item has been checked and is
        // passed over.
        if (ok && contentNumber >= kFirstContentTable && contentNumber <= kLastContentTable) {
            // item points into bytes, which is freed below, so nothing may keep a pointer into it
            // beyond this method.
            ok = LoadCurrentContentTable(contentNumber, item, itemSize);
        }
    }
    GameHeapFree(bytes);
    return ok;
}
