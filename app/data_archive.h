// The data archive: every piece of game data by entry number 0-2715. Entries 0-1206 live in the
// packed archive beside the executable (the index "DATA0.ZRL" of 1207 records of 32 bytes and the
// data file "DATA1.ZRL"); entries 1207-2715 are loose files "res/D%05d.bin" (entry - 1207) of
// the additional content, each a ".zp" image. Compressed entries of the packed archive are ".zp"
// images too; their loads read one group of chunks ahead on the "FileReader" worker while the
// calling thread inflates the group before.
//
// Index record (little-endian): 0 offset in "DATA1.ZRL" (64-bit); 8 size (for a compressed entry
// its size after decompression); 12 not read; 16 present (nonzero); 20 not read; 24 compressed
// (nonzero, 64-bit).
//
// Loads return blocks of the game heap (16-byte aligned) unless the caller gives the buffer;
// callers free them with GameHeapFree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/file_reader.h"

inline constexpr int kArchiveEntryCount = 2716;
inline constexpr int kPackedEntryCount = 1207;
inline constexpr int kLastArchiveEntry = 2715;
inline constexpr std::uint32_t kArchiveRecordSize = 32;
inline constexpr std::uint32_t kArchiveUnknown = 0xFFFFFFFFu;
inline constexpr std::uint64_t kStoredPieceSize = 0x100000;
// Content numbers of the additional content that carry a table.
inline constexpr std::uint32_t kFirstContentTable = 1;
inline constexpr std::uint32_t kLastContentTable = 491;

struct SArchiveSlot {
    std::uint32_t size = 0;     // packed: the index size; loose: cached file size (kArchiveUnknown)
    std::uint32_t present = 0;  // packed: the index word; loose: cached size for the existence test
    std::uint64_t offset = 0;
    bool compressed = false;
};

class CDataArchive {
public:
    [[nodiscard]] bool HasEntry(int entry);
    // Packed: the index size; loose: the file's size (0 when missing), cached once known.
    [[nodiscard]] std::uint32_t EntrySize(int entry);
    [[nodiscard]] const SArchiveSlot& Slot(int entry) const { return slots_[entry]; }
    [[nodiscard]] CFileReader& Reader() { return reader_; }
    void ClearSlots();

private:
    friend bool OpenDataArchive();
    friend bool ReadArchiveIndex();
    [[nodiscard]] std::uint32_t LooseSize(int entry, std::uint32_t* cache);

    CFileReader reader_;
    SArchiveSlot slots_[kArchiveEntryCount];
};

// The folder holding the archive and "res" ("." until set: the game sets the folder of its
// executable, tools the one they are given, tests their own).
void SetDataArchiveFolder(const std::string& folder);
[[nodiscard]] const std::string& GetDataArchiveFolder();
// The paths of the archive's files below the base folder.
[[nodiscard]] std::string ArchiveIndexPath();
[[nodiscard]] std::string ArchiveDataPath();
[[nodiscard]] std::string LooseEntryPath(int entry);
[[nodiscard]] std::string ContentFilePath(int fileNumber);

// OpenDataArchive, then the file threads and the background job thread. False when the archive
// cannot be opened (nothing is left running).
[[nodiscard]] bool InitDataArchive();
// Why the last OpenDataArchive or InitDataArchive failed, naming the file and the folder
// ("DATA1.ZRL is missing from /games/zorel"); empty after one that succeeded.
[[nodiscard]] const std::string& GetDataArchiveFailure();
// Stops the background job thread, the writer and the reader; closes "DATA1.ZRL".
void ShutdownDataArchive();
// Clears the slots, points the archive's reader at the data file (a counted read) and reads the
// index. False for a missing data file or an index that does not check.
[[nodiscard]] bool OpenDataArchive();
// Reads "DATA0.ZRL" whole and fills the slots: exactly 1207 records; every present stored entry
// must lie inside the data file, every compressed one must leave room for its image header.
[[nodiscard]] bool ReadArchiveIndex();
[[nodiscard]] CDataArchive& GetDataArchive();
// A number that moves on whenever what the archive holds may have changed: its folder set, its
// slots cleared, its index read, the archive shut down. Data kept from an entry is good while the
// number is the one it was loaded under.
[[nodiscard]] std::uint64_t DataArchiveOpening();

[[nodiscard]] bool ArchiveEntryExists(int entry);
// 0 for numbers outside 0-2715.
[[nodiscard]] std::uint32_t GetArchiveEntrySize(int entry);

// Loads size bytes (0: the rest) of the entry from offset into buffer (null: a new game-heap
// block). One load runs at a time; others wait, yielding. Null for a missing entry, an offset
// at or beyond its end, a failed read or a compressed image that does not decode.
[[nodiscard]] void* LoadArchiveEntry(int entry, void* buffer, std::uint64_t offset, std::uint64_t size);
// The load itself, without the busy flag.
[[nodiscard]] void* ReadArchiveEntry(int entry, void* buffer, std::uint64_t offset, std::uint64_t size);
// A load is running.
[[nodiscard]] bool IsArchiveLoadBusy();
// The whole entry ready for use: packed entries as loaded (decompressed), loose entries'
// images decompressed into a new block; *size gets its size. Null on failure.
[[nodiscard]] void* LoadArchiveData(int entry, std::uint32_t* size);

// Decodes a ".zp" image held in memory into destination (capacity bytes) with the graphics
// library's decoder (engine/io/zp_image.h), over a scratch taken from the system allocator or,
// when it refuses, the game heap. False for an image that does not check or decode.
[[nodiscard]] bool DecompressZpImage(const void* image, std::size_t imageSize, void* destination,
                                     std::size_t capacity);
// A new game-heap block of the image's total size holding the decoded image; *total gets the
// size. Null for a null or bad image.
[[nodiscard]] void* DecompressZpImageNew(const void* image, std::size_t imageSize, std::uint32_t* total);

// Decodes bytes [from, from + length) of the ".zp" image at offset of the reader's file into
// destination, reading on the "FileReader" worker one group ahead of the decoder. The image's
// total must be expectedTotal (kArchiveUnknown: any). False on any read or decode failure.
[[nodiscard]] bool LoadChunkedImage(void* destination, CFileReader& reader, std::uint64_t offset,
                                    std::uint32_t expectedTotal, std::uint64_t from, std::uint64_t length);

// Reads the additional-content file of that number whole and walks its content items: every
// item whose header names a content number 1-491 goes to the content-table hook. False for a
// missing file or a pack that does not check.
[[nodiscard]] bool ReadContentFile(int fileNumber);
